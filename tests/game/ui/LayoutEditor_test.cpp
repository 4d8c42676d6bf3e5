// Touch-control layouts: records, the editor's default and custom layouts, the HUDs using them.
#include <gtest/gtest.h>

#include "engine/io/Preferences.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/core/GameUtils.h"
#include "game/ui/CheckpointHud.h"
#include "game/ui/DefenseHud.h"
#include "game/ui/LayoutEditor.h"
#include "game/ui/LayoutRecord.h"
#include "game/ui/MovableControl.h"
#include "tests/game/ui/UiFixture.h"

using namespace gw;

namespace {

// Follows touch layouts from the JSON record through the editor to the live controls of both HUDs.
// The editor moves copies that share a controlKey with the live controls, and saving writes the
// copies to Preferences under Custom_ keys and sets a flag. PlaceControls, or closing the editor
// during a game session, puts the stored records on the HUDs: the custom ones once the flag is
// set, otherwise those under Default_, captured from the scene on the first start. A record with a
// missing or mistyped part is refused whole, never applied in part.
TEST(LayoutRecordTest, RoundTripsAndRefusesWhatIsNotARecord) {
    LayoutRecord r;
    r.position = {-420.5f, 110.f};
    r.size = {1.2f, 1.2f, 1.f};
    r.alpha = 0.4f;
    const std::string text = r.ToJson();
    EXPECT_NE(text.find("\"position\":{\"x\""), std::string::npos) << text;
    auto back = LayoutRecord::FromJson(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->position, r.position);
    EXPECT_EQ(back->size, r.size);
    EXPECT_FLOAT_EQ(back->alpha, r.alpha);
    for (const char* bad : {"", "NULL", "[]", "{\"position\":[1,2],\"size\":{\"x\":1,\"y\":1,\"z\":1},\"alpha\":1}",
                            "{\"position\":{\"x\":1,\"y\":2},\"size\":{\"x\":1,\"y\":1},\"alpha\":1}",
                            "{\"position\":{\"x\":\"a\",\"y\":2},\"size\":{\"x\":1,\"y\":1,\"z\":1},\"alpha\":1}"})
        EXPECT_FALSE(LayoutRecord::FromJson(bad)) << bad;
}

class LayoutEditorTest : public gw::testing::UiFixture {
protected:
    // The session flag is on because closing the editor passes the layout to the HUDs only during
    // a game; the last test turns it off. The defaults have been captured by the time the frame
    // has run.
    void SetUp() override {
        UiFixture::SetUp();
        GameUtils::SetInGameSession(true);
        Load("CheckpointHud.json");
        Load("DefenseHud.json");
        Load("LayoutEditor.json");
        editor = LayoutEditor::Instance();
        hud = CheckpointHud::Instance();
        Frame();
    }
    // The editor's copy for a key, or null when it has none.
    MovableControl* Copy(const std::string& key) const {
        for (auto& c : editor->controls)
            if (c->controlKey == key) return c.Get();
        return nullptr;
    }
    // The control the player really uses for the same key, looked up in the checkpoint HUD first
    // and then in the defense HUD; null when neither has it.
    MovableControl* Live(const std::string& key) const {
        for (auto& c : hud->layoutControls)
            if (c->controlKey == key) return c.Get();
        for (auto& c : DefenseHud::Instance()->layoutControls)
            if (c->controlKey == key) return c.Get();
        return nullptr;
    }
    LayoutEditor* editor = nullptr;
    CheckpointHud* hud = nullptr;
};

TEST_F(LayoutEditorTest, FirstStartCapturesTheSceneLayoutAsDefault) {
    EXPECT_EQ(Preferences::GetInt(LayoutEditor::kDefaultsKey), 1);
    MovableControl* use = Copy("CheckpointUse");
    ASSERT_NE(use, nullptr);
    auto record = LayoutRecord::FromJson(Preferences::GetString("Default_CheckpointUse"));
    ASSERT_TRUE(record);
    // The copy hasn't been moved yet, so its position is still the one from the scene.
    EXPECT_EQ(record->position, use->rect()->anchoredPosition);
    // Without this flag the HUDs keep to the defaults, so capturing them must not set it.
    EXPECT_FALSE(Preferences::HasKey(LayoutEditor::kCustomKey));
}

TEST_F(LayoutEditorTest, SelectingDraggingSizingAndSavingACopy) {
    editor->SetVisible(true);
    MovableControl* use = Copy("CheckpointUse");
    const Vector2 start = use->rect()->anchoredPosition;
    // A finger goes down on the copy, drags it 100 px left, lets go.
    const Vector2 at = use->rect()->GetWorldRect().center();
    ui::PointerDown(at, 0);
    EXPECT_EQ(editor->Selected(), use);
    EXPECT_TRUE(use->IsSelected());
    ui::PointerMove(at + Vector2(-100, 0), 0);
    ui::PointerUp(at + Vector2(-100, 0), 0);
    // Only a clear move to the left is asked for, at least 50 units for the 100 px drag, so the
    // test doesn't depend on the scale between screen and layout. The finger moved level, so y
    // must not change at all.
    EXPECT_LT(use->rect()->anchoredPosition.x, start.x - 50.f);
    EXPECT_FLOAT_EQ(use->rect()->anchoredPosition.y, start.y);
    // The sliders act on the selected copy, so the selection made by the touch has to outlast the
    // finger being lifted.
    ASSERT_TRUE(ui::SetSlider("LayoutEditor/sizeSlider", 1.3f).ok());
    EXPECT_EQ(editor->sizeText->text, "1.3");
    EXPECT_FLOAT_EQ(use->transform()->localScale().x, 1.3f);
    ASSERT_TRUE(ui::SetSlider("LayoutEditor/opacitySlider", 0.5f).ok());
    EXPECT_EQ(editor->opacityText->text, "0.5");
    EXPECT_FLOAT_EQ(use->group()->alpha, 0.5f);
    ASSERT_TRUE(Click("LayoutEditor/saveButton"));
    EXPECT_EQ(Preferences::GetInt(LayoutEditor::kCustomKey), 1);
    ASSERT_TRUE(Click("LayoutEditor/closeButton"));
    // The live control takes the saved layout when the editor closes in the game.
    MovableControl* live = Live("CheckpointUse");
    EXPECT_EQ(live->rect()->anchoredPosition, use->rect()->anchoredPosition);
    EXPECT_FLOAT_EQ(live->transform()->localScale().x, 1.3f);
    EXPECT_FLOAT_EQ(live->group()->alpha, 0.5f);
    // Closing also drops the selection, so no copy is still marked when the editor opens again.
    EXPECT_FALSE(editor->IsVisible());
    EXPECT_EQ(editor->Selected(), nullptr);
    EXPECT_FALSE(use->IsSelected());
}

TEST_F(LayoutEditorTest, ResetWithoutSaveLeavesTheCustomRecords) {
    editor->SetVisible(true);
    MovableControl* use = Copy("CheckpointUse");
    editor->Select(use);
    // Moves the copy directly and calls the slider's handler by hand; the touch path is covered by
    // the test above.
    use->rect()->anchoredPosition += Vector2(-200, 50);
    editor->OnSizeChanged(0.8f);
    editor->SaveLayout();
    // Kept as raw text, so the check after the reset catches any rewriting of the record, even one
    // with equal values.
    const std::string saved = Preferences::GetString("Custom_CheckpointUse");
    const Vector2 custom = use->rect()->anchoredPosition;

    // Reset puts the defaults on the copies only. Until the player saves, the stored custom
    // records stay as they were, and closing applies those.
    ASSERT_TRUE(Click("LayoutEditor/resetButton"));
    auto def = LayoutRecord::FromJson(Preferences::GetString("Default_CheckpointUse"));
    EXPECT_EQ(use->rect()->anchoredPosition, def->position);  // the copy shows the default
    ASSERT_TRUE(Click("LayoutEditor/closeButton"));
    EXPECT_EQ(Preferences::GetString("Custom_CheckpointUse"), saved);
    // The HUD keeps the custom layout, and so does the editor when opened again.
    EXPECT_EQ(Live("CheckpointUse")->rect()->anchoredPosition, custom);
    editor->SetVisible(true);
    // The copy was last showing the default, so opening the editor has to load the stored layout
    // again.
    EXPECT_EQ(use->rect()->anchoredPosition, custom);
}

TEST_F(LayoutEditorTest, WithoutCustomLayoutTheHudsUseDefaultsAndMissingOnesKeepTheScene) {
    MovableControl* jump = Live("CheckpointJump");
    MovableControl* fire = Live("DefenseFire");
    LayoutRecord moved;
    moved.position = {-600, 300};
    Preferences::SetString("Default_CheckpointJump", moved.ToJson());
    // With neither a custom nor a default record the control has nothing to follow, and
    // PlaceControls must leave it where the scene put it.
    Preferences::DeleteKey("Default_DefenseFire");
    const Vector2 fireScene = fire->rect()->anchoredPosition;
    hud->PlaceControls();
    DefenseHud::Instance()->PlaceControls();
    EXPECT_EQ(jump->rect()->anchoredPosition, moved.position);
    EXPECT_EQ(fire->rect()->anchoredPosition, fireScene);
    // A custom record is ignored until a custom layout has been saved.
    LayoutRecord custom;
    custom.position = {-700, 100};
    Preferences::SetString("Custom_CheckpointJump", custom.ToJson());
    hud->PlaceControls();
    EXPECT_EQ(jump->rect()->anchoredPosition, moved.position);
    // The same record that was ignored a moment ago now wins over the default; only the flag has
    // changed.
    Preferences::SetInt(LayoutEditor::kCustomKey, 1);
    hud->PlaceControls();
    EXPECT_EQ(jump->rect()->anchoredPosition, custom.position);
    // A custom record that does not parse leaves the control where it is.
    Preferences::SetString("Custom_CheckpointJump", "{broken");
    hud->PlaceControls();
    EXPECT_EQ(jump->rect()->anchoredPosition, custom.position);
}

TEST_F(LayoutEditorTest, SlidersWithNothingSelectedOnlyChangeTheirText) {
    editor->SetVisible(true);
    std::vector<std::pair<Vector3, float>> before;
    // Takes the scale and opacity of every copy, since a slider with nothing selected must not
    // fall back on any of them.
    for (auto& c : editor->controls) before.emplace_back(c->transform()->localScale(), c->group()->alpha);
    ASSERT_TRUE(ui::SetSlider("LayoutEditor/sizeSlider", 0.7f).ok());
    ASSERT_TRUE(ui::SetSlider("LayoutEditor/opacitySlider", 0.3f).ok());
    EXPECT_EQ(editor->sizeText->text, "0.7");
    EXPECT_EQ(editor->opacityText->text, "0.3");
    for (std::size_t i = 0; i < editor->controls.size(); ++i) {
        EXPECT_EQ(editor->controls[i]->transform()->localScale(), before[i].first);
        EXPECT_FLOAT_EQ(editor->controls[i]->group()->alpha, before[i].second);
    }
}

TEST_F(LayoutEditorTest, TheTabsSwapTheGroupsAndClearTheSelection) {
    editor->SetVisible(true);
    editor->Select(Copy("CheckpointRun"));
    ASSERT_TRUE(Click("LayoutEditor/defenseTabToggle"));
    EXPECT_TRUE(editor->defenseGroup->IsShown());
    EXPECT_FALSE(editor->checkpointGroup->IsShown());
    EXPECT_EQ(editor->Selected(), nullptr);
    EXPECT_FALSE(Copy("CheckpointRun")->IsSelected());
    // One tab change gives one click sound, although one group goes and the other comes.
    EXPECT_EQ(audio->ActiveCountOf("ButtonClick"), 1);
    // Only the copies of the shown group can be taken.
    EXPECT_FALSE(ui::IsReachable(Copy("CheckpointRun")->gameObject()));
    EXPECT_TRUE(ui::IsReachable(Copy("DefenseFire")->gameObject()));
    ASSERT_TRUE(Click("LayoutEditor/checkpointTabToggle"));
    EXPECT_TRUE(editor->checkpointGroup->IsShown());
    EXPECT_FALSE(editor->defenseGroup->IsShown());
}

TEST_F(LayoutEditorTest, SelectSetsTheSlidersFromTheControl) {
    editor->SetVisible(true);
    MovableControl* zoom = Copy("CheckpointZoom");
    // Set on the copy behind the editor's back, so the slider values below can only come from
    // Select reading the control.
    zoom->transform()->SetLocalScale({1.4f, 1.4f, 1.4f});
    zoom->group()->alpha = 0.6f;
    editor->Select(zoom);
    EXPECT_FLOAT_EQ(editor->sizeSlider->value(), 1.4f);
    EXPECT_FLOAT_EQ(editor->opacitySlider->value(), 0.6f);
    // Counts over all copies: exactly one may be marked, not just the chosen one.
    int frames = 0;
    for (auto& c : editor->controls) frames += c->IsSelected() ? 1 : 0;
    EXPECT_EQ(frames, 1);
}

TEST_F(LayoutEditorTest, ClosingOutsideTheGameLeavesTheHudsAlone) {
    GameUtils::SetInGameSession(false);
    editor->SetVisible(true);
    MovableControl* use = Copy("CheckpointUse");
    editor->Select(use);
    use->rect()->anchoredPosition += Vector2(-300, 0);
    editor->SaveLayout();
    // Read after saving, so the comparison covers the closing alone: the layout is stored, but
    // outside a session Close must not move the live controls.
    const Vector2 live = Live("CheckpointUse")->rect()->anchoredPosition;
    editor->Close();
    EXPECT_EQ(Live("CheckpointUse")->rect()->anchoredPosition, live);
}

}  // namespace
