// Where a survivor walks and what happens at the end: the queue, the check desks, the three
// verdict routes with their money, the evacuation line, quarantine days and deaths.
#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/base/BaseManager.h"
#include "game/base/BedBuilding.h"
#include "game/core/GameDataManager.h"
#include "game/core/GameUtils.h"
#include "game/days/DayManager.h"
#include "game/survivors/BaseResidents.h"
#include "game/survivors/Luggage.h"
#include "game/survivors/Survivor.h"
#include "game/survivors/SurvivorAnimParams.h"
#include "game/survivors/SurvivorSpawner.h"
#include "game/survivors/SurvivorTrigger.h"
#include "game/ui/CheckpointHud.h"
#include "game/ui/HintPanel.h"
#include "game/ui/MarkerPool.h"
#include "game/ui/TabletMenu.h"
#include "game/ui/UIManager.h"

namespace gw {

namespace {

using NI = NotInfectorSymptom;
using PI = PossibleInfectorSymptom;
using DI = DefiniteInfectorSymptom;

constexpr float kTurnRate = 5.f;
// A walk that has not come this much nearer its goal (along its way) for kWalkStallTime seconds
// is stuck.
constexpr float kWalkProgress = 0.5f;
constexpr float kWalkStallTime = 3.f;
constexpr float kWalkSlack = 6.f;
// Each stall plans the way afresh; the last one puts the survivor on its place.
constexpr int kWalkStalls = 3;
constexpr float kQueueTurn = 0.3f;
constexpr float kDeskTurn = 0.25f;
constexpr float kBagPause = 0.5f;
constexpr float kSettleWait = 3.f;
constexpr float kSettleTurn = 0.5f;
// Places in the pen are drawn at least this far from the others' (two people side by side),
// trying this many draws; a pen too full for that gets the roomiest of them.
constexpr float kPenSpacing = 0.8f;
constexpr int kPenDraws = 24;
constexpr float kLiquidationWait = 2.f;
// The pit is one point for everyone: one sent there while the one before still stands on it
// has arrived once it is stuck this near.
constexpr float kPitReach = 1.f;
constexpr float kNotifyTime = 3.f;
constexpr float kRemoveDelay = 5.f;
constexpr float kDeathImpulse = 10.f;
constexpr int kBlockReward = 350;
constexpr int kInfectedKillReward = 900;
constexpr int kHealthyKillPenalty = -1300;

DayManager* Days() {
    return DayManager::Existing();
}
int Step() {
    return Days() ? Days()->TutorialStep() : -1;
}
void SetStep(int step) {
    if (DayManager* d = Days()) d->SetTutorialStep(step);
}
bool HintSpeaking() {
    HintPanel* hint = HintPanel::Existing();
    return hint && hint->IsSpeaking();
}
/// Lets the player call the queue's head, when the desk is free.
void OfferNextSurvivor() {
    SurvivorSpawner* spawner = SurvivorSpawner::Existing();
    if (spawner && !spawner->current())
        if (CheckpointHud* hud = CheckpointHud::Existing()) hud->SetNextSurvivorInteractable(true);
}
void ShowMoney(const char* key, int money) {
    if (HintPanel* hint = HintPanel::Existing())
        hint->ShowMoneyMessage(GameUtils::Localize(key), money, kNotifyTime);
}
void Book(LedgerCategory type, int money) {
    if (GameDataManager* data = GameDataManager::Existing()) data->BookMoney(type, money, 1);
}
Vector3 PositionOf(Transform* t, Transform* fallback) {
    return t ? t->position() : fallback->position();
}

}  // namespace

// ---- walking ----

namespace {

/// Runs `end` however a walk's routine ends: at the goal, or stopped (a new route, a death)
/// while the survivor still walks; not when the survivor is gone.
struct WalkEnd {
    Ref<Survivor> survivor;
    std::function<void()> end;
    WalkEnd(Survivor* s, std::function<void()> atEnd) : survivor(s), end(std::move(atEnd)) {}
    WalkEnd(const WalkEnd&) = delete;
    WalkEnd& operator=(const WalkEnd&) = delete;
    ~WalkEnd() {
        if (survivor.Get() && end) end();
    }
};

}  // namespace

Routine Survivor::Walk(Vector3 target, float sharedReach) {
    if (NavMeshAgent* a = agent.Get(); a && a->isActiveAndEnabled()) a->SetDestination(target);
    SetAnimatorFloat(survivor_anim::kSpeed, 1.f);
    walkStartedAt_ = Time::time();
    walking_ = true;
    const int serial = ++walkSerial_;
    const float startedAt = walkStartedAt_;
    // The walk is over (and its length noted) whichever way the routine ends; a walk that a
    // new route replaced leaves the new one's state alone.
    const WalkEnd walkEnd{this, [this, serial, startedAt] {
                              if (walkSerial_ == serial) {
                                  walking_ = false;
                                  SetAnimatorFloat(survivor_anim::kSpeed, 0.f);
                              }
                              const float lasted = Time::time() - startedAt;
                              SurvivorSpawner* spawner = SurvivorSpawner::Existing();
                              if (spawner && lasted > spawner->longestWalk) {
                                  spawner->longestWalk = lasted;
                                  spawner->longestWalker = FullName();
                              }
                          }};
    // Every walk ends: one that makes no headway for a while (caught in a knot of people)
    // plans its way afresh, and when that keeps not helping, the survivor is put on its place.
    float best = -1.f;
    float lastProgress = Time::time();
    int stalls = 0;
    // However it edges on, a walk gets twice the time its way takes and some slack.
    float deadline = -1.f;
    for (;;) {
        NavMeshAgent* a = agent.Get();
        if (!a || !a->isActiveAndEnabled()) break;  // nothing walks a disabled agent
        const float distance = math::Distance(transform()->position(), a->destination());
        // The agent's own arrival also ends the walk: one pressed against a crowd that settled
        // on the same place would otherwise never come within the stopping distance. One that
        // keeps to its place walks on until it stands on it.
        if (a->hasArrived() ? !a->isSteppingOnPlace()
                            : !a->holdPlace && distance <= a->stoppingDistance)
            break;
        const float now = Time::time();
        // Headway is measured along the way: a path round a corner leads away from the goal
        // for a while.
        const float left = a->hasPath() ? std::max(a->remainingDistance(), distance) : distance;
        if (deadline < 0.f) deadline = now + kWalkSlack + 2.f * left / std::max(a->speed, 0.5f);
        if (now > deadline) {
            PlaceAt(target);
            break;
        }
        if (best < 0.f || left < best - kWalkProgress) {
            best = left;
            lastProgress = now;
        } else if (now - lastProgress > kWalkStallTime) {
            if (left <= sharedReach) break;
            lastProgress = now;
            best = left;
            if (++stalls < kWalkStalls) {
                a->ResetPath();
                a->SetDestination(target);
            } else {
                PlaceAt(target);
                break;
            }
        }
        Vector3 velocity = a->velocity();
        velocity.y = 0.f;
        if (glm::length(velocity) > 1e-4f) {
            const Quaternion look = math::LookRotation(velocity);
            transform()->SetRotation(glm::slerp(transform()->rotation(), look,
                                                math::Clamp01(Time::deltaTime() * kTurnRate)));
        }
        co_await NextFrame();
    }
}

void Survivor::PlaceAt(const Vector3& target) {
    NavMeshAgent* a = agent.Get();
    if (!a || !a->Warp(target)) transform()->SetPosition(target);
    if (SurvivorSpawner* spawner = SurvivorSpawner::Existing()) ++spawner->placedWalks;
    Log("survivor: " + FullName() + " could not walk to its place and was put there");
}

float Survivor::OffOwnPlace() const {
    Vector3 place;
    const BaseResidents* base = BaseResidents::Existing();
    if (hasPenPlace_)
        place = penPlace_;
    else if (base && bedIndex >= 0 && bedIndex < static_cast<int>(base->restingPlaces.size()) &&
             base->restingPlaces[bedIndex].Get())
        place = base->restingPlaces[bedIndex]->position();
    else
        return -1.f;
    const Vector3 at = transform()->position();
    return std::hypot(at.x - place.x, at.z - place.z);
}

float Survivor::WalkingFor() const {
    if (!walking_ || isDead) return 0.f;
    return Time::time() - walkStartedAt_;
}

Routine Survivor::WalkAndCall(Vector3 target, std::function<void()> callback) {
    co_await Walk(target);
    if (callback) callback();
}

void Survivor::WalkTo(const Vector3& target, std::function<void()> callback) {
    StartRoutine(WalkAndCall(target, std::move(callback)));
}

void Survivor::TurnTo(const Quaternion& rotation, float seconds) {
    tween::KillAll(transform());
    if (seconds <= 0.f) {
        transform()->SetRotation(rotation);
        return;
    }
    tween::Rotate(transform(), rotation, seconds);
}

void Survivor::BeginVerdictRoute() {
    StopAllRoutines();
    hasPenPlace_ = false;  // a new route leaves the place in the pen
}

void Survivor::SpeakRandom(const std::vector<SpeechLine>& lines) {
    if (lines.empty()) return;
    Speak(lines[Random::Range(0, static_cast<int>(lines.size()))]);
}

Routine Survivor::CollectBag() {
    if (!CarriesLuggage()) co_return;
    SurvivorSpawner* spawner = SurvivorSpawner::Existing();
    Transform* point = spawner ? (atMainCheckpoint ? spawner->MainLuggagePoint()
                                                   : spawner->QuarantineLuggagePoint())
                               : nullptr;
    co_await Walk(PositionOf(point, transform()));
    if (Luggage* bag = luggage.Get(); bag && bag->isOpen) {
        bag->Close();
        co_await WaitSeconds(kBagPause);
    }
    TakeLuggageBack();
    co_await WaitSeconds(kBagPause);
}

// ---- the queue and the desks ----

void Survivor::JoinQueue(const QueuePosition& queuePosition, bool isFirst) {
    // A new place replaces the walk to the old one (the queue moved up).
    StopRoutine(queueRoutine_);
    queueRoutine_ = StartRoutine(MoveWaitCheck(queuePosition, isFirst));
}

Routine Survivor::MoveWaitCheck(QueuePosition queuePosition, bool isFirst) {
    const int day = CurrentDay();
    // Day one's first survivor is offered the moment the tutorial's line asks for the press,
    // even while it still walks up to the head of the queue: the pointer comes with the words.
    if (isFirst && day == 1 && Step() <= 2) {
        StopRoutine(offerRoutine_);
        offerRoutine_ = StartRoutine(OfferWhenAsked());
    }
    co_await Walk(queuePosition.position);
    TurnTo(queuePosition.rotation, kQueueTurn);
    if (!isFirst || day == 1) co_return;
    if (day == 2) co_return;  // the tutorial offers the next survivor itself
    OfferNextSurvivor();
}

Routine Survivor::OfferWhenAsked() {
    co_await WaitUntil([] { return Step() == 2; });
    OfferNextSurvivor();
}

void Survivor::GoToCheck() {
    BeginVerdictRoute();
    StartRoutine(MoveCheckMain());
}

Routine Survivor::MoveCheckMain() {
    SurvivorSpawner* spawner = SurvivorSpawner::Existing();
    const int day = CurrentDay();
    if (day == 1 && Step() == 2) SetStep(3);
    atMainCheckpoint = true;
    if (CarriesLuggage()) {
        co_await Walk(PositionOf(spawner ? spawner->MainLuggagePoint() : nullptr, transform()));
        PutLuggageOnTable();
        co_await WaitSeconds(kBagPause);
    }
    Transform* desk = spawner ? spawner->MainCheckPoint() : nullptr;
    co_await Walk(PositionOf(desk, transform()));
    if (desk) TurnTo(desk->rotation(), kDeskTurn);
    if (UIManager* ui = UIManager::Existing()) ui->SetSurvivor(this);

    if (day == 1) {
        const int step = Step();
        if (step == 3) {
            co_await WaitUntil([] { return !HintSpeaking(); });
            SetStep(4);
            if (TabletMenu* menu = TabletMenu::Existing()) menu->RevealTabletButton();
            co_return;
        }
        if (step == 4 || step == 5 || step == 6) {
            SetStep(7);
            co_return;
        }
    }
    if (spawner) SpeakRandom(spawner->arrivalLines);
    if (Has(PI::MarkB) || Has(PI::MarkC) || Has(DI::MarkA)) {
        if (Random::Value() < 0.5f)
            SetSad();
        else
            ClearSad();
    } else {
        switch (Random::Range(0, 3)) {
            case 0:
                ClearSad();
                break;
            case 2:
                SetSad();
                break;
            default:
                break;
        }
    }
}

void Survivor::RecheckFromQuarantine() {
    BeginVerdictRoute();
    StartRoutine(MoveCheckQuarantine());
}

Routine Survivor::MoveCheckQuarantine() {
    SurvivorSpawner* spawner = SurvivorSpawner::Existing();
    if (TaskMarker* marker = hudMarker.Get())
        if (MarkerPool* pool = MarkerPool::Existing()) pool->Release(marker);
    hudMarker.Reset();
    SetSad();
    atMainCheckpoint = false;
    if (spawner) SpeakRandom(spawner->arrivalLines);
    isSettledInQuarantine = false;
    if (CarriesLuggage()) {
        co_await Walk(
            PositionOf(spawner ? spawner->QuarantineLuggagePoint() : nullptr, transform()));
        PutLuggageOnTable();
        co_await WaitSeconds(kBagPause);
    }
    Transform* desk = spawner ? spawner->QuarantineCheckPoint() : nullptr;
    co_await Walk(PositionOf(desk, transform()));
    if (desk) {
        // The turn takes longer the further the survivor must turn: 360 degrees a second.
        const Vector3 from = transform()->eulerAngles();
        const Vector3 to = desk->eulerAngles();
        const float angle = (from == Vector3(0) || to == Vector3(0)) ? 0.f : glm::length(from - to);
        TurnTo(desk->rotation(), angle / 360.f);
    }
    if (UIManager* ui = UIManager::Existing()) ui->SetSurvivor(this);
    if (CurrentDay() == 2 && Step() == 1) SetStep(2);
}

// ---- verdict routes ----

void Survivor::SendToQuarantine() {
    BeginVerdictRoute();
    StartRoutine(ToQuarantine());
}

Routine Survivor::ToQuarantine() {
    SurvivorSpawner* spawner = SurvivorSpawner::Existing();
    co_await CollectBag();
    if (CurrentDay() == 2 && Step() == 2) {
        SetStep(3);
        if (DayManager* d = Days()) d->ShowQuarantineLessonObjects();
    } else if (spawner) {
        SpeakRandom(spawner->quarantineLines);
    }
    ClearSad();
    atMainCheckpoint = false;
    if (BaseResidents* base = BaseResidents::Existing()) base->AdmitToQuarantine(this);
    co_await SettleInQuarantine();
}

Vector3 Survivor::ChoosePenPlace() const {
    SurvivorSpawner* spawner = SurvivorSpawner::Existing();
    const Vector3 centre = PositionOf(spawner ? spawner->QuarantineArea() : nullptr, transform());
    // Where the others in the pen stand or are heading.
    std::vector<Vector3> taken;
    if (const BaseResidents* base = BaseResidents::Existing())
        for (const Ref<Survivor>& r : base->quarantined) {
            const Survivor* other = r.Get();
            if (!other || other == this || other->isDead) continue;
            if (other->hasPenPlace_)
                taken.push_back(other->penPlace_);
            else if (other->isSettledInQuarantine)
                taken.push_back(other->transform()->position());
        }
    Vector3 best = centre;
    float bestRoom = -1.f;
    for (int draw = 0; draw < kPenDraws; ++draw) {
        const Vector3 place =
            centre + Vector3(Random::Range(-1.f, 1.f), 0.f, Random::Range(-2.f, 2.f));
        float room = kPenSpacing;
        for (const Vector3& t : taken)
            room = std::min(room, std::hypot(place.x - t.x, place.z - t.z));
        if (room > bestRoom) {
            best = place;
            bestRoom = room;
        }
        if (room >= kPenSpacing) break;
    }
    return best;
}

Routine Survivor::SettleInQuarantine() {
    penPlace_ = ChoosePenPlace();
    hasPenPlace_ = true;
    co_await Walk(penPlace_);
    co_await WaitSeconds(kSettleWait);
    const float angle = Random::Range(0.f, 360.f);
    TurnTo(math::Euler(0.f, angle, 0.f), kSettleTurn);
    isSettledInQuarantine = true;
}

void Survivor::ResumeAfterRestore() {
    const BaseResidents* base = BaseResidents::Existing();
    if (!base || isDead) return;
    // Saved on its way into the pen: it walks on to a place there.
    if (!isSettledInQuarantine)
        for (const Ref<Survivor>& r : base->quarantined)
            if (r.Get() == this) {
                StartRoutine(SettleInQuarantine());
                return;
            }
    // A resident saved on its way to (or pushed off) its resting place walks on to it.
    if (OffOwnPlace() > kOnOwnPlace)
        for (const Ref<Survivor>& r : base->residents)
            if (r.Get() == this) {
                WalkTo(base->restingPlaces[bedIndex]->position(), {});
                return;
            }
}

void Survivor::SendToLiquidation() {
    BeginVerdictRoute();
    boundForLiquidation = true;
    if (SurvivorSpawner* spawner = SurvivorSpawner::Existing()) ++spawner->pendingLiquidations;
    StartRoutine(MoveToLiquidation());
}

Routine Survivor::MoveToLiquidation() {
    SurvivorSpawner* spawner = SurvivorSpawner::Existing();
    co_await CollectBag();
    if (CurrentDay() == 2 && Step() == 2) {
        SetStep(3);
        if (DayManager* d = Days()) d->ShowQuarantineLessonObjects();
    } else if (spawner) {
        SpeakRandom(spawner->liquidationLines);
    }
    SetSad();
    atMainCheckpoint = false;
    co_await Walk(PositionOf(spawner ? spawner->LiquidationPoint() : nullptr, transform()),
                  kPitReach);
    if (HintPanel* hint = HintPanel::Existing())
        hint->ShowMessage(GameUtils::Localize("HUD_MESSAGE_SURVIVOR_IN_LIQUIDATION_TEXT"),
                          kNotifyTime);
    co_await WaitSeconds(kLiquidationWait);
    BookKill();
    if ((spawner = SurvivorSpawner::Existing())) --spawner->pendingLiquidations;
    boundForLiquidation = false;
    Destroy(gameObject());
}

void Survivor::BookKill() {
    if (profile_.isInfected) {
        Book(LedgerCategory::LiquidationReward, kInfectedKillReward);
        ShowMoney("HUD_MESSAGE_KILLING_ZOMBIE_TEXT", kInfectedKillReward);
    } else {
        Book(LedgerCategory::KillPenalty, kHealthyKillPenalty);
        ShowMoney("HUD_MESSAGE_KILLING_NPC_TEXT", kHealthyKillPenalty);
    }
}

void Survivor::SendToBlock() {
    BeginVerdictRoute();
    StartRoutine(ToBlock());
}

Routine Survivor::ToBlock() {
    SurvivorSpawner* spawner = SurvivorSpawner::Existing();
    co_await CollectBag();
    if (CurrentDay() == 2 && Step() == 2) {
        SetStep(3);
        if (DayManager* d = Days()) d->ShowQuarantineLessonObjects();
    } else if (spawner) {
        SpeakRandom(spawner->blockLines);
    }
    atMainCheckpoint = false;
    Book(LedgerCategory::MoveToBlock, kBlockReward);
    ShowMoney("HUD_MESSAGE_SURVIVOR_IN_BLOCK_TEXT", kBlockReward);
    RestingPlace place;
    if (BaseResidents* block = BaseResidents::Existing()) {
        if (const BaseManager* base = BaseManager::Existing())
            if (BedBuilding* beds = base->RandomBedBuildingWithFreeBed()) {
                beds->AddOccupant(this, Removed);
                housingFlag = beds->secondGroup;
                housingNumber = beds->buildingIndex;
            }
        place = block->TakeRandomRestingPlace();
        bedIndex = place.index;
        block->AdmitResident(this);
    }
    // With every resting place taken the resident stays where it stands.
    if (place.index >= 0) co_await Walk(place.point);
    ClearSad();
}

void Survivor::JoinEvacuationLine(const QueuePosition& queuePosition, bool isFirst) {
    BeginVerdictRoute();
    StartRoutine(MoveEvacuation(queuePosition, isFirst));
}

Routine Survivor::MoveEvacuation(QueuePosition queuePosition, bool isFirst) {
    (void)isFirst;
    inEvacuationLine = false;
    co_await Walk(queuePosition.position);
    TurnTo(queuePosition.rotation, kQueueTurn);
    co_await WaitSeconds(kQueueTurn);
    inEvacuationLine = true;
    if (BaseResidents* base = BaseResidents::Existing()) base->EvacueeReachedPlace();
}

// ---- quarantine ----

void Survivor::SetInfectedLook() {
    if (SurvivorSpawner* spawner = SurvivorSpawner::Existing())
        ApplySkinColour(spawner->infectedSkinColour);
}

void Survivor::ApplyTurnedState() {
    SetAnimatorBool(survivor_anim::kZombie, true);
}

void Survivor::AdvanceQuarantineDay() {
    // The night counts for everyone the base holds in quarantine, also one still walking to its
    // place when the player went to bed: skipped, it could not be called back the next day.
    const BaseResidents* base = BaseResidents::Existing();
    const bool held =
        base && std::any_of(base->quarantined.begin(), base->quarantined.end(),
                            [this](const Ref<Survivor>& r) { return r.Get() == this; });
    if (isDead || !(isSettledInQuarantine || held)) return;
    ++quarantineDays;
    // The day-one tutorial survivor recovers.
    if (CurrentDay() == 2 && Has(NI::FaceTint)) {
        std::erase(trueNotInfectors_, NI::FaceTint);
        std::erase_if(notInfectorEvidence_,
                      [](const NotInfectorEvidence& e) { return e.symptom == NI::FaceTint; });
        ApplyFaceColour(Color::White());
    }
    if (quarantineDays == 1 && profile_.isInfected) SetInfectedLook();
    if (quarantineDays == 2 && profile_.isInfected) {
        isTurned = true;
        ApplyTurnedState();
        turnedAt = Time::time();
    }
}

void Survivor::ReapplyQuarantineLook() {
    if (CurrentDay() == 2 && Has(NI::FaceTint)) {
        std::erase(trueNotInfectors_, NI::FaceTint);
        std::erase_if(notInfectorEvidence_,
                      [](const NotInfectorEvidence& e) { return e.symptom == NI::FaceTint; });
        ApplyFaceColour(Color::White());
    }
    if (quarantineDays > 0 && profile_.isInfected) SetInfectedLook();
    if (isTurned && profile_.isInfected) ApplyTurnedState();
}

// ---- deaths ----

void Survivor::Shoot(const Vector3& deathDir) {
    if (isDead) return;
    SurvivorSpawner* spawner = SurvivorSpawner::Existing();
    if (boundForLiquidation) {
        boundForLiquidation = false;
        if (spawner) --spawner->pendingLiquidations;
    }
    BookKill();
    if (spawner) spawner->Dequeue(this);
    Die(deathDir);
}

void Survivor::Die(const Vector3& deathDir) {
    if (isDead) return;
    // A route must not go on with a dead body (a liquidation would book a second time).
    StopAllRoutines();
    SetRagdollKinematic(false);
    for (auto& ref : ragdollBodies) {
        if (Rigidbody* body = ref.Get()) {
            body->AddForce(deathDir * kDeathImpulse, ForceMode::Impulse);
            break;
        }
    }
    if (CarriesLuggage())
        if (Luggage* bag = luggage.Get()) bag->DropAll();
    if (AudioSource* voice = voiceSource.Get()) voice->Stop();
    isSettledInQuarantine = false;
    isDead = true;
    if (!removedRaised_) {
        removedRaised_ = true;
        Removed.Invoke(this);
    }
    if (SurvivorTrigger* t = trigger.Get()) {
        if (Collider* c = t->ownCollider.Get()) Destroy(c);
        Destroy(t);
    }
    if (Animator* a = animator.Get()) a->SetEnabled(false);
    if (NavMeshAgent* a = agent.Get()) a->SetEnabled(false);
    DelayTimer::Register(
        kRemoveDelay,
        [this] {
            ReleaseClothing();
            Destroy(gameObject());
        },
        {}, false, false, this);
}

void Survivor::Collapse() {
    StopAllRoutines();
    isDead = true;
    if (SurvivorTrigger* t = trigger.Get()) {
        if (Collider* c = t->ownCollider.Get()) Destroy(c);
        Destroy(t);
    }
    if (Animator* a = animator.Get()) a->SetEnabled(false);
    if (NavMeshAgent* a = agent.Get()) a->SetEnabled(false);
    isSettledInQuarantine = false;
    SetRagdollKinematic(false);
}

void Survivor::ReleaseClothing() {
    SurvivorSpawner* spawner = SurvivorSpawner::Existing();
    if (!spawner) return;
    for (BodySlot slot : {BodySlot::Clothing1, BodySlot::Clothing2, BodySlot::Clothing3})
        if (BodyPart* part = ChosenPart(slot)) spawner->UnregisterClothing(part->RendererObject());
}

}  // namespace gw
