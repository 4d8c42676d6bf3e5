#pragma once
// The HUD of a defense: the flight joystick and up/down buttons, the fire button, three weapon
// slots (tools 5, 6, 7), the ammunition, the support counts with their cooldown rings and
// the health bar of the gate or the convoy.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/core/SceneSingleton.h"

namespace gw {

class CanvasGroup;
class Image;
class MovableControl;
class RectTransform;
class Slider;
class Text;
class TouchControl;
class WeaponSlotButton;

class DefenseHud final : public Component, public SceneSingleton<DefenseHud> {
    GW_COMPONENT(DefenseHud)
public:
    static constexpr int kFirstWeapon = 5;
    static constexpr int kWeaponSlotCount = 3;

    // Scene settings.
    Ref<CanvasGroup> panel;
    Ref<Text> barrageCountText;
    Ref<Text> launchSlowCountText;
    Ref<Text> launchFastCountText;
    Ref<Text> ammoText;
    Ref<Text> maxAmmoText;
    Ref<Slider> healthBar;
    Ref<Image> barrageCooldownFill;
    Ref<Image> launchSlowCooldownFill;
    Ref<Image> launchFastCooldownFill;
    Ref<TouchControl> joystick;
    Ref<TouchControl> fireButton;
    Ref<TouchControl> upButton;
    Ref<TouchControl> downButton;
    std::vector<Ref<WeaponSlotButton>> weaponSlots;
    std::vector<Ref<MovableControl>> layoutControls;
    Ref<RectTransform> fireButtonRect;
    Vector2 fireButtonSize{180, 180};
    /// Shown once the first one-time upgrade is bought (the offer's bought mark); the third
    /// weapon slot is offered only then.
    Ref<GameObject> firstUpgradeBoughtMark;

    void Visit(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void Update() override;

    /// Shows (taking the first weapon, the drone's grey picture) or hides the HUD.
    void SetVisible(bool isActive);
    bool IsVisible() const;
    /// Weapon slot index - 5 shows the weapon's name and icon; false when the HUD has no
    /// such slot (the equipment manager then leaves the weapon's ammunition unshown).
    bool ShowToolInSlot(int index, const std::string& displayName, const std::string& icon);
    /// The slot of tool `index`; none when negative.
    void HighlightSlot(int index);
    WeaponSlotButton* SelectedSlot() const;
    /// Only for the selected slot: "12" and "/30".
    void ShowAmmo(int index, int bullet, int maxBullet);
    /// Support count of a kind (0 barrage, 1 slow launch, 2 fast launch).
    void SetSupportCount(int kind, int count);
    /// The kind's ring fills and empties over `time` seconds, then hides.
    void StartCooldownFill(int kind, float time);
    /// Gate or convoy health, 0..1.
    void SetHealth(float value);
    void SetFlightControlsVisible(bool canMove);
    void PlaceControls();

private:
    Image* FillOf(int kind) const;
    Ref<WeaponSlotButton> selectedSlot_;
};

}  // namespace gw
