#pragma once
// The reveal lamp's effect: objects registered here (clothing) dissolve while the state is 1
// and show what is under them; state 0 is the ordinary look. The dissolve runs over
// `transitionTime` seconds of game time each way.
#include <vector>

#include "engine/core/GameObject.h"

namespace gw {

class RevealController final : public Component {
    GW_COMPONENT(RevealController)
public:
    float transitionTime = 0.35f;

    int state() const { return state_; }
    /// 1 (or any positive value) reveals, 0 (or below) restores.
    void SetState(int value);
    /// Current dissolve, 0 .. 1.
    float amount() const { return amount_; }

    /// Adds an object; its renderers and those of its children take part. Twice is once.
    void Register(GameObject* object);
    void Unregister(GameObject* object);
    bool IsRegistered(const GameObject* object) const;
    /// Registered objects still alive.
    int registeredCount() const;

    void Update() override;
    void Visit(FieldVisitor& v) override;

private:
    void Push(GameObject* object, float value) const;
    int state_ = 0;
    float amount_ = 0.f;
    std::vector<Ref<GameObject>> objects_;
};

}  // namespace gw
