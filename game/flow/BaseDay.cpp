/*
 * Hands the morning to the residents and then the base; day 0, which the flow passes when it has
 * no day manager, gets the quarantine step alone.
 */
#include "game/flow/BaseDay.h"

#include "game/base/BaseManager.h"
#include "game/survivors/BaseResidents.h"

namespace gw {

void StartBaseDay(BaseManager* base, BaseResidents* residents, int day) {
    if (residents) residents->AdvanceQuarantine();
    if (day <= kLastDayWithoutUpkeep) return;
    if (residents) residents->FeedResidents();
    if (base) {
        base->BurnFuel();
        base->RecountSoon();
    }
}

}  // namespace gw
