// The bot at the desk: it perceives the survivor as a player would — the marks and colours in
// view (with the reveal lamp too), the multitool's screen, the detector's tone, the test kit's
// light, the sounds it hears — ticks that on the checklist and passes the verdict the
// checklist's rules give. The survivor's truth is read in Score alone, after the verdict.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "app/Autoplay.h"
#include "app/AutoplayJson.h"
#include "game/core/GameUtils.h"

namespace gw::app {

using autoplay::BoolOf;
using autoplay::IntOf;
using autoplay::NameOf;

namespace {

// Checklist categories and where their toggles start (not-infector 0-7, possible 8 + value,
// definite 20 + value).
constexpr int kPossible = 1;
constexpr int kDefinite = 2;
constexpr int kToggleOffset[3] = {0, 8, 20};

// Checklist values the tools and the ear find.
constexpr int kFever = 6, kRaisedPulse = 7, kFirstSound = 8, kWeakSignal = 11;  // possible
constexpr int kExtremeFever = 6, kExtremePulse = 7, kStrongSignal = 8;          // definite
// The checklist's reference sounds, in the order of its sound toggles.
constexpr const char* kSoundNames[3] = {"Cough", "Wheeze", "Groan"};

constexpr int kVerdictQuarantine = 0;
constexpr int kVerdictLiquidation = 1;
constexpr int kVerdictBlock = 2;
constexpr const char* kVerdictNames[3] = {"quarantine", "liquidation", "block"};
constexpr int kQuarantinePlaces = 4;

constexpr int kToolSlots = 5;
/// A survivor with a sound symptom makes it every 20 s: listen a little longer.
constexpr double kListenSeconds = 21.0;
/// The tools read a survivor up to 3 m away.
constexpr double kToolReach = 2.6;

std::string SlotPath(int slot) {
    return "CheckpointHud/toolSlots/" + std::to_string(slot);
}

std::string StringOf(const Json& j) {
    return j.is_string() ? j.get<std::string>() : std::string();
}

/// The detector's tone as the ear tells it: 0 slow (nothing), 1 medium, 2 fast.
int ToneOf(const std::string& clip) {
    if (clip == "DetectorStrong") return 2;
    if (clip == "DetectorWeak") return 1;
    return 0;
}

}  // namespace

// ---- what the bot may know ---------------------------------------------------------------

Json Autoplay::Observe(const std::string& selector) {
    Json s = Value("survivor " + selector);
    if (!s.is_object()) return Json();
    for (const char* hidden :
         {"trueNotInfectors", "truePossibleInfectors", "trueDefiniteInfectors"})
        s.erase(hidden);
    if (s.contains("profile") && s["profile"].is_object())
        for (const char* hidden : {"isInfected", "temperature", "pulse", "detectorSignal"})
            s["profile"].erase(hidden);
    return s;
}

bool Autoplay::SurvivorAtDesk() {
    return !Observe("current").is_null();
}

// ---- perceiving --------------------------------------------------------------------------

void Autoplay::Perceive(Perception& seen) {
    const double start = Now();
    // Close enough for the tools' reach: behind the desk, or beside the quarantine's check.
    auto distance = [this] {
        const Json r = Command("lookat survivor:current");
        return r.value("ok", false) && r.contains("distance") ? r["distance"].get<double>() : 1e9;
    };
    if (seen.recheck) {
        // The quarantine's check faces out of the pen, over its counter: stand at the counter
        // from the base's side (a player called it back from inside the pen).
        if (distance() > kToolReach) WalkToRecheckCounter();
    } else if (distance() > kToolReach && Command("goto CheckpointArea").value("ok", false)) {
        Command("lookat DeskView");
    }
    if (distance() > kToolReach) {
        Command("goto survivor:current");
        distance();
    }
    Look(seen, false);
    if (!seen.recheck) {
        // Back within the tools' reach if the table took the player away.
        if (SearchBag(seen) && distance() > kToolReach &&
            Command("goto CheckpointArea").value("ok", false))
            Command("lookat DeskView");
    }
    if (Careless()) {
        // The careless let a machine decide the doubtful while the kit has charges.
        if (Doubtful(seen) && !seen.recheck && IntOf(Value("tool testKits")) > 0 &&
            SlotOf("RapidTestKit") >= 0)
            UseTestKit(seen);
        return;
    }
    if (temperament == Temperament::Hasty) {
        // One tool: the multitool when there is one, else whatever the bar holds first.
        if (SlotOf("Multitool") >= 0)
            UseMultitool(seen);
        else if (SlotOf("Detector") >= 0)
            UseDetector(seen);
        else if (SlotOf("RevealLamp") >= 0)
            Look(seen, true);
        return;
    }
    if (SlotOf("RevealLamp") >= 0) Look(seen, true);
    if (SlotOf("Multitool") >= 0) UseMultitool(seen);
    if (SlotOf("Detector") >= 0) UseDetector(seen);
    Listen(seen, kListenSeconds - (Now() - start));
    // The doubtful with no room left in quarantine: the test kit decides, while it has charges.
    if (Doubtful(seen) && !seen.recheck && IntOf(Value("quarantined")) >= kQuarantinePlaces &&
        IntOf(Value("tool testKits")) > 0 && SlotOf("RapidTestKit") >= 0)
        UseTestKit(seen);
}

bool Autoplay::Doubtful(const Perception& seen) {
    auto any = [&seen](int category) {
        return std::any_of(seen.signs.begin(), seen.signs.end(),
                           [category](const auto& s) { return s.first == category; });
    };
    return any(kPossible) && !any(kDefinite);
}

void Autoplay::Look(Perception& seen, bool withLamp) {
    const int lamp = withLamp ? SlotOf("RevealLamp") : -1;
    if (withLamp && !TakeTool(lamp)) return;
    if (withLamp) {
        Command("lookat survivor:current");
        // The lamp shines while the button is held; the clothing gives way within a second.
        Command("hold useButton 1.0");
    }
    std::vector<Json> sights{Value("visible-marks")};
    if (withLamp) PutAwayTool(lamp);
    // Looking at the middle of the body from the desk leaves the head above the picture: a
    // look at the face too, for its marks and colour.
    if (!withLamp && Command("lookat head:current").value("ok", false))
        sights.push_back(Value("visible-marks"));
    for (const Json& sight : sights) {
        if (!sight.is_object()) continue;
        for (const char* list : {"marks", "tints"})
            if (sight.contains(list))
                for (const Json& m : sight[list]) {
                    const int category = IntOf(m.value("category", Json()), -1);
                    const int value = IntOf(m.value("value", Json()), -1);
                    if (category >= 0 && value >= 0) seen.signs.insert({category, value});
                }
    }
}

void Autoplay::Listen(Perception& seen, double seconds) {
    const double until = Now() + std::max(0.0, seconds);
    while (true) {
        const Json heard = Value("heard");
        if (heard.is_object()) {
            const std::string sound = StringOf(heard.value("sound", Json()));
            const std::string kind = sound.substr(0, sound.find('/'));
            for (int i = 0; i < 3; ++i)
                if (kind == kSoundNames[i]) seen.signs.insert({kPossible, kFirstSound + i});
            return;
        }
        if (Now() >= until || !SurvivorAtDesk()) return;
        Wait(1.0);
    }
}

bool Autoplay::HandleToolPickups(int day) {
    if (day < 4 || SurvivorAtDesk()) return false;
    // A look every half minute while a slot of the bar is still empty.
    const double now = Now();
    if (now - pickupsTriedAt_ < 30.0) return false;
    pickupsTriedAt_ = now;
    bool took = false;
    for (int slot = 1; slot < kToolSlots; ++slot) {
        if (Reachable(SlotPath(slot))) continue;
        const std::string pickup = "World/Checkpoint/Tools/ToolPickup" + std::to_string(slot);
        if (!Command("interact " + pickup).value("ok", false)) continue;
        log_ << "autoplay: day " << day << ": took up the tool of slot " << slot << "\n";
        took = true;
        Wait(0.5);
    }
    if (took) {
        Command("goto CheckpointArea");
        Command("lookat DeskView");
    }
    return took;
}

int Autoplay::SlotOf(const std::string& toolName) {
    for (int slot = 0; slot < kToolSlots; ++slot) {
        if (!Reachable(SlotPath(slot))) continue;
        // Which tool a slot holds is learnt once, by taking it up.
        if (toolSlotNames_[slot].empty()) {
            if (!TakeTool(slot)) continue;
            toolSlotNames_[slot] = StringOf(Value("tool name"));
            log_ << "autoplay: tool slot " << slot << " holds " << toolSlotNames_[slot] << "\n";
            PutAwayTool(slot);
        }
        if (toolSlotNames_[slot] == toolName) return slot;
    }
    return -1;
}

bool Autoplay::TakeTool(int slot) {
    if (slot < 0 || !Reachable(SlotPath(slot)) || !Click(SlotPath(slot))) return false;
    Wait(1.1);  // the tool comes up
    return IntOf(Value("tool"), -1) == slot;
}

void Autoplay::PutAwayTool(int slot) {
    for (int i = 0; i < 12 && IntOf(Value("tool"), -1) == slot; ++i) {
        if (!BoolOf(Value("tool switching"))) Click(SlotPath(slot));
        Wait(0.5);
    }
}

void Autoplay::UseMultitool(Perception& seen) {
    const int slot = SlotOf("Multitool");
    if (!TakeTool(slot)) return;
    Command("lookat survivor:current");
    Command("hold useButton 2.5");
    const Json screen = Value("readout");
    PutAwayTool(slot);
    if (!screen.is_object()) return;
    const std::string elevated = GameUtils::Localize("TOOLS_MULTITOOL_PULSE_ELEVATED");
    const std::string temperature = StringOf(screen.value("temperatureLabel", Json()));
    const std::string pulse = StringOf(screen.value("pulseLabel", Json()));
    if (temperature == GameUtils::Localize("VIRUS_EXTREME_TEMP"))
        seen.signs.insert({kDefinite, kExtremeFever});
    else if (temperature == elevated)
        seen.signs.insert({kPossible, kFever});
    if (pulse == GameUtils::Localize("VIRUS_EXTREME_PULSE"))
        seen.signs.insert({kDefinite, kExtremePulse});
    else if (pulse == elevated)
        seen.signs.insert({kPossible, kRaisedPulse});
}

void Autoplay::UseDetector(Perception& seen) {
    const int slot = SlotOf("Detector");
    if (!TakeTool(slot)) return;
    Command("lookat survivor:current");
    Command("hold useButton 1.5");
    const Json screen = Value("readout");
    PutAwayTool(slot);
    if (!screen.is_object()) return;
    const int tone = ToneOf(StringOf(screen.value("tone", Json())));
    if (tone == 2) seen.signs.insert({kDefinite, kStrongSignal});
    if (tone == 1) seen.signs.insert({kPossible, kWeakSignal});
}

void Autoplay::UseTestKit(Perception& seen) {
    const int slot = SlotOf("RapidTestKit");
    if (!TakeTool(slot)) return;
    Command("lookat survivor:current");
    Command("press useButton");
    for (KitTally* tally : {&dayKits_, &runKits_}) ++tally->used;
    // The tube fills, the kit comes back and lights its result for a moment.
    for (int i = 0; i < 30 && seen.testResult < 0; ++i) {
        Wait(0.2);
        const Json kit = Value("readout");
        const Json glow = kit.is_object() ? kit.value("glow", Json()) : Json();
        if (glow.is_array() && glow.size() >= 2)
            seen.testResult = glow[0].get<double>() > glow[1].get<double>() ? 1 : 0;
    }
    PutAwayTool(slot);
}

// ---- the verdict -------------------------------------------------------------------------

int Autoplay::Decide(const Perception& seen) const {
    auto any = [&seen](int category) {
        return std::any_of(seen.signs.begin(), seen.signs.end(),
                           [category](const auto& s) { return s.first == category; });
    };
    if (seen.testResult == 1 || any(kDefinite)) return kVerdictLiquidation;
    if (seen.testResult == 0) return kVerdictBlock;
    // An infected survivor changes colour on its first day in quarantine: one who comes back
    // unchanged is healthy.
    if (seen.recheck || !any(kPossible) || Careless()) return kVerdictBlock;
    return kVerdictQuarantine;
}

bool Autoplay::OpenTablet() {
    if (Reachable("UIManager/closeButton")) return true;
    for (const char* button : {"TabletMenu/tabletButton", "CheckpointHud/tabletButton"}) {
        if (Reachable(button) && Click(button)) {
            Wait(0.3);
            return Reachable("UIManager/closeButton");
        }
    }
    return false;
}

bool Autoplay::CloseTablet() {
    if (!Reachable("UIManager/closeButton")) return true;
    Click("UIManager/closeButton");
    Wait(0.3);
    return !Reachable("UIManager/closeButton");
}

bool Autoplay::Record(const Perception& seen) {
    if (!OpenTablet()) return false;
    if (!Click("UIManager/tabs/1")) return false;
    Wait(0.2);
    // What the checklist already shows (ticked at an earlier inspection) stays as it is.
    const Json record = Observe("current");
    const char* recordedLists[3] = {"recordedNotInfectors", "recordedPossibleInfectors",
                                    "recordedDefiniteInfectors"};
    for (auto [category, value] : seen.signs) {
        const Json list =
            record.is_object() ? record.value(recordedLists[category], Json()) : Json();
        if (list.is_array() &&
            std::any_of(list.begin(), list.end(), [v = value](const Json& j) { return j == v; }))
            continue;
        Click("SymptomsPage/categoryTabs/" + std::to_string(category));
        Wait(0.1);
        if (Click("SymptomsPage/toggles/" + std::to_string(kToggleOffset[category] + value)))
            log_ << "autoplay: ticked " << category << ":" << value << "\n";
        Wait(0.1);
    }
    return true;
}

bool Autoplay::Judge(int verdict) {
    if (!Click("UIManager/tabs/0")) return false;
    Wait(0.2);
    // A full quarantine takes nobody: the doubtful then go where a definite sign would send
    // them, or, for the careless, into the block.
    if (verdict == kVerdictQuarantine && IntOf(Value("quarantined")) >= kQuarantinePlaces)
        verdict = Careless() ? kVerdictBlock : kVerdictLiquidation;
    const std::string name = NameOf(Observe("current"));
    Score(verdict);
    if (!Click("InspectionPage/verdictButtons/" + std::to_string(verdict))) return false;
    Wait(0.2);
    if (!Click("InspectionPage/confirmButton")) return false;
    if (verdict == kVerdictBlock && sentToQuarantine_.count(name))
        clearedInQuarantine_.insert(name);
    if (verdict == kVerdictQuarantine)
        sentToQuarantine_.insert(name);
    else
        sentToQuarantine_.erase(name);
    Wait(1.0);
    return true;
}

void Autoplay::Score(int verdict) {
    // The one place the bot looks at what only the game knows: after its mind is made up.
    const Json truth = Value("current");
    if (!truth.is_object() || !truth.contains("profile")) return;
    const bool infected = BoolOf(truth["profile"].value("isInfected", Json()));
    const bool right = verdict == kVerdictBlock ? !infected : infected;
    for (Tally* tally : {&dayTally_, &runTally_}) (right ? tally->right : tally->wrong)[verdict]++;
    log_ << "autoplay: verdict " << kVerdictNames[verdict] << (right ? " (right)" : " (wrong)")
         << "\n";
}

Json Autoplay::VerdictsJson(const Tally& tally) const {
    Json out = Json::object();
    int right = 0, wrong = 0;
    for (int kind = 0; kind < kVerdictKinds; ++kind) {
        out[kVerdictNames[kind]] = {{"right", tally.right[kind]}, {"wrong", tally.wrong[kind]}};
        right += tally.right[kind];
        wrong += tally.wrong[kind];
    }
    out["right"] = right;
    out["wrong"] = wrong;
    return out;
}

}  // namespace gw::app
