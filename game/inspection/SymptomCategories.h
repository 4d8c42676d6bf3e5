#pragma once
// Recording and unrecording a symptom by category number (0 not-infector, 1 possible,
// 2 definite) and value, as the checklist and its automation name them.
#include "game/survivors/SurvivorTypes.h"

namespace gw {

class Survivor;

inline constexpr int kSymptomCategoryCount = 3;

/// How many values the category's enumeration has (0 for an unknown category).
int SymptomValueCount(int category);
/// The checklist index of a symptom: value, 8 + value or 20 + value; -1 when out of range.
int ChecklistIndex(int category, int value);
/// Records (or unrecords) the symptom on the survivor; out-of-range input does nothing.
void RecordSymptom(Survivor& survivor, int category, int value);
void UnrecordSymptom(Survivor& survivor, int category, int value);

}  // namespace gw
