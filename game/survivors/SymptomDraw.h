#pragma once
// The bounded redraw of the symptom roll: a value is drawn again while it is rejected (taken,
// locked by the day, or in conflict), but never more than a fixed number of times, so a group
// whose every value is rejected gives up instead of hanging the build.
#include <functional>

namespace gw {

class SymptomDraw {
public:
    SymptomDraw() = delete;

    /// A value in [0, count) that `rejected` accepts, starting from `firstValue` when it is 0
    /// or more (otherwise drawn). At most `maxDraws` values are tried; -1 when all were
    /// rejected.
    static int Draw(int count, const std::function<bool(int)>& rejected, int firstValue,
                    int maxDraws);
};

}  // namespace gw
