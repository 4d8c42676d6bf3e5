#pragma once
// The people the base holds: the residents of the block and the quarantine in admission order,
// the resting places inside the block, the two evacuation trucks' lists of the day, the
// residents' part of the morning (quarantine progress, food and medicine) and of the day end
// (evacuation, missed contraband, infected residents), and the "Base" save record with both
// lists. The buildings' side is the BaseManager's; the flow runs both in the day's order.
#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Event.h"
#include "game/base/ResidentCounts.h"
#include "game/core/SceneSingleton.h"

namespace gw {

class BedBuilding;
class Survivor;

/// A resting place of the block handed to a resident: where it stands and its index.
struct RestingPlace {
    Vector3 point{0};
    int index = -1;  // -1: no place was free
};

class BaseResidents final : public ResidentCounts, public SceneSingleton<BaseResidents> {
    GW_COMPONENT(BaseResidents)
public:
    // Evacuation day end.
    static constexpr int kEvacueeReward = 1500;
    static constexpr int kMissortPenalty = -250;
    // Day end, per resident.
    static constexpr int kContrabandMissedFine = -100;
    static constexpr int kInfectedResidentPenalty = -1300;
    /// Food units a resident eats: 1, or 1.5 when weakened.
    static constexpr float kWeakenedFoodNeed = 1.5f;

    /// The survivors of `list` still there, in its order.
    static std::vector<Survivor*> Live(const std::vector<Ref<Survivor>>& list);

    // ---- scene settings ----
    std::string saveKey = "Base";
    /// Places inside the block where residents stand; placeTaken runs alongside.
    std::vector<Ref<Transform>> restingPlaces;

    // ---- runtime state ----
    std::vector<bool> placeTaken;
    std::vector<Ref<Survivor>> residents;    // the residential block, in admission order
    std::vector<Ref<Survivor>> quarantined;  // in admission order
    /// Sent to evacuation today; settled at the day end.
    std::vector<Ref<Survivor>> blueTruckList;
    std::vector<Ref<Survivor>> redTruckList;
    /// Survivors evacuated today (read by the defeat screen).
    int evacuatedCount = 0;

    // ---- events ----
    ui::Event<int> QuarantineCountChanged;
    /// A resident reached its place in the evacuation line (the line-up listens).
    ui::Event<> EvacueeInPlace;

    void Visit(FieldVisitor& v) override;

    // ---- the lists ----
    /// Drops destroyed survivors from both lists.
    void PruneLists();
    int ResidentsCount() const override;
    int WeakenedCount() const override;
    int FoodNeed() const override;
    int QuarantineCount() const;
    /// The first survivor in quarantine, or null.
    Survivor* FirstQuarantined() const;
    void AdmitResident(Survivor* survivor);
    void RemoveResident(Survivor* survivor);
    void AdmitToQuarantine(Survivor* survivor);
    void RemoveFromQuarantine(Survivor* survivor);
    /// The quarantine gas (and a lost attack): everyone held in quarantine is removed.
    void ClearQuarantine();
    /// A random free resting place, marked taken. With every place taken it takes none,
    /// logs it and returns index -1 (the draw never loops forever).
    RestingPlace TakeRandomRestingPlace();
    /// Marks a resting place taken or free (a restored resident's bed). Out of range: nothing.
    void SetPlaceTaken(int index, bool taken);
    /// The most survivors one of the lists can hold: every bed of every bed building at its
    /// highest level, or the resting places when there are more of them.
    std::size_t MostSurvivorsHeld() const;

    // ---- the day ----
    /// A new day for the quarantine: everyone held there is a day further; one turned makes
    /// every other collapse.
    void AdvanceQuarantine();
    /// The block eats and the weakened are treated, from the base's stores (from day 4).
    void FeedResidents();
    /// The residents' part of the day end (evacuation, missed contraband, infected residents).
    void EndDay();
    /// A lost attack night the player gives up: the quarantine is cleared, every resident dies.
    void GiveUpDefense();
    /// A survivor of the evacuation line reached its place: raises EvacueeInPlace.
    void EvacueeReachedPlace();

    // ---- persistence ----
    /// Both lists into the save store.
    void Save();
    /// Both lists back from the save store (after the buildings, whose beds they take).
    void Restore();

private:
    void CollapseIfAnyTurned();
    void SettleEvacuation();
    void SettleResidents();
    /// The base's totals of the block changed: the base manager shows them.
    void Recount();
    Routine QuarantineWatch();
    Routine ResidentWatch();

    std::map<const Survivor*, ui::ListenerId> residentListeners_;
    std::map<const Survivor*, ui::ListenerId> quarantineListeners_;
};

}  // namespace gw
