// The bot's nights: the attack night's computer, the order of supports, the fight from the
// drone (aimed by the look inputs, fired by the fire button, supports on crowds) and the
// evacuation convoy's escort; a lost night is tried once more, then paid or given up as a
// player would. One JSON line per night.
#include <sstream>

#include "app/Autoplay.h"
#include "app/AutoplayJson.h"

namespace gw::app {

using autoplay::IntOf;

namespace {

constexpr double kNightTimeout = 420.0;  // game seconds a defense may take before the bot gives up
constexpr double kShotPause = 0.22;      // a little over the rifle's fire interval
constexpr int kCrowd = 5;                // zombies on the field worth a support

std::string OutcomeOf(const Json& defense) {
    return defense.is_object() && defense.contains("outcome") && defense["outcome"].is_string()
               ? defense["outcome"].get<std::string>()
               : std::string();
}

}  // namespace

bool Autoplay::OrderSupports() {
    // Spend on support what the money allows above the temperament's reserve: a barrage and a
    // slow launch first, then the line strike, then more of the same while it lasts (the
    // careless keeps nothing back).
    const int money = IntOf(Value("money"));
    int budget = money - (Careless() ? 0 : Reserve() - 1000);
    constexpr int kPrices[3] = {300, 200, 500};
    const int rounds = Careless() ? 3 : 1;
    bool ordered = false;
    for (int round = 0; round < rounds; ++round)
        for (int kind : {0, 1, 2}) {
            if (budget < kPrices[kind]) continue;
            const std::string plus =
                "DefensePrepScreen/rows/" + std::to_string(kind) + "/plusButton";
            if (Reachable(plus) && Click(plus)) {
                budget -= kPrices[kind];
                ordered = true;
            }
        }
    return ordered;
}

bool Autoplay::UseSupport(int zombies) {
    if (zombies < kCrowd) return false;
    // Aim at the middle of the crowd: the nearest zombie stands in it often enough.
    struct Support {
        const char* button;
        const char* count;
    };
    constexpr Support kSupports[] = {{"launchFastButton", "launchFastCountText"},
                                     {"barrageButton", "barrageCountText"},
                                     {"launchSlowButton", "launchSlowCountText"}};
    for (const Support& support : kSupports) {
        const char* button = support.button;
        const std::string text = TextOf(std::string("DefenseHud/") + support.count);
        if (text.empty() || text == "0") continue;
        if (!Command("lookat zombie:" + std::to_string(zombies / 2)).value("ok", false)) continue;
        Command(std::string("press ") + button);
        Wait(0.3);
        return true;
    }
    return false;
}

std::string Autoplay::Fight(bool gate) {
    const double start = Now();
    bool flown = false;
    double lastSupport = -100;
    while (Now() - start < kNightTimeout && !interpreter_.finished()) {
        const std::string outcome = OutcomeOf(Value("defense"));
        if (!outcome.empty()) return outcome;
        if (gate && !flown && Now() - start > 1.0) {
            // Fly out over the approach a little, lower, where the aim is easier.
            Command("axis DroneVertical 1");
            Command("hold droneDownButton 0.6");
            Wait(0.6);
            Command("axis DroneVertical 0");
            flown = true;
        }
        const int zombies = IntOf(Value("zombies"));
        if (zombies == 0) {
            Wait(0.25);
            continue;
        }
        if (Now() - lastSupport > 4.0 && UseSupport(zombies)) {
            lastSupport = Now();
            continue;
        }
        if (Command("lookat zombie:0").value("ok", false)) Command("press fireButton");
        Wait(kShotPause);
    }
    return "timeout";
}

bool Autoplay::ArmAndOpenComputer() {
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (Reachable("DefensePrepScreen/startButton")) return true;
        if (Command("interact DefensePC").value("ok", false)) {
            Wait(2.0);
            continue;
        }
        Wait(0.5);
    }
    return Reachable("DefensePrepScreen/startButton");
}

bool Autoplay::PlayNight(int day) {
    const bool gate = IsAttackNightDay(day);
    int retries = 0;
    std::string settled;
    std::string outcome;
    Click("DailyReportScreen/continueButton");
    Wait(1.0);
    while (true) {
        if (gate && !ArmAndOpenComputer()) {
            Finish(1, "night " + std::to_string(day) + ": the defense computer did not open (" +
                          lastTrouble_ + ")");
            return false;
        }
        for (int i = 0; i < 20 && !Reachable("DefensePrepScreen/startButton"); ++i) Wait(0.25);
        if (!Reachable("DefensePrepScreen/startButton")) {
            Finish(1, "night " + std::to_string(day) + ": the preparation screen did not open");
            return false;
        }
        OrderSupports();
        if (!Click("DefensePrepScreen/startButton")) {
            Finish(1, "night " + std::to_string(day) + ": the defense did not start (" +
                          lastTrouble_ + ")");
            return false;
        }
        Wait(0.5);
        outcome = Fight(gate);
        Wait(1.0);
        if (outcome == "victory") {
            Click("VictoryPanel/continueButton");
            break;
        }
        if (outcome != "defeat") {
            Finish(1, "night " + std::to_string(day) + ": the defense did not end");
            return false;
        }
        if (retries == 0 && Click("DefeatPanel/retryButton")) {
            ++retries;
            Wait(1.0);
            continue;
        }
        if (Reachable("DefeatPanel/payButton")) {
            Click("DefeatPanel/payButton");
            settled = "paid";
        } else {
            Click("DefeatPanel/giveUpButton");
            settled = "gave up";
        }
        break;
    }
    const Json defense = Value("defense");
    Json line = {{"night", day},
                 {"mode", gate ? "gate" : "convoy"},
                 {"outcome", outcome},
                 {"kills", defense.is_object() ? defense.value("kills", 0) : 0},
                 {"spawned", defense.is_object() ? defense.value("spawned", 0) : 0},
                 {"retries", retries},
                 {"money", Value("money")}};
    if (!settled.empty()) line["settled"] = settled;
    ++(outcome == "victory" ? nightsWon_ : nightsLost_);
    out_ << line.dump() << "\n" << std::flush;
    nights_.push_back(line);
    Wait(1.0);
    return true;
}

}  // namespace gw::app
