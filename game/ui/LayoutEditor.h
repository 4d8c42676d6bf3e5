#pragma once
// The editor where the player moves, sizes and fades the on-screen touch controls: editable
// copies of the controls of both HUDs in two groups, two sliders for the selected copy, and
// reset, save and close buttons. The layout the scene was built with becomes the default the
// first time the editor starts.
#include <vector>

#include "engine/core/GameObject.h"
#include "game/core/SceneSingleton.h"

namespace gw {

class Button;
class CanvasGroup;
class MovableControl;
class Slider;
class Text;
class Toggle;

class LayoutEditor final : public Component, public SceneSingleton<LayoutEditor> {
    GW_COMPONENT(LayoutEditor)
public:
    static constexpr const char* kDefaultsKey = "DefaultButton";
    static constexpr const char* kCustomKey = "SaveCustomButton";

    // Scene settings.
    Ref<CanvasGroup> panel;
    Ref<Button> resetButton;
    Ref<Button> saveButton;
    Ref<Button> closeButton;
    Ref<Slider> sizeSlider;
    Ref<Slider> opacitySlider;
    Ref<Text> sizeText;
    Ref<Text> opacityText;
    std::vector<Ref<MovableControl>> controls;
    Ref<Toggle> checkpointTabToggle;
    Ref<Toggle> defenseTabToggle;
    Ref<CanvasGroup> checkpointGroup;
    Ref<CanvasGroup> defenseGroup;

    void Visit(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;

    void SetVisible(bool isActive);
    bool IsVisible() const;
    /// Makes `customButton` the copy the sliders work on.
    void Select(MovableControl* customButton);
    MovableControl* Selected() const { return selected_.Get(); }

    void OnSizeChanged(float value);
    void OnOpacityChanged(float value);
    void ResetLayout();
    void SaveLayout();
    void Close();
    void ShowCheckpointGroup(bool isOn);
    void ShowDefenseGroup(bool isOn);

    /// The scene's layout as the default, unless captured before.
    void CaptureDefaults();

private:
    void ClearSelection();
    void ShowGroups(bool checkpoint);
    Ref<MovableControl> selected_;
    bool defaultsChecked_ = false;
};

}  // namespace gw
