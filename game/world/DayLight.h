#pragma once
// The base's light over a working day: a high, slightly cool sun while survivors come, and,
// once the desk's work is done, the evening: a low warm sun against blue shadow, sky and fog
// going dusky, and the lamps' sodium light coming up. The light turns over `blendTime`
// seconds; a new day starts in daylight.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "engine/render/SceneEnvironment.h"

namespace gw {

/// One moment of the light.
struct LightMood {
    /// The sun's Euler angles (pitch down, yaw).
    Vector3 sunAngles{52, 215, 0};
    Color sunColour{1.f, 0.945f, 0.863f, 1.f};
    float sunIntensity = 1.05f;
    Color ambient{0.37f, 0.39f, 0.43f, 1.f};
    Color fog{0.6f, 0.64f, 0.66f, 1.f};
    Color skyHorizon{0.72f, 0.74f, 0.75f, 1.f};
    Color skyZenith{0.43f, 0.54f, 0.65f, 1.f};
    /// Colour and intensity factor of the lamps (their own at 1).
    Color lampColour = Color::White();
    float lampFactor = 1.f;

    void Visit(FieldVisitor& v);
};

class DayLight final : public Component {
    GW_COMPONENT(DayLight)
public:
    Ref<Light> sun;
    Ref<SceneEnvironment> environment;
    /// The point lights of the desk, gate, quarantine and so on.
    std::vector<Ref<Light>> lamps;
    LightMood day;
    LightMood evening;
    float blendTime = 12.f;

    void Visit(FieldVisitor& v) override;
    void Awake() override;
    void Update() override;

    /// Turns towards the evening (true) or the day; `instantly` skips the blend.
    void SetEvening(bool on, bool instantly = false);
    /// 0 in daylight, 1 in the evening.
    float Evening() const { return evening_; }

private:
    void Apply();
    std::vector<Color> lampColours_;
    std::vector<float> lampIntensities_;
    float evening_ = 0.f;
    float target_ = 0.f;
};

}  // namespace gw
