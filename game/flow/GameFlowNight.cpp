// The night's part of the game's running order: a won, paid or abandoned night begins the
// next morning, a retried attack night goes back to the day's view first; and a scene whose
// nights cannot be fought does not load.
#include "engine/core/Scene.h"
#include "game/defense/AttackDirector.h"
#include "game/defense/DefeatPanel.h"
#include "game/defense/DefensePrepScreen.h"
#include "game/defense/EffectPool.h"
#include "game/defense/VictoryPanel.h"
#include "game/flow/GameFlow.h"

namespace gw {

void GameFlow::WireNight() {
    if (VictoryPanel* victory = VictoryPanel::Instance())
        victory->MorningRequested.AddListener(this, [this] { StartNewDay(true); });
    if (DefeatPanel* defeat = DefeatPanel::Instance()) {
        defeat->MorningRequested.AddListener(this, [this] { StartNewDay(true); });
        defeat->DayViewRequested.AddListener(this, [this] { ResetDayView(); });
    }
}

void GameFlow::NoteNightProblems(std::vector<std::string>& missing) const {
    const auto note = [&missing](bool present, const char* name) {
        if (!present) missing.emplace_back(name);
    };
    const AttackDirector* director = SceneManager::FindObjectOfType<AttackDirector>(true);
    note(director, AttackDirector::kTypeName);
    note(SceneManager::FindObjectOfType<EffectPool>(true), EffectPool::kTypeName);
    note(SceneManager::FindObjectOfType<DefensePrepScreen>(true), DefensePrepScreen::kTypeName);
    note(SceneManager::FindObjectOfType<VictoryPanel>(true), VictoryPanel::kTypeName);
    note(SceneManager::FindObjectOfType<DefeatPanel>(true), DefeatPanel::kTypeName);
    std::string error;
    if (director && !director->Validate(error)) missing.push_back(error);
}

}  // namespace gw
