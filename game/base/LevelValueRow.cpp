/*
 * Shows, hides and fills one value row through its scene references, skipping a reference that is
 * not set.
 */
#include "game/base/LevelValueRow.h"

#include <string>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace gw {

void LevelValueRow::Visit(FieldVisitor& v) {
    GW_FIELD(v, panel);
    GW_FIELD(v, iconImage);
    GW_FIELD(v, labelText);
    GW_FIELD(v, valueText);
}

void LevelValueRow::SetShown(bool shown) {
    if (CanvasGroup* group = panel.Get()) group->SetShown(shown);
}

bool LevelValueRow::IsShown() const {
    const CanvasGroup* group = panel.Get();
    // A row without a panel counts as hidden, whatever SetShown was last given.
    return group && group->IsShown();
}

void LevelValueRow::SetValue(int value) {
    if (Text* t = valueText.Get()) t->text = std::to_string(value);
}

GW_REGISTER_COMPONENT(LevelValueRow);

}  // namespace gw
