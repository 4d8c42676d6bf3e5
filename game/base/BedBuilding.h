#pragma once
// A building of beds for the block's residents.
#include "engine/core/GameObject.h"

namespace gw {

class Survivor;

class BedBuilding final : public Component {
    GW_COMPONENT(BedBuilding)
public:
    /// Which of the two bed building groups it belongs to, and its index in that group.
    bool secondGroup = false;
    int buildingIndex = 0;

    /// Takes the survivor as an occupant (once per survivor).
    void AddOccupant(Survivor* survivor);
};

}  // namespace gw
