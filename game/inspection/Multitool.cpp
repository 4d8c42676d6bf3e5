/*
 * Reads the temperature and pulse of the survivor aimed at and shows them on the tool's screen as
 * numbers, lamps, text colours, labels and a bar. Starting use turns the screen and beam on and
 * lets the frame update take periodic readings; ending use reverses both. A reading grades the
 * true values first, colours the display by grade, and only then adds jitter to the numbers shown.
 * Aiming at nobody passes through the same path with the idle grade.
 */
#include "game/inspection/Multitool.h"

#include <cmath>
#include <cstdio>

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/GameUtils.h"
#include "game/inspection/ToolAim.h"
#include "game/survivors/Survivor.h"
#include "game/ui/UIManager.h"

namespace gw {

namespace {

// Grading thresholds (degrees Celsius, beats per minute).
constexpr float kFeverFrom = 37.f;
// Between the two thresholds a reading is elevated. The lower bound is exclusive and the upper
// inclusive, so 37.0 is normal and 41.0 extreme.
constexpr float kExtremeFeverFrom = 41.f;
constexpr float kRaisedPulseFrom = 120.f;
constexpr float kExtremePulseFrom = 180.f;

// Only the extreme grade has separate wording for temperature and pulse; the other keys are
// shared. Idle gives null, which the caller shows as an empty label.
const char* LabelKey(VitalGrade grade, bool temperature) {
    switch (grade) {
        case VitalGrade::Normal:
            return "TOOLS_MULTITOOL_PULSE_NORMAL";
        case VitalGrade::Elevated:
            return "TOOLS_MULTITOOL_PULSE_ELEVATED";
        case VitalGrade::Extreme:
            return temperature ? "VIRUS_EXTREME_TEMP" : "VIRUS_EXTREME_PULSE";
        case VitalGrade::Idle:
            break;
    }
    return nullptr;
}

// This helper and the two below skip a reference that resolves to nothing, so a display lacking
// some of its elements still updates the rest.
void SetText(const Ref<Text>& ref, const std::string& value) {
    if (Text* t = ref.Get()) t->text = value;
}

void SetTextColour(const Ref<Text>& ref, const Color& colour) {
    if (Text* t = ref.Get()) t->color = colour;
}

void SetLamp(const Ref<MeshRenderer>& ref, const Color& colour) {
    if (MeshRenderer* r = ref.Get()) r->material().SetColor("_BaseColor", colour);
}

}  // namespace

void Multitool::Visit(FieldVisitor& v) {
    // The base tool's fields come first, then this tool's own; inUse is runtime state and is not
    // visited.
    Tool::Visit(v);
    GW_FIELD(v, screenObject);
    GW_FIELD(v, beamObject);
    GW_FIELD(v, temperatureLamp);
    GW_FIELD(v, pulseLamp);
    GW_FIELD(v, temperatureCaption);
    GW_FIELD(v, pulseCaption);
    GW_FIELD(v, temperatureValueText);
    GW_FIELD(v, pulseValueText);
    GW_FIELD(v, temperatureLabelText);
    GW_FIELD(v, pulseLabelText);
    GW_FIELD(v, temperatureBar);
    GW_FIELD(v, temperatureBarFill);
    GW_FIELD(v, readDistance);
    GW_FIELD(v, readLayers);
    GW_FIELD(v, idleLampColour);
    GW_FIELD(v, normalLampColour);
    GW_FIELD(v, elevatedLampColour);
    GW_FIELD(v, extremeLampColour);
    GW_FIELD(v, idleTextColour);
    GW_FIELD(v, normalTextColour);
    GW_FIELD(v, elevatedTextColour);
    GW_FIELD(v, extremeTextColour);
    // The clip is visited by its name, which is why it does not go through GW_FIELD.
    VisitClip(v, "cueClip", cueClip);
}

void Multitool::Awake() {
    // Screen and beam start hidden, matching inUse being false.
    ShowScreen(false);
}

void Multitool::Update() {
    // Counts global frames, not frames since use began: started at frame 61, the first reading
    // comes at frame 120. Until then the screen shows whatever it last held, and a shorter use may
    // take no reading at all.
    if (inUse && Time::frameCount() % kReadEveryFrames == 0) TakeReading();
}

void Multitool::UseStart() {
    Tool::UseStart();
    ShowScreen(true);
    inUse = true;
}

void Multitool::PlayCue() {
    AudioSource* source = audioSource.Get();
    // The source is tested first, so the clip is not looked up when there is nothing to play it
    // on.
    if (source && cueClip.Get()) source->PlayOneShot(cueClip.Get());
}

void Multitool::UseEnd() {
    Tool::UseEnd();
    ShowScreen(false);
    inUse = false;
}

void Multitool::ShowScreen(bool shown) {
    if (GameObject* go = screenObject.Get()) go->SetActive(shown);
    if (GameObject* go = beamObject.Get()) go->SetActive(shown);
}

VitalGrade Multitool::GradeTemperature(float temperature) {
    // 41.0 itself counts as extreme, like a pulse of exactly 180, so no reading falls
    // between the grades.
    if (temperature >= kExtremeFeverFrom) return VitalGrade::Extreme;
    // Exactly 37.0 is still normal.
    if (temperature > kFeverFrom) return VitalGrade::Elevated;
    return VitalGrade::Normal;
}

VitalGrade Multitool::GradePulse(float pulse) {
    if (pulse >= kExtremePulseFrom) return VitalGrade::Extreme;
    // A pulse of 120 is normal, 121 elevated and 180 extreme.
    if (pulse > kRaisedPulseFrom) return VitalGrade::Elevated;
    return VitalGrade::Normal;
}

std::string Multitool::PulseText(float pulse) {
    char buf[32];
    // The size limit keeps the conversion to int in range. Larger, fractional, infinite or
    // not-a-number values take the %g branch, which keeps six significant digits.
    if (std::floor(pulse) == pulse && std::fabs(pulse) < 1e9f)
        std::snprintf(buf, sizeof buf, "%d", static_cast<int>(pulse));
    else
        std::snprintf(buf, sizeof buf, "%g", static_cast<double>(pulse));
    return buf;
}

Color Multitool::LampColour(VitalGrade grade) const {
    switch (grade) {
        case VitalGrade::Normal:
            return normalLampColour;
        case VitalGrade::Elevated:
            return elevatedLampColour;
        case VitalGrade::Extreme:
            return extremeLampColour;
        case VitalGrade::Idle:
            break;
    }
    // Reached for the idle grade, and for a value outside the enum.
    return idleLampColour;
}

Color Multitool::TextColour(VitalGrade grade) const {
    switch (grade) {
        case VitalGrade::Normal:
            return normalTextColour;
        case VitalGrade::Elevated:
            return elevatedTextColour;
        case VitalGrade::Extreme:
            return extremeTextColour;
        case VitalGrade::Idle:
            break;
    }
    return idleTextColour;
}

// The bar's fill takes the temperature text colour, not the lamp colour, so it matches the number
// beside it.
void Multitool::ApplyColours(VitalGrade temperature, VitalGrade pulse) {
    SetLamp(temperatureLamp, LampColour(temperature));
    SetLamp(pulseLamp, LampColour(pulse));
    const Color t = TextColour(temperature);
    SetTextColour(temperatureCaption, t);
    SetTextColour(temperatureValueText, t);
    SetTextColour(temperatureLabelText, t);
    if (Image* fill = temperatureBarFill.Get()) fill->color = t;
    const Color p = TextColour(pulse);
    SetTextColour(pulseCaption, p);
    SetTextColour(pulseValueText, p);
    SetTextColour(pulseLabelText, p);
}

void Multitool::TakeReading() {
    // These starting values are what the idle screen is built from when nobody is aimed at.
    float temperature = kIdleTemperature;
    float pulse = 0.f;
    Survivor* survivor = ToolAim::AimedSurvivor(readDistance, readLayers);
    if (survivor) {
        temperature = survivor->Profile().temperature;
        pulse = survivor->Profile().pulse;
        // The flag lives on the survivor, so the notice goes out once per survivor however many
        // readings follow. It is set even when there is no UI to tell.
        if (!survivor->vitalsMeasured) {
            survivor->vitalsMeasured = true;
            if (auto* ui = UIManager::Existing()) ui->NotifyMeasured();
        }
    }

    // Graded before the jitter is added, so the grade does not flicker between readings: a true
    // 36.8 may be shown as 37.2 and stays normal.
    const VitalGrade temperatureGrade = survivor ? GradeTemperature(temperature) : VitalGrade::Idle;
    const VitalGrade pulseGrade = survivor ? GradePulse(pulse) : VitalGrade::Idle;
    ApplyColours(temperatureGrade, pulseGrade);

    // The shown values wobble a little around the true ones; the grade above did not.
    if (survivor) {
        temperature += Random::Range(-kTemperatureJitter, kTemperatureJitter);
        // The upper bound of the whole-number range is exclusive, hence the + 1. A pulse of 72 is
        // shown as 67 to 76, and a whole pulse stays whole, so PulseText prints it without
        // decimals.
        pulse += static_cast<float>(Random::Range(kPulseJitterMin, kPulseJitterMax + 1));
    }
    // Maps 35 to 45 degrees onto 0 to 1: 38 gives 0.3, and the idle 35 gives an empty bar.
    if (Slider* bar = temperatureBar.Get()) bar->SetValue((temperature - kBarBase) / kBarSpan);

    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(temperature));
    SetText(temperatureValueText, buf);
    // The pulse has no idle number, so dashes are shown in place of its 0.
    SetText(pulseValueText, survivor ? PulseText(pulse) : std::string("--"));
    const char* temperatureKey = LabelKey(temperatureGrade, true);
    const char* pulseKey = LabelKey(pulseGrade, false);
    // A null key clears the label, so no wording from an earlier survivor stays on the idle
    // screen.
    SetText(temperatureLabelText,
            temperatureKey ? GameUtils::Localize(temperatureKey) : std::string());
    SetText(pulseLabelText, pulseKey ? GameUtils::Localize(pulseKey) : std::string());
}

GW_REGISTER_COMPONENT(Multitool);

}  // namespace gw
