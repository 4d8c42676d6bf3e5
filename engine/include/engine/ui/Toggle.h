#pragma once
// An on/off control. A click while interactable runs the click hook, then flips isOn (within
// a group: see ToggleGroup) and raises onValueChanged with the new value. The checkmark
// graphic is enabled exactly while the toggle is on.
#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"

namespace gw {

class ToggleGroup;

class Toggle final : public Selectable {
    GW_COMPONENT(Toggle)
public:
    /// Shown while on.
    Ref<Graphic> checkmark;
    ui::Event<bool> onValueChanged;

    void Visit(FieldVisitor& v) override;

    bool isOn() const { return isOn_; }
    /// Changes the value; raises onValueChanged (and updates the group) when it changed.
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);
    ToggleGroup* group() const { return group_.Get(); }
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(const ui::PointerEvent& e) override;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    void UpdateCheckmark();
    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

}  // namespace gw
