/*
 * Plans a day's arrivals, builds the survivors one at a time and runs the checkpoint line up to
 * the moment the last one is dealt with. PrepareDay draws the profiles and starts one spawn loop,
 * which takes a profile, instantiates a template and puts the finished survivor at the tail of the
 * queue. CallNext moves the head of the queue to the desk, and that survivor's Removed event leads
 * to FinishCurrent, which frees the desk and decides what the day offers next. The queue, the
 * survivor at the desk and the spawn loop's state are shared by these steps, and SleepRefusal
 * reads them to tell whether the day's work is done. The rest supplies default content and
 * registers clothing for the dissolve effect.
 */
#include "game/survivors/SurvivorSpawner.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/render/RevealController.h"
#include "game/core/GameUtils.h"
#include "game/days/DayManager.h"
#include "game/survivors/NameLists.h"
#include "game/survivors/PartPieces.h"
#include "game/survivors/Survivor.h"
#include "game/survivors/SurvivorContent.h"
#include "game/ui/CheckpointHud.h"
#include "game/ui/UIManager.h"

namespace gw {

namespace {

constexpr int kTutorialHealthy = 2;
constexpr int kTutorialInfected = 1;
constexpr float kMinSpawnGap = 1.f;
constexpr float kMaxSpawnGap = 3.f;
constexpr float kBedStepDelay = 5.f;

// Without a day manager the day is 0, which matches none of the special days, so arrivals are
// drawn as on an ordinary day.
int Day() {
    const DayManager* days = DayManager::Existing();
    return days ? days->Day() : 0;
}

}  // namespace

void SurvivorSpawner::Visit(FieldVisitor& v) {
    GW_FIELD(v, templates);
    GW_FIELD(v, spawnPoints);
    GW_FIELD(v, queueAnchor);
    GW_FIELD(v, mainLuggagePoint);
    GW_FIELD(v, mainCheckPoint);
    GW_FIELD(v, quarantineLuggagePoint);
    GW_FIELD(v, quarantineCheckPoint);
    GW_FIELD(v, quarantineArea);
    GW_FIELD(v, liquidationPoint);
    GW_FIELD(v, arrivalLines);
    GW_FIELD(v, liquidationLines);
    GW_FIELD(v, blockLines);
    GW_FIELD(v, confiscationLines);
    GW_FIELD(v, quarantineLines);
    GW_FIELD(v, notInfectorEyeColour);
    GW_FIELD(v, infectorEyeColour);
    GW_FIELD(v, possibleEyeColour);
    GW_FIELD(v, faceColour);
    GW_FIELD(v, possibleSkinColour);
    GW_FIELD(v, infectedSkinColour);
    GW_FIELD(v, hairGradients);
    GW_FIELD(v, ordinaryItemTemplates);
    GW_FIELD(v, contrabandItemTemplates);
    GW_FIELD(v, signItemTemplates);
    GW_FIELD(v, dissolveController);
}

void SurvivorSpawner::Awake() {
    if (faceDetailTextures.empty()) faceDetailTextures = SurvivorContent::FaceDetailTextures();
    if (hairGradients.empty()) hairGradients = SurvivorContent::HairGradients();
    // The three item lists are filled as a set: if the scene supplies even one of them, the other
    // two stay as they are, empty or not.
    if (ordinaryItemTemplates.empty() && contrabandItemTemplates.empty() &&
        signItemTemplates.empty()) {
        ordinaryItemTemplates = SurvivorContent::ItemTemplates(ItemClass::Ordinary);
        contrabandItemTemplates = SurvivorContent::ItemTemplates(ItemClass::Contraband);
        signItemTemplates = SurvivorContent::ItemTemplates(ItemClass::InfectionSign);
    }
    if (arrivalLines.empty()) arrivalLines = SurvivorContent::Lines("ARRIVAL");
    if (liquidationLines.empty()) liquidationLines = SurvivorContent::Lines("LIQUIDATION");
    if (blockLines.empty()) blockLines = SurvivorContent::Lines("BLOCK");
    if (confiscationLines.empty()) confiscationLines = SurvivorContent::Lines("CONFISCATION");
    if (quarantineLines.empty()) quarantineLines = SurvivorContent::Lines("QUARANTINE");
}

// ---- the day's arrivals ----

void SurvivorSpawner::PrepareDay() {
    const int day = Day();
    if (day == 1) tutorialFirstSurvivor = true;
    arrivalsStarted = false;
    lastSurvivorDoneRaised = false;
    // The walk figures are the day's own: a night between two days starts them afresh.
    longestWalk = 0.f;
    longestWalker.clear();
    placedWalks = 0;
    if (day == 3) return;  // nobody comes on the day of the first attack

    // The upper bound of an integer range is excluded: 2 or 3 healthy and 1 to 3 infected, so 3 to
    // 6 new arrivals.
    int healthy = Random::Range(2, 4);
    int infected = Random::Range(1, 4);
    if (day == 1) {
        healthy = kTutorialHealthy;
        infected = kTutorialInfected;
    }
    plannedCount = healthy + infected;
    NameLists* names = NameLists::Instance();
    for (int i = 0; i < plannedCount; ++i) {
        SurvivorProfile p;
        if (names) {
            p.firstName = names->RandomFirstName();
            p.lastName = names->RandomLastName();
            p.detailOne = names->RandomDetailOne();
            p.detailTwo = names->RandomDetailTwo();
        }
        p.age = Random::Range(20, 66);
        p.temperature = Random::Range(35.5f, 36.4f);
        p.pulse = static_cast<float>(Random::Range(65, 115));
        p.detectorSignal = DetectorSignal::None;
        // Healthy profiles come first: with 2 healthy and 1 infected, indices 0 and 1 are healthy
        // and index 2 is infected. Other days lose this order in the shuffle below.
        p.isInfected = i >= healthy;
        profiles.push_back(std::move(p));
    }
    spawnedCount = 0;
    // Profiles not used on an earlier day are still in the list, so the count is taken again: 2
    // left over and 5 new make 7 to spawn, counted from zero.
    plannedCount = static_cast<int>(profiles.size());
    // Day one keeps its order: healthy, healthy, infected.
    if (day != 1) GameUtils::Shuffle(profiles);
    SetNextButton(false);
    // One loop at a time: a new day's loop takes over the old one's leftovers.
    StopRoutine(spawnLoop_);
    spawnLoop_ = StartRoutine(SpawnLoop());
}

// True for the loop's whole run, including the pauses between arrivals, so an empty queue alone
// does not mean that nobody else is coming.
bool SurvivorSpawner::IsSpawning() const {
    return IsRoutineRunning(spawnLoop_);
}

Routine SurvivorSpawner::SpawnLoop() {
    while (spawnedCount < plannedCount) {
        co_await WaitSeconds(Random::Range(kMinSpawnGap, kMaxSpawnGap));
        co_await SpawnOne();
    }
}

Routine SurvivorSpawner::SpawnOne() {
    building_ = Ref<Survivor>(CreateSurvivor());
    if (!building_) co_return;
    // A survivor destroyed while it builds (the scene is ending) is simply not queued. (The
    // wait captures only `this`: gcc 12 may destroy a co_await temporary's captures twice.)
    co_await WaitUntil([this] { return !building_ || building_->isSpawned; });
    // The pointer is taken before the reference is cleared; it is null when the survivor was
    // destroyed during the wait.
    Survivor* s = building_.Get();
    building_.Reset();
    if (s) Enqueue(s);
}

Survivor* SurvivorSpawner::CreateSurvivor() {
    arrivalsStarted = true;
    // Counted before anything can fail: an attempt that makes no survivor still uses up its turn,
    // and SpawnLoop ends instead of retrying forever.
    ++spawnedCount;
    if (profiles.empty()) return nullptr;
    // Profiles are taken from the front, which is what keeps day one's fixed order.
    SurvivorProfile profile = profiles.front();
    profiles.erase(profiles.begin());
    if (templates.empty()) {
        LogError("SurvivorSpawner: no survivor templates");
        return nullptr;
    }
    const std::string& path = templates[Random::Range(0, static_cast<int>(templates.size()))];
    GameObject* go = Instantiate(path);
    Survivor* survivor = go ? go->GetComponent<Survivor>() : nullptr;
    if (!survivor) {
        LogError("SurvivorSpawner: template " + path + " makes no survivor");
        if (go) Destroy(go);
        return nullptr;
    }
    // The profile was drawn before a template was chosen, so the sex text can only be filled in
    // now, from the survivor that was made.
    profile.sexText = survivor->SexName();
    // The spawner's own position serves when there are no spawn points or the one drawn no longer
    // exists.
    Vector3 at = transform()->position();
    if (!spawnPoints.empty())
        if (Transform* point =
                spawnPoints[Random::Range(0, static_cast<int>(spawnPoints.size()))].Get())
            at = point->position();
    survivor->Spawn(at, profile);
    return survivor;
}

// Makes a bare survivor from a template, with no profile, no Spawn call and no place in the queue.
// Template 0 is the female one and template 1 serves otherwise; with a single template the index
// is capped at 0 and both sexes share it.
Survivor* SurvivorSpawner::CreateSurvivorOfSex(Sex sex) {
    if (templates.empty()) return nullptr;
    const std::string& path =
        templates[sex == Sex::Female ? 0 : std::min<std::size_t>(1, templates.size() - 1)];
    GameObject* go = Instantiate(path);
    Survivor* survivor = go ? go->GetComponent<Survivor>() : nullptr;
    if (!survivor && go) Destroy(go);
    return survivor;
}

// ---- the queue ----

QueuePosition SurvivorSpawner::QueuePositionAt(int index) const {
    QueuePosition p;
    // Index 0 stands on the anchor and each further place lies one spacing behind it, against the
    // anchor's forward direction.
    if (Transform* anchor = queueAnchor.Get()) {
        p.position =
            anchor->position() - anchor->forward() * (static_cast<float>(index) * kQueueSpacing);
        p.rotation = anchor->rotation();
    }
    return p;
}

void SurvivorSpawner::Enqueue(Survivor* survivor) {
    if (!survivor) return;
    queue.push_back(Ref<Survivor>(survivor));
    // Counted after the push, so the third survivor gets index 2, and a count of 1 marks the head
    // of the queue.
    const int count = QueueCount();
    survivor->JoinQueue(QueuePositionAt(count - 1), count == 1);
}

void SurvivorSpawner::Dequeue(Survivor* survivor) {
    auto it = std::find_if(queue.begin(), queue.end(),
                           [survivor](const Ref<Survivor>& r) { return r.Get() == survivor; });
    if (it == queue.end()) return;
    // The new head has to walk up first; its own queue routine offers the button again on the days
    // when it does so.
    SetNextButton(false);
    queue.erase(it);
    // References to destroyed survivors must go before the loop below, which dereferences every
    // entry and numbers the places without gaps.
    std::erase_if(queue, [](const Ref<Survivor>& r) { return !r; });
    for (int i = 0; i < QueueCount(); ++i) queue[i]->JoinQueue(QueuePositionAt(i), i == 0);
}

void SurvivorSpawner::SubscribeCurrent(Survivor* survivor) {
    // The listener comes off the old survivor first, because its handle is overwritten below. A
    // null survivor just empties the desk.
    if (Survivor* old = current_.Get()) old->Removed.RemoveListener(currentRemovedListener_);
    current_ = Ref<Survivor>(survivor);
    currentRemovedListener_ =
        survivor ? survivor->Removed.AddListener(this, [this](Survivor* s) { FinishCurrent(s); })
                 : 0;
}

void SurvivorSpawner::CallNext() {
    std::erase_if(queue, [](const Ref<Survivor>& r) { return !r; });
    if (queue.empty() || current_) return;  // the desk takes one survivor at a time
    Survivor* next = queue.front().Get();
    // Leaving the queue comes first, so the others close up; GoToCheck then stops the routine that
    // was walking this survivor to its queue place.
    Dequeue(next);
    SubscribeCurrent(next);
    next->GoToCheck();
    SetNextButton(false);
}

// Puts a survivor at the desk without touching the queue or starting a walk.
void SurvivorSpawner::SetCurrent(Survivor* survivor) {
    SubscribeCurrent(survivor);
    SetNextButton(false);
}

Survivor* SurvivorSpawner::current() const {
    return current_.Get();
}

void SurvivorSpawner::FinishCurrent(Survivor* survivor) {
    // Only the survivor at the desk counts. Since the desk is cleared below, a second call for the
    // same one does nothing.
    if (!survivor || survivor != current_.Get()) return;
    if (UIManager* ui = UIManager::Existing()) ui->SetSurvivor(nullptr);
    survivor->Removed.RemoveListener(currentRemovedListener_);
    currentRemovedListener_ = 0;
    current_.Reset();

    DayManager* days = DayManager::Existing();
    const int day = Day();
    const int step = days ? days->TutorialStep() : -1;
    std::erase_if(queue, [](const Ref<Survivor>& r) { return !r; });
    if (!queue.empty()) {
        if (!(day == 2 && step == 3)) SetNextButton(true);
    } else if (day == 1 && step == 7) {
        // Cancelling the earlier timer leaves a single one pending, so the tutorial step is set
        // once, counted from the latest call.
        DelayTimer::Cancel(tutorialTimer_);
        tutorialTimer_ = DelayTimer::Register(
            kBedStepDelay,
            [] {
                if (DayManager* d = DayManager::Existing()) d->SetTutorialStep(8);
            },
            {}, false, false, this);
    } else if (day < 5 || (day - 1) % 4 != 0) {
        // The bed is marked except on days 5, 9, 13 and so on, where (day - 1) % 4 is 0. Day 1
        // gives 0 as well, hence the separate test for days before 5.
        if (days) days->MarkBed();
    } else {
        if (day == 5 && days) days->SetTutorialStep(3);
        EvacuationDeskDone.Invoke();
    }
    // Only the day's last survivor: one done while others are still on their way is not.
    if (queue.empty() && !IsSpawning() && !lastSurvivorDoneRaised) {
        // Set before the event is raised, so a listener that leads back here cannot raise it
        // twice; PrepareDay clears it for the next day.
        lastSurvivorDoneRaised = true;
        LastSurvivorDone.Invoke();
    }
}

void SurvivorSpawner::RemarkOnConfiscation() {
    Survivor* survivor = current_.Get();
    if (!survivor || confiscationLines.empty()) return;
    survivor->Speak(
        confiscationLines[Random::Range(0, static_cast<int>(confiscationLines.size()))]);
}

void SurvivorSpawner::SetNextButton(bool interactable) {
    if (CheckpointHud* hud = CheckpointHud::Existing())
        hud->SetNextSurvivorInteractable(interactable);
}

// ---- content ----

void SurvivorSpawner::RegisterClothing(GameObject* clothingObject) {
    RevealController* reveal = dissolveController.Get();
    if (!reveal || !clothingObject) return;
    reveal->Register(clothingObject);
    // A garment's sleeves and legs hang on other bones: they dissolve with it.
    if (auto* pieces = clothingObject->GetComponent<PartPieces>())
        for (const auto& piece : pieces->pieces)
            if (GameObject* go = piece.Get()) reveal->Register(go);
}

// Mirrors RegisterClothing piece by piece; a change to what one of them covers belongs in the
// other too. Survivor::ReleaseClothing calls this just before a dead survivor's object is
// destroyed.
void SurvivorSpawner::UnregisterClothing(GameObject* clothingObject) {
    RevealController* reveal = dissolveController.Get();
    if (!reveal || !clothingObject) return;
    reveal->Unregister(clothingObject);
    if (auto* pieces = clothingObject->GetComponent<PartPieces>())
        for (const auto& piece : pieces->pieces)
            if (GameObject* go = piece.Get()) reveal->Unregister(go);
}

// Each call draws afresh, so a caller that needs the same gradient twice must keep the result. The
// built-in dark-to-grey gradient stands in when the list is empty.
ColourGradient SurvivorSpawner::HairGradient() const {
    if (hairGradients.empty())
        return ColourGradient{{{0.f, {0.15f, 0.1f, 0.07f, 1.f}}, {1.f, {0.8f, 0.8f, 0.8f, 1.f}}}};
    return hairGradients[Random::Range(0, static_cast<int>(hairGradients.size()))];
}

const std::vector<std::string>& SurvivorSpawner::ItemTemplates(ItemClass itemClass) const {
    switch (itemClass) {
        case ItemClass::Contraband:
            return contrabandItemTemplates;
        case ItemClass::InfectionSign:
            return signItemTemplates;
        default:
            return ordinaryItemTemplates;
    }
}

// Returns a text key while work remains, or null when nothing here stands against sleeping. A
// survivor on the way to liquidation still counts, until the route ends or the survivor is shot.
const char* SurvivorSpawner::SleepRefusal() const {
    // Arrivals still to come count as not done, even while the queue happens to be empty.
    const bool waiting = QueueCount() != 0 || current() || !arrivalsStarted || IsSpawning() ||
                         HasPendingLiquidation();
    return waiting ? "BED_REFUSE_QUEUE" : nullptr;
}

GW_REGISTER_COMPONENT(SurvivorSpawner);

}  // namespace gw
