#include "app/Autoplay.h"

#include "app/AutoplayJson.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace gw::app {

using autoplay::BoolOf;
using autoplay::IntOf;
using autoplay::NameOf;

namespace {

bool IsAttackNight(int day) {
    return day > 2 && day % 4 == 3;
}
bool IsEvacuationDay(int day) {
    return day > 4 && day % 4 == 1;
}

}  // namespace

std::optional<Temperament> ParseTemperament(const std::string& word) {
    if (word == "careful") return Temperament::Careful;
    if (word == "hasty") return Temperament::Hasty;
    if (word == "careless") return Temperament::Careless;
    return std::nullopt;
}

const char* TemperamentName(Temperament temperament) {
    switch (temperament) {
        case Temperament::Hasty:
            return "hasty";
        case Temperament::Careless:
            return "careless";
        case Temperament::Careful:
        default:
            return "careful";
    }
}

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
    log_ << "autoplay: playing " << days_ << (days_ == 1 ? " day" : " days") << ", "
         << TemperamentName(temperament) << "\n";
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
    Json summary = {{"bot", TemperamentName(temperament)},
                    {"seed", seed ? Json(*seed) : Json()},
                    {"days", static_cast<int>(reports_.size())},
                    {"status", status_},
                    {"outcome", outcome_},
                    {"money", Value("money")},
                    {"verdicts", VerdictsJson(runTally_)},
                    {"luggage", LuggageJson(runBags_)},
                    {"testKits", KitsJson(runKits_)},
                    {"nights", {{"won", nightsWon_}, {"lost", nightsLost_}}}};
    out_ << Json{{"summary", summary}}.dump() << "\n" << std::flush;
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
        << Value("money").dump() << Value("queueCount").dump() << NameOf(Observe("current"))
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
    if (day != morningDay_) {
        morningDay_ = day;
        if (onMorning) onMorning(day);
    }
    if (HandleReport()) return;
    // The tutorial's pointer dims everything else: follow it first.
    if (Reachable("TutorialPointer/pointerButton")) {
        Click("TutorialPointer/pointerButton");
        Wait(0.2);
        return;
    }
    if (HandleTutorial(day, step)) return;
    if (HandleToolPickups(day)) return;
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
                     {"checks", Value("day-checks")},
                     {"verdicts", VerdictsJson(dayTally_)},
                     {"luggage", LuggageJson(dayBags_)},
                     {"testKits", KitsJson(dayKits_)}};
        dayTally_ = Tally{};
        dayBags_ = LuggageTally{};
        dayKits_ = KitTally{};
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
    deliveryTries_ = 0;
    buildingTries_ = 0;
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
        if (SurvivorAtDesk() || IntOf(Value("quarantined")) == 0) return false;
        const std::string name = NameOf(Observe("quarantine:0"));
        if (rechecked_.count(name)) return false;
        if (CallBackFromQuarantine("quarantine:0"))
            rechecked_.insert(name);
        else if (trace_)
            log_ << "autoplay: held " << Observe("quarantine:0").dump() << "\n";
        return true;
    }
    if (day == 2 && step == 3) {
        // The tool laid out for the lesson.
        if (!SurvivorAtDesk() && Must("interact ToolPickup0")) return true;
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
    const Json survivor = Observe("current");
    if (survivor.is_null()) return false;
    // At a desk once the tablet holds the survivor's document.
    if (TextOf("InspectionPage/fullNameText").empty()) return false;
    // Day 1: the first survivor is judged through the tutorial's pointers.
    if (day == 1 && step < 7) return false;
    // With the view taken (a computer's screen, the line-up) nobody can be looked at.
    if (!Command("lookat survivor:current").value("ok", false)) return false;
    const std::string name = NameOf(survivor);
    log_ << "autoplay: day " << day << ": inspecting " << name << "\n";
    Perception seen;
    seen.recheck = sentToQuarantine_.count(name) > 0 || rechecked_.count(name) > 0;
    Perceive(seen);
    if (!SurvivorAtDesk()) return true;
    log_ << "autoplay: perceived";
    for (auto [category, value] : seen.signs) log_ << " " << category << ":" << value;
    if (seen.testResult >= 0) log_ << " test:" << seen.testResult;
    log_ << "\n";
    const int verdict = Decide(seen);
    if (!Record(seen) || !Judge(verdict)) {
        CloseTablet();
        Wait(1.0);
    }
    return true;
}

bool Autoplay::HandleQueue(int /*day*/, int /*step*/) {
    if (SurvivorAtDesk() || IntOf(Value("queueCount")) == 0) return false;
    if (!Reachable("CheckpointHud/nextSurvivorButton")) return false;
    Click("CheckpointHud/nextSurvivorButton");
    Wait(0.5);
    return true;
}

bool Autoplay::UseGasSwitch() {
    if (Command("interact QuarantineSwitch").value("ok", false)) return true;
    // Kept from it (someone in the way, a walk put short): come up to it again from the desk,
    // then from the quarantine's counter, as a player would walk round.
    for (const char* from : {"CheckpointArea", "Quarantine/Colliders/Solid7"}) {
        Command(std::string("goto ") + from);
        if (Command("interact QuarantineSwitch").value("ok", false)) return true;
    }
    return Must("interact QuarantineSwitch");
}

bool Autoplay::HandleRecheck(int day, int step) {
    if (day < 2 || (day == 2 && step < 4)) return false;
    if (SurvivorAtDesk()) return false;
    const int held = IntOf(Value("quarantined"));
    // Nobody is called out while someone is still on the way in: the two would meet face to
    // face in the pen's gate.
    for (int i = 0; i < held; ++i) {
        const Json s = Observe("quarantine:" + std::to_string(i));
        if (!s.is_null() && !BoolOf(s.value("settledInQuarantine", Json(true)))) return false;
    }
    for (int i = 0; i < held; ++i) {
        const std::string selector = "quarantine:" + std::to_string(i);
        const Json s = Observe(selector);
        if (s.is_null()) continue;
        if (BoolOf(s.value("isTurned", Json()))) {
            // Someone turned: from day 3 the gas empties the quarantine.
            if (day >= 3 && UseGasSwitch()) {
                Wait(3.0);
                return true;
            }
            continue;
        }
        const std::string name = NameOf(s);
        if (IntOf(s.value("quarantineDays", Json())) < 1 || rechecked_.count(name)) continue;
        // The hasty and the careless leave the quarantine be once the lesson is done.
        if (!Careful() && day > 2) continue;
        rechecked_.insert(name);
        if (CallBackFromQuarantine(selector)) return true;
    }
    return false;
}

bool Autoplay::CallBackFromQuarantine(const std::string& selector) {
    // Into the pen and towards the survivor only until it is in reach with nobody in front,
    // not into the crowd; it then walks to the check by itself.
    return Must("interact-near survivor:" + selector);
}

void Autoplay::WalkToRecheckCounter() {
    // Out through the middle of the pen's gate once the survivor has come through it, and
    // round to the counter's far side.
    Command("goto Quarantine/PenGate/SideWest");
    Command("goto RecheckStand");
}

bool Autoplay::HandleBed(int day, int step) {
    if (SurvivorAtDesk() || IntOf(Value("queueCount")) != 0) return false;
    if (day == 3 && step < 9) return false;
    if (day == 1 && step < 8) return false;
    const double now = Now();
    // Arrivals come a few seconds apart: wait a little after the queue last changed.
    if (now - lastArrivalChange_ < 8.0) return false;
    if (HandleDeliveries(day) || HandleBuildings(day) || HandleTestKits(day)) return true;
    if (now - bedTriedAt_ < 15.0) return false;
    if (Must("interact Bed")) {
        Wait(1.0);
        return true;
    }
    bedTriedAt_ = static_cast<int>(now);
    return true;
}

}  // namespace gw::app
