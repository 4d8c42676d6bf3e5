#pragma once
// The multitool: a thermometer and pulse reader in one. While in use it reads the survivor
// aimed at about once a second (every 60th frame) and shows the readings with a little
// jitter, coloured and labelled normal, elevated or extreme; aimed at nothing it shows the
// idle screen (35.00, "--"). The first reading of a survivor marks its vitals as measured.
#include <cstdint>
#include <string>

#include "game/inspection/NamedClip.h"
#include "game/inspection/Tool.h"

namespace gw {

class Image;
class MeshRenderer;
class Slider;
class Survivor;
class Text;

/// How a reading is graded.
enum class VitalGrade { Idle = 0, Normal = 1, Elevated = 2, Extreme = 3 };

class Multitool final : public Tool {
    GW_COMPONENT(Multitool)
public:
    /// Readings are taken on frames whose number is divisible by this.
    static constexpr std::uint64_t kReadEveryFrames = 60;
    static constexpr float kIdleTemperature = 35.f;
    /// The temperature bar spans 35 to 45 degrees.
    static constexpr float kBarBase = 35.f;
    static constexpr float kBarSpan = 10.f;
    static constexpr float kTemperatureJitter = 0.45f;
    /// Pulse jitter: a whole number in [-5, 4].
    static constexpr int kPulseJitterMin = -5;
    static constexpr int kPulseJitterMax = 4;

    // Scene settings.
    Ref<GameObject> screenObject;
    Ref<GameObject> beamObject;
    Ref<MeshRenderer> temperatureLamp;
    Ref<MeshRenderer> pulseLamp;
    Ref<Text> temperatureCaption;
    Ref<Text> pulseCaption;
    Ref<Text> temperatureValueText;
    Ref<Text> pulseValueText;
    Ref<Text> temperatureLabelText;
    Ref<Text> pulseLabelText;
    Ref<Slider> temperatureBar;
    Ref<Image> temperatureBarFill;
    float readDistance = 3.f;
    std::uint32_t readLayers = 0xFFFFFFFFu;
    Color idleLampColour{0.25f, 0.25f, 0.25f, 1.f};
    Color normalLampColour{0.2f, 0.9f, 0.3f, 1.f};
    Color elevatedLampColour{1.f, 0.6f, 0.1f, 1.f};
    Color extremeLampColour{1.f, 0.15f, 0.1f, 1.f};
    Color idleTextColour{0.6f, 0.6f, 0.6f, 1.f};
    Color normalTextColour{0.4f, 1.f, 0.5f, 1.f};
    Color elevatedTextColour{1.f, 0.7f, 0.2f, 1.f};
    Color extremeTextColour{1.f, 0.3f, 0.25f, 1.f};
    NamedClip cueClip{"MultitoolCue"};

    bool inUse = false;

    void Visit(FieldVisitor& v) override;
    void Awake() override;
    void Update() override;

    void UseStart() override;
    void PlayCue() override;
    void UseEnd() override;

    /// One reading of what is aimed at, shown on the screen (what every 60th frame does).
    void TakeReading();
    /// Grades for the true (unjittered) values.
    static VitalGrade GradeTemperature(float temperature);
    static VitalGrade GradePulse(float pulse);
    /// "72", or "72.5" for a reading that is not whole.
    static std::string PulseText(float pulse);

private:
    void ShowScreen(bool shown);
    void ApplyColours(VitalGrade temperature, VitalGrade pulse);
    Color LampColour(VitalGrade grade) const;
    Color TextColour(VitalGrade grade) const;
};

}  // namespace gw
