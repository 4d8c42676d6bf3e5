#pragma once
// A weapon slot of the defense HUD: slides out and grows while selected.
#include "engine/core/Tween.h"
#include "game/ui/ToolSlotButton.h"

namespace gw {

class RectTransform;

class WeaponSlotButton final : public ToolSlotButton {
    GW_COMPONENT(WeaponSlotButton)
public:
    static constexpr float kSlideTime = 0.2f;
    static constexpr float kSelectedX = -40.f;
    static constexpr float kUnselectedX = -5.f;
    static constexpr float kUnselectedScale = 0.75f;

    // Scene settings.
    Ref<Image> background;
    Ref<RectTransform> slideRect;

    void Visit(FieldVisitor& v) override;

    void ShowSelected() override;
    void ShowUnselected() override;

private:
    void Slide(float x, float scale, const Color& colour);
};

}  // namespace gw
