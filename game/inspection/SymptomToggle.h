#pragma once
// One symptom on the checklist: its pageIndex is the symptom value, its category the
// enumeration (0 not-infector, 1 possible infector, 2 definite infector).
#include "game/ui/TabButton.h"

namespace gw {

class SymptomToggle final : public TabButton {
    GW_COMPONENT(SymptomToggle)
public:
    int category = 0;

    void Visit(FieldVisitor& v) override;

    int Value() const { return pageIndex; }
};

}  // namespace gw
