#pragma once
// A tablet button with a highlight: the tabs of the tablet, and the base of the symptom
// toggles and the upgrade offers. `pageIndex` is the page it opens, or the value it stands
// for where the button is a choice (a verdict, a symptom value).
#include <functional>

#include "engine/core/GameObject.h"

namespace gw {

class Button;
class Text;

class TabButton : public Component {
    GW_COMPONENT(TabButton)
public:
    // Scene settings.
    int pageIndex = 0;
    Ref<Button> button;
    /// Shown while selected.
    Ref<GameObject> highlight;
    /// May be absent: then only the highlight and the interactable flag change.
    Ref<Text> label;
    Color disabledColour{0.5f, 0.5f, 0.5f, 1.f};
    Color enabledColour{0.8f, 0.8f, 0.8f, 1.f};
    Color selectedColour{1.f, 1.f, 1.f, 1.f};
    bool interactable = true;

    void Visit(FieldVisitor& v) override;

    /// Shows the highlight; the label in the selected colour.
    virtual void Select();
    /// Hides the highlight; the label in the enabled colour.
    virtual void Deselect();
    /// Stores the flag, passes it to the button; label enabled or disabled colour.
    void SetInteractable(bool value);
    /// Makes the button interactable, then adds the action to its click.
    void AddClickListener(std::function<void()> action);
    /// The highlight is shown.
    bool IsSelected() const;
    int PageIndex() const { return pageIndex; }
    bool Interactable() const { return interactable; }
};

}  // namespace gw
