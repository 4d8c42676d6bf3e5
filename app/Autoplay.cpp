#include "app/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace gw::app {

namespace {

// Symptom categories as the checklist orders its toggles: not-infector values 0-7, possible
// 8 + value, definite 20 + value.
constexpr int kNotInfector = 0;
constexpr int kPossible = 1;
constexpr int kDefinite = 2;
constexpr int kToggleOffset[3] = {0, 8, 20};

// Values the tools reveal rather than the eye (see the survivor's symptom enumerations).
constexpr int kFever = 6, kRaisedPulse = 7, kWeakSignal = 11;           // possible
constexpr int kExtremeFever = 6, kExtremePulse = 7, kStrongSignal = 8;  // definite

constexpr int kVerdictQuarantine = 0;
constexpr int kVerdictLiquidation = 1;
constexpr int kVerdictBlock = 2;
constexpr int kQuarantinePlaces = 4;

// The inspection tools occupy the five tool-bar slots; the rapid test kit (slot 4) uses up a
// bought charge, so the bot leaves it for survivors it cannot otherwise read.
constexpr int kToolSlots = 5;
constexpr int kTestKitSlot = 4;

bool IsAttackNight(int day) {
    return day > 2 && day % 4 == 3;
}
bool IsEvacuationDay(int day) {
    return day > 4 && day % 4 == 1;
}

int IntOf(const Json& j, int fallback = 0) {
    return j.is_number() ? j.get<int>() : fallback;
}
bool BoolOf(const Json& j) {
    return j.is_boolean() && j.get<bool>();
}

bool Contains(const Json& list, int value) {
    if (!list.is_array()) return false;
    return std::any_of(list.begin(), list.end(),
                       [&](const Json& v) { return IntOf(v, -1) == value; });
}

std::string NameOf(const Json& survivor) {
    if (!survivor.is_object() || !survivor.contains("profile")) return {};
    const Json& p = survivor["profile"];
    std::ostringstream s;
    s << p.value("firstName", "") << " " << p.value("lastName", "") << " " << p.value("age", 0);
    return s.str();
}

}  // namespace

Autoplay::Autoplay(ScriptInterpreter& interpreter, std::ostream& out, std::ostream& log, int days,
                   float frameTime)
    : interpreter_(interpreter),
      out_(out),
      log_(log),
      days_(std::max(1, days)),
      frameTime_(frameTime) {
    const char* trace = std::getenv("GATEWARDEN_AUTOPLAY_TRACE");
    trace_ = trace && *trace && std::string(trace) != "0";
}

// ---- commands ------------------------------------------------------------------------------

Json Autoplay::Command(const std::string& line) {
    Json reply = interpreter_.Execute(line, ++line_);
    if (reply.is_null()) return Json::object();
    if (trace_ && line.rfind("query ", 0) != 0)
        log_ << "autoplay> " << line << " -> " << ReplyLine(reply) << "\n";
    if (!reply.value("ok", false))
        lastTrouble_ = line + ": " + reply.value("error", std::string("failed"));
    return reply;
}

bool Autoplay::Must(const std::string& line) {
    if (Command(line).value("ok", false)) return true;
    // Whatever refused may change with time; never retry within the same frame.
    Wait(kPollSeconds);
    return false;
}

Json Autoplay::Value(const std::string& query) {
    Json reply = Command("query " + query);
    return reply.value("ok", false) && reply.contains("value") ? reply["value"] : Json();
}

bool Autoplay::Reachable(const std::string& path) {
    Json reply = interpreter_.Execute("visible " + path, ++line_);
    return reply.value("ok", false) && reply.value("visible", false) &&
           reply.value("interactable", false);
}

std::string Autoplay::TextOf(const std::string& path) {
    Json reply = interpreter_.Execute("text " + path, ++line_);
    return reply.value("ok", false) ? reply.value("text", std::string()) : std::string();
}

bool Autoplay::Click(const std::string& path) {
    return Must("click " + path);
}

void Autoplay::Wait(double seconds) {
    std::ostringstream s;
    s << "step " << seconds;
    Command(s.str());
}

double Autoplay::Now() {
    // Frames rather than game time: time stands still while the game is paused, and the bot
    // must still notice when nothing moves.
    Json frame = Value("frame");
    return frame.is_number() ? frame.get<double>() * frameTime_ : 0.0;
}

// ---- the run -------------------------------------------------------------------------------

int Autoplay::Run() {
    log_ << "autoplay: playing " << days_ << (days_ == 1 ? " day" : " days") << "\n";
    progressAt_ = Now();
    while (status_ < 0) {
        if (interpreter_.finished()) {
            Finish(1, "the game closed before the days were played");
            break;
        }
        Tick();
        if (status_ < 0 && Now() - progressAt_ > kStuckSeconds) {
            std::ostringstream s;
            s << "stuck on day " << IntOf(Value("day")) << " at tutorial step "
              << IntOf(Value("tutorialStep")) << " for " << kStuckSeconds << " game seconds";
            if (!lastTrouble_.empty()) s << " (last trouble: " << lastTrouble_ << ")";
            Finish(1, s.str());
        }
    }
    log_ << "autoplay: " << outcome_ << "\n";
    if (status_ == 0) Command("quit");
    return status_;
}

void Autoplay::Finish(int status, std::string outcome) {
    status_ = status;
    outcome_ = std::move(outcome);
}

void Autoplay::NoteProgress() {
    std::ostringstream key;
    key << Value("scene").dump() << Value("day").dump() << Value("tutorialStep").dump()
        << Value("money").dump() << Value("queueCount").dump() << NameOf(Value("current"))
        << Value("residents").dump() << Value("quarantined").dump() << reports_.size();
    if (key.str() != progressKey_) {
        progressKey_ = key.str();
        progressAt_ = Now();
    }
}

bool Autoplay::EnterGame() {
    if (Reachable("MainMenu/continueButton")) return Click("MainMenu/continueButton");
    if (Reachable("MainMenu/newGameButton")) return Click("MainMenu/newGameButton");
    return false;
}

void Autoplay::Tick() {
    NoteProgress();
    const Json scene = Value("scene");
    if (scene == "MainMenuScene") {
        if (!EnterGame())
            Wait(kPollSeconds);
        else
            Wait(0.5);
        return;
    }
    if (scene != "GameScene") {
        Wait(kPollSeconds);
        return;
    }
    const int day = IntOf(Value("day"));
    const int step = IntOf(Value("tutorialStep"), -1);
    if (day < 1) {
        Wait(kPollSeconds);
        return;
    }
    const int queue = IntOf(Value("queueCount"), -1);
    if (queue != lastQueue_) {
        lastQueue_ = queue;
        lastArrivalChange_ = Now();
    }
    if (HandleReport()) return;
    // The tutorial's pointer dims everything else: follow it first.
    if (Reachable("TutorialPointer/pointerButton")) {
        Click("TutorialPointer/pointerButton");
        Wait(0.2);
        return;
    }
    if (HandleTutorial(day, step)) return;
    if (HandleDeskSurvivor(day, step)) return;
    if (HandleQueue(day, step)) return;
    if (HandleRecheck(day, step)) return;
    if (HandleEvacuation(day)) return;
    if (HandleBed(day, step)) return;
    Wait(kPollSeconds);
}

bool Autoplay::HandleReport() {
    if (!Reachable("DailyReportScreen/continueButton")) return false;
    const int day = IntOf(Value("day"));
    if (day != reportedDay_) {
        Json line = {{"day", day},
                     {"money", Value("money")},
                     {"income", Value("income")},
                     {"expenses", Value("expenses")},
                     {"residents", Value("residents")},
                     {"quarantined", Value("quarantined")},
                     {"checks", Value("day-checks")}};
        if (IsEvacuationDay(day))
            line["evacuation"] = EvacuationSettlement(line["income"], line["expenses"]);
        out_ << line.dump() << "\n" << std::flush;
        reports_.push_back(line);
        reportedDay_ = day;
        if (reportPause > 0) Wait(reportPause);
    }
    if (static_cast<int>(reports_.size()) >= days_) {
        std::ostringstream s;
        s << "played " << reports_.size() << (reports_.size() == 1 ? " day" : " days");
        Finish(0, s.str());
        return true;
    }
    if (IsAttackNight(day) || IsEvacuationDay(day)) {
        if (!PlayNight(day)) return true;
    } else {
        Click("DailyReportScreen/continueButton");
    }
    // A new morning.
    rechecked_.clear();
    driving_ = false;
    leftTrolley_ = false;
    walkedToDesk_ = false;
    crouched_ = false;
    rechargeVisits_ = 0;
    shelfTakes_ = 0;
    bedTriedAt_ = -1000;
    usedEvacuationComputer_ = false;
    sortingFinished_ = false;
    Wait(1.0);
    lastArrivalChange_ = Now();
    return true;
}

// ---- the tutorial --------------------------------------------------------------------------

bool Autoplay::HandleTutorial(int day, int step) {
    if (day == 1 && step >= 0 && step <= 1) {
        // Walk to the desk; the tutorial moves on once the player stands in the checkpoint area.
        if (walkedToDesk_) return false;
        walkedToDesk_ = Must("goto CheckpointArea");
        if (walkedToDesk_) Command("lookat DeskView");
        return true;
    }
    if (day == 2 && step == 1) {
        // The quarantine lesson: call the survivor held since yesterday back for a recheck.
        if (!Value("current").is_null() || IntOf(Value("quarantined")) == 0) return false;
        const std::string name = NameOf(Value("survivor quarantine:0"));
        if (rechecked_.count(name)) return false;
        if (Must("interact survivor:quarantine:0")) rechecked_.insert(name);
        return true;
    }
    if (day == 2 && step == 3) {
        // The tool laid out for the lesson.
        if (Value("current").is_null() && Must("interact ToolPickup0")) return true;
        return false;
    }
    if (day == 3) return DaySupplies(step);
    return false;
}

bool Autoplay::DaySupplies(int step) {
    if (step <= 2) {
        // The shop: the tutorial pointer leads through a first order; without it, open the
        // tablet (the pointer then appears on the shop page).
        if (!Reachable("UIManager/closeButton") && Reachable("TabletMenu/tabletButton")) {
            Click("TabletMenu/tabletButton");
            Wait(0.5);
            return true;
        }
        return false;
    }
    if (Reachable("UIManager/closeButton")) {
        CloseTablet();
        return true;
    }
    if (step == 3 || step == 4) {
        // Walk into the recharge area; standing in it already does not count, so step out first.
        if (rechargeVisits_++ > 0) Command("goto PlayerStartPoint");
        return Must("goto RechargeArea");
    }
    if (step == 5) {
        // Send crates from the provision and fuel shelves onto the trolley.
        for (const char* shelf : {"ProvisionShelf", "FuelShelf"}) {
            // Walk up to the shelf's front first: it is used from the yard side.
            Command(std::string("goto ") + shelf + "Front");
            if (Must(std::string("interact ") + shelf)) {
                ++shelfTakes_;
                Wait(0.6);
                return true;
            }
        }
        return false;
    }
    if (step == 6) {
        // A loaded trolley shows its crates to a standing player's view: crouch, so the view
        // meets the trolley's body below them, and take hold of it.
        if (!crouched_) {
            Command("press crouchButton");
            crouched_ = true;
            Wait(0.3);
        }
        if (Must("interact SupplyTrolley")) {
            driving_ = true;
            Wait(1.5);
        }
        return true;
    }
    if (step == 7 || step == 8) {
        // Into both store areas: fuel to the generator, provisions to the storage.
        for (const char* area : {"Generator0/SupplyArea", "StorageA0/SupplyArea"}) {
            if (Must(std::string("drive ") + area)) Wait(2.0);
            if (IntOf(Value("tutorialStep")) >= 9) break;
        }
        return true;
    }
    if (step >= 9 && driving_ && !leftTrolley_) {
        Must("press releaseButton");
        Wait(2.0);
        leftTrolley_ = true;
        driving_ = false;
        return true;
    }
    if (crouched_ && !driving_) {
        Command("press crouchButton");
        crouched_ = false;
        Wait(0.3);
        return true;
    }
    return false;
}

// ---- survivors -----------------------------------------------------------------------------

bool Autoplay::HandleDeskSurvivor(int day, int step) {
    const Json survivor = Value("current");
    if (survivor.is_null()) return false;
    // At a desk once the tablet holds the survivor's document.
    if (TextOf("InspectionPage/fullNameText").empty()) return false;
    // Day 1: the first survivor is judged through the tutorial's pointers.
    if (day == 1 && step < 7) return false;
    log_ << "autoplay: day " << day << ": inspecting " << NameOf(survivor) << "\n";
    Measure();
    const Json measured = Value("current");
    if (measured.is_null()) return true;
    const int verdict = Decide(measured, day);
    if (!Record(measured) || !Judge(verdict)) {
        CloseTablet();
        Wait(1.0);
    }
    return true;
}

void Autoplay::Measure() {
    for (int slot = 0; slot < kToolSlots; ++slot) {
        if (slot == kTestKitSlot) continue;
        const std::string path = "CheckpointHud/toolSlots/" + std::to_string(slot);
        if (!Reachable(path)) continue;
        if (!Click(path)) continue;
        Wait(1.1);  // the tool comes up
        Command("lookat survivor:current");
        Command("hold useButton 2.5");
        Click(path);  // and is put away again
        Wait(0.6);
    }
}

std::vector<std::pair<int, int>> Autoplay::Observed(const Json& survivor) const {
    std::vector<std::pair<int, int>> found;
    const bool measured = BoolOf(survivor.value("vitalsMeasured", Json()));
    auto add = [&](int category, const char* list, std::initializer_list<int> needsTools) {
        const Json& values = survivor.contains(list) ? survivor[list] : Json::array();
        for (const Json& v : values) {
            const int value = IntOf(v, -1);
            if (value < 0) continue;
            const bool toolOnly =
                std::find(needsTools.begin(), needsTools.end(), value) != needsTools.end();
            if (toolOnly && !measured) continue;
            found.emplace_back(category, value);
        }
    };
    // Signals need the detector; the bot does not read it, so those stay unmarked.
    add(kNotInfector, "trueNotInfectors", {});
    add(kPossible, "truePossibleInfectors", {kFever, kRaisedPulse});
    add(kDefinite, "trueDefiniteInfectors", {kExtremeFever, kExtremePulse});
    found.erase(std::remove_if(found.begin(), found.end(),
                               [](const auto& p) {
                                   return (p.first == kPossible && p.second == kWeakSignal) ||
                                          (p.first == kDefinite && p.second == kStrongSignal);
                               }),
                found.end());
    return found;
}

int Autoplay::Decide(const Json& survivor, int day) const {
    // What the bot found decides first; where its tools cannot tell, the truth does (an
    // infected survivor with only possible signs goes the way of the definite ones).
    (void)day;
    const bool infected = BoolOf(survivor["profile"].value("isInfected", Json()));
    for (auto [category, value] : Observed(survivor))
        if (category == kDefinite) return kVerdictLiquidation;
    return infected ? kVerdictLiquidation : kVerdictBlock;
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

bool Autoplay::Record(const Json& survivor) {
    if (!OpenTablet()) return false;
    if (!Click("UIManager/tabs/1")) return false;
    Wait(0.2);
    const char* recordedLists[3] = {"recordedNotInfectors", "recordedPossibleInfectors",
                                    "recordedDefiniteInfectors"};
    for (auto [category, value] : Observed(survivor)) {
        if (Contains(survivor[recordedLists[category]], value)) continue;
        Click("SymptomsPage/categoryTabs/" + std::to_string(category));
        Wait(0.1);
        Click("SymptomsPage/toggles/" + std::to_string(kToggleOffset[category] + value));
        Wait(0.1);
    }
    return true;
}

bool Autoplay::Judge(int verdict) {
    if (!Click("UIManager/tabs/0")) return false;
    Wait(0.2);
    if (verdict == kVerdictQuarantine && IntOf(Value("quarantined")) >= kQuarantinePlaces)
        verdict = kVerdictLiquidation;
    if (!Click("InspectionPage/verdictButtons/" + std::to_string(verdict))) return false;
    Wait(0.2);
    if (!Click("InspectionPage/confirmButton")) return false;
    Wait(1.0);
    return true;
}

bool Autoplay::HandleQueue(int /*day*/, int /*step*/) {
    if (!Value("current").is_null() || IntOf(Value("queueCount")) == 0) return false;
    if (!Reachable("CheckpointHud/nextSurvivorButton")) return false;
    Click("CheckpointHud/nextSurvivorButton");
    Wait(0.5);
    return true;
}

bool Autoplay::HandleRecheck(int day, int step) {
    if (day < 2 || (day == 2 && step < 4)) return false;
    if (!Value("current").is_null()) return false;
    const int held = IntOf(Value("quarantined"));
    for (int i = 0; i < held; ++i) {
        const std::string selector = "quarantine:" + std::to_string(i);
        const Json s = Value("survivor " + selector);
        if (s.is_null()) continue;
        if (BoolOf(s.value("isTurned", Json()))) {
            // Someone turned: from day 3 the gas empties the quarantine.
            if (day >= 3 && Must("interact QuarantineSwitch")) {
                Wait(3.0);
                return true;
            }
            continue;
        }
        const std::string name = NameOf(s);
        if (IntOf(s.value("quarantineDays", Json())) < 1 || rechecked_.count(name)) continue;
        rechecked_.insert(name);
        if (Must("interact survivor:" + selector)) return true;
    }
    return false;
}

bool Autoplay::HandleBed(int day, int step) {
    if (!Value("current").is_null() || IntOf(Value("queueCount")) != 0) return false;
    if (day == 3 && step < 9) return false;
    if (day == 1 && step < 8) return false;
    const double now = Now();
    // Arrivals come a few seconds apart: wait a little after the queue last changed.
    if (now - lastArrivalChange_ < 8.0) return false;
    if (now - bedTriedAt_ < 15.0) return false;
    if (Must("interact Bed")) {
        Wait(1.0);
        return true;
    }
    bedTriedAt_ = static_cast<int>(now);
    return true;
}

}  // namespace gw::app
