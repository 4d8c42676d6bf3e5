#pragma once
// The enumerations of a survivor's record. Every value is stored as a 32-bit integer, in
// memory and in the save file, so the numbers below are part of the save format.
#include <string>

namespace gw {

enum class Sex { Male = 0, Female = 1 };

/// Signs that a survivor is unwell or odd but not infected.
enum class NotInfectorSymptom {
    EyeTint = 0,
    FaceTint = 1,
    MarkA = 2,
    MarkB = 3,
    MarkC = 4,
    MarkD = 5,
    CarriesLuggage = 6,
    CarriesContraband = 7,  // always together with CarriesLuggage
};

/// Signs that may mean infection.
enum class PossibleInfectorSymptom {
    EyeTint = 0,
    SkinTint = 1,
    MarkA = 2,
    MarkB = 3,
    MarkC = 4,
    MarkD = 5,
    Fever = 6,
    RaisedPulse = 7,
    SoundA = 8,
    SoundB = 9,
    SoundC = 10,
    WeakSignal = 11,
};

/// Signs that prove infection.
enum class DefiniteInfectorSymptom {
    EyeTint = 0,
    SkinTint = 1,
    MarkA = 2,
    MarkB = 3,
    MarkC = 4,
    MarkD = 5,
    ExtremeFever = 6,
    ExtremePulse = 7,
    StrongSignal = 8,
    CarriesInfectionSign = 9,  // always together with not-infector CarriesLuggage
};

inline constexpr int kNotInfectorCount = 8;
inline constexpr int kPossibleInfectorCount = 12;
inline constexpr int kDefiniteInfectorCount = 10;

/// What the signal detector hears.
enum class DetectorSignal { None = 0, Weak = 1, Strong = 2 };

/// The eight parts a survivor's look is made of.
enum class BodySlot {
    Body = 0,
    Head = 1,
    Hair = 2,
    Beard = 3,
    Clothing1 = 4,
    Clothing2 = 5,
    Clothing3 = 6,
    Accessory = 7,
};
inline constexpr int kBodySlotCount = 8;

/// Where a mark may be painted: three regions of the body, and the face.
enum class PaintType { Body1 = 0, Body2 = 1, Body3 = 2, Face = 3 };

/// The twelve painted marks; each is the visible form of one mark symptom.
enum class MarkKind {
    NotInfectorMarkA = 0,
    NotInfectorMarkB = 1,
    NotInfectorMarkC = 2,
    NotInfectorMarkD = 3,
    PossibleMarkA = 4,
    PossibleMarkB = 5,
    PossibleMarkC = 6,
    PossibleMarkD = 7,
    DefiniteMarkA = 8,
    DefiniteMarkB = 9,
    DefiniteMarkC = 10,
    DefiniteMarkD = 11,
};
inline constexpr int kMarkKindCount = 12;

/// Luggage item classes.
enum class ItemClass { Ordinary = 0, Contraband = 1, InfectionSign = 2 };

/// "MALE" or "FEMALE": the document's sex text.
std::string SexName(Sex sex);

/// Mark symptoms are values 2 to 5 in each of the three enumerations.
constexpr bool IsMarkValue(int value) {
    return value >= 2 && value <= 5;
}

}  // namespace gw
