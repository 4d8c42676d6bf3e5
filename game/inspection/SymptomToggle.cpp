/*
 * Adds a category field to TabButton and registers the component.
 */
#include "game/inspection/SymptomToggle.h"

namespace gw {

void SymptomToggle::Visit(FieldVisitor& v) {
    TabButton::Visit(v);
    GW_FIELD(v, category);
}

GW_REGISTER_COMPONENT(SymptomToggle);

}  // namespace gw
