/*
 * Runs the checkpoint's on-screen controls: prompt and tool buttons, the next-survivor button, the
 * auto-supply toggle and the mode indicators. Awake wires the clicks and Start then sets the
 * opening state and places the movable controls. Other code drives the display through the
 * setters, while a press of the next-survivor button leaves as the NextSurvivorRequested event.
 * Scene references are tested before use, so a control that is not assigned is skipped.
 */
#include "game/ui/CheckpointHud.h"

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/io/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/AudioManager.h"
#include "game/core/GameUtils.h"
#include "game/ui/DayProgress.h"
#include "game/ui/HudButton.h"
#include "game/ui/LayoutEditor.h"
#include "game/ui/MovableControl.h"
#include "game/ui/ToolSlotButton.h"
#include "game/ui/TutorialPointer.h"
#include "game/ui/UIManager.h"

namespace gw {

namespace {

void PlayClick() {
    if (auto* audio = AudioManager::Instance()) audio->Play("ButtonClick");
}

constexpr float kNextPointerSize = 90.f;

}  // namespace

void CheckpointHud::Visit(FieldVisitor& v) {
    GW_FIELD(v, panel);
    GW_FIELD(v, promptText);
    GW_FIELD(v, buttons);
    GW_FIELD(v, nextSurvivorButton);
    GW_FIELD(v, modeOneIndicator);
    GW_FIELD(v, modeTwoIndicator);
    GW_FIELD(v, toolSlots);
    GW_FIELD(v, testKitText);
    GW_FIELD(v, autoSupplyButton);
    GW_FIELD(v, autoSupplyIcon);
    GW_FIELD(v, autoSupplyLabel);
    GW_FIELD(v, autoSupplyPriceTag);
    GW_FIELD(v, autoSupplyOnColour);
    GW_FIELD(v, autoSupplyOffColour);
    GW_FIELD(v, layoutControls);
    GW_FIELD(v, useButtonRect);
    GW_FIELD(v, useButtonSize);
}

void CheckpointHud::Awake() {
    if (Button* b = nextSurvivorButton.Get())
        b->onClick.AddListener(this, [this] { OnNextSurvivor(); });
    if (Button* b = autoSupplyButton.Get())
        b->onClick.AddListener(this, [this] { OnAutoSupply(); });
    // Added in Awake, so the listener is already in place when Start switches auto supply on.
    GameUtils::AutoSupplyChanged().AddListener(this, [this](bool on) { SetAutoSupplyColour(on); });
    // The tablet button of the HUD (shown once the tablet has been picked up) opens the
    // tablet like the one of the corner menu.
    if (HudButton* tablet = ButtonOf(HudButtonKind::TabletButton))
        if (auto* b = tablet->GetComponent<Button>())
            b->onClick.AddListener(this, [] {
                if (auto* audio = AudioManager::Instance()) audio->Play("TabletSelect");
                if (auto* ui = UIManager::Instance()) ui->SetVisible(true);
            });
}

void CheckpointHud::Start() {
    // Hidden at first; SetButtonVisible can show it later.
    SetButtonVisible(HudButtonKind::TabletButton, false);
    if (GameObject* tag = autoSupplyPriceTag.Get()) tag->SetActive(false);
    if (Text* label = autoSupplyLabel.Get())
        if (auto* rect = label->GetComponent<RectTransform>()) {
            rect->sizeDelta = Vector2(-20, 0);
            rect->anchoredPosition = Vector2(0, 0);
        }
    GameUtils::SetAutoSupplyEnabled(true);
    PlaceControls();
}

void CheckpointHud::Update() {
    // A finger that pressed the use button keeps turning the view: for the frame of the press
    // the button shrinks to a point, so the look pad's swipe-in takes the finger over.
    const CanvasGroup* group = panel.Get();
    RectTransform* rect = useButtonRect.Get();
    // While the panel takes no raycasts the size is left alone, so a button shrunk just before
    // that stays small until the panel takes them again.
    if (!group || !group->blocksRaycasts || !rect) return;
    // GetButtonDown holds for the press frame only, so the next frame reaches the other branch and
    // restores the size even if the finger is still down. The shrunk length is about 1.41, so
    // useButtonSize must be longer than that for the restore to happen.
    if (Input::GetButtonDown("useButton")) {
        rect->sizeDelta = Vector2(1, 1);
    } else if (glm::length(rect->sizeDelta) < glm::length(useButtonSize)) {
        rect->sizeDelta = useButtonSize;
    }
}

// The kind's number is the index into the scene's button list, so the list must keep the order of
// the enumeration. An index outside the list gives null, which callers treat as no button.
HudButton* CheckpointHud::ButtonOf(HudButtonKind type) const {
    const int index = static_cast<int>(type);
    if (index < 0 || index >= static_cast<int>(buttons.size())) return nullptr;
    return buttons[static_cast<std::size_t>(index)].Get();
}

void CheckpointHud::SetButtonVisible(HudButtonKind type, bool visible,
                                     const std::string& interactName) {
    HudButton* button = ButtonOf(type);
    if (button) button->SetShown(visible);
    // The text changes only when the prompt is shown; hiding it leaves the old text in place.
    if (type == HudButtonKind::InteractPrompt && visible)
        if (Text* t = promptText.Get()) t->text = interactName;
}

void CheckpointHud::SetButtonHighlighted(HudButtonKind type, bool isHL) {
    // The tablet button takes no highlight, so requests for it are dropped.
    if (type == HudButtonKind::TabletButton) return;
    if (HudButton* button = ButtonOf(type)) button->SetHighlighted(isHL);
}

static ToolSlotButton* SlotAt(const std::vector<Ref<ToolSlotButton>>& slots, int index) {
    if (index < 0 || index >= static_cast<int>(slots.size())) return nullptr;
    return slots[static_cast<std::size_t>(index)].Get();
}

void CheckpointHud::ShowToolInSlot(int index, const std::string& displayName,
                                   const std::string& icon) {
    if (ToolSlotButton* slot = SlotAt(toolSlots, index)) slot->ShowTool(displayName, icon);
}

void CheckpointHud::ShowSlot(int index) {
    if (ToolSlotButton* slot = SlotAt(toolSlots, index)) slot->gameObject()->SetActive(true);
}

void CheckpointHud::HideSlot(int index) {
    if (ToolSlotButton* slot = SlotAt(toolSlots, index)) slot->gameObject()->SetActive(false);
}

// An index without a slot, such as -1, clears the selection: the old slot is unselected and
// nothing replaces it.
void CheckpointHud::HighlightSlot(int index) {
    ToolSlotButton* next = SlotAt(toolSlots, index);
    ToolSlotButton* old = selectedSlot_.Get();
    // Unselect comes before select, so choosing the slot that is already selected still leaves it
    // shown as selected.
    if (old) old->ShowUnselected();
    selectedSlot_ = Ref<ToolSlotButton>(next);
    if (next) next->ShowSelected();
}

ToolSlotButton* CheckpointHud::SelectedSlot() const {
    return selectedSlot_.Get();
}

void CheckpointHud::SetTestKitCount(int count) {
    if (Text* t = testKitText.Get()) t->text = std::to_string(count);
}

void CheckpointHud::SetVisible(bool isActive) {
    if (CanvasGroup* group = panel.Get()) group->SetShown(isActive);
}

bool CheckpointHud::IsVisible() const {
    const CanvasGroup* group = panel.Get();
    return group && group->IsShown();
}

void CheckpointHud::SetNextSurvivorInteractable(bool interactable) {
    Log(std::string("SetNextOneInteractable  ") + (interactable ? "True" : "False"));
    Button* button = nextSurvivorButton.Get();
    // The tutorial pointer appears only when the button is being enabled, on day 1 at tutorial
    // step 2.
    if (interactable && button) {
        const DayProgress* days = SceneSingleton<DayProgress>::Instance();
        if (days && days->Day() == 1 && days->TutorialStep() == 2)
            if (auto* pointer = TutorialPointer::Instance())
                pointer->PointAt(
                    [self = Ref<CheckpointHud>(this)] {
                        // The pointer's callback goes straight to the request and not through
                        // OnNextSurvivor, so it plays the click itself. It runs later, hence the
                        // Ref that is resolved again before use.
                        PlayClick();
                        if (CheckpointHud* hud = self.Get()) hud->RequestNextSurvivor();
                    },
                    button->GetComponent<RectTransform>(), kNextPointerSize);
    }
    if (button) button->interactable = interactable;
}

void CheckpointHud::SetAutoSupplyToggleVisible(bool isShow) {
    if (Button* b = autoSupplyButton.Get()) b->gameObject()->SetActive(isShow);
}

void CheckpointHud::SetAutoSupplyColour(bool isOn) {
    const Color colour = isOn ? autoSupplyOnColour : autoSupplyOffColour;
    if (Text* label = autoSupplyLabel.Get()) label->color = colour;
    if (Image* icon = autoSupplyIcon.Get()) icon->color = colour;
}

void CheckpointHud::SetSwitchIndicator(int mode) {
    // Mode 0 turns both indicators off, and 1 or 2 lights its own and clears the other. Any other
    // value leaves them as they were.
    if (mode < 0 || mode > 2) return;
    if (GameObject* one = modeOneIndicator.Get()) one->SetActive(mode == 1);
    if (GameObject* two = modeTwoIndicator.Get()) two->SetActive(mode == 2);
}

void CheckpointHud::PlaceControls() {
    // One saved key decides for the whole layout, so the controls are either all custom or all
    // default.
    const bool custom = Preferences::HasKey(LayoutEditor::kCustomKey);
    for (const Ref<MovableControl>& ref : layoutControls)
        if (MovableControl* control = ref.Get())
            custom ? control->ApplyCustom() : control->ApplyDefault();
}

void CheckpointHud::OnNextSurvivor() {
    PlayClick();
    RequestNextSurvivor();
}

// Shared by the button and the tutorial pointer. With no listener the event would do nothing
// visible, so the error is logged to explain a dead button.
void CheckpointHud::RequestNextSurvivor() {
    if (NextSurvivorRequested.listenerCount() == 0)
        LogError("no survivor spawner answers the next-survivor button");
    NextSurvivorRequested.Invoke();
}

void CheckpointHud::OnAutoSupply() {
    PlayClick();
    // Only the setting is flipped here; the label and icon are recoloured by the AutoSupplyChanged
    // listener, which also covers changes made elsewhere.
    GameUtils::SetAutoSupplyEnabled(!GameUtils::AutoSupplyEnabled());
}

GW_REGISTER_COMPONENT(CheckpointHud);

}  // namespace gw
