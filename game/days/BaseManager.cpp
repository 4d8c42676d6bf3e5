#include "game/days/BaseManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/base/ConfiscationGrid.h"
#include "game/inspection/EvacuationComputer.h"

namespace gw {

void BaseManager::Visit(FieldVisitor& v) {
    GW_FIELD(v, restingPlaces);
    GW_FIELD(v, confiscationGrids);
    GW_FIELD(v, evacuationComputer);
}

ConfiscationGrid* BaseManager::ConfiscationGridAt(int index) const {
    if (index < 0 || index >= static_cast<int>(confiscationGrids.size())) return nullptr;
    return confiscationGrids[index].Get();
}

RestingPlace BaseManager::TakeRandomRestingPlace() {
    const int count = static_cast<int>(restingPlaces.size());
    placeTaken.resize(restingPlaces.size(), false);
    // Draw among the free places only, so the draw ends even when few (or none) are left.
    std::vector<int> free;
    for (int i = 0; i < count; ++i)
        if (!placeTaken[i]) free.push_back(i);
    if (free.empty()) {
        Log("BaseManager: every resting place is taken; the resident gets none");
        return {};
    }
    const int index = free[Random::Range(0, static_cast<int>(free.size()))];
    placeTaken[index] = true;
    Transform* place = restingPlaces[index].Get();
    return {place ? place->position() : Vector3(0), index};
}

void BaseManager::SetPlaceTaken(int index, bool taken) {
    if (index < 0 || index >= static_cast<int>(restingPlaces.size())) return;
    placeTaken.resize(restingPlaces.size(), false);
    placeTaken[index] = taken;
}

// Filled in with the base work.
int BaseManager::ResidentsCount() const { return 0; }
int BaseManager::QuarantineCount() const { return 0; }
Survivor* BaseManager::FirstQuarantined() const { return nullptr; }
DefensePC* BaseManager::DefenseComputer() const { return nullptr; }
void BaseManager::AdmitResident(Survivor*) {}
void BaseManager::RemoveResident(Survivor*) {}
void BaseManager::AdmitToQuarantine(Survivor*) {}
void BaseManager::RemoveFromQuarantine(Survivor*) {}
BedBuilding* BaseManager::RandomBedBuildingWithFreeBed() const { return nullptr; }
void BaseManager::OnEvacueeArrived() {}
void BaseManager::AutoSupply() {}
void BaseManager::ShowShelfMarkers() {}
void BaseManager::StartDay() {}
void BaseManager::EndDay() {}
void BaseManager::ClearQuarantine() {}
void BaseManager::Save() {}
void BaseManager::Restore() {}

GW_REGISTER_COMPONENT(BaseManager);

}  // namespace gw
