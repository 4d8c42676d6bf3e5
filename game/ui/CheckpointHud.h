#pragma once
// The HUD of the working day: the interaction prompt, the run/crouch/zoom toggles, the tool
// bar, the use button, the next-survivor button, the auto-supply toggle, the test-kit count
// and the flashlight mode indicators. Its touch controls can be moved by the layout editor.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Event.h"
#include "game/core/SceneSingleton.h"
#include "game/ui/HudButtonKind.h"

namespace gw {

class Button;
class CanvasGroup;
class HudButton;
class Image;
class MovableControl;
class RectTransform;
class Text;
class ToolSlotButton;

class CheckpointHud final : public Component, public SceneSingleton<CheckpointHud> {
    GW_COMPONENT(CheckpointHud)
public:
    static constexpr int kSlotCount = 5;
    static constexpr int kButtonCount = 6;

    // Scene settings.
    Ref<CanvasGroup> panel;
    Ref<Text> promptText;
    /// Six buttons in HudButtonKind order.
    std::vector<Ref<HudButton>> buttons;
    Ref<Button> nextSurvivorButton;
    Ref<GameObject> modeOneIndicator;
    Ref<GameObject> modeTwoIndicator;
    std::vector<Ref<ToolSlotButton>> toolSlots;
    Ref<Text> testKitText;
    Ref<Button> autoSupplyButton;
    Ref<Image> autoSupplyIcon;
    Ref<Text> autoSupplyLabel;
    Ref<GameObject> autoSupplyPriceTag;
    Color autoSupplyOnColour{0, 1, 0, 1};
    Color autoSupplyOffColour{1.f, 0.58f, 0.52f, 1};
    std::vector<Ref<MovableControl>> layoutControls;
    /// The use button's rect (the press trick shrinks it for one frame).
    Ref<RectTransform> useButtonRect;
    Vector2 useButtonSize{204, 208};

    void Visit(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void Update() override;

    /// Shows or hides one HUD button; the interact prompt also takes its text.
    void SetButtonVisible(HudButtonKind type, bool visible, const std::string& interactName = {});
    /// Highlights buttons 0 to 4 (the tablet button has no highlight).
    void SetButtonHighlighted(HudButtonKind type, bool isHL);
    HudButton* ButtonOf(HudButtonKind type) const;

    /// Tool-bar slot `index` shows the tool's name and icon.
    void ShowToolInSlot(int index, const std::string& displayName, const std::string& icon);
    void ShowSlot(int index);
    /// Hides tool-bar slot `index`.
    void HideSlot(int index);
    /// The slot of the held tool; -1 for none.
    void HighlightSlot(int index);
    ToolSlotButton* SelectedSlot() const;

    void SetTestKitCount(int count);
    void SetVisible(bool isActive);
    bool IsVisible() const;
    /// The next-survivor button accepts presses or not (the spawner switches it).
    void SetNextSurvivorInteractable(bool interactable);
    /// The next-survivor button (or the tutorial's pointer at it): the spawner calls the next
    /// one in.
    ui::Event<> NextSurvivorRequested;
    void SetAutoSupplyToggleVisible(bool isShow);
    /// The auto-supply label and icon in the on or off colour.
    void SetAutoSupplyColour(bool isOn);
    /// Flashlight mode: 1 and 2 show their indicator, 0 hides both, others change nothing.
    void SetSwitchIndicator(int mode);
    /// Places the movable controls: the custom layout when one was saved, else the default.
    void PlaceControls();

private:
    void OnNextSurvivor();
    void RequestNextSurvivor();
    void OnAutoSupply();
    Ref<ToolSlotButton> selectedSlot_;
};

}  // namespace gw
