// Every interface layout loads, its references resolve, and what the code needs is wired.
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Pointer.h"
#include "engine/ui/WidgetTree.h"
#include "game/ui/CheckpointHud.h"
#include "game/ui/DefenseHud.h"
#include "game/ui/DrivingPanel.h"
#include "game/ui/HintPanel.h"
#include "game/ui/LayoutEditor.h"
#include "game/ui/MarkerPool.h"
#include "game/ui/MovableControl.h"
#include "game/ui/TabButton.h"
#include "game/ui/TabPage.h"
#include "game/ui/TabletMenu.h"
#include "game/ui/ToolSlotButton.h"
#include "game/ui/TutorialPointer.h"
#include "game/ui/UIManager.h"
#include "tests/game/ui/UiFixture.h"

using namespace gw;

namespace {

class LayoutsTest : public gw::testing::UiFixture {};

TEST_F(LayoutsTest, EveryLayoutLoads) {
    for (const char* layout : {"Tablet.json", "CheckpointHud.json", "DefenseHud.json", "HintPanel.json",
                               "MarkerPool.json", "TaskMarker.json", "TutorialPointer.json", "TabletMenu.json",
                               "LayoutEditor.json", "DrivingPanel.json"}) {
        GameObject* go = Instantiate(std::string("ui/") + layout);
        EXPECT_NE(go, nullptr) << layout;
    }
}

TEST_F(LayoutsTest, TheTabletHasFiveTabsOverFivePages) {
    ASSERT_TRUE(Load("Tablet.json"));
    UIManager* ui = UIManager::Instance();
    ASSERT_EQ(ui->tabs.size(), 5u);
    ASSERT_EQ(ui->pages.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        ASSERT_NE(ui->Tab(i), nullptr) << i;
        EXPECT_EQ(ui->Tab(i)->PageIndex(), i);
        EXPECT_NE(ui->Tab(i)->button.Get(), nullptr);
        EXPECT_NE(ui->Tab(i)->highlight.Get(), nullptr);
        ASSERT_NE(ui->Page(i), nullptr) << i;
        EXPECT_NE(ui->Page(i)->panel.Get(), nullptr);
        // The control path scripts use names the i-th tab.
        EXPECT_EQ(ui::FindControl("UIManager/tabs/" + std::to_string(i)), ui->Tab(i)->gameObject());
    }
    EXPECT_EQ(ui::FindControl("InspectionPage"), ui->Page(0)->gameObject());
    EXPECT_EQ(ui::FindControl("SymptomsPage"), ui->Page(1)->gameObject());
}

TEST_F(LayoutsTest, TheHudsReachEveryControlTheyDrive) {
    ASSERT_TRUE(Load("CheckpointHud.json"));
    ASSERT_TRUE(Load("DefenseHud.json"));
    CheckpointHud* hud = CheckpointHud::Instance();
    ASSERT_EQ(hud->buttons.size(), 6u);
    for (auto& b : hud->buttons) EXPECT_NE(b.Get(), nullptr);
    ASSERT_EQ(hud->toolSlots.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        ASSERT_NE(hud->toolSlots[i].Get(), nullptr);
        EXPECT_EQ(hud->toolSlots[i]->slotIndex, i);
    }
    for (auto& c : hud->layoutControls) EXPECT_NE(c.Get(), nullptr);
    EXPECT_NE(hud->useButtonRect.Get(), nullptr);
    EXPECT_NE(hud->testKitText.Get(), nullptr);
    EXPECT_NE(hud->promptText.Get(), nullptr);

    DefenseHud* defense = DefenseHud::Instance();
    ASSERT_EQ(defense->weaponSlots.size(), 3u);
    for (auto& s : defense->weaponSlots) EXPECT_NE(s.Get(), nullptr);
    for (auto* fill : {defense->barrageCooldownFill.Get(), defense->launchSlowCooldownFill.Get(),
                       defense->launchFastCooldownFill.Get()})
        EXPECT_NE(fill, nullptr);
    EXPECT_NE(defense->healthBar.Get(), nullptr);
    EXPECT_NE(defense->fireButtonRect.Get(), nullptr);
}

TEST_F(LayoutsTest, EveryHudControlHasAnEditorCopyWithTheSameKey) {
    ASSERT_TRUE(Load("CheckpointHud.json"));
    ASSERT_TRUE(Load("DefenseHud.json"));
    ASSERT_TRUE(Load("LayoutEditor.json"));
    std::vector<std::string> editorKeys;
    for (auto& c : LayoutEditor::Instance()->controls) {
        ASSERT_NE(c.Get(), nullptr);
        EXPECT_TRUE(c->editable);
        EXPECT_NE(c->selectionFrame.Get(), nullptr);
        editorKeys.push_back(c->controlKey);
    }
    std::vector<MovableControl*> live;
    for (auto& c : CheckpointHud::Instance()->layoutControls) live.push_back(c.Get());
    for (auto& c : DefenseHud::Instance()->layoutControls) live.push_back(c.Get());
    ASSERT_EQ(live.size(), editorKeys.size());
    for (MovableControl* c : live) {
        EXPECT_FALSE(c->editable);
        EXPECT_NE(std::find(editorKeys.begin(), editorKeys.end(), c->controlKey), editorKeys.end()) << c->controlKey;
        // The copy stands where the live control stands.
        for (auto& copy : LayoutEditor::Instance()->controls)
            if (copy->controlKey == c->controlKey) {
                EXPECT_EQ(copy->rect()->anchorMin, c->rect()->anchorMin) << c->controlKey;
                EXPECT_EQ(copy->rect()->anchoredPosition, c->rect()->anchoredPosition) << c->controlKey;
                EXPECT_EQ(copy->rect()->sizeDelta, c->rect()->sizeDelta) << c->controlKey;
            }
    }
}

// On a phone-shaped and a small window every HUD control lies on the screen, and the touch
// targets stay at least 90 px tall at 1080 p.
TEST_F(LayoutsTest, HudControlsStayOnScreenAtBothShapes) {
    ASSERT_TRUE(Load("CheckpointHud.json"));
    ASSERT_TRUE(Load("TabletMenu.json"));
    ASSERT_TRUE(Load("Tablet.json"));
    Frame();
    UIManager::Instance()->SetVisible(true);
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{2400, 1080}}) {
        Screen::SetSize(w, h);
        Frame();
        std::vector<ui::WidgetView> views;
        ui::CollectWidgets(views);
        int checked = 0;
        for (const ui::WidgetView& v : views) {
            if (!v.raycastTarget || !v.graphic) continue;
            const std::string& name = v.object->name;
            if (name == "lookPad" || name == "panel") continue;
            const ui::Rect r = v.screenRect;
            EXPECT_GE(r.xMin(), -0.5f) << name << " at " << w << "x" << h;
            EXPECT_GE(r.yMin(), -0.5f) << name << " at " << w << "x" << h;
            EXPECT_LE(r.xMax(), w + 0.5f) << name << " at " << w << "x" << h;
            EXPECT_LE(r.yMax(), h + 0.5f) << name << " at " << w << "x" << h;
            EXPECT_GE(r.height * 1080.f / h, 89.f) << name << " at " << w << "x" << h;
            ++checked;
        }
        EXPECT_GT(checked, 10);
    }
}

// The controls of the day's screen never lie on one another, and the subtitles cover none of
// them, at either shape.
TEST_F(LayoutsTest, DayControlsAndSubtitlesDoNotOverlap) {
    ASSERT_TRUE(Load("CheckpointHud.json"));
    ASSERT_TRUE(Load("TabletMenu.json"));
    ASSERT_TRUE(Load("HintPanel.json"));
    Frame();
    CheckpointHud* hud = CheckpointHud::Instance();
    for (int i = 0; i < 5; ++i) hud->ShowSlot(i);
    for (int k = 0; k < 6; ++k) hud->SetButtonVisible(static_cast<HudButtonKind>(k), true, "Take");
    hud->SetAutoSupplyToggleVisible(true);
    SpeechLine line;
    line.textKey = "HUD_NOTIFY_CONTRABAND";
    line.speaksOnPanel = false;
    HintPanel::Instance()->ShowHint(line, false);
    auto overlaps = [](const ui::Rect& a, const ui::Rect& b) {
        return a.xMin() < b.xMax() - 0.5f && b.xMin() < a.xMax() - 0.5f && a.yMin() < b.yMax() - 0.5f &&
               b.yMin() < a.yMax() - 0.5f;
    };
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{2400, 1080}}) {
        Screen::SetSize(w, h);
        Frame();
        std::vector<ui::WidgetView> views;
        ui::CollectWidgets(views);
        std::vector<std::pair<std::string, ui::Rect>> controls;
        for (const ui::WidgetView& v : views) {
            if (!v.raycastTarget || !ui::HandlerFor(v.object) || ui::HandlerFor(v.object)->gameObject() != v.object)
                continue;
            if (v.object->name == "lookPad") continue;
            controls.emplace_back(v.object->name, v.screenRect);
        }
        ASSERT_GT(controls.size(), 12u);
        for (std::size_t i = 0; i < controls.size(); ++i)
            for (std::size_t j = i + 1; j < controls.size(); ++j)
                EXPECT_FALSE(overlaps(controls[i].second, controls[j].second))
                    << controls[i].first << " and " << controls[j].first << " at " << w << "x" << h;
        const ui::Rect hint = HintPanel::Instance()->hintBox->GetComponent<RectTransform>()->GetWorldRect();
        for (auto& [name, rect] : controls)
            EXPECT_FALSE(overlaps(hint, rect)) << "subtitles over " << name << " at " << w << "x" << h;
    }
}

}  // namespace
