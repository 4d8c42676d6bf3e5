/*
 * Answers the symptom roll's questions with fixed tables: whether a day still holds a value back,
 * and whether a candidate clashes with signs already rolled. It keeps no state, so each answer
 * depends on the arguments alone. Possible signs are tested against definite ones, and
 * not-infector signs against both, so the stronger groups have to be rolled first for these tests
 * to see them.
 */
#include "game/survivors/SymptomRules.h"

#include <algorithm>

namespace gw {

namespace {

template <class T>
bool Holds(const std::vector<T>& list, T value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

bool IsSound(PossibleInfectorSymptom v) {
    return v == PossibleInfectorSymptom::SoundA || v == PossibleInfectorSymptom::SoundB ||
           v == PossibleInfectorSymptom::SoundC;
}

}  // namespace

// Any value other than Female gives "MALE".
std::string SexName(Sex sex) {
    return sex == Sex::Female ? "FEMALE" : "MALE";
}

bool SymptomRules::IsSymptomLocked(NotInfectorSymptom value, int day) {
    using S = NotInfectorSymptom;
    // Values not listed are open from the start. Luggage and contraband share one limit because
    // contraband always comes with luggage; opening contraband earlier would break that pairing.
    switch (value) {
        case S::MarkA:
        case S::MarkC:
            return day <= 1;
        case S::CarriesLuggage:
        case S::CarriesContraband:
            return day < 5;
        default:
            return false;
    }
}

bool SymptomRules::IsSymptomLocked(PossibleInfectorSymptom value, int day) {
    using S = PossibleInfectorSymptom;
    switch (value) {
        case S::MarkA:
            return day <= 1;
        case S::SoundA:
        case S::SoundB:
        case S::SoundC:
        case S::WeakSignal:
            return day <= 3;
        case S::Fever:
        case S::RaisedPulse:
            return day < 5;
        default:
            return false;
    }
}

bool SymptomRules::IsSymptomLocked(DefiniteInfectorSymptom value, int day) {
    using S = DefiniteInfectorSymptom;
    // For whole days, day <= 4 here is the same limit as day < 5 for luggage, which an infection
    // sign needs: both are locked on day 4 and open on day 5.
    switch (value) {
        case S::MarkA:
            return day <= 1;
        case S::StrongSignal:
            return day <= 3;
        case S::ExtremeFever:
        case S::ExtremePulse:
        case S::CarriesInfectionSign:
            return day <= 4;
        default:
            return false;
    }
}

bool SymptomRules::ConflictsWithDefinite(PossibleInfectorSymptom candidate,
                                         const std::vector<DefiniteInfectorSymptom>& definites) {
    using P = PossibleInfectorSymptom;
    using D = DefiniteInfectorSymptom;
    // Each pair shows on the same feature or reading, which can have only one state. Marks and
    // sounds have no such pair and pass.
    switch (candidate) {
        case P::EyeTint:
            return Holds(definites, D::EyeTint);
        case P::SkinTint:
            return Holds(definites, D::SkinTint);
        case P::Fever:
            return Holds(definites, D::ExtremeFever);
        case P::RaisedPulse:
            return Holds(definites, D::ExtremePulse);
        case P::WeakSignal:
            return Holds(definites, D::StrongSignal);
        default:
            return false;
    }
}

bool SymptomRules::ConflictsWithPossible(PossibleInfectorSymptom candidate,
                                         const std::vector<PossibleInfectorSymptom>& possibles) {
    // Only sounds exclude each other: with SoundA in the list, SoundB is refused, and so is SoundA
    // again, but Fever passes.
    if (!IsSound(candidate)) return false;
    return std::any_of(possibles.begin(), possibles.end(), IsSound);
}

bool SymptomRules::NotInfectorConflicts(NotInfectorSymptom candidate,
                                        const std::vector<PossibleInfectorSymptom>& possibles,
                                        const std::vector<DefiniteInfectorSymptom>& definites) {
    using N = NotInfectorSymptom;
    using P = PossibleInfectorSymptom;
    using D = DefiniteInfectorSymptom;
    switch (candidate) {
        case N::EyeTint:
            return Holds(possibles, P::EyeTint) || Holds(definites, D::EyeTint);
        case N::FaceTint:
            return Holds(possibles, P::SkinTint) || Holds(definites, D::SkinTint);
        // MarkD is the one mark tested, and only against the definite MarkD; a possible MarkD may
        // appear beside it.
        case N::MarkD:
            return Holds(definites, D::MarkD);
        default:
            return false;
    }
}

}  // namespace gw
