#include "game/base/SupplyArea.h"

#include "engine/core/Random.h"

namespace gw {

void SupplyArea::Visit(FieldVisitor& v) { GW_FIELD(v, areaKind); }

// Filled in with the base work.
void SupplyArea::AddItem(SupplyItem*) {}
void SupplyArea::RemoveItem(SupplyItem*) {}

Vector3 SupplyArea::RandomDropPoint() const {
    const Transform* t = transform();
    const float along = Random::Range(-1.f, 1.f);
    const float across = Random::Range(-0.5f, 0.5f);
    return t->position() + t->forward() * along + t->right() * across + t->up() * 0.8f;
}

GW_REGISTER_COMPONENT(SupplyArea);

}  // namespace gw
