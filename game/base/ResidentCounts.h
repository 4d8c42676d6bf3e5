#pragma once
// The base's residents as the buildings side sees them: how many live in the block and what
// they need each morning. The residents' lists (BaseResidents, in survivors/) answer; the base
// manager and the supplies page reach them through SceneSingleton<ResidentCounts>.
#include "engine/core/GameObject.h"

namespace gw {

class ResidentCounts : public Component {
public:
    static constexpr const char* kTypeName = "ResidentCounts";

    /// Residents of the block still alive.
    virtual int ResidentsCount() const = 0;
    /// Of them, the weakened ones (each needs a medkit).
    virtual int WeakenedCount() const = 0;
    /// Food units the block eats in a day: 1 a resident, 1.5 a weakened one, rounded up.
    virtual int FoodNeed() const = 0;
};

}  // namespace gw
