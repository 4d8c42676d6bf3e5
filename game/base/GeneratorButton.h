#pragma once
// The menu button of a generator, with its stored fuel and its output.
#include <vector>

#include "game/base/BuildingButton.h"

namespace gw {

class GeneratorButton final : public BuildingButton {
    GW_COMPONENT(GeneratorButton)
public:
    std::vector<int> shopIds;
    Ref<Text> storedText;
    Ref<Text> outputText;

    void Visit(FieldVisitor& v) override;
    void Setup() override;
};

}  // namespace gw
