#pragma once
// The player's flashlight, cycled by its button: off, a plain light, then the second colour
// with the lamp target painting a light spot where the view points.
#include "engine/core/GameObject.h"
#include "game/core/SceneSingleton.h"

namespace gw {

class LampTarget;
class Light;

class Flashlight final : public Component, public SceneSingleton<Flashlight> {
    GW_COMPONENT(Flashlight)
public:
    // Scene settings.
    Ref<Light> light;
    Color firstColour{1.f, 0.95f, 0.85f, 1.f};
    Color secondColour{0.55f, 0.2f, 1.f, 1.f};
    Ref<LampTarget> lampTarget;
    /// The button works only when set (scene data).
    bool isEnabled = true;

    /// 0 off, 1 light, 2 second colour with the lamp target.
    int mode = 0;

    void Visit(FieldVisitor& v) override;
    void Start() override;
    void Update() override;

    /// Next mode (after 2 comes 0).
    void Cycle();

private:
    void Apply();
};

}  // namespace gw
