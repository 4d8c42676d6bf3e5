#pragma once
// Which symptoms may appear on a given day, which may not appear together, and how a mark
// kind maps to its symptom. The symptom roll asks these before it accepts a drawn value.
#include <vector>

#include "game/survivors/SurvivorTypes.h"

namespace gw {

class SymptomRules {
public:
    SymptomRules() = delete;

    /// True when the value may not appear on `day` (the tutorial days hold some back).
    static bool IsSymptomLocked(NotInfectorSymptom value, int day);
    static bool IsSymptomLocked(PossibleInfectorSymptom value, int day);
    static bool IsSymptomLocked(DefiniteInfectorSymptom value, int day);

    /// A possible sign that would contradict a definite one already rolled (two eye colours,
    /// two fevers, two signals).
    static bool ConflictsWithDefinite(PossibleInfectorSymptom candidate,
                                      const std::vector<DefiniteInfectorSymptom>& definites);
    /// At most one audible symptom.
    static bool ConflictsWithPossible(PossibleInfectorSymptom candidate,
                                      const std::vector<PossibleInfectorSymptom>& possibles);
    static bool NotInfectorConflicts(NotInfectorSymptom candidate,
                                     const std::vector<PossibleInfectorSymptom>& possibles,
                                     const std::vector<DefiniteInfectorSymptom>& definites);

    /// The category of a mark kind: 0 not-infector, 1 possible, 2 definite.
    static int CategoryOf(MarkKind kind) { return static_cast<int>(kind) / 4; }
    /// The symptom value a mark kind shows within its category (always 2 to 5).
    static int SymptomValueOf(MarkKind kind) { return static_cast<int>(kind) % 4 + 2; }
    /// The mark kind of a mark symptom value (2..5) in a category (0..2).
    static MarkKind KindOf(int category, int markValue) {
        return static_cast<MarkKind>(category * 4 + (markValue - 2));
    }
};

}  // namespace gw
