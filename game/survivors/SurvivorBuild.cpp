// Building a survivor: the spawn routine (look, photo, symptom roll, bag), marks, and the
// restore routine that rebuilds a saved survivor.
#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "game/survivors/BaseResidents.h"
#include "game/survivors/Luggage.h"
#include "game/survivors/LuggageItem.h"
#include "game/survivors/Survivor.h"
#include "game/survivors/SurvivorSpawner.h"
#include "game/survivors/SymptomDraw.h"
#include "game/survivors/SymptomRules.h"

namespace gw {

namespace {

using NI = NotInfectorSymptom;
using PI = PossibleInfectorSymptom;
using DI = DefiniteInfectorSymptom;

// Hair and beard move along the gradient by (age - 50) / 15: age 56 gives 0.4 and age 65 gives 1.
// Up to 50 they stay at the gradient's start.
constexpr float kHairAgeStart = 50.f;
constexpr float kHairAgeSpan = 15.f;
constexpr float kAccessoryChance = 0.2f;
constexpr int kPhotoSize = 512;

// The placements the day-one tutorial keeps clear of the definite mark (hidden or hard to
// see from the desk): the torso and legs, the forearms, which hang beside the top's hem, and
// the left upper arm's spot, which turns to the side. The right upper arm's faces the desk.
constexpr int kDayOneExcluded[] = {0, 1, 2, 3, 4, 5, 6, 8, 9, 10};
// What the day-one lesson's survivor wears (part names of the body builder).
constexpr const char* kLessonTop = "Shirt2";
constexpr const char* kLessonOuter = "Boots";

template <class T>
bool Contains(const std::vector<T>& list, T value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

/// A uniform index into a collection of `count` elements; -1 for an empty one.
int RandomIndex(std::size_t count) {
    return count == 0 ? -1 : Random::Range(0, static_cast<int>(count));
}

}  // namespace

// ---- spawn ----

void Survivor::Spawn(const Vector3& pos, const SurvivorProfile& data) {
    // Stays false until the last step of BuildRoutine, several frames later, so callers must wait
    // for it before they rely on the look or the symptoms.
    isSpawned = false;
    profile_ = data;
    StartRoutine(BuildRoutine(pos));
}

// Shared start of spawning and restoring: physics and animation stand still while parts are
// swapped. Both routines must set the speed back to 1 and clear isInitializing, or the survivor
// stays frozen and idle.
void Survivor::BeginInitializing() {
    isInitializing = true;
    SetRagdollKinematic(true);
    ClearSad();
    SetAnimatorSpeed(0.f);
}

// Spreads the build over many frames. The position is taken by value because the routine outlives
// the call that started it, and a reference could dangle after the first wait.
Routine Survivor::BuildRoutine(Vector3 pos) {
    BeginInitializing();
    co_await NextFrame();
    // The agent is off while the transform is set directly, so it does not work against the move,
    // and is switched on again at the new place a frame later.
    if (NavMeshAgent* a = agent.Get()) a->SetEnabled(false);
    co_await NextFrame();
    transform()->SetPosition(pos);
    co_await NextFrame();
    if (NavMeshAgent* a = agent.Get()) a->SetEnabled(true);
    ChooseLook();
    co_await NextFrame();

    for (int s = 0; s < kBodySlotCount; ++s) {
        const BodySlot slot = static_cast<BodySlot>(s);
        BodyPart* part = ChosenPart(slot);
        // A slot without a chosen variant, such as the beard of a woman or the hair of a bald man,
        // is skipped without spending a frame.
        if (!part) continue;
        for (const TextureVariantSet& set : part->textureSets) {
            const int index = RandomIndex(set.textures.size());
            if (index < 0) continue;
            // Kept per slot and material, beside being applied, so that the same texture can be
            // picked again later instead of drawn anew.
            textureChoices[slot][set.materialIndex] = index;
            if (Material* m = part->MaterialAt(set.materialIndex))
                m->SetTexture("_BaseMap", set.textures[index]);
        }
        co_await NextFrame();
        // Looked up afresh after the wait rather than carried over it, in case the choice for the
        // slot changed in between.
        if ((part = ChosenPart(slot))) ApplyFatness(*part);
        co_await NextFrame();
        if (slot == BodySlot::Clothing1 || slot == BodySlot::Clothing2 ||
            slot == BodySlot::Clothing3)
            RegisterClothing(slot);
    }

    if (Camera* cam = photoCamera.Get()) cam->gameObject()->SetActive(true);
    co_await NextFrame();
    // Taken before RollSymptoms, so marks and tints drawn for this survivor do not show on its
    // document photo.
    RenderPhoto();
    co_await NextFrame();
    if (Camera* cam = photoCamera.Get()) cam->gameObject()->SetActive(false);
    // The accessory comes after the photo: documents are older than the hat.
    if (Random::Value() < kAccessoryChance) {
        const auto& accessories = partVariants[static_cast<int>(BodySlot::Accessory)];
        const int index = RandomIndex(accessories.size());
        if (index >= 0) {
            // Chosen after the slot loop has passed, so the accessory gets neither a random
            // texture nor a fatness shape, and it must be switched on here because ChooseLook has
            // already shown the other parts.
            chosenVariants_[BodySlot::Accessory] = index;
            if (GameObject* go = accessories[index].RendererObject()) go->SetActive(true);
        }
    }
    // Needs the body and head from ChooseLook, since tints and marks are painted on the materials
    // of the chosen parts.
    RollSymptoms();
    SetAnimatorSpeed(1.f);
    SetRagdollCollidersEnabled(true);
    co_await NextFrame();
    // Cleared last, after the colliders have had a frame, so the idle sounds, blinks and gaze
    // start on a finished survivor.
    isInitializing = false;
    isSpawned = true;
}

// Settles one variant for each slot in chosenVariants_, colours hair and beard, and shows the
// chosen parts at the very end. Later steps find the parts through that map.
void Survivor::ChooseLook() {
    SurvivorSpawner* spawner = SurvivorSpawner::Existing();
    fatness = kFatnessOptions[Random::Range(0, static_cast<int>(kFatnessOptions.size()))];

    // Null for a slot without variants, which then has no entry in chosenVariants_; a caller that
    // uses the part must test it.
    auto choose = [this](BodySlot slot) -> BodyPart* {
        auto& variants = partVariants[static_cast<int>(slot)];
        const int index = RandomIndex(variants.size());
        if (index < 0) return nullptr;
        chosenVariants_[slot] = index;
        return &variants[index];
    };

    if (BodyPart* body = choose(BodySlot::Body))
        if (body->isSkinned && body->skinnedRenderer)
            body->skinnedRenderer->SetBlendShapeWeight(0, fatness);
    choose(BodySlot::Head);

    if (spawner) {
        // RandomIndex gives -1 for an empty list and max turns it into 0; ApplyFaceDetail then
        // rejects 0 as out of range, so no texture is set.
        faceDetailIndex = std::max(0, RandomIndex(spawner->faceDetailTextures.size()));
    } else {
        faceDetailIndex = 0;
    }
    faceDetailOffset = Random::Range(faceDetailOffsetRange.x, faceDetailOffsetRange.y);
    // Has to follow the choice of the head, because it reaches the material through ChosenPart.
    ApplyFaceDetail();

    const ColourGradient gradient = spawner ? spawner->HairGradient() : ColourGradient{};
    hairColour = beardColour = gradient.Evaluate(0.f);
    if (profile_.age > kHairAgeStart)
        hairColour = beardColour = gradient.Evaluate((profile_.age - kHairAgeStart) / kHairAgeSpan);

    // Women always get a hair draw; the others go without in about one case in ten.
    if (Random::Value() > 0.1f || sex == Sex::Female) {
        if (BodyPart* hair = choose(BodySlot::Hair)) {
            MeshRenderer* r = hair->plainRenderer
                                  ? static_cast<MeshRenderer*>(hair->plainRenderer.Get())
                                  : hair->Renderer();
            if (r)
                for (auto& m : r->materials()) m->SetColor("_BaseColor", hairColour);
        }
    }
    // Men from 41 up always draw a beard, those from 31 to 40 in half the cases, and younger ones
    // never.
    if (sex == Sex::Male && (profile_.age > 40 || (profile_.age >= 31 && Random::Value() > 0.5f))) {
        if (BodyPart* beard = choose(BodySlot::Beard)) {
            MeshRenderer* r = beard->skinnedRenderer
                                  ? static_cast<MeshRenderer*>(beard->skinnedRenderer.Get())
                                  : beard->Renderer();
            if (r)
                for (auto& m : r->materials()) m->SetColor("_BaseColor", beardColour);
        }
    }
    choose(BodySlot::Clothing1);
    choose(BodySlot::Clothing2);
    choose(BodySlot::Clothing3);
    // Runs after the random clothes so it can replace them, and before the parts are shown so the
    // replaced ones never appear.
    if (CurrentDay() == 1 && profile_.isInfected) DressForLesson();

    for (const auto& [slot, variant] : chosenVariants_)
        if (GameObject* go = partVariants[static_cast<int>(slot)][variant].RendererObject())
            go->SetActive(true);
}

// Day one's infected survivor teaches the first definite mark, painted on an arm: it comes in
// a sleeveless top and without a vest, so nothing of its clothing hides the arms at the desk.
void Survivor::DressForLesson() {
    // Looks for the first variant whose object bears the name. Without a match the random choice
    // stands, so renaming a part in the builder would silently undo the lesson outfit.
    auto wear = [this](BodySlot slot, const char* name) {
        const auto& variants = partVariants[static_cast<int>(slot)];
        for (int i = 0; i < static_cast<int>(variants.size()); ++i)
            if (const GameObject* go = variants[i].RendererObject(); go && go->name == name) {
                chosenVariants_[slot] = i;
                return;
            }
    };
    wear(BodySlot::Clothing1, kLessonTop);
    wear(BodySlot::Clothing3, kLessonOuter);
}

// Uses faceDetailIndex and faceDetailOffset as they stand, so both must be set and the head chosen
// beforehand. Spawning and restoring share it, which gives a saved face the same detail again. The
// offset shifts the texture vertically only.
void Survivor::ApplyFaceDetail() {
    SurvivorSpawner* spawner = SurvivorSpawner::Existing();
    BodyPart* head = ChosenPart(BodySlot::Head);
    if (!spawner || !head) return;
    const auto& textures = spawner->faceDetailTextures;
    if (faceDetailIndex < 0 || faceDetailIndex >= static_cast<int>(textures.size())) return;
    if (Material* m = head->MarkMaterial()) {
        m->SetTexture("_DetailMap2", textures[faceDetailIndex]);
        m->SetTextureOffset("_DetailMap2", {0.f, faceDetailOffset});
    }
}

void Survivor::ApplyFatness(BodyPart& part) const {
    if (!part.isSkinned) return;
    SkinnedMeshRenderer* r = part.skinnedRenderer.Get();
    if (!r) return;
    // The two shapes add up to 100: a fatness of 70 sets fat to 70 and thin to 30. A negative
    // index means the part lacks that shape.
    if (part.fatBlendShape >= 0) r->SetBlendShapeWeight(part.fatBlendShape, fatness);
    if (part.thinBlendShape >= 0) r->SetBlendShapeWeight(part.thinBlendShape, 100.f - fatness);
}

void Survivor::RegisterClothing(BodySlot slot) {
    SurvivorSpawner* spawner = SurvivorSpawner::Existing();
    BodyPart* part = ChosenPart(slot);
    if (spawner && part) spawner->RegisterClothing(part->RendererObject());
}

void Survivor::RenderPhoto() {
    Camera* cam = photoCamera.Get();
    if (!cam) return;
    // The render target is made on the first photo and reused by later ones of this camera; the
    // picture itself is read out into a separate texture for the profile.
    if (!cam->targetTexture) cam->targetTexture = RenderTexture::Create(kPhotoSize, kPhotoSize);
    cam->Render();
    profile_.photo = cam->targetTexture->ToTexture2D();
}

void Survivor::SetRagdollKinematic(bool kinematic) {
    for (auto& body : ragdollBodies)
        if (Rigidbody* b = body.Get()) b->SetIsKinematic(kinematic);
}

void Survivor::SetRagdollCollidersEnabled(bool enabled) {
    for (auto& c : ragdollColliders)
        if (Collider* col = c.Get()) col->SetEnabled(enabled);
}

void Survivor::SetAnimatorSpeed(float speed) {
    if (Animator* a = animator.Get()) a->speed = speed;
}

// ---- colours ----

void Survivor::ApplyEyeColour(const Color& colour) {
    if (BodyPart* head = ChosenPart(BodySlot::Head))
        if (Material* eye = head->EyeMaterial()) eye->SetColor("_EyeBallColor", colour);
}

// Colours each chosen part that has a mark material, the head included. ApplyFaceColour writes the
// same _BaseColor on the head, so on the face the later of the two calls wins.
void Survivor::ApplySkinColour(const Color& colour) {
    for (const auto& [slot, variant] : chosenVariants_)
        if (Material* m = partVariants[static_cast<int>(slot)][variant].MarkMaterial())
            m->SetColor("_BaseColor", colour);
}

void Survivor::ApplyFaceColour(const Color& colour) {
    if (BodyPart* head = ChosenPart(BodySlot::Head))
        if (Material* m = head->MarkMaterial()) m->SetColor("_BaseColor", colour);
}

// ---- symptom roll ----

void Survivor::AddNotInfector(NotInfectorSymptom s, bool withEvidence) {
    // A repeated request is ignored, so a carried sign and contraband can both ask for the bag
    // without listing it twice.
    if (Has(s)) return;
    trueNotInfectors_.push_back(s);
    if (withEvidence) notInfectorEvidence_.push_back({s, {}});
}

// Rolls from the strongest group to the weakest, because each later group rejects what conflicts
// with the lists already filled. The bag comes last, as its contents follow from those lists.
void Survivor::RollSymptoms() {
    SurvivorSpawner* spawner = SurvivorSpawner::Existing();
    const int day = CurrentDay();
    // A paint type taken by one mark is closed to the following ones, so two marks do not land on
    // the same spot of the skin.
    std::vector<PaintType> used;  // shared by every mark of this roll

    // A one-time case: this survivor gets the face tint alone, with no further roll and no bag,
    // and the flag is cleared so the next one is rolled normally.
    if (spawner && spawner->tutorialFirstSurvivor) {
        AddNotInfector(NI::FaceTint, true);
        ApplyFaceColour(spawner->faceColour);
        spawner->tutorialFirstSurvivor = false;
        return;
    }
    RollDefinite(day, used);
    // Day-one survivors have at most their definite symptoms, and no bag.
    if (day == 1) return;
    // An infected survivor that came out of the definite roll with nothing is always sent through
    // this one; for the rest it is an even chance.
    if (Random::Value() < 0.5f || (profile_.isInfected && trueDefiniteInfectors_.empty()))
        RollPossible(used);
    if (Random::Value() < 0.5f) RollNotInfector(used);
    PackBag();
}

// Gives an infected survivor one or two definite symptoms in half the cases, and exactly one
// attempt on day one. The result tells whether the list holds anything.
bool Survivor::RollDefinite(int day, std::vector<PaintType>& used) {
    if (!profile_.isInfected) return false;
    if (!(Random::Value() < 0.5f || day == 1)) return false;
    SurvivorSpawner* spawner = SurvivorSpawner::Existing();
    // The upper bound is exclusive, so this yields 1 or 2.
    int count = Random::Range(1, 3);
    if (day == 1) count = 1;
    // Keeps out what the survivor already has and what is still locked. It reads the list live, so
    // a symptom added in one pass is rejected in the next.
    auto rejected = [this](int v) { return Has(DI(v)) || IsSymptomLocked(DI(v)); };
    for (int i = 0; i < count; ++i) {
        // Day one hands the draw MarkB, the same value PlaceMark tests for its day-one rule; the
        // two must be changed together. Other days pass -1.
        const int v =
            SymptomDraw::Draw(kDefiniteInfectorCount, rejected,
                              day == 1 ? static_cast<int>(DI::MarkB) : -1, kMaxSymptomDraws);
        if (v < 0) {
            Log("Survivor: no definite symptom left to draw; the group keeps what it has");
            break;
        }
        const DI s = DI(v);
        // Turns false when a mark finds no scar data or no free spot; the symptom is then dropped,
        // so the list does not claim a mark that was not placed.
        bool added = true;
        switch (s) {
            case DI::EyeTint:
                if (spawner) ApplyEyeColour(spawner->infectorEyeColour);
                break;
            case DI::SkinTint:
                if (spawner) ApplySkinColour(spawner->infectedSkinColour);
                break;
            case DI::MarkA:
            case DI::MarkB:
            case DI::MarkC:
            case DI::MarkD: {
                // The first argument is the group: 2 for definite, 1 for possible, 0 for not
                // infected. PlaceMark sorts its evidence by the same numbers.
                const ScarData* scar = ScarOf(SymptomRules::KindOf(2, v));
                added = scar && PlaceMark(*scar, used, true, v, false, -1);
                break;
            }
            case DI::ExtremeFever:
                profile_.temperature = Random::Range(41.5f, 44.5f);
                break;
            case DI::ExtremePulse:
                // The integer range excludes its end, so the pulse is 185 to 194, clear of the 125
                // to 174 of the possible group.
                profile_.pulse = static_cast<float>(Random::Range(185, 195));
                break;
            case DI::StrongSignal:
                profile_.detectorSignal = DetectorSignal::Strong;
                break;
            case DI::CarriesInfectionSign:
                // A sign lies in the bag, and PackBag opens the bag just for CarriesLuggage, so
                // that symptom has to be added along with it.
                AddNotInfector(NI::CarriesLuggage, true);
                break;
        }
        if (!added) continue;
        trueDefiniteInfectors_.push_back(s);
        // PlaceMark has already stored the evidence of a mark together with its position; adding
        // it here too would double it. The other symptoms get an entry without a mark.
        if (!IsMarkValue(v)) definiteInfectorEvidence_.push_back({s, {}});
    }
    return !trueDefiniteInfectors_.empty();
}

// Draws one or two symptoms that fit both the definite list and the possible ones drawn so far, so
// RollDefinite must have run before it.
void Survivor::RollPossible(std::vector<PaintType>& used) {
    SurvivorSpawner* spawner = SurvivorSpawner::Existing();
    const int count = Random::Range(1, 3);
    auto rejected = [this](int v) {
        const PI s = PI(v);
        return Has(s) || IsSymptomLocked(s) ||
               SymptomRules::ConflictsWithDefinite(s, trueDefiniteInfectors_) ||
               SymptomRules::ConflictsWithPossible(s, truePossibleInfectors_);
    };
    for (int i = 0; i < count; ++i) {
        const int v = SymptomDraw::Draw(kPossibleInfectorCount, rejected, -1, kMaxSymptomDraws);
        if (v < 0) {
            Log("Survivor: no possible symptom left to draw; the group keeps what it has");
            break;
        }
        const PI s = PI(v);
        bool added = true;
        switch (s) {
            case PI::EyeTint:
                if (spawner) ApplyEyeColour(spawner->possibleEyeColour);
                break;
            case PI::SkinTint:
                if (spawner) ApplySkinColour(spawner->possibleSkinColour);
                break;
            case PI::MarkA:
            case PI::MarkB:
            case PI::MarkC:
            case PI::MarkD: {
                const ScarData* scar = ScarOf(SymptomRules::KindOf(1, v));
                added = scar && PlaceMark(*scar, used, false, -1, true, v);
                break;
            }
            case PI::Fever:
                // Ends at 40.5, a full degree below the 41.5 at which the definite fever starts,
                // so the two readings cannot be mixed up.
                profile_.temperature = Random::Range(37.5f, 40.5f);
                break;
            case PI::RaisedPulse:
                profile_.pulse = static_cast<float>(Random::Range(125, 175));
                break;
            case PI::SoundA:
            case PI::SoundB:
            case PI::SoundC:
                // UpdateIdle plays symptom sounds just while this flag is set; which set is heard
                // is worked out there from the symptom itself.
                hasAudibleSymptom = true;
                break;
            case PI::WeakSignal:
                profile_.detectorSignal = DetectorSignal::Weak;
                break;
        }
        if (!added) continue;
        truePossibleInfectors_.push_back(s);
        if (!IsMarkValue(v)) possibleInfectorEvidence_.push_back({s, {}});
    }
}

// Runs last of the three groups and checks against both others, so a harmless symptom gives way to
// an infected one and not the reverse.
void Survivor::RollNotInfector(std::vector<PaintType>& used) {
    SurvivorSpawner* spawner = SurvivorSpawner::Existing();
    const int count = Random::Range(1, 3);
    auto rejected = [this](int v) {
        const NI s = NI(v);
        return Has(s) || IsSymptomLocked(s) ||
               SymptomRules::NotInfectorConflicts(s, truePossibleInfectors_,
                                                  trueDefiniteInfectors_);
    };
    for (int i = 0; i < count; ++i) {
        const int v = SymptomDraw::Draw(kNotInfectorCount, rejected, -1, kMaxSymptomDraws);
        if (v < 0) {
            Log("Survivor: no not-infector symptom left to draw; the group keeps what it has");
            break;
        }
        const NI s = NI(v);
        bool added = true;
        switch (s) {
            case NI::EyeTint:
                if (spawner) ApplyEyeColour(spawner->notInfectorEyeColour);
                break;
            case NI::FaceTint:
                if (spawner) ApplyFaceColour(spawner->faceColour);
                break;
            case NI::MarkA:
            case NI::MarkB:
            case NI::MarkC:
            case NI::MarkD: {
                const ScarData* scar = ScarOf(SymptomRules::KindOf(0, v));
                added = scar && PlaceMark(*scar, used, false, -1, false, -1);
                break;
            }
            case NI::CarriesContraband:
                // Contraband needs a bag to lie in. Adding the luggage symptom at once also makes
                // the next pass of this loop reject it as already present.
                AddNotInfector(NI::CarriesLuggage, true);
                break;
            // Nothing to do yet: PackBag reads the symptom from the list and opens the bag.
            case NI::CarriesLuggage:
                break;
        }
        if (!added) continue;
        trueNotInfectors_.push_back(s);
        if (!IsMarkValue(v)) notInfectorEvidence_.push_back({s, {}});
    }
}

// Fills the bag from the final symptom lists. Contraband and signs need no bag check of their own,
// since drawing either one has also added CarriesLuggage.
void Survivor::PackBag() {
    SurvivorSpawner* spawner = SurvivorSpawner::Existing();
    if (!spawner) return;
    if (Has(NI::CarriesLuggage)) {
        if (Luggage* bag = luggage.Get()) bag->gameObject()->SetActive(true);
        FillLuggage(ItemClass::Ordinary, spawner->ordinaryItemTemplates);
    }
    if (Has(NI::CarriesContraband))
        FillLuggage(ItemClass::Contraband, spawner->contrabandItemTemplates);
    if (Has(DI::CarriesInfectionSign))
        FillLuggage(ItemClass::InfectionSign, spawner->signItemTemplates);
    // Collected from what the bag holds after filling, not from the templates, so the id lists
    // match the real contents.
    auto ids = [this](ItemClass type) {
        std::vector<int> out;
        for (LuggageItem* item : LuggageItems())
            if (item->itemClass == type) out.push_back(item->id);
        return out;
    };
    ordinaryItemIds = ids(ItemClass::Ordinary);
    contrabandItemIds = ids(ItemClass::Contraband);
    signItemIds = ids(ItemClass::InfectionSign);
}

// ---- marks ----

bool Survivor::PlaceMark(const ScarData& scarData, std::vector<PaintType>& paintTypes,
                         bool isDefiniteInfector, int definiteInfector, bool isPossibleInfector,
                         int possibleInfector) {
    (void)isPossibleInfector;
    (void)possibleInfector;
    // Allowed paint types still free on this survivor. A type listed twice in the scar data is
    // taken once, so it has no better chance than the others.
    std::vector<PaintType> candidates;
    for (PaintType t : scarData.allowedPaintTypes)
        if (!Contains(paintTypes, t) && !Contains(candidates, t)) candidates.push_back(t);

    // The day-one tutorial mark goes where a beginner will see it.
    const bool dayOneRule =
        isDefiniteInfector && definiteInfector == static_cast<int>(DI::MarkB) && CurrentDay() == 1;
    if (dayOneRule)
        std::erase_if(candidates,
                      [](PaintType t) { return t == PaintType::Body1 || t == PaintType::Body3; });
    // On false the caller drops the symptom, so running out of free spots means fewer marks and
    // not an error.
    if (candidates.empty()) return false;

    const PaintType chosen = candidates[Random::Range(0, static_cast<int>(candidates.size()))];
    paintTypes.push_back(chosen);

    std::vector<int> indices;
    // Gathers positions in the scar's placement list, not paint types; the day-one exclusion below
    // works on these same positions.
    for (int i = 0; i < static_cast<int>(scarData.placements.size()); ++i)
        if (scarData.placements[i].paintType == chosen) indices.push_back(i);
    // Of the first eleven placements only number 7 passes this filter, so reordering the authored
    // list would move the lesson's mark.
    if (dayOneRule)
        std::erase_if(indices, [](int i) {
            return std::find(std::begin(kDayOneExcluded), std::end(kDayOneExcluded), i) !=
                   std::end(kDayOneExcluded);
        });

    // Face marks go on the head's material and all others on the body's, whatever limb they show
    // on.
    const BodySlot targetSlot = chosen == PaintType::Face ? BodySlot::Head : BodySlot::Body;
    BodyPart* target = ChosenPart(targetSlot);
    // Authored placements leave an index for every paint type; when none is left, no mark.
    if (indices.empty() || !target) return false;

    const int index = indices[Random::Range(0, static_cast<int>(indices.size()))];
    const ScarPlacement* placement = nullptr;
    if (chosen == PaintType::Face) {
        std::vector<const ScarPlacement*> faces;
        for (const ScarPlacement& p : scarData.placements)
            if (p.paintType == PaintType::Face) faces.push_back(&p);
        if (faces.empty()) return false;
        placement = faces[Random::Range(0, static_cast<int>(faces.size()))];
    } else {
        placement = &scarData.placements[index];
    }

    // The lesson's mark sits square on its spot, turned to the desk; others vary a little.
    const Vector2 offset = dayOneRule ? Vector2((placement->xRange.x + placement->xRange.y) * 0.5f,
                                                (placement->yRange.x + placement->yRange.y) * 0.5f)
                                      : placement->DrawOffset();
    PaintMark(scarData, *target, *placement, offset);
    // The offset is stored so that a restored mark returns to the same spot without a new draw.
    // RepaintMark uses the stored index to subscript the placement list, so placement->index must
    // equal the position in that list.
    const MarkRecord record{scarData.kind, targetSlot, placement->index, offset};
    const int value = SymptomRules::SymptomValueOf(scarData.kind);
    // The evidence list follows from the scar's own kind and not from the caller's flags, so the
    // kind passed in has to belong to the group being rolled.
    switch (SymptomRules::CategoryOf(scarData.kind)) {
        case 0:
            notInfectorEvidence_.push_back({NI(value), record});
            break;
        case 1:
            possibleInfectorEvidence_.push_back({PI(value), record});
            break;
        default:
            definiteInfectorEvidence_.push_back({DI(value), record});
            break;
    }
    return true;
}

// Writes the scar's textures into the material properties named by the placement. An empty
// property name skips that layer, and the second one also needs a texture. Spawning and restoring
// both paint through here, so a mark looks alike in either case.
void Survivor::PaintMark(const ScarData& scar, BodyPart& target, const ScarPlacement& placement,
                         const Vector2& offset) {
    Material* m = target.MarkMaterial();
    if (!m) return;
    if (!placement.mainTextureProperty.empty()) {
        m->SetTexture(placement.mainTextureProperty, scar.mainTexture);
        m->SetTextureOffset(placement.mainTextureProperty, offset);
        m->SetTextureScale(placement.mainTextureProperty, placement.scale);
    }
    // Our overlays draw every texture property at its own placement, so the second layer
    // sits where the first does.
    if (!placement.secondTextureProperty.empty() && scar.secondTexture) {
        m->SetTexture(placement.secondTextureProperty, scar.secondTexture);
        m->SetTextureOffset(placement.secondTextureProperty, offset);
        m->SetTextureScale(placement.secondTextureProperty, placement.scale);
    }
}

// Paints a saved mark again with no random step and adds no evidence; the caller has done that. A
// record whose scar, part or placement no longer exists is passed over.
void Survivor::RepaintMark(const MarkRecord& mark) {
    const ScarData* scar = ScarOf(mark.kind);
    BodyPart* part = ChosenPart(mark.slot);
    if (!scar || !part) return;
    if (mark.placement < 0 || mark.placement >= static_cast<int>(scar->placements.size())) return;
    PaintMark(*scar, *part, scar->placements[mark.placement], mark.offset);
}

// ---- restore ----

void Survivor::Restore(const SurvivorSaveRecord& survivorSaveData) {
    // Counterpart of isSpawned: false until RestoreRoutine has rebuilt everything, just before
    // ResumeAfterRestore runs.
    isRestored = false;
    StartRoutine(RestoreRoutine(survivorSaveData));
}

// Rebuilds the survivor from stored choices where BuildRoutine would draw them. The record is a
// copy, as the routine reads it across many frames after the caller's own may be gone.
Routine Survivor::RestoreRoutine(SurvivorSaveRecord record) {
    BeginInitializing();
    co_await NextFrame();
    if (NavMeshAgent* a = agent.Get()) a->SetEnabled(false);
    co_await NextFrame();
    transform()->SetPositionAndRotation(record.position, record.rotation);
    co_await NextFrame();
    if (NavMeshAgent* a = agent.Get()) a->SetEnabled(true);

    SurvivorSpawner* spawner = SurvivorSpawner::Existing();
    // These plain values come before the parts, because the loops below read the hair colours, the
    // face detail and the fatness.
    hairColour = record.hairColour;
    beardColour = record.beardColour;
    reserved = record.reserved;
    quarantineDays = record.quarantineDays;
    isSettledInQuarantine = record.settledInQuarantine;
    isTurned = record.isTurned;
    bedIndex = record.bedIndex;
    isWeakened = record.isWeakened;
    vitalsMeasured = record.vitalsMeasured;
    housingFlag = record.housingFlag;
    housingNumber = record.housingNumber;
    fatness = record.fatness;
    faceDetailIndex = record.faceDetailIndex;
    faceDetailOffset = record.faceDetailOffset;
    // Claims the saved bed again, so the base's record of taken places agrees with the residents
    // that return.
    if (BaseResidents* base = BaseResidents::Existing()) base->SetPlaceTaken(bedIndex, true);

    for (const BodyPartRecord& entry : record.bodyParts) {
        if (entry.slot < 0 || entry.slot >= kBodySlotCount) continue;
        const BodySlot slot = static_cast<BodySlot>(entry.slot);
        auto& variants = partVariants[entry.slot];
        // A save may name a variant that the part list does not have. Skipping it leaves the slot
        // out of chosenVariants_, so later lookups do not run past the list.
        if (entry.variant < 0 || entry.variant >= static_cast<int>(variants.size())) {
            LogWarning("Survivor: saved part variant " + std::to_string(entry.variant) +
                       " of slot " + std::to_string(entry.slot) +
                       " does not exist; the slot stays empty");
            continue;
        }
        // Entered before the head branch, since ApplyFaceDetail finds the head through this map.
        chosenVariants_[slot] = entry.variant;
        BodyPart& part = variants[entry.variant];
        if (slot == BodySlot::Head) {
            ApplyFaceDetail();
        } else if (slot == BodySlot::Hair) {
            if (MeshRenderer* r = part.plainRenderer ? part.plainRenderer.Get() : part.Renderer())
                for (auto& m : r->materials()) m->SetColor("_BaseColor", hairColour);
        } else if (slot == BodySlot::Beard) {
            MeshRenderer* r = part.skinnedRenderer
                                  ? static_cast<MeshRenderer*>(part.skinnedRenderer.Get())
                                  : part.Renderer();
            if (r)
                for (auto& m : r->materials()) m->SetColor("_BaseColor", beardColour);
        }
        for (int k = 0; k < static_cast<int>(entry.textureChoices.size()); ++k) {
            const int choice = entry.textureChoices[k];
            // Stored before the range checks, so a choice that cannot be applied now is still
            // remembered; the material just keeps the texture it had.
            textureChoices[slot][k] = choice;
            if (k >= static_cast<int>(part.textureSets.size())) continue;
            const auto& textures = part.textureSets[k].textures;
            if (choice < 0 || choice >= static_cast<int>(textures.size())) continue;
            if (Material* m = part.MaterialAt(k)) m->SetTexture("_BaseMap", textures[choice]);
        }
    }
    // A second pass, after the colours and textures are set, so the parts become visible in their
    // final look. Fatness and clothing registration need no further frames here, unlike in
    // BuildRoutine.
    for (const auto& [slot, variant] : chosenVariants_) {
        BodyPart& part = partVariants[static_cast<int>(slot)][variant];
        if (GameObject* go = part.RendererObject()) go->SetActive(true);
        ApplyFatness(part);
        if (slot == BodySlot::Clothing1 || slot == BodySlot::Clothing2 ||
            slot == BodySlot::Clothing3)
            RegisterClothing(slot);
    }
    co_await NextFrame();
    if (Camera* cam = photoCamera.Get()) cam->gameObject()->SetActive(true);
    co_await NextFrame();
    // Must come before RenderPhoto, which writes the new picture into profile_; the other way
    // round the saved profile would overwrite it. Marks and tints are applied further down, so
    // this photo is free of them too.
    profile_ = record.profile;
    RenderPhoto();
    co_await NextFrame();
    if (Camera* cam = photoCamera.Get()) cam->gameObject()->SetActive(false);

    // Recorded lists; values outside an enumeration (a damaged file) are left out.
    for (int v : record.recordedNotInfectors)
        if (v >= 0 && v < kNotInfectorCount) recordedNotInfectors_.push_back(NI(v));
    for (int v : record.recordedPossibleInfectors)
        if (v >= 0 && v < kPossibleInfectorCount) recordedPossibleInfectors_.push_back(PI(v));
    for (int v : record.recordedDefiniteInfectors)
        if (v >= 0 && v < kDefiniteInfectorCount) recordedDefiniteInfectors_.push_back(DI(v));

    // The true symptom lists are rebuilt from the evidence alone, so a symptom must have an
    // evidence entry to survive a save. A mark is repainted from its record, a tint from the
    // spawner's colours.
    for (const NotInfectorEvidence& e : record.notInfectorEvidence) {
        notInfectorEvidence_.push_back(e);
        trueNotInfectors_.push_back(e.symptom);
        if (e.HasMark())
            RepaintMark(e.mark);
        else if (spawner && e.symptom == NI::EyeTint)
            ApplyEyeColour(spawner->notInfectorEyeColour);
        else if (spawner && e.symptom == NI::FaceTint)
            ApplyFaceColour(spawner->faceColour);
    }
    // Fever, pulse and signal need no step here, because their values came back with the profile.
    // The sound flag is not part of it and has to be raised again.
    for (const PossibleInfectorEvidence& e : record.possibleInfectorEvidence) {
        possibleInfectorEvidence_.push_back(e);
        truePossibleInfectors_.push_back(e.symptom);
        if (e.HasMark())
            RepaintMark(e.mark);
        else if (spawner && e.symptom == PI::EyeTint)
            ApplyEyeColour(spawner->possibleEyeColour);
        else if (spawner && e.symptom == PI::SkinTint)
            ApplySkinColour(spawner->possibleSkinColour);
        else if (e.symptom == PI::SoundA || e.symptom == PI::SoundB || e.symptom == PI::SoundC)
            hasAudibleSymptom = true;
    }
    // Handled last of the three groups, so where several tints touch the same material the
    // definite one is what remains visible.
    for (const DefiniteInfectorEvidence& e : record.definiteInfectorEvidence) {
        definiteInfectorEvidence_.push_back(e);
        trueDefiniteInfectors_.push_back(e.symptom);
        if (e.HasMark())
            RepaintMark(e.mark);
        else if (spawner && e.symptom == DI::EyeTint)
            ApplyEyeColour(spawner->infectorEyeColour);
        else if (spawner && e.symptom == DI::SkinTint)
            ApplySkinColour(spawner->infectedSkinColour);
    }

    ordinaryItemIds.insert(ordinaryItemIds.end(), record.ordinaryItemIds.begin(),
                           record.ordinaryItemIds.end());
    contrabandItemIds.insert(contrabandItemIds.end(), record.contrabandItemIds.begin(),
                             record.contrabandItemIds.end());
    signItemIds.insert(signItemIds.end(), record.signItemIds.begin(), record.signItemIds.end());
    // Pairs each item class with its saved ids so one loop can serve all three. The pointers stay
    // valid because they point into the routine's own copy of the record.
    const std::pair<ItemClass, const std::vector<int>*> lists[] = {
        {ItemClass::Ordinary, &record.ordinaryItemIds},
        {ItemClass::Contraband, &record.contrabandItemIds},
        {ItemClass::InfectionSign, &record.signItemIds},
    };
    for (const auto& [type, ids] : lists) {
        if (ids->empty()) continue;
        // Repeated for each list that holds something, as any one of them may be the first to need
        // the bag; switching it on again changes nothing.
        if (Luggage* bag = luggage.Get()) bag->gameObject()->SetActive(true);
        RestoreLuggage(type, *ids);
    }
    // Once, after all three classes are in, so the arrangement takes account of the complete
    // contents.
    if (Luggage* bag = luggage.Get()) bag->Sort();

    // Waits until parts, tints and marks are back, and runs while the animator is still held at
    // speed 0.
    if (isSettledInQuarantine) ReapplyQuarantineLook();
    SetAnimatorSpeed(1.f);
    SetRagdollCollidersEnabled(true);
    co_await NextFrame();
    isInitializing = false;
    isRestored = true;
    // Called after both flags are set, so whatever it resumes meets a survivor that already counts
    // as restored and no longer as initializing.
    ResumeAfterRestore();
}

}  // namespace gw
