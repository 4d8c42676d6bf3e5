/*
 * Keeps an on/off state, shows it with a checkmark, and lets a group hold its members to one
 * choice. Clicks and code both end in Toggle::Set, which consults the group before it updates the
 * checkmark and tells listeners. The group switches other members off through that same Set, so
 * the two call each other.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UI.h"

namespace gw {

GW_REGISTER_COMPONENT(Toggle);
GW_REGISTER_COMPONENT(ToggleGroup);

void Toggle::Visit(FieldVisitor& v) {
    Selectable::Visit(v);
    ::gw::Visit(v, "isOn", isOn_);
    ::gw::Visit(v, "group", group_);
    GW_FIELD(v, checkmark);
}

void Toggle::Awake() { UpdateCheckmark(); }
// Code-built toggles get their checkmark after Awake.
void Toggle::Start() { UpdateCheckmark(); }

void Toggle::OnEnable() {
    if (ToggleGroup* g = group_.Get()) g->Register(this);
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (ToggleGroup* g = group_.Get()) g->Unregister(this);
}

void Toggle::SetGroup(ToggleGroup* group) {
    // Leaving comes first, so the old group no longer counts or switches this toggle.
    if (ToggleGroup* old = group_.Get()) old->Unregister(this);
    group_ = Ref<ToggleGroup>(group);
    if (group && isActiveAndEnabled()) {
        group->Register(this);
        // A toggle that joins while on takes over: the other members go off and their listeners
        // are told.
        if (isOn_) group->NotifyToggleOn(this);
    }
}

void Toggle::SetIsOn(bool value) { Set(value, true); }
void Toggle::SetIsOnWithoutNotify(bool value) { Set(value, false); }

void Toggle::Set(bool value, bool notify) {
    if (isOn_ == value) return;
    const bool before = isOn_;
    // Stored before the group is asked, so AnyTogglesOn sees the new state.
    isOn_ = value;
    ToggleGroup* g = group_.Get();
    if (g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
        // The last member that is on stays on unless the group allows none.
        if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
            // A refused switch-off is undone here, which makes the state equal to before and so
            // raises no event. It must also precede SwitchOthersOff: the members switched off then
            // find this one on and stay off.
            isOn_ = true;
            g->SwitchOthersOff(this, notify);
        }
    }
    UpdateCheckmark();
    if (notify && isOn_ != before) onValueChanged.Invoke(isOn_);
}

void Toggle::UpdateCheckmark() {
    if (Graphic* mark = checkmark.Get()) mark->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(const ui::PointerEvent&) {
    if (!IsInteractable()) return;
    // The click hook may destroy the toggle, so the state changes only if it survived.
    Ref<Toggle> self(this);
    ui::NotifyClicked(this);
    if (self) SetIsOn(!isOn_);
}

void ToggleGroup::Visit(FieldVisitor& v) { GW_FIELD(v, allowSwitchOff); }

void ToggleGroup::Register(Toggle* t) {
    for (auto& r : toggles_)
        if (r.Get() == t) return;
    toggles_.emplace_back(t);
}

void ToggleGroup::Unregister(Toggle* t) {
    // Entries whose toggle is gone are dropped along the way.
    std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return !r || r.Get() == t; });
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle) { SwitchOthersOff(toggle, true); }

void ToggleGroup::SwitchOthersOff(Toggle* toggle, bool notify) {
    std::vector<Toggle*> members;
    GetToggles(members);
    for (Toggle* t : members)
        if (t != toggle && t->isOn()) t->Set(false, notify);
}

bool ToggleGroup::AnyTogglesOn() const {
    for (auto& r : toggles_)
        if (const Toggle* t = r.Get(); t && t->isActiveAndEnabled() && t->isOn()) return true;
    return false;
}

void ToggleGroup::GetToggles(std::vector<Toggle*>& out) const {
    for (auto& r : toggles_)
        if (Toggle* t = r.Get(); t && t->isActiveAndEnabled()) out.push_back(t);
}

}  // namespace gw
