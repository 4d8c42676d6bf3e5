#pragma once
// A touch control whose place, scale and opacity the player can change. Both the live HUD
// control and its copy in the layout editor carry one with the same key; the layouts are
// kept in the preferences under "Default_" + key (the scene's layout, captured once) and
// "Custom_" + key (the player's).
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Pointer.h"

namespace gw {

class CanvasGroup;
class RectTransform;
struct LayoutRecord;

class MovableControl final : public Component, public ui::PointerHandler {
    GW_COMPONENT(MovableControl)
public:
    static constexpr const char* kDefaultPrefix = "Default_";
    static constexpr const char* kCustomPrefix = "Custom_";

    // Scene settings.
    /// True on the editor's copies: they can be dragged and selected.
    bool editable = false;
    std::string controlKey;
    Ref<GameObject> selectionFrame;

    void Visit(FieldVisitor& v) override;
    void Awake() override;

    void ApplyDefault();
    void ApplyCustom();
    void SaveDefault();
    void SaveCustom();
    void SetSelected(bool isSelect);
    bool IsSelected() const;

    LayoutRecord Current() const;
    void Apply(const LayoutRecord& record);
    RectTransform* rect() const { return rect_.Get(); }
    CanvasGroup* group() const { return group_.Get(); }

    void OnPointerDown(const ui::PointerEvent& e) override;
    void OnDrag(const ui::PointerEvent& e) override;

private:
    void ApplyFrom(const std::string& prefix);
    void SaveTo(const std::string& prefix) const;
    Ref<RectTransform> rect_;
    Ref<CanvasGroup> group_;
};

}  // namespace gw
