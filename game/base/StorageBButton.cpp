/*
 * Shows the base-wide medkit total on the button, following the manager's change event after a
 * first direct read.
 */
#include "game/base/StorageBButton.h"

#include <string>

#include "engine/ui/Text.h"
#include "game/base/BaseManager.h"

namespace gw {

void StorageBButton::Visit(FieldVisitor& v) {
    PoweredBuildingButton::Visit(v);
    GW_FIELD(v, totalText);
}

void StorageBButton::Setup() {
    const bool first = !IsSetUp();
    PoweredBuildingButton::Setup();
    // Later calls stop here, so the listener is added once and the text is not set again.
    if (!first || !IsSetUp()) return;
    if (BaseManager* base = BaseManager::Existing()) {
        base->MedkitsStoredChanged.AddListener(this, [this](int total) {
            if (Text* t = totalText.Get()) t->text = std::to_string(total);
        });
        if (Text* t = totalText.Get()) t->text = std::to_string(base->medkitsStored);
    }
}

GW_REGISTER_COMPONENT(StorageBButton);

}  // namespace gw
