/*
 * Plays the real scenes frame by frame and checks what the player can reach, what the settings
 * change and what lands in the save file. Most tests call Boot to reach the main menu and then
 * EnterGame to click through the loading screen into the game. Two stores feed the menus: the
 * "GameSave" flag in the preferences decides whether continue is offered, while the save file
 * holds the game itself. They can disagree, and several tests make them do so. Whatever a start
 * should find must be stored before the scene that reads it is loaded.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Scene.h"
#include "engine/io/Json.h"
#include "engine/io/Preferences.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/core/GameDataManager.h"
#include "game/core/GameUtils.h"
#include "game/core/SceneLoader.h"
#include "game/core/SettingsMenu.h"
#include "game/days/DayManager.h"
#include "game/ui/HintPanel.h"
#include "game/ui/TabButton.h"
#include "tests/engine/io/IoTestSupport.h"
#include "tests/game/core/FrameFixture.h"

using namespace gw;
namespace fs = std::filesystem;
using gw::testing::ReadAll;

namespace {

// The real scenes from data/, started at the boot scene like the program does.
class MenusTest : public gw::testing::FrameFixture {
protected:
    void Boot() {
        SceneManager::LoadScene("BootScene");
        RunUntil([] { return SceneManager::GetActiveScene()->name() == "MainMenuScene"; }, 1.f);
        engine->Step(1 / 60.f);  // the menu's first frame
    }
    // Steps the engine in frames of 1/60 s until the condition holds, with the timeout in game
    // seconds. The condition is tested before each step, so one that is true already costs no
    // frame, and callers can read the state just as it turned true. A timeout of 0 still runs one
    // frame.
    bool RunUntil(const std::function<bool()>& done, float timeout) {
        for (float t = 0; t <= timeout; t += 1 / 60.f) {
            if (done()) return true;
            engine->Step(1 / 60.f);
        }
        // The loop ends on a step, so the condition is tested once more to count what that last
        // frame did.
        return done();
    }
    // Looks the control up by its path at each call, so after a scene change it finds the new
    // scene's control and not an old pointer.
    bool Reachable(const char* path) { return ui::IsReachable(ui::FindControl(path)); }
    bool InScene(const char* name) { return SceneManager::GetActiveScene()->name() == name; }
    // Works for either button that leads into the game. A failing ASSERT here leaves just this
    // helper: the failure is recorded, but the calling test runs on.
    void EnterGame(const char* button) {
        ASSERT_TRUE(ui::Click(button).ok());
        ASSERT_TRUE(RunUntil([&] { return InScene("GameScene"); }, 2.f));
        // The loading screen covers everything until it goes.
        ASSERT_TRUE(RunUntil([] { return !SceneLoader::Instance()->IsShown(); }, 1.f));
    }
};

}  // namespace

TEST_F(MenusTest, ContinueIsShownExactlyWhenTheFlagExists) {
    Boot();
    EXPECT_TRUE(Reachable("MainMenu/newGameButton"));
    EXPECT_FALSE(Reachable("MainMenu/continueButton"));

    // The flag alone brings the button up. The menu is loaded again so that it decides anew with
    // the flag in place.
    Preferences::SetInt("GameSave", 1);  // even without any file
    SceneManager::LoadScene("MainMenuScene");
    engine->Step(1 / 60.f);
    engine->Step(1 / 60.f);
    EXPECT_TRUE(Reachable("MainMenu/continueButton"));
}

TEST_F(MenusTest, NewGameForgetsTheFlagButKeepsTheOldFile) {
    // The old game has 5 money on day 9, values a new game never starts with, so reading it by
    // mistake would show as a wrong day or a sum other than 1200.
    gw::testing::WriteAll(SaveFile(),
                          R"({"entries":{"Money":"{\"money\":5}","Day":"{\"day\":9}"}})");
    Preferences::SetInt("GameSave", 1);
    Boot();
    EnterGame("MainMenu/newGameButton");
    EXPECT_FALSE(Preferences::HasKey("GameSave"));
    EXPECT_TRUE(GameUtils::InGameSession());
    EXPECT_TRUE(fs::exists(SaveFile()));
    // The day manager may not exist in the first frames of the scene, so the wait asks for the
    // object before it asks for its day.
    ASSERT_TRUE(
        RunUntil([] { return DayManager::Existing() && DayManager::Existing()->Day() == 1; }, 1.f));
    EXPECT_EQ(GameDataManager::Existing()->Money(), 1200) << "the old file is not read";

    // The new game's first save replaces the old game only once a dated copy of it is kept.
    ASSERT_TRUE(GameDataManager::Existing()->SaveGame(false));
    const auto backups = gw::testing::FilesLike(SaveFile().parent_path(), "Save-", ".txt");
    ASSERT_EQ(backups.size(), 1u);
    // The copy must match the old text byte for byte. The new save below is compared as parsed
    // JSON, so its spacing and key order do not matter.
    EXPECT_EQ(ReadAll(backups[0]), R"({"entries":{"Money":"{\"money\":5}","Day":"{\"day\":9}"}})");
    EXPECT_EQ(Json::parse(ReadAll(SaveFile())),
              Json::parse(R"({"entries":{"Money":"{\"money\":1200}"}})"));
}

// The continue button must be right from the menu's first frame on: one that showed for a
// frame or two could take the click of a player who has no game to continue.
TEST_F(MenusTest, ContinueIsDecidedBeforeTheMenusFirstFrame) {
    // The first pass has no flag, the second has one. In the second the menu being left and the
    // menu being loaded share a name, so no frame is skipped below and frame 1 must already show
    // the button.
    for (const bool flag : {false, true}) {
        if (flag)
            Preferences::SetInt("GameSave", 1);
        else
            Preferences::DeleteKey("GameSave");
        SceneManager::LoadScene("MainMenuScene");
        for (int frame = 1; frame <= 5; ++frame) {
            engine->Step(1 / 60.f);
            // Frames before the menu is the active scene have no menu buttons to judge.
            if (!InScene("MainMenuScene")) continue;
            EXPECT_EQ(Reachable("MainMenu/continueButton"), flag) << "frame " << frame;
            EXPECT_TRUE(Reachable("MainMenu/newGameButton")) << "frame " << frame;
        }
    }
}

TEST_F(MenusTest, AFailedSaveIsShownToThePlayerAndTriedAgainAtTheNextSave) {
    Boot();
    EnterGame("MainMenu/newGameButton");
    ASSERT_TRUE(
        RunUntil([] { return DayManager::Existing() && DayManager::Existing()->Day() == 1; }, 1.f));
    // A directory at the save path cannot be replaced by a file, so the save fails whatever rights
    // the test runs with.
    fs::create_directories(SaveFile());  // in the way of every write
    auto* data = GameDataManager::Existing();
    EXPECT_FALSE(data->SaveGame(false));
    auto* hints = HintPanel::Instance();
    ASSERT_NE(hints, nullptr);
    EXPECT_TRUE(hints->MessageShown());
    const std::string shown = hints->messageText->PlainText();
    EXPECT_NE(shown.find("could not be saved"), std::string::npos) << shown;
    // The message must carry the system's own reason as well as the fixed sentence, so the player
    // learns what stands in the way.
    EXPECT_NE(shown.find("Is a directory"), std::string::npos) << shown;
    EXPECT_FALSE(Preferences::HasKey("GameSave")) << "no flag for a save that is not there";

    // This removes an empty directory only, so it also relies on the failed save having left
    // nothing inside.
    fs::remove(SaveFile());
    // Starting from 1200, the 50 booked after the failure make 1250, which shows that the retry
    // writes the current state and not the one that failed.
    data->BookMoney(LedgerCategory::GovernmentSupport, 50);
    ASSERT_TRUE(data->SaveGame(false));
    EXPECT_EQ(Json::parse(ReadAll(SaveFile())),
              Json::parse(R"({"entries":{"Money":"{\"money\":1250}"}})"));
    EXPECT_TRUE(Preferences::HasKey("GameSave"));
}

TEST_F(MenusTest, LoadingPanelFillsItsBarAndStaysHalfASecondAfterTheLoad) {
    Boot();
    auto* loader = SceneLoader::Instance();
    ASSERT_NE(loader, nullptr);
    EXPECT_FALSE(loader->IsShown());
    // Without a flag the click is refused as Hidden, and the loading panel stays away until the
    // new game is clicked.
    ASSERT_TRUE(ui::Click("MainMenu/continueButton").error == ui::ClickError::Hidden);
    ASSERT_TRUE(ui::Click("MainMenu/newGameButton").ok());
    // No frame has run since the click, so the panel must be up at once with an empty bar.
    EXPECT_TRUE(loader->IsShown());
    EXPECT_EQ(loader->progressBar->value(), 0.f);
    ASSERT_TRUE(RunUntil([&] { return InScene("GameScene"); }, 1.f));
    EXPECT_EQ(loader->progressBar->value(), 1.f);
    // RunUntil stopped as soon as the game scene was active, so the half second is counted from
    // the end of the load. The tolerance of 0.05 s is three frames.
    const float loaded = Time::time();
    RunUntil([&] { return !loader->IsShown(); }, 2.f);
    EXPECT_NEAR(Time::time() - loaded, 0.5f, 0.05f);
}

TEST_F(MenusTest, SettingsShowTheInGameButtonsOnlyInTheGame) {
    Boot();
    ASSERT_TRUE(ui::Click("MainMenu/settingsButton").ok());
    EXPECT_TRUE(SettingsMenu::Instance()->IsShown());
    EXPECT_TRUE(Reachable("SettingsMenu/closeButton"));
    EXPECT_FALSE(Reachable("SettingsMenu/backToMenuButton"));
    EXPECT_FALSE(Reachable("SettingsMenu/resumeButton"));
    ASSERT_TRUE(ui::Click("SettingsMenu/closeButton").ok());
    EXPECT_FALSE(SettingsMenu::Instance()->IsShown());
    EXPECT_FALSE(Reachable("MainMenu/newGameButton") && Reachable("SettingsMenu/closeButton"));

    EnterGame("MainMenu/newGameButton");
    // Opened directly with true, the panel has the two buttons that were out of reach when it was
    // opened from the main menu.
    SettingsMenu::Instance()->Show(true);
    EXPECT_TRUE(Reachable("SettingsMenu/backToMenuButton"));
    EXPECT_TRUE(Reachable("SettingsMenu/resumeButton"));
    ASSERT_TRUE(ui::Click("SettingsMenu/resumeButton").ok());
    EXPECT_FALSE(SettingsMenu::Instance()->IsShown());
}

TEST_F(MenusTest, SlidersSetTheSettingsAndTheirLabels) {
    // Stored before Boot, because the label, the slider and the mixer must all show it right after
    // the start. The other two settings are left unset and show their defaults, 100 and 1.0.
    Preferences::SetFloat("BGMVolume", 0.3f);
    Boot();
    EXPECT_EQ(ui::FindText("SettingsMenu/musicLabel")->text, "30");
    EXPECT_EQ(ui::FindText("SettingsMenu/effectsLabel")->text, "100");
    EXPECT_EQ(ui::FindText("SettingsMenu/sensitivityLabel")->text, "1.0");
    EXPECT_FLOAT_EQ(ui::FindControl<Slider>("SettingsMenu/musicSlider")->value(), 0.3f);
    float db = 0;
    // The mixer works in decibels: 0.3 becomes 20 * log10(0.3), about -10.46, and 0.5 below
    // becomes about -6.02.
    AudioMixer::Current().GetFloat("BGMVolume", db);
    EXPECT_NEAR(db, 20 * std::log10(0.3f), 1e-3) << "the stored volume reaches the mixer at start";

    SettingsMenu::Instance()->Show(true);
    ASSERT_TRUE(ui::SetSlider("SettingsMenu/effectsSlider", 0.5f).ok());
    EXPECT_EQ(ui::FindText("SettingsMenu/effectsLabel")->text, "50");
    EXPECT_EQ(Preferences::GetFloat("SFXVolume", -1), 0.5f);
    AudioMixer::Current().GetFloat("SFXVolume", db);
    EXPECT_NEAR(db, -6.0206f, 1e-3);
    // The label rounds to one decimal, 2.26 to "2.3", while the setting keeps the full value.
    ASSERT_TRUE(ui::SetSlider("SettingsMenu/sensitivitySlider", 2.26f).ok());
    EXPECT_EQ(ui::FindText("SettingsMenu/sensitivityLabel")->text, "2.3");
    EXPECT_NEAR(GameUtils::Sensitivity(), 2.26f, 1e-5);
}

TEST_F(MenusTest, BackToTheMenuSavesTheMoneyAndOffersToContinue) {
    Boot();
    EnterGame("MainMenu/newGameButton");
    ASSERT_TRUE(
        RunUntil([] { return DayManager::Existing() && DayManager::Existing()->Day() == 1; }, 1.f));
    GameDataManager::Existing()->BookMoney(LedgerCategory::ResourcesCost, -200, 1);
    SettingsMenu::Instance()->Show(true);
    ASSERT_TRUE(ui::Click("SettingsMenu/backToMenuButton").ok());
    // The session ends with the click itself, before the scene has changed.
    EXPECT_FALSE(GameUtils::InGameSession());
    ASSERT_TRUE(RunUntil([&] { return InScene("MainMenuScene"); }, 2.f));
    ASSERT_TRUE(RunUntil([] { return !SceneLoader::Instance()->IsShown(); }, 1.f));
    // With these arguments broken text gives a discarded value instead of an exception, so a bad
    // file fails the comparison and its content is printed.
    EXPECT_EQ(Json::parse(ReadAll(SaveFile()), nullptr, false),
              Json::parse(R"({"entries":{"Money":"{\"money\":1000}"}})"));
    EXPECT_TRUE(Reachable("MainMenu/continueButton"));

    EnterGame("MainMenu/continueButton");
    // The save holds no Day entry, so the continued game is at day 1 again and the 1000 left from
    // 1200 - 200 is what proves the file was read.
    ASSERT_TRUE(RunUntil(
        [] {
            return GameDataManager::Existing() && DayManager::Existing() &&
                   DayManager::Existing()->Day() == 1;
        },
        1.f));
    EXPECT_EQ(GameDataManager::Existing()->Money(), 1000);
}

// Loading a saved day opens up the tablet tabs, the HUD's tool slots and buttons of that day.
TEST_F(MenusTest, LoadedDayUnlocksTabsAndToolSlots) {
    // What each loaded day must have open. Day 6 adds tab 3 and the third slot to day 5, and day 7
    // adds the last two slots. Tab 1 is not checked.
    struct Case {
        int day;
        bool tab0, tab2, tab3;
        std::array<bool, 5> slots;
    } cases[] = {
        {5, true, true, false, {true, true, false, false, false}},
        {6, true, true, true, {true, true, true, false, false}},
        {7, true, true, true, {true, true, true, true, true}},
    };
    for (const Case& c : cases) {
        SaveData save;
        save.Set("Money", R"({"money":3000})");
        save.Set("Day", "{\"day\":" + std::to_string(c.day) + "}");
        ASSERT_TRUE(WriteSaveFile(SaveFile(), save));
        // The file alone is not enough: without the flag there would be no continue button to
        // click.
        Preferences::SetInt("GameSave", 1);
        Boot();
        EnterGame("MainMenu/continueButton");
        ASSERT_TRUE(RunUntil(
            [&] { return DayManager::Existing() && DayManager::Existing()->Day() == c.day; }, 1.f));
        // One more frame after the day is right, before the HUD and the tabs are read.
        engine->Step(1 / 60.f);
        for (int slot = 0; slot < 5; ++slot) {
            GameObject* button = ui::FindControl("CheckpointHud/toolSlots/" + std::to_string(slot));
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->activeSelf(), c.slots[slot]) << "day " << c.day << " slot " << slot;
        }
        auto tab = [](int i) {
            return ui::FindControl<TabButton>("UIManager/tabs/" + std::to_string(i));
        };
        ASSERT_NE(tab(0), nullptr);
        EXPECT_EQ(tab(0)->interactable, c.tab0) << c.day;
        EXPECT_EQ(tab(2)->interactable, c.tab2) << c.day;
        EXPECT_EQ(tab(3)->interactable, c.tab3) << c.day;
        EXPECT_TRUE(ui::FindControl("CheckpointHud/autoSupplyButton")->activeSelf()) << c.day;
        EXPECT_EQ(GameDataManager::Existing()->Money(), 3000) << "the day-3 grant only on day 3";
        // The next case boots from the start again, so the game of this day must be ended first.
        Restart();
    }
}
