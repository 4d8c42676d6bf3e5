/*
 * Overwrites the sibling Text on each Refresh; an empty key leaves that text as it stands.
 */
#include "game/core/LocalizedText.h"

#include "engine/ui/Text.h"
#include "game/core/GameUtils.h"

namespace gw {

void LocalizedText::Refresh() {
    if (key.empty()) return;
    if (Text* text = GetComponent<Text>()) text->text = GameUtils::Localize(key);
}

GW_REGISTER_COMPONENT(LocalizedText);

}  // namespace gw
