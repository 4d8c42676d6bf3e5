#pragma once
// Lights: one sun (the first enabled directional light, optionally with a shadow map), and up
// to kMaxLocalLights point and spot lights nearest the camera per frame.
#include "engine/core/GameObject.h"

namespace gw {

enum class LightType { Spot = 0, Directional = 1, Point = 2 };

class Light final : public Component {
    GW_COMPONENT(Light)
public:
    static constexpr int kMaxLocalLights = 8;

    LightType type = LightType::Point;
    Color color = Color::White();
    float intensity = 1.f;
    /// Point and spot lights reach this far (metres).
    float range = 10.f;
    /// Full cone angle of a spot light in degrees.
    float spotAngle = 30.f;
    /// Directional lights only: casts shadows through the sun shadow map.
    bool shadows = false;
    /// Layers lit.
    unsigned cullingMask = 0xFFFFFFFFu;

    /// The light shines along its object's forward axis (spot and directional).
    Vector3 direction() const;

    void Awake() override;
    void Visit(FieldVisitor& v) override;
};

}  // namespace gw
