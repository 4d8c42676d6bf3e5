// The inspection tools from their prefabs: what each shows, plays and spends for the
// survivor aimed at, and for nothing.
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>

#include "InspectionFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RevealController.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/inspection/AnimationCurve.h"
#include "game/inspection/Detector.h"
#include "game/inspection/EquipmentManager.h"
#include "game/inspection/Multitool.h"
#include "game/inspection/RapidTestKit.h"
#include "game/inspection/RevealLamp.h"
#include "game/inspection/ToolModel.h"
#include "game/inspection/WaveLine.h"

namespace gw::testing {
namespace {

// Spawns the handheld tools from their prefabs and checks what they show, play and spend. Make
// creates a tool and steps a frame so that it registers with the equipment; Hold then selects it
// by slot and waits for the switch to end. From there a test either scripts the use button or
// calls the tool's own methods. The survivor in front of the camera is what a tool reads until
// LookAway turns the camera, and changes made through MutableProfile show in the next reading.
class ToolsTest : public InspectionFixture {
protected:
    // Uses EXPECT, because the ASSERT macros return without a value and cannot stand in a function
    // that returns a pointer. A failed load gives null, so callers assert the result before using
    // it.
    template <class T>
    T* Make(const std::string& prefab) {
        // The equipment the tools register with (the game scene has one).
        if (!EquipmentManager::Existing())
            CreateObject("EquipmentManager")->AddComponent<EquipmentManager>();
        GameObject* go = Instantiate("prefabs/Tools/" + prefab + ".json");
        EXPECT_NE(go, nullptr) << prefab;
        T* tool = go ? go->GetComponent<T>() : nullptr;
        EXPECT_NE(tool, nullptr) << prefab;
        Step();  // registers and parks the tool
        return tool;
    }
    /// Holds the tool through the equipment, the switch finished.
    void Hold(Tool* tool) {
        EquipmentManager* equipment = EquipmentManager::Instance();
        // Selection goes by slot, so the tool must have registered first, which the Step in Make
        // sees to.
        equipment->SelectTool(tool->slotIndex);
        ASSERT_TRUE(RunUntil([equipment] { return !equipment->Switching(); }, 2.f));
        Run(0.1f);
    }
};

// ---- content ----

TEST_F(ToolsTest, TheEquipmentPrefabHoldsTheFiveToolsInDistinctSlotsWithTheirParts) {
    GameObject* go = Instantiate("prefabs/Tools/Equipment.json", camera->transform());
    ASSERT_NE(go, nullptr);
    EquipmentManager* equipment = go->GetComponent<EquipmentManager>();
    // Checked before anything else: tools reach the equipment through Instance, so a second
    // manager would leave the rest of the test looking at the wrong one.
    ASSERT_EQ(EquipmentManager::Instance(), equipment);
    Step();
    std::set<std::string> types;
    // Slots below kFirstWeapon belong to the tools.
    for (int slot = 0; slot < EquipmentManager::kFirstWeapon; ++slot) {
        SCOPED_TRACE(slot);
        Tool* tool = equipment->ToolAt(slot);
        ASSERT_NE(tool, nullptr);
        // Collected in a set, so the comparison below does not depend on which tool sits in which
        // slot, and a type used twice would leave the set short.
        types.insert(tool->TypeName());
        EXPECT_EQ(tool->transform()->parent(), go->transform());
        EXPECT_FALSE(tool->gameObject()->activeSelf()) << "parked until selected";
        EXPECT_NE(tool->DisplayName(), tool->nameKey) << "the name has a text";
        EXPECT_NE(tool->audioSource.Get(), nullptr);
        std::vector<ToolModel*> parts;
        // The true includes inactive objects. The tool is parked and switched off here, so without
        // it no parts would be found.
        tool->gameObject()->GetComponentsInChildren(parts, true);
        EXPECT_GE(parts.size(), 2u);
        for (ToolModel* part : parts) {
            // Parts under objects hidden until use (screens, beams) are made when first shown.
            std::shared_ptr<Mesh> mesh = ToolModel::Build(part->part);
            ASSERT_NE(mesh, nullptr) << part->part;
            EXPECT_GT(mesh->triangleCount(), 0) << part->part;
        }
    }
    EXPECT_EQ(types, (std::set<std::string>{"Multitool", "RevealLamp", "Detector", "Tool",
                                            "RapidTestKit"}))
        << "four diagnostic tools and one with only the tool defaults";
    RapidTestKit* kit = equipment->TestKit();
    ASSERT_NE(kit, nullptr) << "the rapid test kit sits in slot 4";
    ASSERT_NE(kit->kitRenderer.Get(), nullptr);
    EXPECT_EQ(kit->kitRenderer->materials().size(), 3u) << "its third material shows the result";
    // An unknown part name gives null, not an empty mesh, so a misspelt part in a prefab fails the
    // check above.
    EXPECT_EQ(ToolModel::Build("NoSuchPart"), nullptr);

    // Every tool comes to the hand and shows its parts there.
    for (int slot = 0; slot < EquipmentManager::kFirstWeapon; ++slot) {
        equipment->SelectTool(slot);
        ASSERT_TRUE(RunUntil([equipment] { return !equipment->Switching(); }, 2.f));
        Tool* tool = equipment->CurrentTool();
        ASSERT_NE(tool, nullptr);
        std::vector<ToolModel*> parts;
        // This time only active parts are collected: those visible in the hand must already have
        // their mesh, while hidden screens and beams are left out.
        tool->gameObject()->GetComponentsInChildren(parts, false);
        for (ToolModel* part : parts)
            EXPECT_NE(part->GetComponent<MeshRenderer>()->mesh, nullptr) << part->part;
    }
}

// ---- multitool ----

TEST_F(ToolsTest, MultitoolGradesTemperatureAndPulse) {
    struct Case {
        float value;
        VitalGrade temperature, pulse;
    };
    // Each value is graded once as a temperature and once as a pulse. The lower limit still counts
    // as normal and the upper one already as extreme: 37.0 is normal and 37.1 elevated, 41.0 is
    // extreme; for the pulse 120 is normal, 121 elevated and 180 extreme.
    const Case cases[] = {
        {36.4f, VitalGrade::Normal, VitalGrade::Normal},
        {37.0f, VitalGrade::Normal, VitalGrade::Normal},
        {37.1f, VitalGrade::Elevated, VitalGrade::Normal},
        {40.9f, VitalGrade::Elevated, VitalGrade::Normal},
        {41.0f, VitalGrade::Extreme, VitalGrade::Normal},
        {41.5f, VitalGrade::Extreme, VitalGrade::Normal},
        {120.f, VitalGrade::Extreme, VitalGrade::Normal},
        {121.f, VitalGrade::Extreme, VitalGrade::Elevated},
        {179.f, VitalGrade::Extreme, VitalGrade::Elevated},
        {180.f, VitalGrade::Extreme, VitalGrade::Extreme},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Multitool::GradeTemperature(c.value), c.temperature) << c.value;
        EXPECT_EQ(Multitool::GradePulse(c.value), c.pulse) << c.value;
    }
}

TEST_F(ToolsTest, MultitoolAimedAtNothingShowsTheIdleScreen) {
    auto* tool = Make<Multitool>("Multitool");
    ASSERT_NE(tool, nullptr);
    LookAway();
    // Called directly while the tool is still parked; a reading needs neither the hand nor the
    // button.
    tool->TakeReading();
    // 35 is the low end of the bar's scale, so the idle value goes with an empty bar.
    EXPECT_EQ(tool->temperatureValueText->text, "35.00");
    EXPECT_EQ(tool->pulseValueText->text, "--");
    EXPECT_EQ(tool->temperatureLabelText->text, "");
    EXPECT_EQ(tool->pulseLabelText->text, "");
    EXPECT_FLOAT_EQ(tool->temperatureBar->value(), 0.f);
    for (Text* t : {tool->temperatureCaption.Get(), tool->temperatureValueText.Get(),
                    tool->pulseLabelText.Get()})
        EXPECT_EQ(t->color, tool->idleTextColour);
    EXPECT_EQ(tool->temperatureBarFill->color, tool->idleTextColour);
    EXPECT_EQ(tool->temperatureLamp->material().GetColor("_BaseColor"), tool->idleLampColour);
    EXPECT_EQ(tool->pulseLamp->material().GetColor("_BaseColor"), tool->idleLampColour);
}

TEST_F(ToolsTest, MultitoolReadsTheSurvivorWithJitterButColoursByTheTrueValues) {
    auto* tool = Make<Multitool>("Multitool");
    ASSERT_NE(tool, nullptr);
    Survivor* survivor = MakeSurvivor(Profile("Ilona", 36.4f, 90.f));
    struct Case {
        float temperature, pulse;
        const char* temperatureKey;
        const char* pulseKey;
        // Pointers to members let the table name a colour field before any tool is at hand; the
        // check below reads it from the tool under test.
        Color Multitool::*temperatureColour;
        Color Multitool::*pulseColour;
    };
    // Temperature shares the pulse's texts for normal and elevated; only the extreme grade has a
    // text of its own for each.
    const Case cases[] = {
        {36.4f, 90.f, "TOOLS_MULTITOOL_PULSE_NORMAL", "TOOLS_MULTITOOL_PULSE_NORMAL",
         &Multitool::normalTextColour, &Multitool::normalTextColour},
        {40.9f, 179.f, "TOOLS_MULTITOOL_PULSE_ELEVATED", "TOOLS_MULTITOOL_PULSE_ELEVATED",
         &Multitool::elevatedTextColour, &Multitool::elevatedTextColour},
        {41.5f, 180.f, "VIRUS_EXTREME_TEMP", "VIRUS_EXTREME_PULSE", &Multitool::extremeTextColour,
         &Multitool::extremeTextColour},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.temperature);
        survivor->MutableProfile().temperature = c.temperature;
        survivor->MutableProfile().pulse = c.pulse;
        // The jitter differs from reading to reading, so the limits are checked over twenty of
        // them.
        for (int reading = 0; reading < 20; ++reading) {
            tool->TakeReading();
            const float shown = std::stof(tool->temperatureValueText->text);
            // The jitter is at most 0.45 degrees; the extra 0.006 covers rounding to the two
            // decimals shown.
            EXPECT_LE(std::fabs(shown - c.temperature), 0.45f + 0.006f);
            const std::string& pulseText = tool->pulseValueText->text;
            EXPECT_EQ(pulseText.find('.'), std::string::npos) << "whole beats: " << pulseText;
            const int beats = std::stoi(pulseText);
            EXPECT_GE(beats - static_cast<int>(c.pulse), -5);
            EXPECT_LE(beats - static_cast<int>(c.pulse), 4);
            // The bar follows the temperature shown, jitter included, over a scale from 35 to 45:
            // a shown 36.40 fills 0.14 of it.
            EXPECT_NEAR(tool->temperatureBar->value(), (shown - 35.f) / 10.f, 0.002f);
        }
        // The grade must come from the true value. At 40.9 the screen may show up to 41.35, which
        // would grade as extreme, yet the label has to stay at elevated; likewise a pulse of 179
        // may show as 183.
        EXPECT_EQ(tool->temperatureLabelText->text, GameUtils::Localize(c.temperatureKey));
        EXPECT_EQ(tool->pulseLabelText->text, GameUtils::Localize(c.pulseKey));
        EXPECT_EQ(tool->temperatureValueText->color, tool->*c.temperatureColour);
        EXPECT_EQ(tool->pulseValueText->color, tool->*c.pulseColour);
    }
    EXPECT_TRUE(survivor->vitalsMeasured);
    // The survivor's own text gives the profile's value without jitter, so the tablet does not
    // change with each reading.
    EXPECT_EQ(survivor->TemperatureText(), "41.5");
}

TEST_F(ToolsTest, MultitoolReadsOnlyEverySixtiethFrameWhileInUse) {
    auto* tool = Make<Multitool>("Multitool");
    ASSERT_NE(tool, nullptr);
    MakeSurvivor(Profile("Ilona"));
    Hold(tool);
    Input::Scripted().Hold("useButton");
    Step(2);
    ASSERT_TRUE(tool->inUse);
    EXPECT_TRUE(tool->screenObject->activeSelf());
    // Waits for the frame just after a reading, where the remainder is 1. The 58 steps that follow
    // end on remainder 59 without a reading, and two more pass over remainder 0, where the next
    // one falls.
    ASSERT_TRUE(
        RunUntil([] { return Time::frameCount() % Multitool::kReadEveryFrames == 1; }, 2.f));
    // A text no reading can produce, so any reading in between would be noticed.
    tool->pulseValueText->text = "unread";
    Step(static_cast<int>(Multitool::kReadEveryFrames) - 2);
    EXPECT_EQ(tool->pulseValueText->text, "unread");
    Step(2);
    EXPECT_NE(tool->pulseValueText->text, "unread");

    Input::Scripted().Release("useButton");
    Step(2);
    EXPECT_FALSE(tool->inUse);
    EXPECT_FALSE(tool->screenObject->activeSelf());
    EXPECT_FALSE(tool->beamObject->activeSelf());
}

// ---- rapid test kit ----

TEST_F(ToolsTest, TestKitWithoutATargetKeepsItsChargeAndWithNoneLeftRefuses) {
    auto* kit = Make<RapidTestKit>("RapidTestKit");
    ASSERT_NE(kit, nullptr);
    Hold(kit);
    LookAway();
    ASSERT_TRUE(kit->CanUse());
    kit->UseStart();
    EXPECT_EQ(kit->Charges(), 1);
    EXPECT_FALSE(kit->inProgress);
    EXPECT_FALSE(EquipmentManager::Instance()->Switching());
    // Long enough for a test started by mistake to show itself; the tube must still have its
    // resting size.
    Run(3.f);
    EXPECT_EQ(kit->sampleTube->localScale(), kit->tubeRestScale);

    // No test is running here, so the refusal comes from the missing charge alone.
    kit->SetCharges(0);
    EXPECT_FALSE(kit->CanUse());
}

TEST_F(ToolsTest, TestKitRunsItsTestToTheEndAndShowsTheResult) {
    auto* kit = Make<RapidTestKit>("RapidTestKit");
    ASSERT_NE(kit, nullptr);
    EquipmentManager* equipment = EquipmentManager::Instance();
    Hold(kit);
    for (bool infected : {true, false}) {
        SCOPED_TRACE(infected);
        // On the second round the survivor of the first has to go, and the Step lets the removal
        // take effect before a new one is made under the same name.
        GameObject* old = SceneManager::Find("Tested");
        if (old) Destroy(old);
        Step();
        Survivor* survivor = MakeSurvivor(Profile("Tested", 36.5f, 80.f, infected));
        ASSERT_NE(survivor, nullptr);
        // Two charges, so that one is left after the test starts. The kit's refusal during the
        // test is then due to the test itself, and it can be used again once the test ends.
        kit->SetCharges(2);
        const float t0 = Time::time();
        Input::Scripted().Press("useButton");  // released at once: the test goes on
        Step(3);
        EXPECT_EQ(kit->Charges(), 1);
        EXPECT_TRUE(kit->inProgress);
        EXPECT_TRUE(equipment->Switching());
        EXPECT_FALSE(kit->CanUse()) << "one test at a time";
        // Asks for a different selection in the middle of the test; the equipment counts as
        // switching all along and must keep the kit in hand.
        equipment->SelectTool(-1);
        EXPECT_EQ(equipment->CurrentTool(), kit) << "no switch during a test";

        ASSERT_TRUE(RunUntil([&] { return kit->IsGlowing(); }, 4.f));
        // The result appears after the tube has filled, the wait until it is shown and the time of
        // one pose, all counted from the press.
        EXPECT_NEAR(Time::time() - t0,
                    RapidTestKit::kFillTime + RapidTestKit::kShowAt + Tool::kPoseTime, 0.1f);
        EXPECT_FLOAT_EQ(kit->sampleTube->localScale().z, 1.f);
        const Material& glow = *kit->kitRenderer->materials()[RapidTestKit::kGlowMaterial];
        EXPECT_EQ(glow.GetColor("_EmissionColor"),
                  infected ? kit->infectedColour : kit->cleanColour);

        ASSERT_TRUE(RunUntil([&] { return !kit->inProgress; }, 2.f));
        // Measured from the same press as the glow, not from the moment the glow began.
        EXPECT_NEAR(Time::time() - t0, RapidTestKit::kFillTime + RapidTestKit::kDoneAt, 0.1f);
        EXPECT_FALSE(equipment->Switching());
        EXPECT_FALSE(kit->IsGlowing());
        EXPECT_EQ(kit->sampleTube->localScale(), kit->tubeRestScale);
        EXPECT_TRUE(kit->CanUse());
        Run(0.6f);
    }
}

// ---- reveal lamp ----

TEST_F(ToolsTest, RevealLampShinesAndRevealsWhileInUse) {
    auto* lamp = Make<RevealLamp>("RevealLamp");
    ASSERT_NE(lamp, nullptr);
    auto* effect = CreateObject("Reveal")->AddComponent<RevealController>();
    // The effect is a separate object that the lamp only refers to, so the lamp has to set its
    // state on both start and end of use.
    lamp->revealEffect = Ref<RevealController>(effect);
    Hold(lamp);
    EXPECT_FALSE(lamp->IsShining());
    lamp->UseStart();
    EXPECT_TRUE(lamp->IsShining());
    EXPECT_EQ(effect->state(), 1);
    EXPECT_TRUE(
        lamp->lampRenderer->materials()[RevealLamp::kGlowMaterial]->IsKeywordEnabled("_EMISSION"));
    // Only the glow material may light up; the first material of the same renderer stays as it
    // was.
    EXPECT_FALSE(lamp->lampRenderer->materials()[0]->IsKeywordEnabled("_EMISSION"));
    lamp->UseEnd();
    EXPECT_FALSE(lamp->IsShining());
    EXPECT_EQ(effect->state(), 0);
    EXPECT_FALSE(
        lamp->lampRenderer->materials()[RevealLamp::kGlowMaterial]->IsKeywordEnabled("_EMISSION"));
}

TEST_F(ToolsTest, RevealLampStopsRevealingWhenPutAwayOrSwitchedOffWhileShining) {
    auto* lamp = Make<RevealLamp>("RevealLamp");
    ASSERT_NE(lamp, nullptr);
    auto* effect = CreateObject("Reveal")->AddComponent<RevealController>();
    lamp->revealEffect = Ref<RevealController>(effect);
    Hold(lamp);
    lamp->UseStart();
    ASSERT_EQ(effect->state(), 1);
    // No UseEnd comes before this. The effect lives outside the lamp and would stay at state 1 if
    // putting the lamp away did not reset it.
    lamp->Unequip();  // e.g. another tool taken while the button is still held
    EXPECT_FALSE(lamp->IsShining());
    EXPECT_EQ(effect->state(), 0);

    // Made active again by hand, so that the second way of going away, switching the object off,
    // can be tried on the same lamp.
    lamp->gameObject()->SetActive(true);
    lamp->UseStart();
    ASSERT_EQ(effect->state(), 1);
    lamp->gameObject()->SetActive(false);  // the day's view puts every tool away
    EXPECT_FALSE(lamp->IsShining());
    EXPECT_EQ(effect->state(), 0);
}

// ---- detector ----

TEST_F(ToolsTest, DetectorPlaysTheSignalToneAndDrawsAWaveOfItsStrength) {
    auto* detector = Make<Detector>("Detector");
    ASSERT_NE(detector, nullptr);
    Survivor* survivor = MakeSurvivor(Profile("Signal", 36.5f, 80.f, false, DetectorSignal::None));
    Hold(detector);
    EXPECT_FALSE(detector->waveObject->activeSelf());
    detector->UseStart();
    EXPECT_TRUE(detector->waveObject->activeSelf());
    AudioSource* source = detector->audioSource.Get();

    struct Case {
        DetectorSignal signal;
        const char* clip;
        float factor;
    };
    // The cases rise in strength, so an amplitude left over from the one before is already below
    // the next limit.
    const Case cases[] = {{DetectorSignal::None, "DetectorNone", 0.005f},
                          {DetectorSignal::Weak, "DetectorWeak", 0.018f},
                          {DetectorSignal::Strong, "DetectorStrong", 0.025f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        // Changed while the detector stays in use: it must pick up the new signal without being
        // started again.
        survivor->MutableProfile().detectorSignal = c.signal;
        float highest = 0.f;
        // The amplitude moves from frame to frame. Each frame has to stay under the limit, and the
        // highest of the ninety must pass half of it: for the weak signal, a peak between 0.009
        // and 0.018.
        for (int i = 0; i < 90; ++i) {
            Step();
            highest = std::max(highest, detector->amplitude);
            EXPECT_LE(detector->amplitude, c.factor + 1e-6f);
        }
        EXPECT_GT(highest, c.factor * 0.5f) << "a wave even for no signal";
        ASSERT_NE(source->clip, nullptr);
        EXPECT_EQ(source->clip->name(), c.clip);
        EXPECT_TRUE(source->isPlaying());
        EXPECT_FLOAT_EQ(detector->waveLine->amplitude, detector->amplitude);
    }

    // The button is not released here. Losing the target alone must silence the tone, flatten the
    // wave and stop its scrolling.
    LookAway();
    Step(5);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_LE(std::fabs(detector->amplitude), 0.001f);
    EXPECT_FLOAT_EQ(detector->waveLine->scrollSpeed, 0.f);

    // Turns the camera back to the survivor; the tone returns without another UseStart.
    camera->transform()->SetEulerAngles({0, 0, 0});
    Step(2);
    EXPECT_TRUE(source->isPlaying());
    detector->UseEnd();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FALSE(detector->waveObject->activeSelf());
}

TEST_F(ToolsTest, WaveLineLaysItsPointsAlongItsLengthAndScrollsItsShape) {
    GameObject* go = CreateObject("Wave");
    // The line renderer is added first, as the wave fills it with its 100 points while being
    // added, before any frame has run.
    auto* line = go->AddComponent<LineRenderer>();
    auto* wave = go->AddComponent<WaveLine>();
    EXPECT_FALSE(go->activeSelf()) << "hidden until the detector shows it";
    ASSERT_EQ(wave->points.size(), 100u);
    ASSERT_EQ(line->positionCount(), 100);
    // Points lie 0.2 apart: point 50 is at 10 and point 99 at 19.8, so the line stops one step
    // short of 20.
    EXPECT_FLOAT_EQ(wave->points[50].z, 10.f);
    EXPECT_FLOAT_EQ(wave->points[99].z, 19.8f);

    wave->shapeCurve = AnimationCurve::Linear(0.f, 1.f);
    wave->amplitude = 2.f;
    wave->scrollSpeed = 0.f;
    wave->Redraw();
    // Point 25 sits a quarter along, where the linear curve gives 0.25; times the amplitude of 2
    // that is 0.5.
    EXPECT_NEAR(line->GetPosition(25).y, 0.5f, 1e-5f);
    EXPECT_NEAR(line->GetPosition(25).z, 5.f, 1e-5f);
    // Speed is in line lengths per second, so 15 moves the shape by 0.25 in a frame of a sixtieth
    // of a second. Point 25 then reads the curve at 0.5, giving 1, and point 75 reads it at 1,
    // which wraps to 0.
    wave->scrollSpeed = 0.25f * 60.f;  // a quarter of the line in one frame
    go->SetActive(true);
    Step();
    wave->Redraw();
    EXPECT_NEAR(line->GetPosition(25).y, 1.f, 1e-3f);
    EXPECT_NEAR(line->GetPosition(75).y, 0.f, 1e-3f) << "the shape wraps round";
}

TEST(AnimationCurveTest, EvaluatesBetweenAndBeyondItsKeys) {
    // Both curves have the same keys; the last value chooses between straight and smooth passage
    // from key to key.
    const AnimationCurve linear{{{0.f, 0.f}, {0.5f, 1.f}, {1.f, 0.f}}, false};
    const AnimationCurve smooth{{{0.f, 0.f}, {0.5f, 1.f}, {1.f, 0.f}}, true};
    struct Case {
        float t, linear;
    };
    // Times before the first key or after the last take that key's value, here 0. In between, 0.25
    // is halfway from 0 to 1 and gives 0.5.
    for (const Case& c : {Case{-1.f, 0.f}, Case{0.f, 0.f}, Case{0.25f, 0.5f}, Case{0.5f, 1.f},
                          Case{0.75f, 0.5f}, Case{2.f, 0.f}}) {
        EXPECT_FLOAT_EQ(linear.Evaluate(c.t), c.linear) << c.t;
    }
    EXPECT_FLOAT_EQ(smooth.Evaluate(0.5f), 1.f);
    // Between keys only the bounds are checked, so the exact form of the smoothing may change; at
    // a key the value must be met exactly.
    EXPECT_GT(smooth.Evaluate(0.25f), 0.f);
    EXPECT_LT(smooth.Evaluate(0.25f), 1.f);
    // A curve without keys gives 0 instead of reading from an empty list.
    EXPECT_FLOAT_EQ(AnimationCurve{}.Evaluate(0.3f), 0.f);
}

}  // namespace
}  // namespace gw::testing
