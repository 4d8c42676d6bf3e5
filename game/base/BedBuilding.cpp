/*
 * Tracks which residents hold a bed and ties each of them to a listener on their own event. A bed
 * is given back by a direct call or by that event, and both end in RemoveOccupant, which drops
 * listener and list entry together.
 */
#include "game/base/BedBuilding.h"

#include <algorithm>

namespace gw {

void BedBuilding::Visit(FieldVisitor& v) {
    PoweredBuilding::Visit(v);
    GW_FIELD(v, secondGroup);
    GW_FIELD(v, buildingIndex);
    GW_FIELD(v, beds);
}

void BedBuilding::AddOccupant(Component* occupant, ui::Event<Survivor*>& removed) {
    if (!occupant) return;
    for (const Ref<Component>& r : occupants)
        if (r.Get() == occupant) return;
    occupants.push_back(Ref<Component>(occupant));
    // The event's address is kept beside the listener id because RemoveOccupant is given only the
    // occupant and needs both to unsubscribe.
    listeners_[occupant] = {&removed, removed.AddListener(this, [this, occupant](Survivor*) {
                                RemoveOccupant(occupant);
                            })};
}

void BedBuilding::RemoveOccupant(Component* occupant) {
    if (!occupant) return;
    auto it = listeners_.find(occupant);
    if (it != listeners_.end()) {
        // Called with a live occupant, so its event is still there.
        it->second.removed->RemoveListener(it->second.id);
        listeners_.erase(it);
    }
    occupants.erase(std::remove_if(occupants.begin(), occupants.end(),
                                   [occupant](const Ref<Component>& r) {
                                       return !r.Get() || r.Get() == occupant;
                                   }),
                    occupants.end());
}

int BedBuilding::OccupantCount() const {
    // An occupant sent away or destroyed otherwise no longer holds its bed.
    return static_cast<int>(
        std::count_if(occupants.begin(), occupants.end(),
                      [](const Ref<Component>& r) { return r.Get() != nullptr; }));
}

// AddOccupant does not test capacity, so a caller that must respect it asks here first. With 4
// beds and 4 live occupants the answer is false.
bool BedBuilding::HasFreeBed() const {
    return OccupantCount() < Beds();
}

std::vector<int> BedBuilding::LevelValues() const {
    return {Beds(), PowerUse()};
}

GW_REGISTER_COMPONENT(BedBuilding);

}  // namespace gw
