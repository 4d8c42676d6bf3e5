/*
 * Draws random values until the caller's test accepts one or the tries run out.
 */
#include "game/survivors/SymptomDraw.h"

#include "engine/core/Random.h"

namespace gw {

int SymptomDraw::Draw(int count, const std::function<bool(int)>& rejected, int firstValue,
                      int maxDraws) {
    if (count <= 0 || maxDraws <= 0) return -1;
    // A given first value uses up a try: with maxDraws 3, two random draws remain.
    int value = firstValue >= 0 ? firstValue : Random::Range(0, count);
    for (int tried = 1;; ++tried) {
        if (!rejected(value)) return value;
        if (tried >= maxDraws) return -1;
        value = Random::Range(0, count);
    }
}

}  // namespace gw
