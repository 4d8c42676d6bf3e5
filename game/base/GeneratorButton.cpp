/*
 * Ties a generator's menu button to its building: it hands the building a way to ask for the
 * button's shop entries and keeps the fuel and output texts current through the building's events.
 */
#include "game/base/GeneratorButton.h"

#include <string>

#include "engine/ui/Text.h"
#include "game/base/GeneratorBuilding.h"

namespace gw {

void GeneratorButton::Visit(FieldVisitor& v) {
    BuildingButton::Visit(v);
    GW_FIELD(v, shopIds);
    GW_FIELD(v, storedText);
    GW_FIELD(v, outputText);
}

void GeneratorButton::Setup() {
    // Read before the base Setup, which may change it. Only the call that completes the setup goes
    // on, so repeated calls add no second set of listeners.
    const bool first = !IsSetUp();
    BuildingButton::Setup();
    auto* generator = dynamic_cast<GeneratorBuilding*>(building.Get());
    if (!first || !IsSetUp() || !generator) return;
    Ref<GeneratorButton> self(this);
    // The generator may outlive this button; the list is then empty.
    generator->shopIds = [self] {
        const GeneratorButton* b = self.Get();
        return b ? b->shopIds : std::vector<int>{};
    };
    Ref<GeneratorBuilding> target(generator);
    generator->storedCountChanged.AddListener(this, [this](int count) {
        if (Text* t = storedText.Get()) t->text = std::to_string(count);
    });
    auto showOutput = [this, target] {
        if (Text* t = outputText.Get())
            if (const GeneratorBuilding* g = target.Get())
                t->text = std::to_string(g->PowerOutput());
    };
    generator->onLevelChanged.AddListener(this, [showOutput](int) { showOutput(); });
    // The listeners only report later changes, so both texts get their first values here.
    showOutput();
    if (Text* t = storedText.Get()) t->text = std::to_string(generator->storedCount);
}

GW_REGISTER_COMPONENT(GeneratorButton);

}  // namespace gw
