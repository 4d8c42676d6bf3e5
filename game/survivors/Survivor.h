#pragma once
// One survivor: the character who arrives at the checkpoint, waits in the queue, is inspected
// and then leaves along the route of its verdict, or lives on in quarantine or in the block.
// It holds its document and hidden truth (the profile), its true symptoms and the evidence
// of each, what the player recorded, its look, and the state flags the rest of the game reads.
//
// Its work is split by topic: Survivor.cpp (record, document, recorded symptoms, save
// record), SurvivorBuild.cpp (the spawn and restore routines, the symptom roll, marks),
// SurvivorRoutes.cpp (walking, the verdict routes, quarantine, deaths), SurvivorBehaviour.cpp
// (idle behaviour, speech, moods, the HUD pointer).
#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/DelayTimer.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Event.h"
#include "game/survivors/SurvivorProfile.h"
#include "game/survivors/SurvivorRecords.h"
#include "game/survivors/SurvivorSaveRecord.h"
#include "game/ui/SpeechLine.h"

namespace gw {

class Animator;
class AudioSource;
class Camera;
class Collider;
class Luggage;
class LuggageItem;
class NavMeshAgent;
class Rigidbody;
class SurvivorSpawner;
class SurvivorTrigger;
class TaskMarker;

class Survivor final : public Component {
    GW_COMPONENT(Survivor)
public:
    static constexpr std::array<float, 6> kFatnessOptions{0, 20, 40, 60, 80, 100};
    /// How often a symptom draw may hit a taken, locked or conflicting value before the
    /// group gives up.
    static constexpr int kMaxSymptomDraws = 10000;

    // ---- template settings ----
    Sex sex = Sex::Male;
    Vector2 browIntervalRange{2.f, 6.f};
    Vector2 lookIntervalRange{1.5f, 4.f};
    Vector2 faceDetailOffsetRange{-0.03f, 0.03f};
    float attackInterval = 15.f;
    float soundInterval = 20.f;

    // Parts of the template (made by its model).
    std::array<std::vector<BodyPart>, kBodySlotCount> partVariants;
    std::vector<ScarData> scarDefinitions;
    Ref<Camera> photoCamera;
    std::vector<Ref<Collider>> ragdollColliders;
    std::vector<Ref<Rigidbody>> ragdollBodies;
    Ref<Transform> carryPoint;
    Ref<Luggage> luggage;
    Ref<AudioSource> voiceSource;
    std::vector<AudioClipPtr> growlClips, soundSetA, soundSetB, soundSetC;
    Ref<Transform> markerAnchor;
    Ref<SurvivorTrigger> trigger;
    Ref<Animator> animator;
    Ref<NavMeshAgent> agent;

    // ---- look ----
    float fatness = 0.f;
    Color hairColour;
    Color beardColour;
    int faceDetailIndex = 0;
    float faceDetailOffset = 0.f;
    /// slot -> material index -> texture index.
    std::map<BodySlot, std::map<int, int>> textureChoices;

    // ---- luggage contents (template ids, saved) ----
    std::vector<int> ordinaryItemIds, contrabandItemIds, signItemIds;

    // ---- state flags ----
    bool isInitializing = false;
    bool isSpawned = false;
    bool isRestored = false;
    bool isDead = false;
    bool isTurned = false;
    float turnedAt = 0.f;
    int quarantineDays = 0;
    bool isSettledInQuarantine = false;
    bool atMainCheckpoint = false;
    bool inEvacuationLine = false;
    bool isWeakened = false;
    bool vitalsMeasured = false;
    bool boundForLiquidation = false;
    /// The resting place reserved for this resident; -1 while it has none (a survivor that
    /// never lived in the block must not hold place 0).
    int bedIndex = -1;
    bool housingFlag = false;
    int housingNumber = -1;
    int reserved = -1;
    bool isSpeaking = false;
    bool hasAudibleSymptom = false;
    /// The last symptom sound the survivor made (its clip's name) and when, in game seconds:
    /// what someone standing near has heard. Empty and -1 until the first one.
    std::string lastSoundName;
    float lastSoundAt = -1.f;
    Ref<TaskMarker> hudMarker;

    // ---- events ----
    std::function<void(const std::vector<NotInfectorSymptom>&)> RecordedNotInfectorsChanged;
    std::function<void(const std::vector<PossibleInfectorSymptom>&)>
        RecordedPossibleInfectorsChanged;
    std::function<void(const std::vector<DefiniteInfectorSymptom>&)>
        RecordedDefiniteInfectorsChanged;
    /// Raised once when the survivor dies through Die.
    ui::Event<Survivor*> Removed;

    void Visit(FieldVisitor& v) override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // ---- document ----
    const SurvivorProfile& Profile() const { return profile_; }
    SurvivorProfile& MutableProfile() { return profile_; }
    void SetProfile(const SurvivorProfile& profile) { profile_ = profile; }
    std::string FullName() const { return profile_.firstName + " " + profile_.lastName; }
    const std::string& FirstName() const { return profile_.firstName; }
    const std::string& LastName() const { return profile_.lastName; }
    const std::string& SexText() const { return profile_.sexText; }
    std::string AgeText() const { return std::to_string(profile_.age); }
    const std::string& DetailOneText() const { return profile_.detailOne; }
    const std::string& DetailTwoText() const { return profile_.detailTwo; }
    const std::shared_ptr<Texture2D>& Photo() const { return profile_.photo; }
    /// "36.6" once measured, else "--" (not yet measured).
    std::string TemperatureText() const;
    /// "72" once measured, else "--".
    std::string PulseText() const;
    Sex GetSex() const { return sex; }
    std::string SexName() const { return gw::SexName(sex); }

    // ---- symptoms ----
    const std::vector<NotInfectorSymptom>& TrueNotInfectors() const { return trueNotInfectors_; }
    const std::vector<PossibleInfectorSymptom>& TruePossibleInfectors() const {
        return truePossibleInfectors_;
    }
    const std::vector<DefiniteInfectorSymptom>& TrueDefiniteInfectors() const {
        return trueDefiniteInfectors_;
    }
    const std::vector<NotInfectorEvidence>& NotInfectorEvidenceList() const {
        return notInfectorEvidence_;
    }
    const std::vector<PossibleInfectorEvidence>& PossibleInfectorEvidenceList() const {
        return possibleInfectorEvidence_;
    }
    const std::vector<DefiniteInfectorEvidence>& DefiniteInfectorEvidenceList() const {
        return definiteInfectorEvidence_;
    }
    bool Has(NotInfectorSymptom s) const;
    bool Has(PossibleInfectorSymptom s) const;
    bool Has(DefiniteInfectorSymptom s) const;
    bool CarriesLuggage() const { return Has(NotInfectorSymptom::CarriesLuggage); }

    void RecordSymptom(NotInfectorSymptom notInfector);
    void RecordSymptom(PossibleInfectorSymptom possibleInfector);
    void RecordSymptom(DefiniteInfectorSymptom definiteInfector);
    void UnrecordSymptom(NotInfectorSymptom notInfector);
    void UnrecordSymptom(PossibleInfectorSymptom possibleInfector);
    void UnrecordSymptom(DefiniteInfectorSymptom definiteInfector);
    const std::vector<NotInfectorSymptom>& RecordedNotInfectors() const {
        return recordedNotInfectors_;
    }
    const std::vector<PossibleInfectorSymptom>& RecordedPossibleInfectors() const {
        return recordedPossibleInfectors_;
    }
    const std::vector<DefiniteInfectorSymptom>& RecordedDefiniteInfectors() const {
        return recordedDefiniteInfectors_;
    }

    /// Day rules and conflicts, on the current day of the DayManager.
    bool IsSymptomLocked(NotInfectorSymptom v) const;
    bool IsSymptomLocked(PossibleInfectorSymptom v) const;
    bool IsSymptomLocked(DefiniteInfectorSymptom v) const;

    // ---- look ----
    /// The chosen part of a slot, or null.
    BodyPart* ChosenPart(BodySlot slot);
    const BodyPart* ChosenPart(BodySlot slot) const;
    const std::map<BodySlot, int>& ChosenVariants() const { return chosenVariants_; }
    /// The definition of a mark kind, or null.
    const ScarData* ScarOf(MarkKind kind) const;

    // ---- lifecycle ----
    /// Builds the survivor at `pos` for `data`: look, photo, symptoms, bag (over frames).
    void Spawn(const Vector3& pos, const SurvivorProfile& data);
    /// Rebuilds a saved survivor from its record (over frames).
    void Restore(const SurvivorSaveRecord& survivorSaveData);
    SurvivorSaveRecord CreateSaveRecord() const;
    /// Paints one mark of `scarData` on a paint type not yet in `paintTypes` (extended) and
    /// appends its evidence. False when no paint type or placement is left.
    bool PlaceMark(const ScarData& scarData, std::vector<PaintType>& paintTypes,
                   bool isDefiniteInfector, int definiteInfector, bool isPossibleInfector,
                   int possibleInfector);

    // ---- luggage ----
    /// Packs 2 to 4 items drawn from one template set of class `itemClass` (never past 21 cells).
    void FillLuggage(ItemClass itemClass, const std::vector<std::string>& objPre);
    void RestoreLuggage(ItemClass objectType, const std::vector<int>& objectIndex);
    void PutLuggageOnTable();
    void TakeLuggageBack();
    std::vector<LuggageItem*> LuggageItems() const;
    void RemoveLuggageItem(LuggageItem* item);
    /// Removes one occurrence of the item's id from the id list of its class.
    void ForgetLuggageItemId(ItemClass itemClass, int id);

    // ---- routes ----
    void JoinQueue(const QueuePosition& queuePosition, bool isFirst);
    void GoToCheck();
    void RecheckFromQuarantine();
    void SendToQuarantine();
    void SendToLiquidation();
    void SendToBlock();
    void JoinEvacuationLine(const QueuePosition& queuePosition, bool isFirst);
    void WalkTo(const Vector3& target, std::function<void()> callback);
    /// Seconds the current walk has lasted; 0 while the survivor is not walking. A walk cut
    /// short by a new route, a stop or a death is over.
    float WalkingFor() const;
    /// Walks longer than this are a fault (the soak checks them); none should come near it.
    static constexpr float kLongestFairWalk = 60.f;
    /// How far (m, across the ground) it stands from its own place: its resting place in the
    /// block, or its place in the quarantine pen; -1 when it has neither.
    float OffOwnPlace() const;
    /// Standing within this of its own place, a survivor is on it.
    static constexpr float kOnOwnPlace = 0.15f;
    /// After a restore: a walk the save caught unfinished (into the quarantine pen) goes on.
    void ResumeAfterRestore();
    /// Leaves the evacuation line for a truck: walks to the drop point and is hidden there.
    void LeaveForTruck(const Vector3& dropPoint);
    /// Leaves the evacuation line back to its resting place in the block.
    void ReturnFromLine(const Vector3& restingPlace);
    void AdvanceQuarantineDay();
    void ReapplyQuarantineLook();
    void Shoot(const Vector3& deathDir);
    void Die(const Vector3& deathDir);
    void Collapse();
    void ReleaseClothing();

    // ---- behaviour ----
    void Speak(const SpeechLine& speakData);
    void SetSad();
    void ClearSad();
    /// A HUD pointer over the survivor (the tutorial uses it).
    void ShowMarker();

    // Idle state (read by tests and debugging).
    struct IdleState {
        float lastSoundTime = 0, blinkWindow = 0, lastBlinkTime = 0;
        int blinkCount = 0;
        /// Blinks of the current round still to come, the next one at nextBlinkAt.
        int blinksLeft = 0;
        float nextBlinkAt = 0;
        float browWindow = 0, lastBrowTime = 0, browTargetH = 0, browTargetV = 0, browH = 0,
              browV = 0;
        float lookWindow = 0, lastLookTime = 0, lookTargetH = 0, lookTargetV = 0, lookH = 0,
              lookV = 0;
        TimerHandle speechTimer = 0;
    };
    const IdleState& idle() const { return idle_; }

private:
    // Build and restore.
    Routine BuildRoutine(Vector3 pos);
    Routine RestoreRoutine(SurvivorSaveRecord record);
    void BeginInitializing();
    void ChooseLook();
    void DressForLesson();
    void ApplyFatness(BodyPart& part) const;
    void RenderPhoto();
    void RollSymptoms();
    bool RollDefinite(int day, std::vector<PaintType>& used);
    void RollPossible(std::vector<PaintType>& used);
    void RollNotInfector(std::vector<PaintType>& used);
    void PackBag();
    void AddNotInfector(NotInfectorSymptom s, bool withEvidence);
    void RegisterClothing(BodySlot slot);
    void ApplyEyeColour(const Color& colour);
    void ApplySkinColour(const Color& colour);
    void ApplyFaceColour(const Color& colour);
    void ApplyFaceDetail();
    void PaintMark(const ScarData& scar, BodyPart& target, const ScarPlacement& placement,
                   const Vector2& offset);
    void RepaintMark(const MarkRecord& mark);
    void SetRagdollKinematic(bool kinematic);
    void SetRagdollCollidersEnabled(bool enabled);
    void SetAnimatorSpeed(float speed);
    int CurrentDay() const;

    // Routes.
    /// Walks to `target`. A goal others may be standing on (`sharedReach` > 0) is reached by
    /// one stuck within that distance of it.
    Routine Walk(Vector3 target, float sharedReach = 0.f);
    /// The last resort of a walk that cannot get there: put on the target.
    void PlaceAt(const Vector3& target);
    Routine CollectBag();
    Routine MoveWaitCheck(QueuePosition queuePosition, bool isFirst);
    Routine OfferWhenAsked();
    Routine MoveCheckMain();
    Routine MoveCheckQuarantine();
    Routine ToQuarantine();
    Routine SettleInQuarantine();
    /// A free place in the quarantine pen, clear of the places the others there hold.
    Vector3 ChoosePenPlace() const;
    Routine MoveToLiquidation();
    Routine ToBlock();
    Routine MoveEvacuation(QueuePosition queuePosition, bool isFirst);
    Routine WalkToTruck(Vector3 dropPoint);
    Routine WalkAndCall(Vector3 target, std::function<void()> callback);
    void BeginVerdictRoute();
    void BookKill();
    void TurnTo(const Quaternion& rotation, float seconds);
    void SetInfectedLook();
    void ApplyTurnedState();
    void SpeakRandom(const std::vector<SpeechLine>& lines);

    // Behaviour.
    void UpdateIdle();
    void SetAnimatorFloat(int id, float value);
    void SetAnimatorBool(int id, bool value);
    void SetAnimatorTrigger(int id);

    SurvivorProfile profile_;
    std::map<BodySlot, int> chosenVariants_;
    std::map<MarkKind, int> scarByKind_;  // kind -> index into scarDefinitions

    std::vector<NotInfectorSymptom> trueNotInfectors_;
    std::vector<PossibleInfectorSymptom> truePossibleInfectors_;
    std::vector<DefiniteInfectorSymptom> trueDefiniteInfectors_;
    std::vector<NotInfectorEvidence> notInfectorEvidence_;
    std::vector<PossibleInfectorEvidence> possibleInfectorEvidence_;
    std::vector<DefiniteInfectorEvidence> definiteInfectorEvidence_;
    std::vector<NotInfectorSymptom> recordedNotInfectors_;
    std::vector<PossibleInfectorSymptom> recordedPossibleInfectors_;
    std::vector<DefiniteInfectorSymptom> recordedDefiniteInfectors_;

    IdleState idle_;
    bool removedRaised_ = false;
    RoutineId queueRoutine_ = 0;  // the walk to the current queue place
    RoutineId offerRoutine_ = 0;  // day one: offers the first survivor when the tutorial asks
    bool walking_ = false;
    float walkStartedAt_ = 0.f;
    int walkSerial_ = 0;  // which walk walking_ belongs to (a new route may start the next)
    // The place in the quarantine pen this survivor walks to or stands on (others keep clear).
    Vector3 penPlace_{0};
    bool hasPenPlace_ = false;
};

}  // namespace gw
