#include "game/player/Bed.h"

#include <vector>

#include "engine/core/Scene.h"
#include "game/core/GameDataManager.h"
#include "game/core/GameUtils.h"
#include "game/days/BaseManager.h"
#include "game/defense/DefensePC.h"
#include "game/inspection/EvacuationComputer.h"
#include "game/survivors/SurvivorSpawner.h"

namespace gw {

namespace {

bool AnyDefenseComputerArmed() {
    if (const BaseManager* base = BaseManager::Existing())
        if (const DefensePC* pc = base->DefenseComputer()) return pc->Armed();
    std::vector<DefensePC*> all;
    SceneManager::FindObjectsOfType(all, true);
    for (const DefensePC* pc : all)
        if (pc->Armed()) return true;
    return false;
}

bool AnyEvacuationComputerOn() {
    if (const BaseManager* base = BaseManager::Existing())
        if (const EvacuationComputer* pc = base->GetEvacuationComputer()) return pc->IsSwitchedOn();
    std::vector<EvacuationComputer*> all;
    SceneManager::FindObjectsOfType(all, true);
    for (const EvacuationComputer* pc : all)
        if (pc->IsSwitchedOn()) return true;
    return false;
}

}  // namespace

std::string Bed::GetHint() {
    const std::string refusal = RefusalKey();
    return GameUtils::Localize(refusal.empty() ? "CONTEXT_BED" : refusal);
}

std::string Bed::RefusalHint() {
    const std::string refusal = RefusalKey();
    return refusal.empty() ? std::string() : GameUtils::Localize(refusal);
}

std::string Bed::RefusalKey() const {
    if (const GameDataManager* data = GameDataManager::Existing(); data && data->IsDayClosed())
        return "BED_REFUSE_DAY_CLOSED";
    const SurvivorSpawner* spawner = SurvivorSpawner::Existing();
    // Arrivals still to come count as not done, even while the queue happens to be empty.
    if (!spawner || spawner->QueueCount() != 0 || spawner->current() || !spawner->arrivalsStarted ||
        spawner->IsSpawning() || spawner->HasPendingLiquidation())
        return "BED_REFUSE_QUEUE";
    if (AnyDefenseComputerArmed()) return "BED_REFUSE_DEFENSE";
    if (AnyEvacuationComputerOn()) return "BED_REFUSE_EVACUATION";
    return {};
}

void Bed::Interact(Collider*) {
    if (CanInteract()) Used.Invoke();
}

GW_REGISTER_COMPONENT(Bed);

}  // namespace gw
