/*
 * Maps a category number and a value to the matching symptom enumeration, and to one running
 * checklist index. SymptomValueCount is the shared range check: it gives 0 for an unknown
 * category, so the other functions reject that category along with values out of range.
 */
#include "game/inspection/SymptomCategories.h"

#include "game/survivors/Survivor.h"

namespace gw {

int SymptomValueCount(int category) {
    switch (category) {
        case 0:
            return kNotInfectorCount;
        case 1:
            return kPossibleInfectorCount;
        case 2:
            return kDefiniteInfectorCount;
        default:
            return 0;
    }
}

int ChecklistIndex(int category, int value) {
    if (value < 0 || value >= SymptomValueCount(category)) return -1;
    int index = value;
    // Adds the sizes of the categories before this one: value 3 of category 2 becomes 3 + 8 + 12 =
    // 23.
    for (int c = 0; c < category; ++c) index += SymptomValueCount(c);
    return index;
}

void RecordSymptom(Survivor& survivor, int category, int value) {
    // Must come before the casts, which do not check the range themselves.
    if (value < 0 || value >= SymptomValueCount(category)) return;
    switch (category) {
        case 0:
            survivor.RecordSymptom(static_cast<NotInfectorSymptom>(value));
            break;
        case 1:
            survivor.RecordSymptom(static_cast<PossibleInfectorSymptom>(value));
            break;
        case 2:
            survivor.RecordSymptom(static_cast<DefiniteInfectorSymptom>(value));
            break;
        default:
            break;
    }
}

void UnrecordSymptom(Survivor& survivor, int category, int value) {
    if (value < 0 || value >= SymptomValueCount(category)) return;
    switch (category) {
        case 0:
            survivor.UnrecordSymptom(static_cast<NotInfectorSymptom>(value));
            break;
        case 1:
            survivor.UnrecordSymptom(static_cast<PossibleInfectorSymptom>(value));
            break;
        case 2:
            survivor.UnrecordSymptom(static_cast<DefiniteInfectorSymptom>(value));
            break;
        default:
            break;
    }
}

}  // namespace gw
