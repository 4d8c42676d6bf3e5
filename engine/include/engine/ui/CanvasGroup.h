#pragma once
// Shows, hides and blocks a whole subtree of widgets. Panels are shown and hidden at once by
// alpha and input blocking together (SetShown). A widget is drawn with the product of the
// alphas above it; it takes pointer input only while every group above it has alpha above 0
// and blocks raycasts, and its controls are interactable only while every group allows it.
#include "engine/core/GameObject.h"

namespace gw {

class CanvasGroup final : public Component {
    GW_COMPONENT(CanvasGroup)
public:
    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;

    void Visit(FieldVisitor& v) override;

    /// alpha 1 and blocking input, or alpha 0 and letting input through.
    void SetShown(bool shown) {
        alpha = shown ? 1.f : 0.f;
        blocksRaycasts = shown;
    }
    bool IsShown() const { return alpha > 0.f && blocksRaycasts; }
};

}  // namespace gw
