/*
 * Reads a control's anchored position, local scale and opacity into one record, keeps it as JSON
 * in the preferences and puts it back. The default and custom layouts differ only in their key
 * prefix, so both share one load and one save path. On editable controls a press selects the
 * control in the layout editor and a drag moves it; the drag changes only the live position until
 * a save is called.
 */
#include "game/ui/MovableControl.h"

#include "engine/io/Preferences.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/LayoutEditor.h"
#include "game/ui/LayoutRecord.h"

namespace gw {

void MovableControl::Visit(FieldVisitor& v) {
    GW_FIELD(v, editable);
    GW_FIELD(v, controlKey);
    GW_FIELD(v, selectionFrame);
}

void MovableControl::Awake() {
    rect_ = Ref<RectTransform>(GetComponent<RectTransform>());
    group_ = Ref<CanvasGroup>(GetComponent<CanvasGroup>());
}

// Without a RectTransform or CanvasGroup the matching field keeps the record's initial value;
// Apply skips the same parts.
LayoutRecord MovableControl::Current() const {
    LayoutRecord r;
    if (const RectTransform* rect = rect_.Get()) r.position = rect->anchoredPosition;
    r.size = transform()->localScale();
    if (const CanvasGroup* group = group_.Get()) r.alpha = group->alpha;
    return r;
}

void MovableControl::Apply(const LayoutRecord& record) {
    if (RectTransform* rect = rect_.Get()) rect->anchoredPosition = record.position;
    transform()->SetLocalScale(record.size);
    if (CanvasGroup* group = group_.Get()) group->alpha = record.alpha;
}

void MovableControl::ApplyFrom(const std::string& prefix) {
    const std::string text = Preferences::GetString(prefix + controlKey, "NULL");
    // "NULL" is the fallback for a key with nothing stored. It is matched anywhere in the text, so
    // a stored value containing it is ignored too.
    if (text.find("NULL") != std::string::npos) return;
    // A record that does not parse (a hand-edited file) leaves the control where it is.
    if (auto record = LayoutRecord::FromJson(text)) Apply(*record);
}

void MovableControl::SaveTo(const std::string& prefix) const {
    Preferences::SetString(prefix + controlKey, Current().ToJson());
}

void MovableControl::ApplyDefault() { ApplyFrom(kDefaultPrefix); }
void MovableControl::ApplyCustom() { ApplyFrom(kCustomPrefix); }
void MovableControl::SaveDefault() { SaveTo(kDefaultPrefix); }
void MovableControl::SaveCustom() { SaveTo(kCustomPrefix); }

void MovableControl::SetSelected(bool isSelect) {
    if (GameObject* frame = selectionFrame.Get()) frame->SetActive(isSelect);
}

bool MovableControl::IsSelected() const {
    const GameObject* frame = selectionFrame.Get();
    return frame && frame->activeSelf();
}

void MovableControl::OnPointerDown(const ui::PointerEvent&) {
    if (!editable) return;
    if (auto* editor = LayoutEditor::Instance()) editor->Select(this);
}

void MovableControl::OnDrag(const ui::PointerEvent& e) {
    if (!editable) return;
    // The pointer moves in screen units, the anchored position in the parent's, so the delta is
    // converted before it is added.
    if (RectTransform* rect = rect_.Get()) rect->anchoredPosition += rect->ScreenDeltaToParent(e.delta);
}

GW_REGISTER_COMPONENT(MovableControl);

}  // namespace gw
