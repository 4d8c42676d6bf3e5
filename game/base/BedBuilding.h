#pragma once
// A building of beds for the block's residents, in one of two groups. Residents take a bed
// when they are admitted and give it back when they die: whoever houses one hands the bed the
// resident's own "removed" event to listen to.
#include <map>
#include <vector>

#include "engine/ui/Event.h"
#include "game/base/PoweredBuilding.h"

namespace gw {

class Survivor;

class BedBuilding final : public PoweredBuilding {
    GW_COMPONENT(BedBuilding)
public:
    // Scene settings.
    /// Which of the two bed building groups it belongs to, and its index in that group.
    bool secondGroup = false;
    int buildingIndex = 0;
    std::vector<int> beds;  // per level

    // Runtime state: the residents sleeping here.
    std::vector<Ref<Component>> occupants;

    void Visit(FieldVisitor& v) override;

    /// Takes the resident as an occupant (once each); `removed` (the survivor's Removed
    /// event: its death) frees the bed.
    void AddOccupant(Component* occupant, ui::Event<Survivor*>& removed);
    void RemoveOccupant(Component* occupant);
    bool HasFreeBed() const;
    int OccupantCount() const;
    int Beds() const { return AtLevel(beds); }

    std::vector<int> LevelValues() const override;

private:
    struct Listener {
        ui::Event<Survivor*>* removed = nullptr;
        ui::ListenerId id = 0;
    };
    std::map<const Component*, Listener> listeners_;
};

}  // namespace gw
