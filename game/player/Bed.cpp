/*
 * Works out whether the bed may end the day and turns the reason against it into prompt text.
 * RefusalKey decides afresh on each call, and the hints, CanInteract and Interact all rest on its
 * answer.
 */
#include "game/player/Bed.h"

#include <iterator>
#include <string_view>

#include "engine/core/Scene.h"
#include "game/core/GameDataManager.h"
#include "game/core/GameUtils.h"
#include "game/player/SleepBlocker.h"

namespace gw {

namespace {

// The reasons in the order the player is told them: the desk's work first.
constexpr std::string_view kRefusalOrder[] = {"BED_REFUSE_QUEUE", "BED_REFUSE_DEFENSE",
                                              "BED_REFUSE_EVACUATION"};

std::size_t RankOf(std::string_view key) {
    for (std::size_t i = 0; i < std::size(kRefusalOrder); ++i)
        if (kRefusalOrder[i] == key) return i;
    // An unlisted key gets rank 3, behind the listed ones at 0 to 2.
    return std::size(kRefusalOrder);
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
    // The strict comparison keeps the earlier of two equal ranks. A defense key (1) gives way to a
    // queue key (0) found later, but not to an evacuation key (2).
    const char* first = nullptr;
    for (const SleepBlocker* blocker : SceneManager::AllObjectsOfType<SleepBlocker>())
        if (const char* key = blocker->SleepRefusal();
            key && (!first || RankOf(key) < RankOf(first)))
            first = key;
    return first ? first : std::string();
}

void Bed::Interact(Collider*) {
    if (CanInteract()) Used.Invoke();
}

GW_REGISTER_COMPONENT(Bed);

}  // namespace gw
