#pragma once
// A game started as a player starts it: the boot scene, the main menu, and (unless it stays at
// the menu) a new game's GameScene once its loading screen is gone and the first day is set.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Scene.h"
#include "engine/ui/UI.h"
#include "engine/ui/WidgetTree.h"
#include "game/core/GameDataManager.h"
#include "game/core/SceneLoader.h"
#include "tests/game/core/FrameFixture.h"

namespace gw::testing {

class PlayedScene : public FrameFixture {
protected:
    /// Starts like a player; with `intoTheGame` false it stays at the main menu.
    void Boot(bool intoTheGame = true) {
        SceneManager::LoadScene("BootScene");
        ASSERT_TRUE(RunUntil(
            [] { return SceneManager::GetActiveScene()->name() == "MainMenuScene"; }, 2.f));
        engine->Step(1 / 60.f);
        if (!intoTheGame) return;
        ASSERT_TRUE(ui::Click("MainMenu/newGameButton").ok());
        ASSERT_TRUE(
            RunUntil([] { return SceneManager::GetActiveScene()->name() == "GameScene"; }, 3.f));
        ASSERT_TRUE(RunUntil([] { return !SceneLoader::Instance()->IsShown(); }, 2.f));
        ASSERT_TRUE(RunUntil([] { return GameDataManager::Existing()->Money() == 1200; }, 2.f));
    }
    bool RunUntil(const std::function<bool()>& done, float timeout) {
        for (float t = 0; t <= timeout; t += 1 / 60.f) {
            if (done()) return true;
            engine->Step(1 / 60.f);
        }
        return done();
    }
};

}  // namespace gw::testing
