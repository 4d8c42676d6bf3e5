#pragma once
// A building of beds for the block's residents, in one of two groups. Residents take a bed
// when they are admitted and give it back when they die.
#include <map>
#include <vector>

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

    // Runtime state.
    std::vector<Ref<Survivor>> occupants;

    void Visit(FieldVisitor& v) override;

    /// Takes the survivor as an occupant (once per survivor); its death frees the bed.
    void AddOccupant(Survivor* survivor);
    void RemoveOccupant(Survivor* survivor);
    bool HasFreeBed() const;
    int OccupantCount() const;
    int Beds() const { return AtLevel(beds); }

    std::vector<int> LevelValues() const override;

private:
    std::map<const Survivor*, ui::ListenerId> listeners_;
};

}  // namespace gw
