// Every interface layout loads, its references resolve, and what the code needs is wired.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Pointer.h"
#include "engine/ui/WidgetTree.h"
#include "engine/render/Camera.h"
#include "engine/ui/Selectable.h"
#include "game/inspection/InspectionPage.h"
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
#include "game/ui/TaskMarker.h"
#include "tests/game/ui/Readability.h"
#include "tests/game/ui/UiFixture.h"

using namespace gw;
using gw::testing::PathOf;

namespace {

// Loads interface layouts through the UI fixture and checks first their wiring, then their
// geometry. The wiring tests look for lists of the expected length and references that are not
// null; the geometry tests look for rects that stay inside the window and clear of one another.
// Layouts are loaded before a test asks the matching class for its Instance(). The geometry tests
// set a screen size, step frames so that the layout follows, and then read rects from
// CollectWidgets or a RectTransform.
class LayoutsTest : public gw::testing::UiFixture {};

TEST_F(LayoutsTest, EveryLayoutLoads) {
    for (const char* layout : {"Tablet.json", "CheckpointHud.json", "DefenseHud.json", "HintPanel.json",
                               "MarkerPool.json", "TaskMarker.json", "TutorialPointer.json", "TabletMenu.json",
                               "LayoutEditor.json", "DrivingPanel.json"}) {
        GameObject* go = Instantiate(std::string("ui/") + layout);
        // EXPECT lets the loop go on after a failure, so one run names each layout that came back
        // null.
        EXPECT_NE(go, nullptr) << layout;
    }
}

TEST_F(LayoutsTest, TheTabletHasFiveTabsOverFivePages) {
    ASSERT_TRUE(Load("Tablet.json"));
    UIManager* ui = UIManager::Instance();
    // The sizes are asserted because the loop below indexes both lists from 0 to 4.
    ASSERT_EQ(ui->tabs.size(), 5u);
    ASSERT_EQ(ui->pages.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        ASSERT_NE(ui->Tab(i), nullptr) << i;
        // A tab's own page index has to equal its place in the list; reordering the tabs in the
        // layout without renumbering them fails here.
        EXPECT_EQ(ui->Tab(i)->PageIndex(), i);
        EXPECT_NE(ui->Tab(i)->button.Get(), nullptr);
        EXPECT_NE(ui->Tab(i)->highlight.Get(), nullptr);
        ASSERT_NE(ui->Page(i), nullptr) << i;
        EXPECT_NE(ui->Page(i)->panel.Get(), nullptr);
        // The control path scripts use names the i-th tab.
        EXPECT_EQ(ui::FindControl("UIManager/tabs/" + std::to_string(i)), ui->Tab(i)->gameObject());
    }
    // Page order matters beyond this test: SubtitlesGiveWayToTheTablet casts Page(0) to
    // InspectionPage.
    EXPECT_EQ(ui::FindControl("InspectionPage"), ui->Page(0)->gameObject());
    EXPECT_EQ(ui::FindControl("SymptomsPage"), ui->Page(1)->gameObject());
}

TEST_F(LayoutsTest, TheHudsReachEveryControlTheyDrive) {
    ASSERT_TRUE(Load("CheckpointHud.json"));
    ASSERT_TRUE(Load("DefenseHud.json"));
    CheckpointHud* hud = CheckpointHud::Instance();
    // Six buttons match the kinds 0 to 5 that the overlap test casts to HudButtonKind.
    ASSERT_EQ(hud->buttons.size(), 6u);
    for (auto& b : hud->buttons) EXPECT_NE(b.Get(), nullptr);
    ASSERT_EQ(hud->toolSlots.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        ASSERT_NE(hud->toolSlots[i].Get(), nullptr);
        // The slot carries its own index, so it must agree with its position in the list.
        EXPECT_EQ(hud->toolSlots[i]->slotIndex, i);
    }
    for (auto& c : hud->layoutControls) EXPECT_NE(c.Get(), nullptr);
    EXPECT_NE(hud->useButtonRect.Get(), nullptr);
    EXPECT_NE(hud->testKitText.Get(), nullptr);
    EXPECT_NE(hud->promptText.Get(), nullptr);

    DefenseHud* defense = DefenseHud::Instance();
    ASSERT_EQ(defense->weaponSlots.size(), 3u);
    for (auto& s : defense->weaponSlots) EXPECT_NE(s.Get(), nullptr);
    // The three fills are separate fields, gathered here as raw pointers so that one check covers
    // them.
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
    // The null check is an ASSERT because the lines after it dereference the control.
    for (auto& c : LayoutEditor::Instance()->controls) {
        ASSERT_NE(c.Get(), nullptr);
        EXPECT_TRUE(c->editable);
        EXPECT_NE(c->selectionFrame.Get(), nullptr);
        editorKeys.push_back(c->controlKey);
    }
    std::vector<MovableControl*> live;
    for (auto& c : CheckpointHud::Instance()->layoutControls) live.push_back(c.Get());
    for (auto& c : DefenseHud::Instance()->layoutControls) live.push_back(c.Get());
    // Equal counts together with the key lookup below pair the two sets off: if the live keys are
    // distinct and each is found, no editor copy is left without a live control.
    ASSERT_EQ(live.size(), editorKeys.size());
    for (MovableControl* c : live) {
        // The flag tells the two sets apart: true on the editor's copies, false on the controls
        // used in play.
        EXPECT_FALSE(c->editable);
        EXPECT_NE(std::find(editorKeys.begin(), editorKeys.end(), c->controlKey), editorKeys.end()) << c->controlKey;
        // The copy stands where the live control stands.
        for (auto& copy : LayoutEditor::Instance()->controls)
            if (copy->controlKey == c->controlKey) {
                // Anchor, position and size are compared as stored in the layouts, not as computed
                // screen rects, so no Frame() is needed. A control moved in a HUD layout must be
                // moved in LayoutEditor.json too.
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
    // The two shapes have width to height ratios of about 1.78 and 2.22.
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{2400, 1080}}) {
        // The size is set before the frame and the widgets are collected after it, so the rects
        // belong to the new window.
        Screen::SetSize(w, h);
        Frame();
        std::vector<ui::WidgetView> views;
        ui::CollectWidgets(views);
        int checked = 0;
        for (const ui::WidgetView& v : views) {
            // Only graphics that take pointer hits count as controls here; plain labels and
            // decoration are passed over.
            if (!v.raycastTarget || !v.graphic) continue;
            const std::string& name = v.object->name;
            // These two names are exempt from both the bounds and the height check.
            if (name == "lookPad" || name == "panel") continue;
            const ui::Rect r = v.screenRect;
            // Half a pixel of slack on each side absorbs rounding in the layout.
            EXPECT_GE(r.xMin(), -0.5f) << name << " at " << w << "x" << h;
            EXPECT_GE(r.yMin(), -0.5f) << name << " at " << w << "x" << h;
            EXPECT_LE(r.xMax(), w + 0.5f) << name << " at " << w << "x" << h;
            EXPECT_LE(r.yMax(), h + 0.5f) << name << " at " << w << "x" << h;
            // The height is scaled to a 1080 px high window before it is compared. At h = 720 a 60
            // px control counts as 60 * 1080 / 720 = 90; the limit of 89 leaves one pixel for
            // rounding.
            EXPECT_GE(r.height * 1080.f / h, 89.f) << name << " at " << w << "x" << h;
            ++checked;
        }
        // Without this the test would pass when the filters above let nothing through.
        EXPECT_GT(checked, 10);
    }
}

// The controls of the day's screen never lie on one another; the subtitles and messages
// cover none of them, nor the survivor's face and body in the middle of the desk view; task
// markers pointing every way stay clear of them too — at every shape.
TEST_F(LayoutsTest, DayControlsSubtitlesAndMarkersDoNotOverlap) {
    GameObject* cam = CreateObject("MainCamera");
    cam->tag = "MainCamera";
    Camera* camera = cam->AddComponent<Camera>();
    ASSERT_TRUE(Load("CheckpointHud.json"));
    ASSERT_TRUE(Load("TabletMenu.json"));
    ASSERT_TRUE(Load("HintPanel.json"));
    ASSERT_TRUE(Load("MarkerPool.json"));
    Frame();
    CheckpointHud* hud = CheckpointHud::Instance();
    // All slots, buttons, the toggle, a hint and a message are shown together, so the checks run
    // on the most crowded screen this test can set up.
    for (int i = 0; i < 5; ++i) hud->ShowSlot(i);
    for (int k = 0; k < 6; ++k) hud->SetButtonVisible(static_cast<HudButtonKind>(k), true, "Take");
    hud->SetAutoSupplyToggleVisible(true);
    SpeechLine line;
    line.textKey = "TUTORIAL_DAY1_STEP4";
    line.speaksOnPanel = false;
    HintPanel::Instance()->ShowHint(line, false);
    HintPanel::Instance()->ShowMoneyMessage("HUD_NOTIFY_CONTRABAND", 100, 60.f);
    // Targets all round the camera: ahead off every edge and corner, behind, above, below.
    std::vector<TaskMarker*> markers;
    const Transform* eye = camera->transform();
    int n = 0;
    // Sixteen yaw steps of 22.5 degrees times five heights give 80 targets, each with its own
    // marker.
    for (float yaw = 0; yaw < 360; yaw += 22.5f)
        for (float up : {-0.9f, -0.3f, 0.f, 0.3f, 0.9f}) {
            GameObject* target = CreateObject("target" + std::to_string(n++));
            const float a = yaw * 3.14159265f / 180.f;
            // Offsets use the camera's own axes, so the ring holds whichever way the camera faces.
            // Yaw 0 is 8 units ahead, 90 is 8 to the right, 180 is 8 behind; up = 0.9 raises the
            // target by 7.2 units.
            target->transform()->SetPosition(eye->position() + eye->forward() * (8.f * std::cos(a)) +
                                             eye->right() * (8.f * std::sin(a)) + eye->up() * (8.f * up));
            markers.push_back(MarkerPool::Instance()->Acquire(target->transform()));
        }
    // Two rects overlap only if they share more than half a pixel on both axes. With a ending at x
    // = 100 and b starting at 99.7, the test 99.7 < 99.5 fails, so touching edges are accepted.
    auto overlaps = [](const ui::Rect& a, const ui::Rect& b) {
        return a.xMin() < b.xMax() - 0.5f && b.xMin() < a.xMax() - 0.5f && a.yMin() < b.yMax() - 0.5f &&
               b.yMin() < a.yMax() - 0.5f;
    };
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{960, 600}, std::pair{1560, 720}, std::pair{2400, 1080}}) {
        Screen::SetSize(w, h);
        Frame();
        // The second frame lets elements that place themselves by another element's rect see that
        // rect after the resize.
        Frame();
        std::vector<ui::WidgetView> views;
        ui::CollectWidgets(views);
        std::vector<std::pair<std::string, ui::Rect>> controls;
        for (const ui::WidgetView& v : views) {
            // A widget counts only when its handler sits on the same object. A graphic inside a
            // button resolves to the button's handler, and would otherwise be reported as
            // overlapping its own button.
            if (!v.raycastTarget || !ui::HandlerFor(v.object) || ui::HandlerFor(v.object)->gameObject() != v.object)
                continue;
            // Overlap with lookPad is allowed, so it stays out of the list.
            if (v.object->name == "lookPad") continue;
            controls.emplace_back(v.object->name, v.screenRect);
        }
        ASSERT_GT(controls.size(), 12u);
        // Starting j at i + 1 compares each pair once and no control with itself.
        for (std::size_t i = 0; i < controls.size(); ++i)
            for (std::size_t j = i + 1; j < controls.size(); ++j)
                EXPECT_FALSE(overlaps(controls[i].second, controls[j].second))
                    << controls[i].first << " and " << controls[j].first << " at " << w << "x" << h;
        // The survivor's area comes from HintPanel's own constants, as fractions of the window.
        // Its height is what remains below kSurvivorTop, so the rect reaches y = h.
        const ui::Rect survivor(w * HintPanel::kSurvivorLeft, h * HintPanel::kSurvivorTop,
                                w * (HintPanel::kSurvivorRight - HintPanel::kSurvivorLeft),
                                h * (1.f - HintPanel::kSurvivorTop));
        HintPanel* hints = HintPanel::Instance();
        for (GameObject* box : {hints->hintBox.Get(), hints->messageBox.Get()}) {
            // Both boxes must be showing, or the checks on their rects would say nothing about
            // what the player sees.
            ASSERT_TRUE(box->activeInHierarchy());
            const ui::Rect r = box->GetComponent<RectTransform>()->GetWorldRect();
            EXPECT_TRUE(r.xMin() >= 0 && r.yMin() >= 0 && r.xMax() <= w && r.yMax() <= h)
                << box->name << " off the screen at " << w << "x" << h;
            EXPECT_FALSE(overlaps(r, survivor)) << box->name << " over the survivor at " << w << "x" << h << ": "
                                                << r.x << "," << r.y << " " << r.width << "x" << r.height;
            for (auto& [name, rect] : controls)
                EXPECT_FALSE(overlaps(r, rect)) << box->name << " over " << name << " at " << w << "x" << h;
        }
        // The boxes are checked against the controls in the loop, but against each other only
        // here.
        EXPECT_FALSE(overlaps(hints->hintBox->GetComponent<RectTransform>()->GetWorldRect(),
                              hints->messageBox->GetComponent<RectTransform>()->GetWorldRect()));
        for (TaskMarker* marker : markers) {
            // Markers get the same bounds and overlap checks as the boxes, but may cross the
            // survivor's area.
            const ui::Rect r = marker->markerRect->GetWorldRect();
            EXPECT_TRUE(r.xMin() >= 0 && r.yMin() >= 0 && r.xMax() <= w && r.yMax() <= h)
                << marker->gameObject()->name << " off the screen at " << w << "x" << h;
            for (auto& [name, rect] : controls)
                EXPECT_FALSE(overlaps(r, rect)) << marker->gameObject()->name << " under " << name << " at " << w << "x" << h << " marker " << r.x << "," << r.y << " " << r.width << "x" << r.height << " control " << rect.x << "," << rect.y << " " << rect.width << "x" << rect.height;
        }
    }
}

// With the tablet open the subtitles move to where they cover none of its controls, and they
// step aside while a verdict waits for its confirmation.
TEST_F(LayoutsTest, SubtitlesGiveWayToTheTablet) {
    ASSERT_TRUE(Load("CheckpointHud.json"));
    ASSERT_TRUE(Load("TabletMenu.json"));
    ASSERT_TRUE(Load("HintPanel.json"));
    ASSERT_TRUE(Load("Tablet.json"));
    SetDay(7, 0);
    Frame();
    UIManager::Instance()->SetVisible(true);
    // The tab is made interactable before the click, which has to succeed for page 0 to be the one
    // measured.
    UIManager::Instance()->SetTabInteractable(0, true);
    ASSERT_TRUE(Click("UIManager/tabs/0"));
    SpeechLine line;
    line.textKey = "TUTORIAL_DAY1_STEP5";
    line.speaksOnPanel = false;
    HintPanel* hints = HintPanel::Instance();
    hints->ShowHint(line, false);
    auto overlaps = [](const ui::Rect& a, const ui::Rect& b) {
        return a.xMin() < b.xMax() - 0.5f && b.xMin() < a.xMax() - 0.5f && a.yMin() < b.yMax() - 0.5f &&
               b.yMin() < a.yMax() - 0.5f;
    };
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{960, 600}, std::pair{1560, 720}}) {
        Screen::SetSize(w, h);
        Frame();
        Frame();
        ASSERT_TRUE(hints->hintBox->activeInHierarchy());
        const ui::Rect hint = hints->hintBox->GetComponent<RectTransform>()->GetWorldRect();
        std::vector<ui::WidgetView> views;
        ui::CollectWidgets(views);
        int tabletControls = 0;
        for (const ui::WidgetView& v : views) {
            // The Selectable must be on the object itself, which leaves out graphics that merely
            // belong to a control.
            if (!v.raycastTarget || !v.object->GetComponent<Selectable>()) continue;
            // The HUD layouts are loaded as well, so only descendants of the UIManager count as
            // tablet controls.
            if (!v.object->transform()->IsChildOf(UIManager::Instance()->transform())) continue;
            ++tabletControls;
            EXPECT_FALSE(overlaps(hint, v.screenRect)) << "subtitles over " << PathOf(v.object) << " at " << w << "x" << h;
        }
        EXPECT_GT(tabletControls, 5);
    }
    // A verdict chosen: the question and its confirm button are up, the subtitles are not.
    auto* page = dynamic_cast<InspectionPage*>(UIManager::Instance()->Page(0));
    // The cast gives null if page 0 is another kind of page, and the next line dereferences it.
    ASSERT_NE(page, nullptr);
    page->noSurvivorObject->SetActive(false);  // as with a survivor at the desk
    ASSERT_TRUE(Click("InspectionPage/verdictButtons/2"));
    ASSERT_TRUE(page->IsQuestionShown());
    Frame();
    // Held back is not the same as dismissed: the box is inactive while HintShown() stays true, so
    // the hint can return without another ShowHint call.
    EXPECT_TRUE(hints->HeldBack());
    EXPECT_FALSE(hints->hintBox->activeInHierarchy());
    EXPECT_TRUE(hints->HintShown());
    // Taken back: they return. Closing the tablet with a verdict chosen lets them back too.
    ASSERT_TRUE(Click("InspectionPage/verdictButtons/2"));
    // The second click on the same verdict button undoes the choice; the state is read after a
    // frame.
    Frame();
    EXPECT_FALSE(hints->HeldBack());
    EXPECT_TRUE(hints->hintBox->activeInHierarchy());
    // Another verdict is chosen so that the hint is held back again, this time to be released by
    // closing the tablet instead of by a click.
    ASSERT_TRUE(Click("InspectionPage/verdictButtons/1"));
    Frame();
    EXPECT_TRUE(hints->HeldBack());
    UIManager::Instance()->SetVisible(false);
    Frame();
    EXPECT_FALSE(hints->HeldBack());
    EXPECT_TRUE(hints->hintBox->activeInHierarchy());
}

}  // namespace
