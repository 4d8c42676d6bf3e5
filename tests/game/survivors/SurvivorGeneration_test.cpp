// Making the day's survivors: the day plans, the spawn loop and queue, the symptom roll with
// its day rules, marks, the look, the photo, and saving and restoring a survivor.
#include <algorithm>
#include <set>

#include "SurvivorFixture.h"
#include "engine/io/Json.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/survivors/SurvivorContent.h"
#include "game/survivors/SymptomRules.h"

namespace gw::testing {
namespace {

using NI = NotInfectorSymptom;
using PI = PossibleInfectorSymptom;
using DI = DefiniteInfectorSymptom;

class SurvivorGeneration : public SurvivorFixture {
protected:
    /// Runs the day's spawn loop until everyone planned stands in the queue.
    std::vector<Survivor*> ArriveAll(float seconds = 30.f) {
        EXPECT_TRUE(RunUntil(
            [this] {
                return spawner->spawnedCount == spawner->plannedCount && !spawner->IsSpawning();
            },
            seconds));
        std::vector<Survivor*> out;
        for (auto& ref : spawner->queue) out.push_back(ref.Get());
        return out;
    }

    SurvivorProfile Profile(int age = 30, bool infected = false) {
        SurvivorProfile p;
        p.firstName = "Robin";
        p.lastName = "Hale";
        p.age = age;
        p.detailOne = "Ashford";
        p.detailTwo = "Nurse";
        p.temperature = 36.1f;
        p.pulse = 80.f;
        p.isInfected = infected;
        return p;
    }
};

// The day-one tutorial always brings the same three: a healthy one with a flushed face, a
// healthy one with nothing, and an infected one with one definite MarkB on an arm (that the
// desk's camera sees it is played through the real scene in tests/app/Tutorial_test).
TEST_F(SurvivorGeneration, DayOneBringsTheTutorialTrioInOrder) {
    for (std::uint64_t seed : {1u, 2u, 3u, 5u, 8u, 13u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        StartEngine(seed);
        SetDay(1);
        spawner->PrepareDay();
        ASSERT_EQ(spawner->plannedCount, 3);
        std::vector<Survivor*> arrived = ArriveAll();
        ASSERT_EQ(arrived.size(), 3u);

        EXPECT_FALSE(arrived[0]->Profile().isInfected);
        EXPECT_EQ(arrived[0]->TrueNotInfectors(), std::vector<NI>{NI::FaceTint});
        EXPECT_TRUE(arrived[0]->TruePossibleInfectors().empty());
        EXPECT_TRUE(arrived[0]->TrueDefiniteInfectors().empty());
        ASSERT_EQ(arrived[0]->NotInfectorEvidenceList().size(), 1u);

        EXPECT_FALSE(arrived[1]->Profile().isInfected);
        EXPECT_TRUE(arrived[1]->TrueNotInfectors().empty());
        EXPECT_TRUE(arrived[1]->TruePossibleInfectors().empty());
        EXPECT_TRUE(arrived[1]->TrueDefiniteInfectors().empty());

        Survivor* infected = arrived[2];
        EXPECT_TRUE(infected->Profile().isInfected);
        EXPECT_TRUE(infected->TrueNotInfectors().empty());
        EXPECT_TRUE(infected->TruePossibleInfectors().empty());
        ASSERT_EQ(infected->TrueDefiniteInfectors(), std::vector<DI>{DI::MarkB});
        ASSERT_EQ(infected->DefiniteInfectorEvidenceList().size(), 1u);
        const MarkRecord& mark = infected->DefiniteInfectorEvidenceList()[0].mark;
        EXPECT_EQ(mark.kind, MarkKind::DefiniteMarkB);
        EXPECT_EQ(mark.slot, BodySlot::Body);
        const ScarData* scar = infected->ScarOf(MarkKind::DefiniteMarkB);
        ASSERT_NE(scar, nullptr);
        const PaintType painted = scar->placements.at(mark.placement).paintType;
        EXPECT_EQ(painted, PaintType::Body2);
        for (Survivor* s : arrived) EXPECT_TRUE(s->LuggageItems().empty());
    }
}

TEST_F(SurvivorGeneration, DayThreeHasNoArrivals) {
    SetDay(3);
    spawner->PrepareDay();
    EXPECT_FALSE(spawner->IsSpawning());
    Run(10.f);
    EXPECT_EQ(spawner->spawnedCount, 0);
    EXPECT_EQ(spawner->QueueCount(), 0);
    EXPECT_FALSE(spawner->arrivalsStarted);
}

// Other days plan two or three healthy and one to three infected arrivals, shuffled; the
// spawn loop makes them one by one and queues each when it is built.
TEST_F(SurvivorGeneration, OrdinaryDaysPlanTwoToThreeHealthyAndOneToThreeInfected) {
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        StartEngine(seed);
        SetDay(2);
        spawner->PrepareDay();
        const auto& planned = spawner->profiles;
        const auto infected = std::count_if(planned.begin(), planned.end(),
                                            [](const SurvivorProfile& p) { return p.isInfected; });
        EXPECT_GE(planned.size() - infected, 2u);
        EXPECT_LE(planned.size() - infected, 3u);
        EXPECT_GE(infected, 1);
        EXPECT_LE(infected, 3);
        for (const SurvivorProfile& p : planned) {
            EXPECT_GE(p.age, 20);
            EXPECT_LE(p.age, 65);
            EXPECT_GE(p.temperature, 35.5f);
            EXPECT_LE(p.temperature, 36.4f);
            EXPECT_EQ(p.pulse, std::floor(p.pulse));
            EXPECT_FALSE(p.firstName.empty());
            EXPECT_FALSE(p.detailTwo.empty());
        }
        const int count = spawner->plannedCount;
        std::vector<Survivor*> arrived = ArriveAll();
        ASSERT_EQ(static_cast<int>(arrived.size()), count);
        EXPECT_TRUE(spawner->arrivalsStarted);
        for (Survivor* s : arrived) EXPECT_EQ(s->SexText(), s->SexName());
    }
}

// Bags are held back until day 5: from day 2 to day 4 nobody carries one; on day 5 some do,
// and every bag stays within the table's 21 cells.
TEST_F(SurvivorGeneration, NoBagsBeforeDayFive) {
    for (int day : {2, 4}) {
        for (std::uint64_t seed = 1; seed <= 8; ++seed) {
            StartEngine(seed);
            SetDay(day);
            spawner->PrepareDay();
            for (Survivor* s : ArriveAll()) {
                EXPECT_FALSE(s->CarriesLuggage()) << "day " << day;
                EXPECT_TRUE(s->LuggageItems().empty());
                EXPECT_FALSE(s->Has(DI::CarriesInfectionSign));
                EXPECT_FALSE(s->Has(PI::Fever));
                EXPECT_FALSE(s->Has(DI::ExtremeFever));
            }
        }
    }
    int withBags = 0;
    for (std::uint64_t seed = 1; seed <= 10; ++seed) {
        StartEngine(seed);
        SetDay(5);
        spawner->PrepareDay();
        for (Survivor* s : ArriveAll()) {
            if (!s->CarriesLuggage()) continue;
            ++withBags;
            EXPECT_FALSE(s->LuggageItems().empty());
            EXPECT_LE(s->luggage->TotalSize(), Luggage::kCapacity);
            EXPECT_EQ(s->ordinaryItemIds.size(),
                      s->luggage->ItemsOfClass(ItemClass::Ordinary).size());
        }
    }
    EXPECT_GT(withBags, 0);
}

// Across many rolls: no duplicates, nothing locked for the day, no conflicting pair, and the
// evidence lists hold exactly the true symptoms.
TEST_F(SurvivorGeneration, RollsKeepTheDayLocksAndConflicts) {
    for (int day : {2, 4, 6}) {
        for (std::uint64_t seed = 1; seed <= 5; ++seed) {
            StartEngine(seed * 31 + day);
            SetDay(day);
            spawner->PrepareDay();
            for (Survivor* s : ArriveAll()) {
                std::set<int> seen;
                for (NI v : s->TrueNotInfectors()) {
                    EXPECT_TRUE(seen.insert(static_cast<int>(v)).second);
                    EXPECT_FALSE(SymptomRules::IsSymptomLocked(v, day));
                    EXPECT_FALSE(SymptomRules::NotInfectorConflicts(v, s->TruePossibleInfectors(),
                                                                    s->TrueDefiniteInfectors()));
                }
                seen.clear();
                for (PI v : s->TruePossibleInfectors()) {
                    EXPECT_TRUE(seen.insert(static_cast<int>(v)).second);
                    EXPECT_FALSE(SymptomRules::IsSymptomLocked(v, day));
                    EXPECT_FALSE(
                        SymptomRules::ConflictsWithDefinite(v, s->TrueDefiniteInfectors()));
                }
                const auto sounds = std::count_if(
                    s->TruePossibleInfectors().begin(), s->TruePossibleInfectors().end(),
                    [](PI v) { return v == PI::SoundA || v == PI::SoundB || v == PI::SoundC; });
                EXPECT_LE(sounds, 1);
                for (DI v : s->TrueDefiniteInfectors())
                    EXPECT_FALSE(SymptomRules::IsSymptomLocked(v, day));
                if (!s->Profile().isInfected) {
                    EXPECT_TRUE(s->TrueDefiniteInfectors().empty());
                }
                EXPECT_EQ(s->NotInfectorEvidenceList().size(), s->TrueNotInfectors().size());
                EXPECT_EQ(s->PossibleInfectorEvidenceList().size(),
                          s->TruePossibleInfectors().size());
                EXPECT_EQ(s->DefiniteInfectorEvidenceList().size(),
                          s->TrueDefiniteInfectors().size());
                if (s->Has(NI::CarriesContraband)) {
                    EXPECT_TRUE(s->CarriesLuggage());
                }
                if (s->Has(DI::CarriesInfectionSign)) {
                    EXPECT_TRUE(s->CarriesLuggage());
                }
                if (s->Has(DI::ExtremeFever)) {
                    EXPECT_GE(s->Profile().temperature, 41.5f);
                }
                if (s->Has(PI::WeakSignal)) {
                    EXPECT_EQ(s->Profile().detectorSignal, DetectorSignal::Weak);
                }
                // An infected survivor whose definite roll was skipped still shows something
                // possible from day 2 on.
                if (s->Profile().isInfected && s->TrueDefiniteInfectors().empty()) {
                    EXPECT_FALSE(s->TruePossibleInfectors().empty());
                }
            }
        }
    }
}

TEST_F(SurvivorGeneration, MarksUseEachPaintTypeOnceAndGiveUpWhenNoneIsLeft) {
    SetDay(6);
    Survivor* s = Spawned(Sex::Male, Profile());
    ASSERT_NE(s, nullptr);
    const ScarData* scar = s->ScarOf(MarkKind::PossibleMarkC);  // Body1 or Body2
    ASSERT_NE(scar, nullptr);
    std::vector<PaintType> used;
    const auto before = s->PossibleInfectorEvidenceList().size();
    EXPECT_TRUE(s->PlaceMark(*scar, used, false, -1, true, 4));
    EXPECT_TRUE(s->PlaceMark(*scar, used, false, -1, true, 4));
    EXPECT_FALSE(s->PlaceMark(*scar, used, false, -1, true, 4));
    ASSERT_EQ(used.size(), 2u);
    EXPECT_NE(used[0], used[1]);
    EXPECT_EQ(s->PossibleInfectorEvidenceList().size(), before + 2);
    // The picture is on the body's mark material, at the property of its paint type.
    const auto& evidence = s->PossibleInfectorEvidenceList().back();
    EXPECT_EQ(evidence.symptom, PI::MarkC);
    const ScarPlacement& placement = scar->placements.at(evidence.mark.placement);
    Material* material = s->ChosenPart(BodySlot::Body)->MarkMaterial();
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->GetTexture(placement.mainTextureProperty), scar->mainTexture);
    EXPECT_EQ(material->GetTextureOffset(placement.mainTextureProperty), evidence.mark.offset);
    EXPECT_EQ(material->GetTextureScale(placement.mainTextureProperty), placement.scale);
}

// A mark that cannot be painted is not added, and the group does not make up for it: the
// day-one infected survivor without mark definitions ends with no symptom at all, still
// infected.
TEST_F(SurvivorGeneration, AMarkThatCannotBePaintedIsNotCounted) {
    SetDay(1);
    spawner->tutorialFirstSurvivor = false;
    Survivor* s = spawner->CreateSurvivorOfSex(Sex::Female);
    s->scarDefinitions.clear();
    s->Spawn({0, 0, 3}, Profile(30, true));
    ASSERT_TRUE(RunUntil([s] { return s->isSpawned; }, 5.f));
    EXPECT_TRUE(s->TrueDefiniteInfectors().empty());
    EXPECT_TRUE(s->DefiniteInfectorEvidenceList().empty());
    EXPECT_TRUE(s->TruePossibleInfectors().empty());  // day one: nothing else
    EXPECT_TRUE(s->Profile().isInfected);
}

// Hair greys with age: at most 50 the start of the ramp, at 65 its end.
TEST_F(SurvivorGeneration, HairColourFollowsAge) {
    SetDay(2);
    spawner->hairGradients = {
        ColourGradient{{{0.f, {0.1f, 0.05f, 0.f, 1.f}}, {1.f, {0.9f, 0.9f, 0.9f, 1.f}}}}};
    Survivor* young = Spawned(Sex::Male, Profile(50));
    Survivor* old = Spawned(Sex::Male, Profile(65));
    EXPECT_EQ(young->hairColour, (Color{0.1f, 0.05f, 0.f, 1.f}));
    EXPECT_EQ(old->hairColour, (Color{0.9f, 0.9f, 0.9f, 1.f}));
    EXPECT_EQ(old->beardColour, old->hairColour);
    Survivor* woman = Spawned(Sex::Female, Profile(30));
    EXPECT_NE(woman->ChosenPart(BodySlot::Hair), nullptr);  // women always have hair
    EXPECT_EQ(woman->ChosenPart(BodySlot::Beard), nullptr);
}

TEST_F(SurvivorGeneration, BuildTakesFramesAndRendersAPhotoBeforeTheSymptoms) {
    SetDay(6);
    Survivor* s = spawner->CreateSurvivorOfSex(Sex::Female);
    ASSERT_NE(s, nullptr);
    s->Spawn({0, 0, 3}, Profile());
    EXPECT_TRUE(s->isInitializing);
    int frames = 0;
    while (!s->isSpawned && frames < 100) {
        engine->Step(kFrame);
        ++frames;
    }
    ASSERT_TRUE(s->isSpawned);
    EXPECT_FALSE(s->isInitializing);
    const int slots = static_cast<int>(s->ChosenVariants().size());
    // Eight steps plus two frames per chosen slot (the accessory comes after the photo).
    EXPECT_GE(frames, 8 + 2 * (slots - 1));
    ASSERT_NE(s->Photo(), nullptr);
    EXPECT_EQ(s->Photo()->width(), 512);
    EXPECT_EQ(s->Photo()->height(), 512);
    EXPECT_FALSE(s->photoCamera->gameObject()->activeSelf());
    for (int slot : {0, 1, 4, 5, 6})
        EXPECT_NE(s->ChosenPart(static_cast<BodySlot>(slot)), nullptr) << slot;
}

// The queue: places 1.5 m apart behind the anchor; leaving the queue moves everyone up.
TEST_F(SurvivorGeneration, QueuePlacesAndMovingUp) {
    spawner->queueAnchor->SetRotation(math::Euler(0, 180, 0));
    const QueuePosition p0 = spawner->QueuePositionAt(0);
    const QueuePosition p2 = spawner->QueuePositionAt(2);
    EXPECT_NEAR(math::Distance(p0.position, spawner->queueAnchor->position()), 0.f, 1e-5f);
    EXPECT_NEAR(math::Distance(p2.position, p0.position), 3.f, 1e-4f);
    EXPECT_NEAR(p2.position.z - p0.position.z, 3.f, 1e-4f);  // behind a head that faces -z

    SetDay(2);
    Survivor* a = Spawned(Sex::Male, Profile(), {-3, 0, 12});
    Survivor* b = Spawned(Sex::Female, Profile(), {3, 0, 12});
    spawner->Enqueue(a);
    spawner->Enqueue(b);
    ASSERT_TRUE(RunUntil(
        [&] {
            return math::Distance(b->transform()->position(),
                                  spawner->QueuePositionAt(1).position) < 0.5f;
        },
        20.f));
    spawner->CallNext();
    EXPECT_EQ(spawner->current(), a);
    EXPECT_EQ(spawner->QueueCount(), 1);
    EXPECT_TRUE(RunUntil(
        [&] {
            return math::Distance(b->transform()->position(),
                                  spawner->QueuePositionAt(0).position) < 0.5f;
        },
        20.f));
    // A second call while someone is at the desk does nothing.
    spawner->CallNext();
    EXPECT_EQ(spawner->current(), a);
    EXPECT_EQ(spawner->QueueCount(), 1);
}

TEST_F(SurvivorGeneration, FinishingTheLastSurvivorOfTheTutorialDayMovesToTheBedStep) {
    SetDay(1);
    Survivor* s = Spawned(Sex::Male, Profile());
    Run(3.f);  // the day's own opening steps are done
    spawner->SetCurrent(s);
    days->SetTutorialStep(7);
    spawner->FinishCurrent(nullptr);  // not the current one: ignored
    EXPECT_EQ(spawner->current(), s);
    spawner->FinishCurrent(s);
    EXPECT_EQ(spawner->current(), nullptr);
    Run(4.9f);
    EXPECT_EQ(days->TutorialStep(), 7);
    Run(0.2f);
    EXPECT_EQ(days->TutorialStep(), 8);
}

TEST_F(SurvivorGeneration, TheCurrentSurvivorDyingReleasesTheDesk) {
    SetDay(2);
    Survivor* s = Spawned(Sex::Female, Profile());
    spawner->SetCurrent(s);
    s->Die(Vector3(0, 0, 1));
    EXPECT_EQ(spawner->current(), nullptr);
}

// ---- save and restore ----

std::string Text(const SurvivorSaveRecord& record) {
    SurvivorSaveRecord copy = record;
    return ToJsonText(copy);
}

TEST_F(SurvivorGeneration, SaveRecordWritesItsFieldsInOrder) {
    SurvivorSaveRecord record;
    const Json j = ToJson(record);
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
    const std::vector<std::string> expected{"sex",
                                            "profile",
                                            "hairColour",
                                            "beardColour",
                                            "position",
                                            "rotation",
                                            "bedIndex",
                                            "settledInQuarantine",
                                            "quarantineDays",
                                            "isTurned",
                                            "isWeakened",
                                            "vitalsMeasured",
                                            "housingFlag",
                                            "housingNumber",
                                            "fatness",
                                            "faceDetailIndex",
                                            "faceDetailOffset",
                                            "recordedNotInfectors",
                                            "recordedPossibleInfectors",
                                            "recordedDefiniteInfectors",
                                            "reserved",
                                            "bodyParts",
                                            "notInfectorEvidence",
                                            "possibleInfectorEvidence",
                                            "definiteInfectorEvidence",
                                            "ordinaryItemIds",
                                            "contrabandItemIds",
                                            "signItemIds"};
    EXPECT_EQ(keys, expected);
    std::vector<std::string> profileKeys;
    for (auto it = j["profile"].begin(); it != j["profile"].end(); ++it)
        profileKeys.push_back(it.key());
    EXPECT_EQ(profileKeys, (std::vector<std::string>{"firstName", "lastName", "sexText", "age",
                                                     "detailOne", "detailTwo", "temperature",
                                                     "pulse", "detectorSignal", "isInfected"}));
    EXPECT_EQ(j["rotation"].dump(), R"({"x":0.0,"y":0.0,"z":0.0,"w":1.0})");
}

// A saved survivor comes back as the same survivor: its record is the same, byte for byte,
// in the same run and in a new one; its true symptoms come from the evidence alone.
TEST_F(SurvivorGeneration, RestoredSurvivorGivesTheSameRecord) {
    // Find a survivor with plenty to remember: several symptoms and a bag.
    Survivor* chosen = nullptr;
    for (std::uint64_t seed = 1; seed <= 20 && !chosen; ++seed) {
        StartEngine(seed);
        SetDay(6);
        spawner->PrepareDay();
        for (Survivor* s : ArriveAll())
            if (s->CarriesLuggage() && s->TrueNotInfectors().size() +
                                               s->TruePossibleInfectors().size() +
                                               s->TrueDefiniteInfectors().size() >=
                                           3)
                chosen = s;
    }
    ASSERT_NE(chosen, nullptr);
    chosen->RecordSymptom(PI::EyeTint);
    chosen->RecordSymptom(NI::CarriesLuggage);
    chosen->vitalsMeasured = true;
    chosen->quarantineDays = 1;
    chosen->isWeakened = true;
    Run(20.f);  // the queue has settled: nobody walks
    const SurvivorSaveRecord saved = chosen->CreateSaveRecord();
    const auto trueNot = chosen->TrueNotInfectors();
    const auto truePossible = chosen->TruePossibleInfectors();
    const auto trueDefinite = chosen->TrueDefiniteInfectors();
    const auto recorded = chosen->RecordedPossibleInfectors();
    const auto items = chosen->LuggageItems().size();
    Destroy(chosen->gameObject());  // so the restored one does not share its place
    Run(0.1f);
    const std::string text = Text(saved);
    ASSERT_FALSE(saved.bodyParts.empty());
    ASSERT_FALSE(saved.ordinaryItemIds.empty());

    auto restore = [this](const std::string& from) {
        SurvivorSaveRecord record;
        EXPECT_TRUE(FromJsonText(from, record));
        Survivor* back = spawner->CreateSurvivorOfSex(static_cast<Sex>(record.sex));
        back->Restore(record);
        EXPECT_TRUE(RunUntil([back] { return back->isRestored; }, 3.f));
        return back;
    };
    Survivor* again = restore(text);
    EXPECT_EQ(Text(again->CreateSaveRecord()), text);
    EXPECT_EQ(again->TrueNotInfectors(), trueNot);
    EXPECT_EQ(again->TruePossibleInfectors(), truePossible);
    EXPECT_EQ(again->TrueDefiniteInfectors(), trueDefinite);
    EXPECT_EQ(again->RecordedPossibleInfectors(), recorded);
    EXPECT_EQ(again->LuggageItems().size(), items);
    ASSERT_NE(again->Photo(), nullptr);

    // A new run of the program.
    StartEngine(99);
    SetDay(7);
    Survivor* later = restore(text);
    EXPECT_EQ(Text(later->CreateSaveRecord()), text);
}

TEST_F(SurvivorGeneration, RestoreWithoutEvidenceHasNoTrueSymptoms) {
    SetDay(6);
    Survivor* s = Spawned(Sex::Male, Profile(40, true));
    SurvivorSaveRecord record = s->CreateSaveRecord();
    record.notInfectorEvidence.clear();
    record.possibleInfectorEvidence.clear();
    record.definiteInfectorEvidence.clear();
    record.recordedDefiniteInfectors = {3, 77};  // a value outside the enumeration is dropped
    Survivor* back = spawner->CreateSurvivorOfSex(Sex::Male);
    back->Restore(record);
    ASSERT_TRUE(RunUntil([back] { return back->isRestored; }, 3.f));
    EXPECT_TRUE(back->TrueNotInfectors().empty());
    EXPECT_TRUE(back->TruePossibleInfectors().empty());
    EXPECT_TRUE(back->TrueDefiniteInfectors().empty());
    EXPECT_EQ(back->RecordedDefiniteInfectors(), std::vector<DI>{DI::MarkB});
    EXPECT_TRUE(back->Profile().isInfected);
}

// A resident restored into the block takes back its resting place.
TEST_F(SurvivorGeneration, RestoredResidentTakesItsRestingPlace) {
    SetDay(6);
    Survivor* s = Spawned(Sex::Female, Profile());
    SurvivorSaveRecord record = s->CreateSaveRecord();
    record.bedIndex = 2;
    Survivor* back = spawner->CreateSurvivorOfSex(Sex::Female);
    back->Restore(record);
    ASSERT_TRUE(RunUntil([back] { return back->isRestored; }, 3.f));
    ASSERT_EQ(block->placeTaken.size(), 4u);
    EXPECT_TRUE(block->placeTaken[2]);
    EXPECT_EQ(std::count(block->placeTaken.begin(), block->placeTaken.end(), true), 1);
}

}  // namespace
}  // namespace gw::testing
