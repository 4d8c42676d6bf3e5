// The day's task markers in the real game scene: shown while the player walks the base, hidden
// once the night's defense takes the view (the escort drone's too), a screen in the world
// does (the evacuation's sorting screen) or a window is open, and back with the day's view.
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UI.h"
#include "game/core/SettingsMenu.h"
#include "game/days/DailyReportScreen.h"
#include "game/defense/DefensePrepScreen.h"
#include "game/player/CameraRig.h"
#include "game/ui/CheckpointHud.h"
#include "game/ui/DefenseHud.h"
#include "game/ui/MarkerPool.h"
#include "game/ui/TaskMarker.h"
#include "game/ui/UIManager.h"
#include "tests/game/ui/PlayedScene.h"

namespace gw::testing {
namespace {

// A new game with one task of the day marked (a tool laid out to take up).
class DayMarkers : public PlayedScene {
protected:
    void SetUp() override {
        PlayedScene::SetUp();
        Boot();
        GameObject* pickup = CreateObject("ToolPickupForTest");
        marker = MarkerPool::Instance()->Acquire(pickup->transform());
        ASSERT_NE(marker, nullptr);
        group = marker->group.Get();
        ASSERT_NE(group, nullptr);
        engine->Step(1 / 60.f);
    }
    TaskMarker* marker = nullptr;
    const CanvasGroup* group = nullptr;
};

TEST_F(DayMarkers, WaitHiddenWhileTheNightHasTheView) {
    EXPECT_EQ(group->alpha, 1.f) << "a task of the day shows";

    // The night begins as the player starts it: the preparation screen's start button.
    DefensePrepScreen::Instance()->SetVisible(true);
    engine->Step(1 / 60.f);
    ASSERT_TRUE(ui::Click("DefensePrepScreen/startButton").ok());
    ASSERT_TRUE(RunUntil([] { return DefenseHud::Instance()->IsVisible(); }, 1.f));
    for (int i = 0; i < 30; ++i) {
        engine->Step(1 / 60.f);
        ASSERT_EQ(group->alpha, 0.f) << "frame " << i << " of the night";
    }
    EXPECT_TRUE(marker->IsActive()) << "it is the day's still";

    DefenseHud::Instance()->SetVisible(false);
    engine->Step(1 / 60.f);
    EXPECT_EQ(group->alpha, 1.f) << "back with the day's view";
    MarkerPool::Instance()->Release(marker);
    engine->Step(1 / 60.f);
    EXPECT_EQ(group->alpha, 0.f);
}

TEST_F(DayMarkers, WaitHiddenWhileAScreenInTheWorldHasTheView) {
    ASSERT_EQ(group->alpha, 1.f);

    // The sorting computer takes the view the way every screen in the world does.
    GameObject* screen = CreateObject("ScreenForTest");
    CameraRig::Current()->FocusOn(screen->transform());
    engine->Step(1 / 60.f);
    ASSERT_FALSE(CheckpointHud::Instance()->IsVisible());
    for (int i = 0; i < 30; ++i) {
        engine->Step(1 / 60.f);
        ASSERT_EQ(group->alpha, 0.f) << "frame " << i << " at the screen";
    }

    CameraRig::Current()->ReleaseFocus();
    ASSERT_TRUE(RunUntil([] { return CheckpointHud::Instance()->IsVisible(); }, 2.f));
    engine->Step(1 / 60.f);
    EXPECT_EQ(group->alpha, 1.f) << "back with the day's view";
    MarkerPool::Instance()->Release(marker);
}

// Under a window's backdrop a marker would only show through faintly (the night's preparation
// screen, opened straight from the report on an escort's evening, showed one).
TEST_F(DayMarkers, WaitHiddenWhileAWindowIsOpen) {
    struct Window {
        const char* name;
        std::function<void(bool)> show;
    };
    const Window windows[] = {
        {"the night's preparation", [](bool on) { DefensePrepScreen::Instance()->SetVisible(on); }},
        {"the tablet", [](bool on) { UIManager::Instance()->SetVisible(on); }},
        {"the report", [](bool on) { DailyReportScreen::Instance()->Show(on); }},
        {"the settings", [](bool on) { SettingsMenu::Instance()->Show(on); }},
    };
    ASSERT_EQ(group->alpha, 1.f);
    for (const Window& w : windows) {
        SCOPED_TRACE(w.name);
        w.show(true);
        for (int i = 0; i < 3; ++i) {
            engine->Step(1 / 60.f);
            ASSERT_EQ(group->alpha, 0.f) << "frame " << i << " with the window open";
        }
        w.show(false);
        engine->Step(1 / 60.f);
        EXPECT_EQ(group->alpha, 1.f) << "back once it closes";
    }
    MarkerPool::Instance()->Release(marker);
}

}  // namespace
}  // namespace gw::testing
