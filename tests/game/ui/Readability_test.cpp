// Every label of the day's screens reads at a glance in the real game scene, and every label
// of the main menu, its settings and the layout editor in the real menu scene: its text and
// numbers (with the colours the game writes into them) stand out at least 4.5 : 1 from what
// they stand on, over a dark and over a bright world; text is at least 28 px at 1080 p; and
// no text runs out of its box at a 16:9 window, a 16:10 window and a phone.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "engine/io/Preferences.h"
#include "engine/render/TextMeasure.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UI.h"
#include "engine/ui/WidgetTree.h"
#include "game/core/GameDataManager.h"
#include "game/days/DailyReportScreen.h"
#include "game/inspection/InspectionPage.h"
#include "game/ui/HintPanel.h"
#include "game/ui/UIManager.h"
#include "tests/game/ui/PlayedScene.h"
#include "tests/game/ui/Readability.h"

namespace gw::testing {
namespace {

// The screens a player reads during the day: the HUD, the tablet and its shop, the windows
// the shop opens, the daily report, the settings and the pause menu, the evacuation screen,
// and the night's preparation, victory and defeat panels.
const std::set<std::string> kScreens = {
    "CheckpointHud",      "TabletMenu",        "HintPanel",        "Hud",
    "TutorialPointer",    "MarkerPool",        "UIManager",        "BuildingWindow",
    "TestKitOfferWindow", "DailyReportScreen", "SettingsMenu",     "KeyBindingsMenu",
    "PauseMenu",          "DrivingPanel",      "EvacuationScreen", "DefensePrepScreen",
    "VictoryPanel",       "DefeatPanel"};

// The screens of the main menu: the menu, the settings with their key bindings, the touch
// controls' layout editor and the loading screen.
const std::set<std::string> kMenuScreens = {"MainMenu", "SettingsMenu", "KeyBindingsMenu",
                                            "LayoutEditor", "SceneLoader"};

// Worlds behind a see-through panel: night and a sunlit wall.
const Color kDarkWorld{0.02f, 0.02f, 0.02f, 1};
const Color kBrightWorld{1, 1, 1, 1};

class Readability : public PlayedScene {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        Boot();
    }
    void Boot(bool intoTheGame = true) {
        if (!intoTheGame) screens_ = &kMenuScreens;
        PlayedScene::Boot(intoTheGame);
    }
    /// Every label of the day's screens, shown or not.
    std::vector<Text*> Labels() {
        std::vector<Canvas*> canvases;
        ui::CollectCanvases(canvases);
        std::vector<Text*> out;
        for (Canvas* c : canvases) {
            if (!screens_->count(c->gameObject()->name)) continue;
            std::vector<Text*> texts;
            c->gameObject()->GetComponentsInChildren(texts, true);
            out.insert(out.end(), texts.begin(), texts.end());
        }
        return out;
    }
    /// Text and colours over the worlds behind, for each set of numbers the game shows.
    void ExpectEveryTextStandsOut();
    void ExpectTextAtLeast28PixelsAt1080p();
    /// At each shape the text of every label fits its box.
    void ExpectEveryTextFits();
    /// The report's rows: an income and a cost.
    void ShowReportRows() {
        if (screens_ != &kScreens) return;
        GameDataManager* data = GameDataManager::Existing();
        data->BookMoney(LedgerCategory::MoveToBlock, 350, 1);
        data->BookMoney(LedgerCategory::SurvivorCost, -150, 1);
        DailyReportScreen::Instance()->Show(true);
        engine->Step(1 / 60.f);
    }
    /// Fills the labels the game writes coloured amounts and counts into.
    void ShowColouredNumbers(int money) {
        if (screens_ != &kScreens) return;
        GameDataManager* data = GameDataManager::Existing();
        data->SetMoney(money);
        GameUtils::SetAutoSupplyEnabled(money >= 0);  // the switch's on and off colours
        HintPanel::Instance()->ShowMoneyMessage(GameUtils::Localize("HUD_NOTIFY_NORMAL_FINE"),
                                                money, 3.f);
        if (auto* page = dynamic_cast<InspectionPage*>(UIManager::Instance()->Page(0))) {
            page->OnQuarantineCountChanged(2);
            page->OnResidentsAndBedsChanged(money < 0 ? 5 : 3, 4);
        }
        engine->Step(1 / 60.f);
    }
    const std::set<std::string>* screens_ = &kScreens;
};

TEST_F(Readability, EveryTextStandsOutFromWhatItStandsOn) {
    ExpectEveryTextStandsOut();
}

TEST_F(Readability, TextIsAtLeast28PixelsAt1080p) {
    ExpectTextAtLeast28PixelsAt1080p();
}

// At each shape the text of every label fits its box: no word wider than a wrapping box, no
// single line wider than a box that does not wrap, and no more lines than the box is high.
TEST_F(Readability, NoTextRunsOutOfItsBox) {
    ExpectEveryTextFits();
}

// German words run longest.
class ReadabilityInGerman : public Readability {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        Preferences::SetString("Language", "de");  // the settings apply it at start
        Boot();
    }
};

TEST_F(ReadabilityInGerman, NoTextRunsOutOfItsBox) {
    ASSERT_EQ(ui::FindControl("Hud/DayLabel")->GetComponent<Text>()->PlainText(), "Tag 1");
    ExpectEveryTextFits();
}

// The main menu, its settings and the layout editor, in English and in German.
class MenuReadability : public Readability, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        Preferences::SetString("Language", GetParam());
        Boot(false);
    }
};

TEST_P(MenuReadability, EveryTextStandsOutIsLargeEnoughAndFitsItsBox) {
    ExpectEveryTextStandsOut();
    ExpectTextAtLeast28PixelsAt1080p();
    ExpectEveryTextFits();
}

INSTANTIATE_TEST_SUITE_P(Languages, MenuReadability, ::testing::Values("en", "de"));

void Readability::ExpectEveryTextStandsOut() {
    ShowReportRows();
    int checked = 0;
    for (int money : {1550, -250, 0}) {
        ShowColouredNumbers(money);
        for (Text* label : Labels()) {
            if (UnderDisabledControl(*label)) continue;
            for (const Color& world : {kDarkWorld, kBrightWorld}) {
                const Color under = BackgroundOf(*label, world);
                // A lone sign drawn as text (an arrow head) is a picture: 3 : 1 is enough.
                const std::string plain = label->PlainText();
                const bool sign =
                    plain.size() == 1 && !std::isalnum(static_cast<unsigned char>(plain[0]));
                for (const Color& colour : TextColoursOf(*label)) {
                    const double ratio = Contrast(Over(colour, under), under);
                    EXPECT_GE(ratio, sign ? 3.0 : 4.5)
                        << PathOf(label->gameObject()) << " \"" << label->PlainText()
                        << "\": " << HexOf(colour) << " on " << HexOf(under) << " (world "
                        << HexOf(world) << ")";
                    ++checked;
                }
            }
        }
    }
    EXPECT_GT(checked, screens_ == &kScreens ? 1000 : 100);
}

void Readability::ExpectTextAtLeast28PixelsAt1080p() {
    Screen::SetSize(1920, 1080);
    engine->Step(1 / 60.f);
    for (Text* label : Labels()) {
        float scale = 1.f;
        for (Transform* t = label->transform(); t && !t->gameObject()->GetComponent<Canvas>();
             t = t->parent())
            scale *= t->localScale().y;
        EXPECT_GE(label->fontSize * scale, 28.f - 0.01f) << PathOf(label->gameObject());
    }
}

void Readability::ExpectEveryTextFits() {
    ShowReportRows();
    ShowColouredNumbers(-12500);
    int checked = 0;
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{960, 600}, std::pair{1560, 720}}) {
        Screen::SetSize(w, h);
        engine->Step(1 / 60.f);
        ui::RebuildLayouts();
        for (Text* label : Labels()) {
            if (label->PlainText().find_first_not_of(' ') == std::string::npos) continue;
            RectTransform* rect = label->rectTransform();
            const ui::Rect local = rect->rect();
            const ui::Rect box = rect->GetWorldRect();
            if (local.height <= 0 || local.width <= 0) continue;
            const float pixelScale = box.height / local.height;
            const float size =
                Screen::TextPixelSize(static_cast<float>(label->fontSize), pixelScale);
            const render::TextExtent e = render::MeasureText(*label, size, box.width);
            ASSERT_GT(e.lines, 0) << "no font to measure with";
            const std::string where = PathOf(label->gameObject()) + " \"" + label->PlainText() +
                                      "\" at " + std::to_string(w) + "x" + std::to_string(h);
            if (label->wrap)
                EXPECT_LE(e.widestWord, box.width + 1.f)
                    << where << ": a word is wider than its box";
            else
                EXPECT_LE(e.size.x, box.width + 1.f) << where << ": the line is wider than its box";
            // The last line's leading may hang out; its letters may not.
            EXPECT_LE(e.size.y - size * 0.15f, box.height + 1.f)
                << where << ": " << e.lines << " lines in a box " << box.height << " px high";
            ++checked;
        }
    }
    EXPECT_GT(checked, screens_ == &kScreens ? 200 : 50);
}

}  // namespace
}  // namespace gw::testing
