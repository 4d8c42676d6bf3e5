#pragma once
// A coloured light spot painted on a renderer's surface around a target point (the reveal
// lamp's glow). The renderer gets its own material copy; the spot's position and radius are
// sent to it at most every minInterval seconds, and only when they changed.
#include <memory>

#include "engine/core/GameObject.h"

namespace gw {

class Material;

class LightSpot final : public Component {
    GW_COMPONENT(LightSpot)
public:
    Ref<Transform> target;
    float radius = 1.5f;
    float falloff = 2.f;
    Color colour{1.f, 0.f, 1.f, 1.f};
    float minInterval = 0.05f;

    void Visit(FieldVisitor& v) override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    /// The renderer's material copy the spot is drawn with (null without a renderer).
    Material* SpotMaterial() const { return material_.get(); }

private:
    std::shared_ptr<Material> material_;
    float lastTime_ = -1e9f;
    Vector3 lastPosition_{0};
    float lastRadius_ = -1.f;
    bool sent_ = false;
};

}  // namespace gw
