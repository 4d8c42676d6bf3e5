/*
 * Shows one tool slot and passes its clicks to the tool belt. The click handler leaves the frame
 * alone; ShowSelected and ShowUnselected set it. IsSelectedShown reads that frame and not the
 * belt's HeldSlot, and is false without one.
 */
#include "game/ui/ToolSlotButton.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/SceneSingleton.h"
#include "game/ui/ToolBelt.h"

namespace gw {

void ToolSlotButton::Visit(FieldVisitor& v) {
    GW_FIELD(v, button);
    GW_FIELD(v, nameText);
    GW_FIELD(v, iconImage);
    GW_FIELD(v, selectionFrame);
    GW_FIELD(v, slotIndex);
}

void ToolSlotButton::Awake() {
    if (Button* b = button.Get())
        b->onClick.AddListener(this, [this] {
            // Belt and slotIndex are both read at click time, so either may be set after Awake.
            if (auto* belt = SceneSingleton<ToolBelt>::Instance()) belt->SelectTool(slotIndex);
        });
}

void ToolSlotButton::ShowSelected() {
    if (GameObject* frame = selectionFrame.Get()) frame->SetActive(true);
}

void ToolSlotButton::ShowUnselected() {
    if (GameObject* frame = selectionFrame.Get()) frame->SetActive(false);
}

void ToolSlotButton::ShowTool(const std::string& displayName, const std::string& icon) {
    if (Text* t = nameText.Get()) t->text = displayName;
    if (Image* i = iconImage.Get()) i->sprite = icon;
}

bool ToolSlotButton::IsSelectedShown() const {
    const GameObject* frame = selectionFrame.Get();
    return frame && frame->activeSelf();
}

GW_REGISTER_COMPONENT(ToolSlotButton);

}  // namespace gw
