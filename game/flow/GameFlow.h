#pragma once
// The game scene's running order, above every subsystem: it checks that the scene holds every
// scene-wide object the game reaches, wires the subsystems' events to each other, restores a
// saved game or sets up a new one, starts every working day and closes it. The subsystems
// below never call it: they raise events (the bed was used, the report was closed, the save
// store is writing a new-day save) and this component answers them.
//
// Hook points for flows that join the day loop:
//   DayStarted(day)   after a working day has been set up (and saved when it was asked to);
//   DayClosed(day)    after the day's end was booked and the daily report opened.
//   StartNewDay(true) begins the next morning (the report's button, a night that ended).
#include <string>
#include <vector>

#include "engine/core/DelayTimer.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Event.h"
#include "game/core/SceneSingleton.h"

namespace gw {

class UpgradeOffer;

class GameFlow final : public Component, public SceneSingleton<GameFlow> {
    GW_COMPONENT(GameFlow)
public:
    static constexpr float kLoadDelay = 0.1f;
    static constexpr float kNewGameDayDelay = 0.2f;
    /// How long the player is told that a save failed.
    static constexpr float kSaveFailedMessageTime = 6.f;

    // Scene settings.
    /// The one-time upgrade offers, in save and load order.
    std::vector<Ref<UpgradeOffer>> oneTimeUpgrades;
    /// Where the player stands every morning.
    Ref<Transform> playerStartPoint;
    /// Where the trolley stands every morning.
    Ref<Transform> trolleyHome;
    /// False only in small test scenes: a scene-wide object the game reaches but the scene
    /// lacks is then logged instead of failing the load.
    bool requireFullScene = true;

    void Visit(FieldVisitor& v) override;
    void Start() override;
    void OnDestroy() override;

    /// Restores the saved game when there is one, else sets up a new game (day 1 follows).
    void LoadGame();
    /// A fresh ledger, the next day, its arrivals and the base's day start; saves when asked.
    void StartNewDay(bool save);
    /// Books the day's fixed costs, runs the base's day end and opens the daily report.
    /// A day closes once: false (and nothing booked) when it is already closed.
    bool CloseDay();
    /// The working day's view: colour, player control, HUD and corner menu, no tool in hand.
    void ResetDayView();
    /// Every morning (and after a load): both computers off, the player at the start point
    /// and the trolley at its home.
    void PlaceMorning();
    /// The player at the start point.
    void PlacePlayer();

    /// Subscribes the flow to the events of the scene's subsystems (Start does it).
    void WireScene();
    /// Names of the scene-wide objects this scene lacks or holds twice (empty when the scene
    /// is whole).
    std::vector<std::string> MissingSceneObjects() const;

    ui::Event<int> DayStarted;
    ui::Event<int> DayClosed;

private:
    /// The buildings, the morning places, then the residents, from the save (or afresh).
    void RestoreBase();
    void StoreDayEntries();
    void LoadSavedGame();
    void SetUpNewGame();
    void ApplyDayUnlocks(int day);
    // The night's part (GameFlowNight.cpp): the defense panels' ends of a night, and what a
    // scene needs for its nights.
    void WireNight();
    void NoteNightProblems(std::vector<std::string>& missing) const;
    /// The report's way on after an attack night's or an evacuation day's report: the
    /// defense computer armed with the alarm on, or the escort's preparation screen shown
    /// (the next morning when it cannot open).
    void BeginNight();
    /// The report opened an attack night or an escort: the closed day is saved with the
    /// night still to fight, so leaving now never plays the day (and books it) again.
    void CommitNight();
    /// The night is over (won, paid, given up): the next save is a plain morning.
    void EndNight();
    void StoreNightEntry();
    /// The save holds a night still to fight on its day (read before the day is prepared).
    bool SavedNightPending();
    /// Back to that night's start: the day closed, the money it closed with, the defense
    /// computer armed (or the escort's preparation shown).
    void ResumeNight();

    int nightDay_ = 0;  // the day whose night is under way, 0 for none
    int nightMoney_ = 0;
    TimerHandle loadTimer_ = 0;
    TimerHandle newDayTimer_ = 0;
};

}  // namespace gw
