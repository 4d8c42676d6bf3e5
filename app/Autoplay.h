#pragma once
// The playing bot behind `--autoplay`: it plays working days from the main menu through the
// automation commands alone — clicks on what is shown, the look and move inputs behind
// lookat/goto/interact/drive, the use button — the way a player's fingers would. It follows
// the tutorial (its pointers, markers and lessons), calls each survivor to the desk, measures
// it with the tools it has been given, marks what it finds on the tablet and passes a verdict
// (it may read the survivor's truth through `query current` to decide), buys supplies and
// brings them to storage on day 3, and goes to bed. After each day's report it prints one JSON
// line:
//   {"day":d,"money":m,"income":[…],"expenses":[…],"residents":r,"quarantined":q}
// and on evacuation days "evacuation":{"correctlySorted":n,"noRule":n,"wronglySorted":n}.
// On an evacuation day it sorts the residents onto the trucks by their documents and the
// symptoms recorded at their inspections.
// Attack nights and evacuation escorts are fought from the drone through the same inputs
// (AutoplayNight.cpp), with one JSON line per night:
//   {"night":d,"mode":"gate"|"convoy","outcome":…,"kills":…,"spawned":…,"retries":…,"money":…}
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "app/ScriptInterpreter.h"
#include "engine/io/Json.h"

namespace gw::app {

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
    bool HandleBed(int day, int step);
    bool DaySupplies(int step);
    /// The evacuation computer, the line-up and the sorting (AutoplayEvacuation.cpp).
    bool HandleEvacuation(int day);
    bool SortEvacuees(const Json& state);
    static bool LooksInfected(const Json& survivor);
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

    /// Measures the survivor at a desk with every tool the HUD offers.
    void Measure();
    /// The symptoms the bot has found on the current survivor: visible signs always, vitals
    /// once measured. {category, value} pairs.
    std::vector<std::pair<int, int>> Observed(const Json& survivor) const;
    /// 0 quarantine, 1 liquidation, 2 block.
    int Decide(const Json& survivor, int day) const;
    bool OpenTablet();
    bool CloseTablet();
    bool Record(const Json& survivor);
    bool Judge(int verdict);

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
    int bedTriedAt_ = -1000;  // whole game seconds of the last refused bed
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
};

}  // namespace gw::app
