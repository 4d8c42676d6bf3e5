// What lies on what in the real scenes: the touch controls' layout editor keeps its buttons,
// sliders and control copies apart at every interface scale; each window the days bring keeps
// its controls apart and on the screen, and the subtitles cover none of them while a line is
// spoken — at a 16:9 window, a 16:10 window and a phone.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/Pointer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UI.h"
#include "engine/ui/WidgetTree.h"
#include "game/base/BaseManager.h"
#include "game/base/BuildingWindow.h"
#include "game/base/TestKitOfferWindow.h"
#include "game/core/PlayerSettings.h"
#include "game/days/DailyReportScreen.h"
#include "game/defense/DefeatPanel.h"
#include "game/defense/DefensePrepScreen.h"
#include "game/defense/VictoryPanel.h"
#include "game/inspection/EvacuationScreen.h"
#include "game/ui/HintPanel.h"
#include "game/ui/LayoutEditor.h"
#include "game/ui/SpeechLine.h"
#include "game/ui/UIManager.h"
#include "tests/game/ui/PlayedScene.h"
#include "tests/game/ui/Readability.h"

namespace gw::testing {
namespace {

const std::pair<int, int> kShapes[] = {{1280, 720}, {960, 600}, {1560, 720}};

bool Overlap(const ui::Rect& a, const ui::Rect& b) {
    return a.xMin() < b.xMax() - 0.5f && b.xMin() < a.xMax() - 0.5f && a.yMin() < b.yMax() - 0.5f &&
           b.yMin() < a.yMax() - 0.5f;
}

std::string Where(const ui::Rect& r) {
    return std::to_string(static_cast<int>(r.x)) + "," + std::to_string(static_cast<int>(r.y)) +
           " " + std::to_string(static_cast<int>(r.width)) + "x" +
           std::to_string(static_cast<int>(r.height));
}

/// The shown controls a finger can use on the root canvas named `canvas`, each by its path.
std::vector<std::pair<std::string, ui::Rect>> ControlsOf(const std::string& canvas) {
    std::vector<ui::WidgetView> views;
    ui::CollectWidgets(views);
    std::vector<std::pair<std::string, ui::Rect>> out;
    for (const ui::WidgetView& v : views) {
        if (!v.raycastTarget || !v.canvas || v.canvas->gameObject()->name != canvas) continue;
        const Component* handler = ui::HandlerFor(v.object);
        if (!handler || handler->gameObject() != v.object) continue;
        out.emplace_back(PathOf(v.object), v.screenRect);
    }
    return out;
}

/// The shown labels with text on the root canvas named `canvas`, each by its path.
std::vector<std::pair<std::string, ui::Rect>> TextsOf(const std::string& canvas) {
    std::vector<ui::WidgetView> views;
    ui::CollectWidgets(views);
    std::vector<std::pair<std::string, ui::Rect>> out;
    for (const ui::WidgetView& v : views) {
        if (!v.canvas || v.canvas->gameObject()->name != canvas) continue;
        const Text* label = v.object->GetComponent<Text>();
        if (!label || !label->enabled() ||
            label->PlainText().find_first_not_of(' ') == std::string::npos)
            continue;
        out.emplace_back(PathOf(v.object), v.screenRect);
    }
    return out;
}

/// The object at `path` under the root canvas named `canvas`.
const GameObject* FrameOf(const std::string& canvas, const char* path) {
    std::vector<Canvas*> canvases;
    ui::CollectCanvases(canvases);
    for (Canvas* c : canvases)
        if (c->gameObject()->name == canvas)
            if (Transform* t = c->transform()->Find(path)) return t->gameObject();
    return nullptr;
}

class ScreensOverlap : public PlayedScene {
protected:
    void Step(float seconds) {
        for (float t = 0; t < seconds; t += 1 / 60.f) engine->Step(1 / 60.f);
    }
};

// Both tabs of the editor, at each interface scale the settings offer: no two of its controls
// lie on one another and each is wholly on the screen.
TEST_F(ScreensOverlap, TheLayoutEditorKeepsItsControlsApartAtEveryInterfaceScale) {
    Boot(false);
    ASSERT_TRUE(ui::Click("MainMenu/settingsButton").ok());
    engine->Step(1 / 60.f);
    ASSERT_TRUE(ui::Click("SettingsMenu/layoutButton").ok());
    engine->Step(1 / 60.f);
    ASSERT_TRUE(LayoutEditor::Instance()->IsVisible());
    for (float scale : PlayerSettings::InterfaceScales()) {
        PlayerSettings::SetInterfaceScale(scale);
        for (auto [w, h] : kShapes) {
            Screen::SetSize(w, h);
            for (const char* tab : {"LayoutEditor/panel/topBar/checkpointTabToggle",
                                    "LayoutEditor/panel/topBar/defenseTabToggle"}) {
                ASSERT_TRUE(ui::Click(tab).ok()) << tab;
                engine->Step(1 / 60.f);
                const auto controls = ControlsOf("LayoutEditor");
                ASSERT_GT(controls.size(), 8u);
                const std::string at = " at " + std::to_string(w) + "x" + std::to_string(h) + ", " +
                                       std::to_string(static_cast<int>(scale * 100 + 0.5f)) + " %";
                for (std::size_t i = 0; i < controls.size(); ++i) {
                    const ui::Rect& r = controls[i].second;
                    EXPECT_TRUE(r.xMin() >= -0.5f && r.yMin() >= -0.5f && r.xMax() <= w + 0.5f &&
                                r.yMax() <= h + 0.5f)
                        << controls[i].first << " off the screen" << at;
                    for (std::size_t j = i + 1; j < controls.size(); ++j)
                        EXPECT_FALSE(Overlap(r, controls[j].second))
                            << controls[i].first << " (" << Where(r) << ") and "
                            << controls[j].first << " (" << Where(controls[j].second) << ")" << at;
                }
            }
        }
    }
}

// A tutorial line is up (it stays until the tutorial moves on) while the player opens each
// window the days and nights bring: the subtitles move to where they cover none of its
// controls, and beside a window that leaves room, none of its texts.
TEST_F(ScreensOverlap, TheSubtitlesCoverNoControlOfAnOpenWindow) {
    Boot();
    SpeechLine line;
    line.textKey = "TUTORIAL_DAY1_STEP5";
    line.speaksOnPanel = false;
    HintPanel* hints = HintPanel::Instance();
    hints->ShowHint(line, false);
    struct Window {
        const char* canvas;
        std::function<void()> open, close;
        /// The window leaves room beside it: the subtitles cover none of its texts either.
        bool roomForText = true;
        /// What frames its texts, under the window: its box (none for a screen of panels).
        const char* frame = "panel/box";
    };
    UIManager* tablet = UIManager::Instance();
    std::vector<Window> windows;
    for (int tab = 0; tab < 5; ++tab)
        windows.push_back({"UIManager",
                           [tablet, tab] {
                               tablet->SetVisible(true);
                               tablet->SetTabInteractable(tab, true);
                               ASSERT_TRUE(ui::Click("UIManager/tabs/" + std::to_string(tab)).ok());
                           },
                           [tablet] { tablet->SetVisible(false); },
                           false,  // it fills the screen
                           "panel/device"});
    windows.push_back({"BuildingWindow",
                       [] {
                           auto* window = BuildingWindow::Instance();
                           window->SetVisible(true);
                           window->ShowBuilding(BaseManager::Instance()->AllBuildings().front());
                       },
                       [] { BuildingWindow::Instance()->SetVisible(false); }});
    windows.push_back({"TestKitOfferWindow",
                       [] { TestKitOfferWindow::Instance()->SetVisible(true); },
                       [] { TestKitOfferWindow::Instance()->SetVisible(false); }});
    windows.push_back({"DailyReportScreen", [] { DailyReportScreen::Instance()->Show(true); },
                       [] { DailyReportScreen::Instance()->Show(false); }});
    windows.push_back({"EvacuationScreen", [] { EvacuationScreen::Instance()->SetShown(true); },
                       [] { EvacuationScreen::Instance()->SetShown(false); }, true, ""});
    windows.push_back({"DefensePrepScreen", [] { DefensePrepScreen::Instance()->SetVisible(true); },
                       [] { DefensePrepScreen::Instance()->SetVisible(false); }});
    windows.push_back({"VictoryPanel", [] { VictoryPanel::Instance()->Show(true); },
                       [] { VictoryPanel::Instance()->Show(false); }});
    windows.push_back({"DefeatPanel", [] { DefeatPanel::Instance()->Show(true); },
                       [] { DefeatPanel::Instance()->Show(false); }});
    for (const Window& window : windows) {
        window.open();
        for (auto [w, h] : kShapes) {
            Screen::SetSize(w, h);
            Step(0.25f);
            ASSERT_TRUE(hints->hintBox->activeInHierarchy()) << window.canvas;
            const ui::Rect hint = hints->hintBox->GetComponent<RectTransform>()->GetWorldRect();
            const auto controls = ControlsOf(window.canvas);
            EXPECT_FALSE(controls.empty()) << window.canvas;
            // The window's own controls lie apart and on the screen at this shape.
            for (std::size_t i = 0; i < controls.size(); ++i) {
                const ui::Rect& r = controls[i].second;
                EXPECT_TRUE(r.xMin() >= -0.5f && r.yMin() >= -0.5f && r.xMax() <= w + 0.5f &&
                            r.yMax() <= h + 0.5f)
                    << controls[i].first << " off the screen at " << w << "x" << h;
                for (std::size_t j = i + 1; j < controls.size(); ++j)
                    EXPECT_FALSE(Overlap(r, controls[j].second))
                        << controls[i].first << " and " << controls[j].first << " at " << w << "x"
                        << h;
            }
            for (auto& [name, rect] : controls)
                EXPECT_FALSE(Overlap(hint, rect))
                    << "subtitles (" << Where(hint) << ") over " << name << " (" << Where(rect)
                    << ") at " << w << "x" << h;
            // Every text stays inside the window's frame (the tablet's device, a window's box).
            const GameObject* frame =
                *window.frame ? FrameOf(window.canvas, window.frame) : nullptr;
            EXPECT_TRUE(frame || !*window.frame) << window.canvas << " has no " << window.frame;
            if (frame) {
                const ui::Rect f = frame->GetComponent<RectTransform>()->GetWorldRect();
                for (auto& [name, rect] : TextsOf(window.canvas))
                    EXPECT_TRUE(rect.xMin() >= f.xMin() - 0.5f && rect.yMin() >= f.yMin() - 0.5f &&
                                rect.xMax() <= f.xMax() + 0.5f && rect.yMax() <= f.yMax() + 0.5f)
                        << name << " (" << Where(rect) << ") out of its window (" << Where(f)
                        << ") at " << w << "x" << h;
                // The subtitles lie wholly inside the frame or wholly beside it, never hanging
                // over its edge.
                const bool inside =
                    hint.xMin() >= f.xMin() - 0.5f && hint.yMin() >= f.yMin() - 0.5f &&
                    hint.xMax() <= f.xMax() + 0.5f && hint.yMax() <= f.yMax() + 0.5f;
                EXPECT_TRUE(inside || !Overlap(hint, f))
                    << "subtitles (" << Where(hint) << ") over the edge of " << window.canvas
                    << " (" << Where(f) << ") at " << w << "x" << h;
            }
            if (!window.roomForText) continue;
            for (auto& [name, rect] : TextsOf(window.canvas))
                EXPECT_FALSE(Overlap(hint, rect))
                    << "subtitles (" << Where(hint) << ") over the text of " << name << " ("
                    << Where(rect) << ") at " << w << "x" << h;
        }
        window.close();
        Step(0.25f);
    }
}

}  // namespace
}  // namespace gw::testing
