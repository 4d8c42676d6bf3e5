/*
 * Turns calls about weapons, support counts, health and flight into changes on the defense screen.
 * Showing the panel selects the first weapon, and HighlightSlot keeps the marked slot in
 * selectedSlot_, which ShowAmmo checks before it writes its numbers. Callers count tools from
 * kFirstWeapon while weaponSlots counts from 0, and WeaponSlotAt converts between the two. Scene
 * references may be empty, and the methods then skip the part that needs them.
 */
#include "game/ui/DefenseHud.h"

#include <glm/geometric.hpp>

#include "engine/input/Input.h"
#include "engine/input/TouchControl.h"
#include "engine/io/Preferences.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITween.h"
#include "game/core/GameDataManager.h"
#include "game/core/SceneSingleton.h"
#include "game/ui/LayoutEditor.h"
#include "game/ui/MovableControl.h"
#include "game/ui/ToolBelt.h"
#include "game/ui/WeaponSlotButton.h"

namespace gw {

// selectedSlot_ is left out because it is run-time state that HighlightSlot sets.
void DefenseHud::Visit(FieldVisitor& v) {
    GW_FIELD(v, panel);
    GW_FIELD(v, barrageCountText);
    GW_FIELD(v, launchSlowCountText);
    GW_FIELD(v, launchFastCountText);
    GW_FIELD(v, ammoText);
    GW_FIELD(v, maxAmmoText);
    GW_FIELD(v, healthBar);
    GW_FIELD(v, barrageCooldownFill);
    GW_FIELD(v, launchSlowCooldownFill);
    GW_FIELD(v, launchFastCooldownFill);
    GW_FIELD(v, joystick);
    GW_FIELD(v, fireButton);
    GW_FIELD(v, upButton);
    GW_FIELD(v, downButton);
    GW_FIELD(v, weaponSlots);
    GW_FIELD(v, layoutControls);
    GW_FIELD(v, fireButtonRect);
    GW_FIELD(v, fireButtonSize);
    GW_FIELD(v, firstUpgradeBoughtMark);
}

// The rings stay disabled until StartCooldownFill enables the one it runs.
void DefenseHud::Awake() {
    for (Image* fill :
         {barrageCooldownFill.Get(), launchSlowCooldownFill.Get(), launchFastCooldownFill.Get()})
        if (fill) fill->SetEnabled(false);
}

void DefenseHud::Start() {
    PlaceControls();
}

void DefenseHud::Update() {
    // The same press trick as the checkpoint's use button, on the fire button.
    const CanvasGroup* group = panel.Get();
    RectTransform* rect = fireButtonRect.Get();
    if (!group || !group->blocksRaycasts || !rect) return;
    // The press shrinks the rect to 1 by 1, a length of about 1.4. On a later frame without a new
    // press that is below the 255 or so of the default 180 by 180, so the full size comes back.
    if (Input::GetButtonDown("fireButton")) {
        rect->sizeDelta = Vector2(1, 1);
    } else if (glm::length(rect->sizeDelta) < glm::length(fireButtonSize)) {
        rect->sizeDelta = fireButtonSize;
    }
}

void DefenseHud::SetVisible(bool isActive) {
    if (CanvasGroup* group = panel.Get()) group->SetShown(isActive);
    // Hiding ends here: the selected tool and the saturation stay as they are, so whoever hides
    // the HUD must set them for the next view.
    if (!isActive) return;
    if (auto* belt = SceneSingleton<ToolBelt>::Instance()) belt->SelectTool(kFirstWeapon);
    if (auto* data = GameDataManager::Instance()) data->SetSaturation(-100.f);
    if (weaponSlots.size() > 2)
        if (WeaponSlotButton* third = weaponSlots[2].Get()) {
            // An unset mark counts as not bought, so the third slot is then hidden.
            const GameObject* mark = firstUpgradeBoughtMark.Get();
            third->gameObject()->SetActive(mark && mark->activeSelf());
        }
}

bool DefenseHud::IsVisible() const {
    const CanvasGroup* group = panel.Get();
    return group && group->IsShown();
}

static WeaponSlotButton* WeaponSlotAt(const std::vector<Ref<WeaponSlotButton>>& slots,
                                      int toolIndex) {
    // Tool 5 gives slot 0 and tool 7 slot 2; tool 4 gives -1 and, with three slots, tool 8 gives
    // 3, and both return null.
    const int index = toolIndex - DefenseHud::kFirstWeapon;
    if (index < 0 || index >= static_cast<int>(slots.size())) return nullptr;
    return slots[static_cast<std::size_t>(index)].Get();
}

bool DefenseHud::ShowToolInSlot(int index, const std::string& displayName,
                                const std::string& icon) {
    WeaponSlotButton* button = WeaponSlotAt(weaponSlots, index);
    if (!button) return false;
    button->ShowTool(displayName, icon);
    return true;
}

void DefenseHud::HighlightSlot(int index) {
    WeaponSlotButton* next = index < 0 ? nullptr : WeaponSlotAt(weaponSlots, index);
    // The old slot is unmarked before the new one is marked, so highlighting the same slot twice
    // leaves it marked. An index without a slot clears the selection, and ShowAmmo then writes
    // nothing.
    if (WeaponSlotButton* old = selectedSlot_.Get()) old->ShowUnselected();
    selectedSlot_ = Ref<WeaponSlotButton>(next);
    if (next) next->ShowSelected();
}

WeaponSlotButton* DefenseHud::SelectedSlot() const {
    return selectedSlot_.Get();
}

void DefenseHud::ShowAmmo(int index, int bullet, int maxBullet) {
    WeaponSlotButton* selected = selectedSlot_.Get();
    // Counts from a weapon that isn't selected are dropped, since the two ammunition texts are
    // shared by the slots.
    if (!selected || selected->slotIndex != index) return;
    if (Text* t = ammoText.Get()) t->text = std::to_string(bullet);
    if (Text* t = maxAmmoText.Get()) {
        std::string label = "/";
        label += std::to_string(maxBullet);
        t->text = std::move(label);
    }
}

void DefenseHud::SetSupportCount(int kind, int count) {
    // A kind outside 0 to 2 finds no text and changes nothing.
    Text* text = kind == 0   ? barrageCountText.Get()
                 : kind == 1 ? launchSlowCountText.Get()
                 : kind == 2 ? launchFastCountText.Get()
                             : nullptr;
    if (text) text->text = std::to_string(count);
}

Image* DefenseHud::FillOf(int kind) const {
    switch (kind) {
        case 0:
            return barrageCooldownFill.Get();
        case 1:
            return launchSlowCooldownFill.Get();
        case 2:
            return launchFastCooldownFill.Get();
        default:
            return nullptr;
    }
}

void DefenseHud::StartCooldownFill(int kind, float time) {
    Image* fill = FillOf(kind);
    if (!fill) return;
    // An earlier fill still running would fight over fillAmount, and its completion would hide the
    // new ring too soon.
    tween::KillAll(fill);
    fill->SetEnabled(true);
    fill->fillAmount = 1.f;
    // The callback looks the image up again through a Ref, as it may be gone when the time is up.
    Ref<Image> handle(fill);
    tween::FillAmount(fill, 0.f, time).SetEase(Ease::Linear).OnComplete([handle] {
        if (Image* image = handle.Get()) image->SetEnabled(false);
    });
}

void DefenseHud::SetHealth(float value) {
    if (Slider* bar = healthBar.Get()) bar->SetValue(value);
}

void DefenseHud::SetFlightControlsVisible(bool canMove) {
    for (TouchControl* control : {joystick.Get(), upButton.Get(), downButton.Get()})
        if (control) control->SetVisible(canMove);
}

void DefenseHud::PlaceControls() {
    // Whether the key exists decides, not its value, and the answer is read once so the controls
    // get the same layout.
    const bool custom = Preferences::HasKey(LayoutEditor::kCustomKey);
    for (const Ref<MovableControl>& ref : layoutControls)
        if (MovableControl* control = ref.Get())
            custom ? control->ApplyCustom() : control->ApplyDefault();
}

GW_REGISTER_COMPONENT(DefenseHud);

}  // namespace gw
