/*
 * Checks that a whole screen can be built from a JSON scene document, and that a wrong field name
 * stops the load. The first test loads a canvas with a panel of controls into the active scene,
 * steps one frame, then finds the controls by path and compares their fields and placement with
 * the document. The second expects the loader to return false and name the offending field in its
 * error text.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/core/SceneFile.h"
#include "engine/io/Json.h"
#include "engine/input/TouchJoystick.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UI.h"

using namespace gw;
using gw::testing::UiTest;

// Screens are written as scene files: every widget loads its settings by field name.
TEST_F(UiTest, ScreenLayoutsLoadFromSceneFiles) {
    // Enum fields are written as numbers and checked by name below: imageType 1 is Filled and
    // alignment 4 is MiddleCenter. Vectors are arrays, while colour and padding are objects. The
    // toggle refers to its group by the path of the object that holds it.
    const char* doc = R"({"objects": [{
      "name": "Settings",
      "components": [{"type": "RectTransform"}, {"type": "Canvas", "sortOrder": 4, "matchWidthOrHeight": 1}],
      "children": [
        {"name": "panel",
         "components": [
           {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
           {"type": "CanvasGroup", "alpha": 1, "blocksRaycasts": true},
           {"type": "VerticalLayoutGroup", "spacing": 10, "padding": {"left": 20, "top": 30}},
           {"type": "ToggleGroup"}],
         "children": [
           {"name": "musicSlider", "components": [
              {"type": "RectTransform", "sizeDelta": [400, 40]},
              {"type": "Image", "imageType": 1, "fillMethod": 0, "fillAmount": 0.5, "color": {"r": 1, "g": 0, "b": 0, "a": 1}},
              {"type": "Slider", "minValue": 0, "maxValue": 1, "value": 0.25}]},
           {"name": "musicLabel", "components": [
              {"type": "RectTransform", "sizeDelta": [400, 40]},
              {"type": "Text", "text": "<b>Music</b>", "fontSize": 28, "alignment": 4, "raycastTarget": false}]},
           {"name": "tabToggle", "components": [
              {"type": "RectTransform", "sizeDelta": [100, 40]},
              {"type": "Image"},
              {"type": "Toggle", "isOn": true, "group": "Settings/panel"}]},
           {"name": "joystick", "components": [
              {"type": "RectTransform", "sizeDelta": [200, 200]},
              {"type": "Image"},
              {"type": "TouchJoystick", "horizontalAxis": "DroneHorizontal", "deadZone": 0.1}]}
         ]}
      ]}]})";
    std::string error;
    // The fixture's own canvas is already in this scene, so the lookups below start from the root
    // name "Settings".
    ASSERT_TRUE(LoadSceneJson(Json::parse(doc), "settings.json", *SceneManager::GetActiveScene(), error)) << error;
    // A frame passes before the widgets are read, so that work done during a step has had its
    // turn.
    Frame();

    // The slider really sits under "panel"; the path leaves that level out, and the lookup must
    // still find it.
    auto* slider = ui::FindControl<Slider>("Settings/musicSlider");
    ASSERT_NE(slider, nullptr);
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    auto* image = slider->GetComponent<Image>();
    EXPECT_EQ(image->type, ImageType::Filled);
    EXPECT_EQ(image->color, Color(1, 0, 0, 1));
    Text* label = ui::FindText("Settings/musicLabel");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->alignment, TextAnchor::MiddleCenter);
    EXPECT_EQ(label->PlainText(), "Music");
    auto* toggle = ui::FindControl<Toggle>("Settings/tabToggle");
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->isOn());
    // Not null means the group path in the document was resolved to a real ToggleGroup.
    EXPECT_NE(toggle->group(), nullptr);
    auto* stick = ui::FindControl<TouchJoystick>("Settings/joystick");
    ASSERT_NE(stick, nullptr);
    EXPECT_EQ(stick->horizontalAxis, "DroneHorizontal");

    // The layout group stacked them from the top-left less the padding.
    ui::Rect r = ui::FindControl<RectTransform>("Settings/musicLabel")->GetWorldRect();
    // The panel fills the screen, so its padding counts from the screen's corner. The label is
    // second in the stack: top padding 30, slider height 40 and spacing 10 put it at y = 80.
    EXPECT_NEAR(r.x, 20, 0.01f);
    EXPECT_NEAR(r.y, 30 + 40 + 10, 0.01f);
    // Goes through the path-based setter, with a value inside the slider's 0 to 1 range.
    EXPECT_TRUE(ui::SetSlider("Settings/musicSlider", 0.75f).ok());
}

TEST_F(UiTest, MisspeltWidgetFieldsAreLoadErrors) {
    // The doubled "m" in the field name is deliberate; correcting it would defeat the test.
    const char* doc = R"({"objects": [{"name": "S", "components": [
        {"type": "RectTransform"}, {"type": "Image", "fillAmmount": 0.5}]}]})";
    std::string error;
    EXPECT_FALSE(LoadSceneJson(Json::parse(doc), "bad.json", *SceneManager::GetActiveScene(), error));
    // The message has to name the field, so that whoever wrote the scene file can find the
    // mistake.
    EXPECT_NE(error.find("fillAmmount"), std::string::npos) << error;
}
