#pragma once
// Makes the day's survivors and keeps the checkpoint queue. At the start of a day it decides
// who comes (names, ages, normal vitals, who is infected); a spawn loop then creates them one
// by one, each building its own look, photo, symptoms and bag, and queues each when it is
// ready. The player calls the head of the queue to the desk; after the verdict the next one
// may be called, and when the queue is empty the day moves on (bed, or evacuation).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/DelayTimer.h"
#include "engine/core/GameObject.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Event.h"
#include "game/core/SceneSingleton.h"
#include "game/player/SleepBlocker.h"
#include "game/survivors/ColourGradient.h"
#include "game/survivors/SurvivorProfile.h"
#include "game/survivors/SurvivorRecords.h"
#include "game/ui/SpeechLine.h"

namespace gw {

class RevealController;
class Survivor;

class SurvivorSpawner final : public Component,
                              public SleepBlocker,
                              public SceneSingleton<SurvivorSpawner> {
    GW_COMPONENT(SurvivorSpawner)
public:
    static constexpr float kQueueSpacing = 1.5f;

    // ---- scene settings ----
    /// Survivor prefabs: element 0 the female template, element 1 the male one.
    std::vector<std::string> templates{"prefabs/SurvivorFemale.json", "prefabs/SurvivorMale.json"};
    std::vector<Ref<Transform>> spawnPoints;
    Ref<Transform> queueAnchor;
    Ref<Transform> mainLuggagePoint, mainCheckPoint;
    Ref<Transform> quarantineLuggagePoint, quarantineCheckPoint;
    Ref<Transform> quarantineArea;
    Ref<Transform> liquidationPoint;
    std::vector<SpeechLine> arrivalLines, liquidationLines, blockLines, confiscationLines,
        quarantineLines;
    // Tints that differ in lightness as well as hue, so they read apart for colour-blind
    // players too: a light flush, a pale sallow yellow, a dark grey-green; eyes slightly
    // red-rimmed, yellowish, a dull grey.
    Color notInfectorEyeColour{1.f, 0.8f, 0.78f, 1.f};
    Color infectorEyeColour{0.5f, 0.52f, 0.54f, 1.f};
    Color possibleEyeColour{1.f, 0.92f, 0.35f, 1.f};
    Color faceColour{1.f, 0.6f, 0.58f, 1.f};
    Color possibleSkinColour{1.f, 0.97f, 0.5f, 1.f};
    Color infectedSkinColour{0.38f, 0.46f, 0.38f, 1.f};
    std::vector<ColourGradient> hairGradients;
    /// Face detail pictures; generated when the scene gives none.
    std::vector<std::shared_ptr<Texture2D>> faceDetailTextures;
    /// Luggage item prefabs of the three classes; a template's id is its index here.
    std::vector<std::string> ordinaryItemTemplates, contrabandItemTemplates, signItemTemplates;
    Ref<RevealController> dissolveController;

    // ---- run time ----
    std::vector<SurvivorProfile> profiles;  // the day's arrivals still to be created
    int plannedCount = 0;
    int spawnedCount = 0;
    std::vector<Ref<Survivor>> queue;
    int pendingLiquidations = 0;
    bool tutorialFirstSurvivor = false;
    /// True once the day's first survivor was created (or the tutorial says the day had
    /// arrivals); the bed that ends the day requires it.
    bool arrivalsStarted = false;
    bool lastSurvivorDoneRaised = false;
    /// The longest walk a survivor ended since the day began: seconds and who walked it.
    float longestWalk = 0.f;
    std::string longestWalker;
    /// Walks that ended with the survivor put on its place because it could not get there
    /// (the last resort; a crowd that avoids itself should never need it).
    int placedWalks = 0;

    void Visit(FieldVisitor& v) override;
    void Awake() override;

    /// Decides the day's arrivals and starts the spawn loop.
    void PrepareDay();
    /// Creates the next arrival (the spawn loop's step). Null when no profile is left or the
    /// template cannot be made.
    Survivor* CreateSurvivor();
    /// A survivor of that sex, not built yet (the base manager restores it).
    Survivor* CreateSurvivorOfSex(Sex sex);

    // Queue and current survivor.
    QueuePosition QueuePositionAt(int index) const;
    void Enqueue(Survivor* survivor);
    void Dequeue(Survivor* survivor);
    /// The next-survivor button: the head of the queue walks to the desk.
    void CallNext();
    /// Re-inspection from quarantine.
    void SetCurrent(Survivor* survivor);
    /// After a verdict, or when the current survivor dies.
    void FinishCurrent(Survivor* survivor);
    void RemarkOnConfiscation();
    Survivor* current() const;
    int QueueCount() const { return static_cast<int>(queue.size()); }
    bool HasPendingLiquidation() const { return pendingLiquidations > 0; }
    /// True while the spawn loop still has survivors to create.
    bool IsSpawning() const;
    /// Survivors queueing, at the desk, still to arrive or to be dealt with: the bed refuses.
    const char* SleepRefusal() const override;
    /// Raised once a day, when the last survivor of the day is done at the desk (the queue
    /// empty and no arrival left to come).
    ui::Event<> LastSurvivorDone;
    /// Raised on an evacuation day when its desk work is done: the evacuation may begin.
    ui::Event<> EvacuationDeskDone;

    void RegisterClothing(GameObject* clothingObject);
    void UnregisterClothing(GameObject* clothingObject);

    // Read-only content.
    /// A random element of hairGradients (a plain dark ramp when there is none).
    ColourGradient HairGradient() const;
    const std::vector<std::string>& ItemTemplates(ItemClass itemClass) const;
    Transform* MainLuggagePoint() const { return mainLuggagePoint.Get(); }
    Transform* MainCheckPoint() const { return mainCheckPoint.Get(); }
    Transform* QuarantineLuggagePoint() const { return quarantineLuggagePoint.Get(); }
    Transform* QuarantineCheckPoint() const { return quarantineCheckPoint.Get(); }
    Transform* QuarantineArea() const { return quarantineArea.Get(); }
    Transform* LiquidationPoint() const { return liquidationPoint.Get(); }

private:
    Routine SpawnLoop();
    Routine SpawnOne();
    void SetNextButton(bool interactable);
    void SubscribeCurrent(Survivor* survivor);

    Ref<Survivor> current_;
    Ref<Survivor> building_;  // the arrival the spawn loop waits for
    ui::ListenerId currentRemovedListener_ = 0;
    RoutineId spawnLoop_ = 0;
    TimerHandle tutorialTimer_ = 0;
};

}  // namespace gw
