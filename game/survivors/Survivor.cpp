/*
 * Answers questions about a survivor and turns its state into a save record. The body part lookups
 * give null when a renderer or index is absent. Each of the three symptom groups has its own
 * overloads, which pass through the same template helpers, and a change to a recorded list calls
 * that group's callback. CreateSaveRecord gathers the look, flags, recorded symptoms, evidence and
 * item ids into plain data.
 */
#include "game/survivors/Survivor.h"

#include <algorithm>
#include <cstdio>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/MeshRenderer.h"
#include "game/days/DayManager.h"
#include "game/survivors/SymptomRules.h"

namespace gw {

namespace {

template <class T>
bool Contains(const std::vector<T>& list, T value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Adds without duplicates and hands the whole updated list to the callback. Recording a value that
// is already there stays silent, so listeners hear of real changes only.
template <class T, class Event>
void AddRecorded(std::vector<T>& list, T value, const Event& changed) {
    if (Contains(list, value)) return;
    list.push_back(value);
    // Calling an empty std::function throws, so an unset callback is skipped.
    if (changed) changed(list);
}

template <class T, class Event>
void RemoveRecorded(std::vector<T>& list, T value, const Event& changed) {
    auto it = std::find(list.begin(), list.end(), value);
    if (it == list.end()) return;
    // Removes the first match; a list filled through AddRecorded holds no second one.
    list.erase(it);
    if (changed) changed(list);
}

// Enum values are saved by number, so renumbering an enum would change what existing saves mean.
template <class T>
std::vector<int> ToInts(const std::vector<T>& list) {
    std::vector<int> out;
    out.reserve(list.size());
    for (T v : list) out.push_back(static_cast<int>(v));
    return out;
}

}  // namespace

// ---- BodyPart ----

MeshRenderer* BodyPart::Renderer() const {
    if (isSkinned) return skinnedRenderer.Get();
    return plainRenderer.Get();
}

GameObject* BodyPart::RendererObject() const {
    MeshRenderer* r = Renderer();
    return r ? r->gameObject() : nullptr;
}

// The pointer is borrowed from the renderer's material list, so the caller must not delete it. An
// index outside the list gives null.
Material* BodyPart::MaterialAt(int index) const {
    MeshRenderer* r = Renderer();
    if (!r || index < 0) return nullptr;
    auto& list = r->materials();
    if (index >= static_cast<int>(list.size())) return nullptr;
    return list[index].get();
}

// A separate eye renderer takes precedence, and an index past its list gives null without falling
// back to the part's own materials. Without such a renderer the index counts in the part's
// materials. A negative index means there is no eye material.
Material* BodyPart::EyeMaterial() const {
    if (eyeMaterialIndex < 0) return nullptr;
    if (MeshRenderer* eyes = eyeRenderer.Get()) {
        auto& list = eyes->materials();
        if (eyeMaterialIndex >= static_cast<int>(list.size())) return nullptr;
        return list[eyeMaterialIndex].get();
    }
    return MaterialAt(eyeMaterialIndex);
}

// An axis that isn't random takes the lower end of its range: with randomX off and xRange {0.1,
// 0.3}, x is 0.1.
Vector2 ScarPlacement::DrawOffset() const {
    const float x = randomX ? Random::Range(xRange.x, xRange.y) : xRange.x;
    const float y = randomY ? Random::Range(yRange.x, yRange.y) : yRange.x;
    return {x, y};
}

// ---- Survivor ----

void Survivor::Visit(FieldVisitor& v) {
    GW_FIELD(v, sex);
    GW_FIELD(v, browIntervalRange);
    GW_FIELD(v, lookIntervalRange);
    GW_FIELD(v, faceDetailOffsetRange);
    GW_FIELD(v, attackInterval);
    GW_FIELD(v, soundInterval);
}

void Survivor::Awake() {
    // References assigned before Awake are kept; only empty ones are looked up on this object.
    if (!agent) agent = GetComponent<NavMeshAgent>();
    if (!animator) animator = GetComponent<Animator>();
    if (!voiceSource) voiceSource = GetComponent<AudioSource>();
    reserved = -1;
    housingNumber = -1;
    idle_.browWindow = Random::Range(browIntervalRange.x, browIntervalRange.y);
    idle_.lookWindow = Random::Range(lookIntervalRange.x, lookIntervalRange.y);
}

void Survivor::OnDestroy() {
    // The timer must not outlive the survivor it was started for; 0 is the handle's idle value.
    DelayTimer::Cancel(idle_.speechTimer);
    idle_.speechTimer = 0;
}

std::string Survivor::TemperatureText() const {
    if (!vitalsMeasured) return "--";
    char buf[32];
    // Rounds to one decimal, so 36.58 reads "36.6" and 37 reads "37.0".
    std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(profile_.temperature));
    return buf;
}

std::string Survivor::PulseText() const {
    if (!vitalsMeasured) return "--";
    char buf[32];
    // %g drops trailing zeros: 72 reads "72", while 72.5 keeps its decimal.
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(profile_.pulse));
    return buf;
}

// Tests the true symptoms, not the ones the player recorded.
bool Survivor::Has(NotInfectorSymptom s) const {
    return Contains(trueNotInfectors_, s);
}
bool Survivor::Has(PossibleInfectorSymptom s) const {
    return Contains(truePossibleInfectors_, s);
}
bool Survivor::Has(DefiniteInfectorSymptom s) const {
    return Contains(trueDefiniteInfectors_, s);
}

void Survivor::RecordSymptom(NotInfectorSymptom v) {
    AddRecorded(recordedNotInfectors_, v, RecordedNotInfectorsChanged);
}
void Survivor::RecordSymptom(PossibleInfectorSymptom v) {
    AddRecorded(recordedPossibleInfectors_, v, RecordedPossibleInfectorsChanged);
}
void Survivor::RecordSymptom(DefiniteInfectorSymptom v) {
    AddRecorded(recordedDefiniteInfectors_, v, RecordedDefiniteInfectorsChanged);
}
void Survivor::UnrecordSymptom(NotInfectorSymptom v) {
    RemoveRecorded(recordedNotInfectors_, v, RecordedNotInfectorsChanged);
}
void Survivor::UnrecordSymptom(PossibleInfectorSymptom v) {
    RemoveRecorded(recordedPossibleInfectors_, v, RecordedPossibleInfectorsChanged);
}
void Survivor::UnrecordSymptom(DefiniteInfectorSymptom v) {
    RemoveRecorded(recordedDefiniteInfectors_, v, RecordedDefiniteInfectorsChanged);
}

int Survivor::CurrentDay() const {
    const DayManager* days = DayManager::Existing();
    // Without a DayManager the symptom rules are asked about day 0.
    return days ? days->Day() : 0;
}

bool Survivor::IsSymptomLocked(NotInfectorSymptom v) const {
    return SymptomRules::IsSymptomLocked(v, CurrentDay());
}
bool Survivor::IsSymptomLocked(PossibleInfectorSymptom v) const {
    return SymptomRules::IsSymptomLocked(v, CurrentDay());
}
bool Survivor::IsSymptomLocked(DefiniteInfectorSymptom v) const {
    return SymptomRules::IsSymptomLocked(v, CurrentDay());
}

// Null when no variant was chosen for the slot or the stored index doesn't fit its variants. The
// pointer leads into partVariants, so adding or removing variants of that slot can invalidate it.
BodyPart* Survivor::ChosenPart(BodySlot slot) {
    auto it = chosenVariants_.find(slot);
    if (it == chosenVariants_.end()) return nullptr;
    auto& variants = partVariants[static_cast<int>(slot)];
    if (it->second < 0 || it->second >= static_cast<int>(variants.size())) return nullptr;
    return &variants[it->second];
}

const BodyPart* Survivor::ChosenPart(BodySlot slot) const {
    // The cast only shares the lookup. It is sound because the other overload changes nothing: it
    // uses find, which, unlike operator[], adds no entry for a missing slot.
    return const_cast<Survivor*>(this)->ChosenPart(slot);
}

// If a kind is defined twice, the first definition wins. The pointer leads into scarDefinitions
// and lasts only while that vector is unchanged.
const ScarData* Survivor::ScarOf(MarkKind kind) const {
    for (const ScarData& scar : scarDefinitions)
        if (scar.kind == kind) return &scar;
    return nullptr;
}

SurvivorSaveRecord Survivor::CreateSaveRecord() const {
    SurvivorSaveRecord r;
    r.sex = static_cast<int>(sex);
    r.profile = profile_;
    // Clears the photo in the copied profile only; the survivor keeps its own.
    r.profile.photo.reset();
    r.hairColour = hairColour;
    r.beardColour = beardColour;
    r.position = transform()->position();
    r.rotation = transform()->rotation();
    r.bedIndex = bedIndex;
    r.settledInQuarantine = isSettledInQuarantine;
    r.quarantineDays = quarantineDays;
    r.isTurned = isTurned;
    r.isWeakened = isWeakened;
    r.vitalsMeasured = vitalsMeasured;
    r.housingFlag = housingFlag;
    r.housingNumber = housingNumber;
    r.fatness = fatness;
    r.faceDetailIndex = faceDetailIndex;
    r.faceDetailOffset = faceDetailOffset;
    r.recordedNotInfectors = ToInts(recordedNotInfectors_);
    r.recordedPossibleInfectors = ToInts(recordedPossibleInfectors_);
    r.recordedDefiniteInfectors = ToInts(recordedDefiniteInfectors_);
    r.reserved = reserved;
    for (const auto& [slot, variant] : chosenVariants_) {
        BodyPartRecord part;
        part.slot = static_cast<int>(slot);
        part.variant = variant;
        auto choices = textureChoices.find(slot);
        if (choices != textureChoices.end() && !choices->second.empty()) {
            // Element k is the texture of material k; the sets are authored with material
            // index = position, so the array is dense.
            int length = 0;
            for (const auto& [materialIndex, textureIndex] : choices->second)
                length = std::max(length, materialIndex + 1);
            // The length is the highest material index plus one, and gaps read as texture 0.
            // Choices {0: 2, 3: 1} give length 4 and the array 2, 0, 0, 1.
            part.textureChoices.assign(length, 0);
            // A negative index would write before the start of the array, so it is skipped; the
            // length found above covers the others.
            for (const auto& [materialIndex, textureIndex] : choices->second)
                if (materialIndex >= 0) part.textureChoices[materialIndex] = textureIndex;
        }
        // A slot without texture choices is saved as well, with an empty array, so its variant
        // isn't lost.
        r.bodyParts.push_back(std::move(part));
    }
    r.notInfectorEvidence = notInfectorEvidence_;
    r.possibleInfectorEvidence = possibleInfectorEvidence_;
    r.definiteInfectorEvidence = definiteInfectorEvidence_;
    r.ordinaryItemIds = ordinaryItemIds;
    r.contrabandItemIds = contrabandItemIds;
    r.signItemIds = signItemIds;
    return r;
}

GW_REGISTER_COMPONENT(Survivor);

}  // namespace gw
