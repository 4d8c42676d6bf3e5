#pragma once
// Ambient light and fog of the scene. The first enabled one in the current scenes is used;
// without one the defaults below apply.
#include "engine/core/GameObject.h"

namespace gw {

enum class FogMode { Linear = 1, Exponential = 2 };

struct EnvironmentSettings {
    Color ambientColor{0.35f, 0.37f, 0.42f, 1};
    bool fog = false;
    FogMode fogMode = FogMode::Linear;
    Color fogColor{0.55f, 0.58f, 0.62f, 1};
    float fogStartDistance = 30.f;
    float fogEndDistance = 150.f;
    float fogDensity = 0.01f;
    /// Colour of the sky behind Skybox cameras: a gradient from horizon to zenith.
    Color skyHorizonColor{0.62f, 0.66f, 0.70f, 1};
    Color skyZenithColor{0.30f, 0.42f, 0.58f, 1};
};

class SceneEnvironment final : public Component {
    GW_COMPONENT(SceneEnvironment)
public:
    EnvironmentSettings settings;
    void Awake() override;
    void Visit(FieldVisitor& v) override;
};

}  // namespace gw
