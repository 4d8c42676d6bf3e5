/*
 * Shows the base-wide provision total on the button, first from the manager's current value and
 * then through its change event.
 */
#include "game/base/StorageAButton.h"

#include <string>

#include "engine/ui/Text.h"
#include "game/base/BaseManager.h"

namespace gw {

void StorageAButton::Visit(FieldVisitor& v) {
    PoweredBuildingButton::Visit(v);
    GW_FIELD(v, totalText);
}

void StorageAButton::Setup() {
    const bool first = !IsSetUp();
    PoweredBuildingButton::Setup();
    // Subscribes only in the call that completes the setup; a second listener would write the same
    // text twice.
    if (!first || !IsSetUp()) return;
    if (BaseManager* base = BaseManager::Existing()) {
        base->ProvisionsStoredChanged.AddListener(this, [this](int total) {
            if (Text* t = totalText.Get()) t->text = std::to_string(total);
        });
        if (Text* t = totalText.Get()) t->text = std::to_string(base->provisionsStored);
    }
}

GW_REGISTER_COMPONENT(StorageAButton);

}  // namespace gw
