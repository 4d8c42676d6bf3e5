/*
 * Exposes row and column as fields; occupied stays runtime state.
 */
#include "game/base/TableCell.h"

namespace gw {

void TableCell::Visit(FieldVisitor& v) {
    GW_FIELD(v, row);
    GW_FIELD(v, column);
}

GW_REGISTER_COMPONENT(TableCell);

}  // namespace gw
