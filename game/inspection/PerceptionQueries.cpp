// Automation: what a player at the desk can perceive, for scripts and the playing bot (which
// judges by these and never by a survivor's truth):
//   query visible-marks [all]   {"marks":[…],"tints":[…]} of the survivor at the desk as the
//                               main camera sees it now: each mark {"category","value","kind",
//                               "slot","placement","pixels"} that is on screen, on a surface
//                               facing the camera, not covered (clothing dissolved by the lamp
//                               covers nothing) and large enough; each coloured eye, face or
//                               skin {"where","category","value","pixels"} in view. With `all`
//                               hidden ones too, with "visible", "reason", "onScreen",
//                               "facing", "uncovered". Null without a survivor or camera.
//   query heard                 the last symptom sound of the survivor at the desk that the
//                               listener could hear: {"sound": clip name, "ago": seconds}, or
//                               null when it has made none within earshot.
//   query readout               what the held inspection tool shows: {"tool": name} and, by
//                               tool, "temperature", "temperatureLabel", "pulse", "pulseLabel"
//                               (the multitool's screen), "testing" and "glow" ([r,g,b] of the
//                               kit's result light, null while dark), "tone" (the detector's
//                               clip, null when silent) and "wave" (its wave's height),
//                               "shining" (the reveal lamp). Null when nothing is held.
//   target head:current         the head of the survivor at the desk, to look at its face
//                               (`lookat survivor:current` aims at the middle of the body).
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/automation/Automation.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "game/inspection/Detector.h"
#include "game/inspection/EquipmentManager.h"
#include "game/inspection/MarkSight.h"
#include "game/inspection/Multitool.h"
#include "game/inspection/RapidTestKit.h"
#include "game/inspection/RevealLamp.h"
#include "game/inspection/WaveLine.h"
#include "game/survivors/Survivor.h"
#include "game/survivors/SurvivorSpawner.h"

namespace gw {

namespace {

using automation::Result;

/// A symptom sound is heard this long after it was made.
constexpr float kHeardFor = 25.f;
/// Quieter than this at the listener and it was not heard.
constexpr float kAudibleGain = 0.05f;

Result Value(Json v) {
    return Result::Ok({{"value", std::move(v)}});
}

Survivor* AtDesk() {
    SurvivorSpawner* spawner = SurvivorSpawner::Existing();
    return spawner ? spawner->current() : nullptr;
}

Result VisibleMarks(const std::string& argument) {
    const bool all = argument == "all";
    if (!argument.empty() && !all)
        return Result::Error("unknown visible-marks argument '" + argument + "' (none or all)");
    Survivor* survivor = AtDesk();
    Camera* camera = Camera::main();
    if (!survivor || !camera) return Value(Json());
    Json marks = Json::array();
    for (const MarkSighting& m : MarkSight::Marks(*survivor, *camera)) {
        if (!m.visible && !all) continue;
        Json j = {{"category", m.category},           {"value", m.value},
                  {"kind", static_cast<int>(m.kind)}, {"slot", static_cast<int>(m.slot)},
                  {"placement", m.placement},         {"pixels", std::round(m.pixels * 10) / 10}};
        if (all) {
            j["visible"] = m.visible;
            j["reason"] = m.reason;
            j["onScreen"] = m.onScreen;
            j["facing"] = m.facing;
            j["uncovered"] = m.uncovered;
            if (!m.coveredBy.empty()) j["coveredBy"] = m.coveredBy;
        }
        marks.push_back(std::move(j));
    }
    Json tints = Json::array();
    for (const TintSighting& t : MarkSight::Tints(*survivor, *camera)) {
        if (!t.visible && !all) continue;
        Json j = {{"where", t.where},
                  {"category", t.category},
                  {"value", t.value},
                  {"pixels", std::round(t.pixels * 10) / 10}};
        if (all) j["visible"] = t.visible;
        tints.push_back(std::move(j));
    }
    return Value({{"marks", std::move(marks)}, {"tints", std::move(tints)}});
}

Result Heard(const std::string&) {
    Survivor* survivor = AtDesk();
    Camera* camera = Camera::main();
    if (!survivor || !camera || survivor->lastSoundName.empty()) return Value(Json());
    const float ago = Time::time() - survivor->lastSoundAt;
    if (ago < 0.f || ago > kHeardFor) return Value(Json());
    const AudioSource* voice = survivor->voiceSource.Get();
    const Vector3 from = voice ? voice->transform()->position() : survivor->transform()->position();
    const float distance = glm::length(camera->transform()->position() - from);
    if (voice && voice->DistanceGain(distance) * voice->volume < kAudibleGain) return Value(Json());
    return Value({{"sound", survivor->lastSoundName}, {"ago", std::round(ago * 10) / 10}});
}

Json TextOf(const Ref<Text>& text) {
    const Text* t = text.Get();
    return t ? Json(t->text) : Json();
}

Result Readout(const std::string&) {
    const EquipmentManager* equipment = EquipmentManager::Existing();
    const Tool* tool = equipment ? equipment->CurrentTool() : nullptr;
    if (!tool) return Value(Json());
    Json out = {{"tool", tool->gameObject()->name}};
    if (const auto* multitool = dynamic_cast<const Multitool*>(tool)) {
        out["temperature"] = TextOf(multitool->temperatureValueText);
        out["temperatureLabel"] = TextOf(multitool->temperatureLabelText);
        out["pulse"] = TextOf(multitool->pulseValueText);
        out["pulseLabel"] = TextOf(multitool->pulseLabelText);
    } else if (const auto* kit = dynamic_cast<const RapidTestKit*>(tool)) {
        out["testing"] = kit->inProgress;
        out["glow"] = Json();
        const MeshRenderer* r = kit->kitRenderer.Get();
        if (kit->IsGlowing() && r &&
            static_cast<int>(r->sharedMaterials.size()) > RapidTestKit::kGlowMaterial) {
            const Color c = r->sharedMaterials[RapidTestKit::kGlowMaterial]->GetColor(
                "_EmissionColor", Color::Black());
            out["glow"] = Json::array({c.r, c.g, c.b});
        }
    } else if (const auto* detector = dynamic_cast<const Detector*>(tool)) {
        const AudioSource* source = detector->audioSource.Get();
        out["tone"] =
            source && source->isPlaying() && source->clip ? Json(source->clip->name()) : Json();
        const WaveLine* wave = detector->waveLine.Get();
        out["wave"] = wave ? wave->amplitude : 0.f;
    } else if (const auto* lamp = dynamic_cast<const RevealLamp*>(tool)) {
        out["shining"] = lamp->IsShining();
    }
    return Value(std::move(out));
}

const bool kRegistered = [] {
    automation::RegisterQuery("visible-marks", VisibleMarks);
    automation::RegisterQuery("heard", Heard);
    automation::RegisterQuery("readout", Readout);
    automation::RegisterTargetResolver("head", [](const std::string& rest) -> Transform* {
        Survivor* survivor = rest == "current" ? AtDesk() : nullptr;
        const BodyPart* head = survivor ? survivor->ChosenPart(BodySlot::Head) : nullptr;
        const MeshRenderer* renderer = head ? head->Renderer() : nullptr;
        return renderer ? renderer->transform() : nullptr;
    });
    return true;
}();

}  // namespace

}  // namespace gw
