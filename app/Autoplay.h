#pragma once
// The playing bot behind `--autoplay`: it plays working days from the main menu through the
// automation commands alone — clicks on what is shown, the look and move inputs behind
// lookat/goto/interact/drive, the use button — the way a player's fingers would. It follows
// the tutorial (its pointers, markers and lessons), calls each survivor to the desk and
// judges it by what a player can perceive: the document on the tablet, what the tools in its
// hand show (`query readout`), the sounds the survivor makes (`query heard`) and the marks and
// colours the camera can see (`query visible-marks`), and what a bag opened on the check
// table holds (`query luggage`). It ticks what it perceived on the
// checklist and passes the verdict the checklist's rules give: a definite sign or a red test
// means liquidation, possible signs quarantine, nothing the block; a survivor called back from
// quarantine who has not changed goes to the block. Only after the verdict does it read the
// survivor's truth, to score itself.
//
// Three temperaments (`--bot`): careful searches bags, measures with every tool it has,
// listens a while, tests the doubtful (buying kits when out and the money allows) and
// rechecks the quarantine every day; hasty searches bags, uses one tool and skips the
// rechecks; careless looks, leaves bags shut, lets the kit decide the doubtful and everyone
// else in, and buys whatever it can pay for.
// Each keeps the base going: the trolley runs from the delivery shelves to the stores,
// buildings bought through the building window, nights and evacuations.
//
// After each day's report it prints one JSON line:
//   {"day":d,"money":m,"income":[…],"expenses":[…],"residents":r,"quarantined":q,
//    "verdicts":{"right":n,"wrong":n,"quarantine":{"right":n,"wrong":n},"liquidation":{…},
//                "block":{…}},
//    "luggage":{"bags":n,"searched":n,"contraband":n,"signs":n},"testKits":{"bought":n,"used":n}}
// and on evacuation days "evacuation":{"correctlySorted":n,"noRule":n,"wronglySorted":n}.
// A verdict is right when it keeps an infected survivor out of the base (quarantine or
// liquidation) or lets a healthy one in (block).
// Attack nights and evacuation escorts are fought from the drone through the same inputs
// (AutoplayNight.cpp), with one JSON line per night:
//   {"night":d,"mode":"gate"|"convoy","outcome":…,"kills":…,"spawned":…,"retries":…,"money":…}
// At the end one line sums the run up:
//   {"summary":{"bot":…,"seed":…,"days":n,"status":0|1,"outcome":…,"money":m,"verdicts":{…},
//               "nights":{"won":n,"lost":n}}}
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "app/ScriptInterpreter.h"
#include "engine/io/Json.h"

namespace gw::app {

/// How the bot plays (see above).
enum class Temperament { Careful, Hasty, Careless };

/// "careful", "hasty" or "careless"; nothing for any other word.
std::optional<Temperament> ParseTemperament(const std::string& word);
const char* TemperamentName(Temperament temperament);

class Autoplay {
public:
    /// Game seconds without any progress after which the bot gives up.
    static constexpr double kStuckSeconds = 240.0;
    /// Game seconds between looks at the game while nothing needs doing.
    static constexpr double kPollSeconds = 0.25;

    /// `frameTime`: seconds of one headless frame. With GATEWARDEN_AUTOPLAY_TRACE=1 in the
    /// environment every command and its reply go to the log.
    Autoplay(ScriptInterpreter& interpreter, std::ostream& out, std::ostream& log, int days,
             float frameTime);

    /// Plays until `days` reports have been printed, a night needs the defense, or the game is
    /// stuck or closed. 0 when the days were played (or the run stopped at such a night), 1
    /// when the bot could not go on.
    int Run();

    /// Game seconds to leave each daily report on screen before going on (for someone watching
    /// the bot in a window; 0 headless).
    double reportPause = 0.0;
    Temperament temperament = Temperament::Careful;
    /// The game's seed, for the summary line.
    std::optional<std::uint64_t> seed;
    /// Called once on each day's first look at the game scene, before the bot acts that day.
    std::function<void(int day)> onMorning;

    /// The day lines printed so far.
    const std::vector<Json>& Reports() const { return reports_; }
    /// The night lines printed so far.
    const std::vector<Json>& Nights() const { return nights_; }
    /// Why the run ended.
    const std::string& Outcome() const { return outcome_; }

private:
    // ---- the commands ----
    /// Runs one automation line; the reply (ok or not).
    Json Command(const std::string& line);
    /// Runs one line that must succeed; false (and remembered as the last trouble) when not.
    bool Must(const std::string& line);
    /// `query NAME` → its value (null when the query fails).
    Json Value(const std::string& query);
    bool Reachable(const std::string& path);
    std::string TextOf(const std::string& path);
    bool Click(const std::string& path);
    void Wait(double seconds);
    double Now();

    // ---- the game ----
    bool EnterGame();
    /// One look at the game and at most one action.
    void Tick();
    bool HandleReport();
    bool HandleTutorial(int day, int step);
    bool HandleDeskSurvivor(int day, int step);
    bool HandleQueue(int day, int step);
    bool HandleRecheck(int day, int step);
    /// Calls a held survivor (`quarantine:N`) back for a recheck the way a player does.
    bool CallBackFromQuarantine(const std::string& selector);
    /// From the pen to the quarantine's counter, where the survivor called back is checked.
    void WalkToRecheckCounter();
    /// The quarantine's gas switch, walked up to again from elsewhere when the first try fails.
    bool UseGasSwitch();
    bool HandleBed(int day, int step);
    /// The tools laid out on the equipment table from day 4 on (the lamp, the detector, the
    /// magnifier and the test kit): taken up as a player takes them, so they join the tool bar.
    bool HandleToolPickups(int day);
    bool DaySupplies(int step);
    /// The evacuation computer, the line-up and the sorting (AutoplayEvacuation.cpp).
    bool HandleEvacuation(int day);
    bool SortEvacuees(const Json& state);
    /// A resident with a possible or definite sign on its record, unless it came through the
    /// quarantine unchanged (then it is known to be healthy).
    bool LooksInfected(const Json& survivor) const;
    /// The sorting's rows of a day's report: {"correctlySorted","noRule","wronglySorted"}.
    static Json EvacuationSettlement(const Json& income, const Json& expenses);

    // ---- the nights (AutoplayNight.cpp) ----
    /// From the report's continue button to the next morning; false when the bot gave up.
    bool PlayNight(int day);
    bool ArmAndOpenComputer();
    bool OrderSupports();
    /// Shoots until the defense ends: "victory", "defeat" or "timeout".
    std::string Fight(bool gate);
    bool UseSupport(int zombies);
    static bool IsAttackNightDay(int day) { return day > 2 && day % 4 == 3; }

    // ---- the desk (AutoplayInspection.cpp) ----
    /// What the bot perceived of the survivor at the desk.
    struct Perception {
        std::set<std::pair<int, int>> signs;  // {category, value} as the checklist has them
        int testResult = -1;                  // -1 not tested, 0 clean, 1 infected
        bool recheck = false;                 // called back from quarantine
    };
    /// The verdict kinds, by the verdict checkboxes' order.
    static constexpr int kVerdictKinds = 3;
    struct Tally {
        std::array<int, kVerdictKinds> right{}, wrong{};
    };
    void Perceive(Perception& seen);
    void Look(Perception& seen, bool withLamp);
    void Listen(Perception& seen, double seconds);
    /// The tool-bar slot whose tool has that name (-1 when none is on the bar).
    int SlotOf(const std::string& toolName);
    bool TakeTool(int slot);
    void PutAwayTool(int slot);
    void UseMultitool(Perception& seen);
    void UseDetector(Perception& seen);
    void UseTestKit(Perception& seen);
    /// The doubtful: possible signs and no definite one.
    static bool Doubtful(const Perception& seen);
    /// 0 quarantine, 1 liquidation, 2 block, by the checklist's rules and the temperament.
    int Decide(const Perception& seen) const;
    bool OpenTablet();
    bool CloseTablet();
    bool Record(const Perception& seen);
    bool Judge(int verdict);
    /// After the verdict: was it right? Reads the survivor's truth (and nothing else does).
    void Score(int verdict);
    Json VerdictsJson(const Tally& tally) const;
    /// A survivor's record without what only the game knows (its true symptoms, infection and
    /// hidden readings): what the bot may look at before its verdict.
    Json Observe(const std::string& selector);
    bool SurvivorAtDesk();
    bool Careful() const { return temperament == Temperament::Careful; }
    bool Careless() const { return temperament == Temperament::Careless; }

    // ---- bags and test kits (AutoplayLuggage.cpp) ----
    /// The bag on the table: opened, contraband taken, what it shows added to what was seen.
    /// True when the bot went to the table.
    bool SearchBag(Perception& seen);
    bool SearchesBags() const { return !Careless(); }
    /// Ten test kits through the tablet menu's button once the kit is empty, when the money
    /// allows (the hasty never buy: they use one tool).
    bool HandleTestKits(int day);
    struct LuggageTally {
        int bags = 0, searched = 0, contraband = 0, signs = 0;
    };
    struct KitTally {
        int bought = 0, used = 0;
    };
    static Json LuggageJson(const LuggageTally& tally);
    static Json KitsJson(const KitTally& tally);

    // ---- the base (AutoplayBase.cpp) ----
    /// A trolley run from the delivery shelves to the stores once crates wait there.
    bool HandleDeliveries(int day);
    /// One look at the base menu a day: buys the building the base needs most, if affordable.
    bool HandleBuildings(int day);
    int Reserve() const;

    void NoteProgress();
    void Finish(int status, std::string outcome);

    ScriptInterpreter& interpreter_;
    std::ostream& out_;
    std::ostream& log_;
    const int days_;
    const float frameTime_;
    bool trace_ = false;
    int line_ = 0;

    std::vector<Json> reports_;
    std::vector<Json> nights_;
    std::string outcome_;
    int status_ = -1;
    std::string lastTrouble_;

    std::string progressKey_;
    double progressAt_ = 0;

    // Per-day memory.
    int reportedDay_ = 0;
    int bedTriedAt_ = -1000;         // whole game seconds of the last refused bed
    double pickupsTriedAt_ = -1000;  // the last look for tools laid out on the desk
    double lastArrivalChange_ = 0;
    int lastQueue_ = -1;
    std::set<std::string> rechecked_;
    bool driving_ = false;
    int shelfTakes_ = 0;
    bool leftTrolley_ = false;
    bool walkedToDesk_ = false;
    int rechargeVisits_ = 0;
    bool crouched_ = false;
    bool usedEvacuationComputer_ = false;
    bool sortingFinished_ = false;
    int sortingLooks_ = 0;
    std::set<std::string> leftBehind_;

    // What the bot remembers as a player would.
    std::set<std::string> sentToQuarantine_;     // names it quarantined and may call back
    std::set<std::string> clearedInQuarantine_;  // called back unchanged and admitted
    Tally dayTally_, runTally_;
    int nightsWon_ = 0, nightsLost_ = 0;
    LuggageTally dayBags_, runBags_;
    KitTally dayKits_, runKits_;
    int morningDay_ = 0;   // the day onMorning was last called for
    int testKitDay_ = 0;   // the day the kits were last looked at
    int deliveryDay_ = 0;  // the day whose crates have been brought in
    int deliveryTries_ = 0;
    int buildingsDay_ = 0;  // the day the base menu was looked at
    int buildingTries_ = 0;
    bool deliveryDriving_ = false;
    std::array<std::string, 5> toolSlotNames_;  // learnt by taking each tool up once
};

}  // namespace gw::app
