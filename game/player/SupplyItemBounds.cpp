/*
 * Tests whether a point lies in an axis-aligned box around the object, faces included; a width of
 * 44 reaches 22 either side.
 */
#include "game/player/SupplyItemBounds.h"

#include <cmath>

namespace gw {

void SupplyItemBounds::Visit(FieldVisitor& v) {
    GW_FIELD(v, size);
}

bool SupplyItemBounds::Contains(const Vector3& point) const {
    const Vector3 d = point - transform()->position();
    return std::fabs(d.x) <= 0.5f * size.x && std::fabs(d.y) <= 0.5f * size.y &&
           std::fabs(d.z) <= 0.5f * size.z;
}

GW_REGISTER_COMPONENT(SupplyItemBounds);

}  // namespace gw
