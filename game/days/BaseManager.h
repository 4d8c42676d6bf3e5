#pragma once
// The walled base: its buildings in a fixed order, the residents and the quarantine, the
// day start and day end of the base, and its part of the save.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/core/SceneSingleton.h"

namespace gw {

class BedBuilding;
class ConfiscationGrid;
class DefensePC;
class EvacuationComputer;
class Survivor;

/// A resting place of the block handed to a resident: where it stands and its index.
struct RestingPlace {
    Vector3 point{0};
    int index = -1;  // -1: no place was free
};

class BaseManager final : public Component, public SceneSingleton<BaseManager> {
    GW_COMPONENT(BaseManager)
public:
    // Scene settings.
    /// Places inside the block where residents stand; placeTaken runs alongside.
    std::vector<Ref<Transform>> restingPlaces;
    /// The confiscation tables: the main checkpoint's, then the quarantine check's.
    std::vector<Ref<ConfiscationGrid>> confiscationGrids;
    Ref<EvacuationComputer> evacuationComputer;

    // Runtime state.
    std::vector<bool> placeTaken;
    std::vector<Ref<Survivor>> residents;    // the residential block, in admission order
    std::vector<Ref<Survivor>> quarantined;  // in admission order

    void Visit(FieldVisitor& v) override;

    int ResidentsCount() const;
    int QuarantineCount() const;
    /// The first survivor in quarantine, or null.
    Survivor* FirstQuarantined() const;
    /// The defense computer of the base, or null.
    DefensePC* DefenseComputer() const;
    EvacuationComputer* GetEvacuationComputer() const { return evacuationComputer.Get(); }
    /// Table 0 (main checkpoint) or 1 (quarantine check); null when the scene has none.
    ConfiscationGrid* ConfiscationGridAt(int index) const;

    // Survivor lists.
    void AdmitResident(Survivor* survivor);
    void RemoveResident(Survivor* survivor);
    void AdmitToQuarantine(Survivor* survivor);
    void RemoveFromQuarantine(Survivor* survivor);
    /// A random free resting place, marked taken. With every place taken it takes none,
    /// logs it and returns index -1 (the draw never loops forever).
    RestingPlace TakeRandomRestingPlace();
    /// Marks a resting place taken or free (a restored resident's bed). Out of range: nothing.
    void SetPlaceTaken(int index, bool taken);
    /// A random built bed building with a free bed, or null.
    BedBuilding* RandomBedBuildingWithFreeBed() const;
    /// A survivor reached its evacuation line place: opens sorting once everyone stands.
    void OnEvacueeArrived();
    /// Orders what the base will lack (automatic supply from day 4).
    void AutoSupply();
    /// Day-3 tutorial: the provision and fuel shelves show their task markers.
    void ShowShelfMarkers();

    /// The base's part of a new working day (quarantine progress, food, medicine, fuel).
    void StartDay();
    /// The base's part of the day end (evacuation, missed contraband, infected residents).
    void EndDay();
    /// The quarantine gas: everyone held in quarantine is removed.
    void ClearQuarantine();
    /// Every building and both survivor lists into the save store.
    void Save();
    /// Buildings and survivors back from the save store.
    void Restore();
};

}  // namespace gw
