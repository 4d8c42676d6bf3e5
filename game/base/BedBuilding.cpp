#include "game/base/BedBuilding.h"

#include <algorithm>

#include "game/survivors/Survivor.h"

namespace gw {

void BedBuilding::Visit(FieldVisitor& v) {
    PoweredBuilding::Visit(v);
    GW_FIELD(v, secondGroup);
    GW_FIELD(v, buildingIndex);
    GW_FIELD(v, beds);
}

void BedBuilding::AddOccupant(Survivor* survivor) {
    if (!survivor) return;
    for (const Ref<Survivor>& r : occupants)
        if (r.Get() == survivor) return;
    occupants.push_back(Ref<Survivor>(survivor));
    listeners_[survivor] =
        survivor->Removed.AddListener(this, [this](Survivor* s) { RemoveOccupant(s); });
}

void BedBuilding::RemoveOccupant(Survivor* survivor) {
    if (!survivor) return;
    auto it = listeners_.find(survivor);
    if (it != listeners_.end()) {
        survivor->Removed.RemoveListener(it->second);
        listeners_.erase(it);
    }
    occupants.erase(std::remove_if(occupants.begin(), occupants.end(),
                                   [survivor](const Ref<Survivor>& r) {
                                       return !r.Get() || r.Get() == survivor;
                                   }),
                    occupants.end());
}

int BedBuilding::OccupantCount() const {
    // An occupant sent away or destroyed otherwise no longer holds its bed.
    return static_cast<int>(
        std::count_if(occupants.begin(), occupants.end(),
                      [](const Ref<Survivor>& r) { return r.Get() != nullptr; }));
}

bool BedBuilding::HasFreeBed() const {
    return OccupantCount() < Beds();
}

std::vector<int> BedBuilding::LevelValues() const {
    return {Beds(), PowerUse()};
}

GW_REGISTER_COMPONENT(BedBuilding);

}  // namespace gw
