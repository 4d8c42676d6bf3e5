#pragma once
// The base's part of a new working day, in its fixed order, for the flow's morning: a day more
// for everyone in quarantine (one turned makes the others collapse); from day 4 the block eats
// and the weakened are treated, the generators burn the day's fuel, and every total and the
// residents' figures are counted again a moment later. Either part may be missing (small
// scenes): the other still runs.
namespace gw {

class BaseManager;
class BaseResidents;

/// The days of the lessons: nobody eats and no fuel burns yet.
inline constexpr int kLastDayWithoutUpkeep = 3;

void StartBaseDay(BaseManager* base, BaseResidents* residents, int day);

}  // namespace gw
