// The day locks, the conflict pairs, the bounded redraw, the recorded symptoms and the
// document texts.
#include <gtest/gtest.h>

#include <set>

#include "SurvivorFixture.h"
#include "game/survivors/SymptomDraw.h"
#include "game/survivors/SymptomRules.h"

namespace gw::testing {
namespace {

using NI = NotInfectorSymptom;
using PI = PossibleInfectorSymptom;
using DI = DefiniteInfectorSymptom;

/// The last day on which a value is locked (0: never).
struct LockRow {
    // Picks which of the three symptom enums the value belongs to, since a plain int can't tell
    // them apart.
    int category;  // 0 not-infector, 1 possible, 2 definite
    int value;
    int lastLockedDay;
};

// Runs each row over days 1 to 7 and expects the lock to hold up to and including lastLockedDay. A
// row with 3, such as PI::SoundA, must be locked on days 1, 2 and 3 and open from day 4; a row
// with 0 is never locked because no tested day is <= 0.
TEST(SymptomRules, DayLocksFollowTheTable) {
    const LockRow rows[] = {
        {0, int(NI::EyeTint), 0},        {0, int(NI::FaceTint), 0},
        {0, int(NI::MarkA), 1},          {0, int(NI::MarkB), 0},
        {0, int(NI::MarkC), 1},          {0, int(NI::MarkD), 0},
        {0, int(NI::CarriesLuggage), 4}, {0, int(NI::CarriesContraband), 4},
        {1, int(PI::EyeTint), 0},        {1, int(PI::SkinTint), 0},
        {1, int(PI::MarkA), 1},          {1, int(PI::MarkB), 0},
        {1, int(PI::MarkC), 0},          {1, int(PI::MarkD), 0},
        {1, int(PI::Fever), 4},          {1, int(PI::RaisedPulse), 4},
        {1, int(PI::SoundA), 3},         {1, int(PI::SoundB), 3},
        {1, int(PI::SoundC), 3},         {1, int(PI::WeakSignal), 3},
        {2, int(DI::EyeTint), 0},        {2, int(DI::SkinTint), 0},
        {2, int(DI::MarkA), 1},          {2, int(DI::MarkB), 0},
        {2, int(DI::MarkC), 0},          {2, int(DI::MarkD), 0},
        {2, int(DI::ExtremeFever), 4},   {2, int(DI::ExtremePulse), 4},
        {2, int(DI::StrongSignal), 3},   {2, int(DI::CarriesInfectionSign), 4},
    };
    for (const LockRow& row : rows) {
        for (int day = 1; day <= 7; ++day) {
            bool locked = false;
            // The cast back to the enum type chooses the overload of IsSymptomLocked, so the same
            // number can have a different lock in each category.
            if (row.category == 0) locked = SymptomRules::IsSymptomLocked(NI(row.value), day);
            if (row.category == 1) locked = SymptomRules::IsSymptomLocked(PI(row.value), day);
            if (row.category == 2) locked = SymptomRules::IsSymptomLocked(DI(row.value), day);
            EXPECT_EQ(locked, day <= row.lastLockedDay)
                << "category " << row.category << " value " << row.value << " day " << day;
        }
    }
}

TEST(SymptomRules, ConflictPairs) {
    struct DefiniteRow {
        PI candidate;
        DI member;
        bool conflicts;
    };
    // Tints, fever, pulse and signal clash with their stronger definite counterpart, but marks
    // don't: MarkA may stand beside a definite MarkA. Fever with ExtremePulse shows that two
    // different vitals don't clash either.
    const DefiniteRow definite[] = {
        {PI::EyeTint, DI::EyeTint, true},         {PI::SkinTint, DI::SkinTint, true},
        {PI::Fever, DI::ExtremeFever, true},      {PI::RaisedPulse, DI::ExtremePulse, true},
        {PI::WeakSignal, DI::StrongSignal, true}, {PI::Fever, DI::ExtremePulse, false},
        {PI::EyeTint, DI::SkinTint, false},       {PI::MarkA, DI::MarkA, false},
    };
    // The tested member stands second, behind DI::MarkC, so a check that looked at just the first
    // entry of the list would fail the true rows.
    for (const auto& row : definite)
        EXPECT_EQ(SymptomRules::ConflictsWithDefinite(row.candidate, {DI::MarkC, row.member}),
                  row.conflicts)
            << int(row.candidate) << " vs " << int(row.member);
    EXPECT_FALSE(SymptomRules::ConflictsWithDefinite(PI::Fever, {}));

    // One audible symptom at most.
    for (PI a : {PI::SoundA, PI::SoundB, PI::SoundC}) {
        // The inner loop covers all nine pairs, including a sound against itself, so a sound
        // already in the list refuses its own repeat as well as the other two.
        for (PI b : {PI::SoundA, PI::SoundB, PI::SoundC})
            EXPECT_TRUE(SymptomRules::ConflictsWithPossible(a, {PI::MarkB, b}));
        EXPECT_FALSE(SymptomRules::ConflictsWithPossible(a, {PI::MarkB, PI::Fever}));
    }
    // The rule binds sounds to sounds: a candidate that makes no sound isn't held back by one in
    // the list.
    EXPECT_FALSE(SymptomRules::ConflictsWithPossible(PI::Fever, {PI::SoundA}));

    struct NotRow {
        NI candidate;
        std::vector<PI> possibles;
        std::vector<DI> definites;
        bool conflicts;
    };
    // Possible and definite symptoms are passed as separate lists because they don't weigh the
    // same: a tint is refused by its counterpart in either list, while MarkD is refused by a
    // definite MarkD and not by a possible one.
    const NotRow others[] = {
        {NI::EyeTint, {PI::EyeTint}, {}, true},
        {NI::EyeTint, {}, {DI::EyeTint}, true},
        {NI::FaceTint, {PI::SkinTint}, {}, true},
        {NI::FaceTint, {}, {DI::SkinTint}, true},
        {NI::MarkD, {}, {DI::MarkD}, true},
        {NI::MarkD, {PI::MarkD}, {}, false},
        {NI::FaceTint, {PI::EyeTint}, {DI::EyeTint}, false},
        {NI::CarriesLuggage, {PI::SkinTint}, {DI::MarkD}, false},
    };
    for (const auto& row : others)
        EXPECT_EQ(SymptomRules::NotInfectorConflicts(row.candidate, row.possibles, row.definites),
                  row.conflicts)
            << int(row.candidate);
}

// Mark kinds are laid out in blocks of four per category, and the marks start at value 2 within
// their symptom enum. Kind 6, for example, gives category 6 / 4 = 1 and value 6 % 4 + 2 = 4, and
// KindOf(1, 4) must lead back to 6. Reordering MarkKind or the symptom enums breaks this
// arithmetic.
TEST(SymptomRules, MarkKindsMapToTheirSymptoms) {
    for (int k = 0; k < kMarkKindCount; ++k) {
        const MarkKind kind = static_cast<MarkKind>(k);
        EXPECT_EQ(SymptomRules::CategoryOf(kind), k / 4);
        EXPECT_EQ(SymptomRules::SymptomValueOf(kind), k % 4 + 2);
        EXPECT_EQ(SymptomRules::KindOf(k / 4, k % 4 + 2), kind);
    }
    // These two tie the arithmetic above to named enum values, which the loop alone would not
    // notice drifting apart.
    EXPECT_EQ(SymptomRules::SymptomValueOf(MarkKind::DefiniteMarkB), int(DI::MarkB));
    EXPECT_EQ(SymptomRules::SymptomValueOf(MarkKind::NotInfectorMarkA), int(NI::MarkA));
}

// The redraw gives up after 10,000 tries instead of hanging when every value is refused.
TEST(SymptomDraw, GivesUpAfterTheLimitAndKeepsFirstAcceptedValue) {
    Engine engine;
    int asked = 0;
    // The predicate answers whether a value is refused, so always returning true uses up the whole
    // limit, and -1 must come back.
    EXPECT_EQ(SymptomDraw::Draw(
                  10,
                  [&](int) {
                      ++asked;
                      return true;
                  },
                  -1, Survivor::kMaxSymptomDraws),
              -1);
    EXPECT_EQ(asked, Survivor::kMaxSymptomDraws);

    asked = 0;
    // With nothing refused, the 3 passed in comes back after a single question.
    EXPECT_EQ(SymptomDraw::Draw(
                  10,
                  [&](int) {
                      ++asked;
                      return false;
                  },
                  3, Survivor::kMaxSymptomDraws),
              3);
    EXPECT_EQ(asked, 1);

    // Only value 7 is free: the draw finds it.
    const int v = SymptomDraw::Draw(
        10, [](int value) { return value != 7; }, 3, Survivor::kMaxSymptomDraws);
    // The 3 passed in is refused here, so the result has to come from a redraw.
    EXPECT_EQ(v, 7);
    // With a count of 0 there is nothing to draw from, and the -1 passed in is returned.
    EXPECT_EQ(SymptomDraw::Draw(
                  0, [](int) { return false; }, -1, 10),
              -1);
}

// ---- on a survivor ----

class SurvivorRecord : public SurvivorFixture {};

TEST_F(SurvivorRecord, RecordingTwiceOrRemovingAnAbsentValueChangesNothing) {
    GameObject* go = CreateObject("Survivor");
    auto* s = go->AddComponent<Survivor>();
    int raised = 0;
    std::vector<PI> last;
    s->RecordedPossibleInfectorsChanged = [&](const std::vector<PI>& list) {
        ++raised;
        last = list;
    };
    s->RecordSymptom(PI::Fever);
    s->RecordSymptom(PI::SoundA);
    s->RecordSymptom(PI::Fever);
    // Three calls but two notifications: the second Fever is already in the list, so it neither
    // adds an entry nor raises the callback.
    EXPECT_EQ(raised, 2);
    EXPECT_EQ(last, (std::vector<PI>{PI::Fever, PI::SoundA}));
    s->UnrecordSymptom(PI::WeakSignal);
    EXPECT_EQ(raised, 2);
    s->UnrecordSymptom(PI::Fever);
    // Removing a value that is present does notify, and the entries left keep their order.
    EXPECT_EQ(raised, 3);
    EXPECT_EQ(s->RecordedPossibleInfectors(), std::vector<PI>{PI::SoundA});
    // The other two lists and their empty slots.
    s->RecordSymptom(NI::EyeTint);
    s->RecordSymptom(DI::MarkB);
    EXPECT_EQ(s->RecordedNotInfectors(), std::vector<NI>{NI::EyeTint});
    EXPECT_EQ(s->RecordedDefiniteInfectors(), std::vector<DI>{DI::MarkB});
}

TEST_F(SurvivorRecord, DocumentShowsVitalsOnlyOnceMeasured) {
    auto* s = CreateObject("Survivor")->AddComponent<Survivor>();
    SurvivorProfile p;
    p.firstName = "Jules";
    p.lastName = "Crane";
    p.age = 47;
    p.temperature = 38.26f;
    p.pulse = 131.f;
    s->SetProfile(p);
    s->sex = Sex::Female;
    // The profile already holds both readings; the texts hide them until vitalsMeasured is set.
    EXPECT_EQ(s->TemperatureText(), "--");
    EXPECT_EQ(s->PulseText(), "--");
    s->vitalsMeasured = true;
    // Temperature is rounded to one decimal, 38.26 to 38.3, and the pulse is shown without any.
    EXPECT_EQ(s->TemperatureText(), "38.3");
    EXPECT_EQ(s->PulseText(), "131");
    EXPECT_EQ(s->FullName(), "Jules Crane");
    EXPECT_EQ(s->AgeText(), "47");
    EXPECT_EQ(s->SexName(), "FEMALE");
    EXPECT_EQ(SexName(Sex::Male), "MALE");
}

// A fresh survivor has no bed, no housing and the reserved value.
TEST_F(SurvivorRecord, CreationDefaults) {
    auto* s = CreateObject("Survivor")->AddComponent<Survivor>();
    EXPECT_EQ(s->reserved, -1);
    EXPECT_EQ(s->housingNumber, -1);
    EXPECT_EQ(s->bedIndex, -1);
    // The brow window may fall anywhere in its range, so the test can check just the bounds, both
    // ends included.
    EXPECT_GE(s->idle().browWindow, s->browIntervalRange.x);
    EXPECT_LE(s->idle().browWindow, s->browIntervalRange.y);
    const SurvivorSaveRecord r = s->CreateSaveRecord();
    EXPECT_EQ(r.reserved, -1);
    EXPECT_TRUE(r.bodyParts.empty());
}

// Every resting place taken: nobody gets one, and the draw ends.
TEST_F(SurvivorRecord, RestingPlacesRunOutWithoutHanging) {
    std::set<int> taken;
    // The fixture's block has four free places; a repeated index would make insert return false in
    // its second member.
    for (int i = 0; i < 4; ++i) {
        const RestingPlace place = block->TakeRandomRestingPlace();
        ASSERT_GE(place.index, 0);
        EXPECT_TRUE(taken.insert(place.index).second);
        EXPECT_EQ(place.point, block->restingPlaces[place.index]->position());
    }
    EXPECT_EQ(block->TakeRandomRestingPlace().index, -1);
    // Freeing one place leaves a single candidate, which makes the random draw predictable: it has
    // to return 1.
    block->SetPlaceTaken(1, false);
    EXPECT_EQ(block->TakeRandomRestingPlace().index, 1);
    block->SetPlaceTaken(-1, true);  // out of range: nothing
    block->SetPlaceTaken(9, true);
    // The size shows that the out-of-range index 9 did not grow the list.
    EXPECT_EQ(block->placeTaken.size(), 4u);
}

}  // namespace
}  // namespace gw::testing
