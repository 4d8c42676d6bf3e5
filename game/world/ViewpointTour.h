#pragma once
// Moves its camera from viewpoint to viewpoint (the object's children, in order), holding each
// for `holdTime` seconds: a slow look round the base for screenshots and the scene viewer.
#include "engine/core/GameObject.h"

namespace gw {

class ViewpointTour final : public Component {
    GW_COMPONENT(ViewpointTour)
public:
    /// The camera moved; this object's children are the viewpoints.
    Ref<Transform> view;
    float holdTime = 3.f;
    bool loop = true;

    void Visit(FieldVisitor& v) override;
    void Start() override;
    void Update() override;

    int CurrentIndex() const { return index_; }

private:
    void Show(int index);
    int index_ = -1;
    float shownAt_ = 0.f;
};

}  // namespace gw
