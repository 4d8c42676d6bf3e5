#pragma once
// Where supply crates belong: the base inside its walls, from the floor up. A loose crate
// outside this box (fallen through the floor, thrown over a wall) is lost and goes back to
// its shelf. Without one in the scene only a crate far below the ground is lost.
#include "engine/core/GameObject.h"
#include "game/core/SceneSingleton.h"

namespace gw {

class SupplyItemBounds final : public Component, public SceneSingleton<SupplyItemBounds> {
    GW_COMPONENT(SupplyItemBounds)
public:
    /// Full edge lengths, centred on the object's position (axis-aligned).
    Vector3 size{44.f, 40.f, 36.f};

    void Visit(FieldVisitor& v) override;
    bool Contains(const Vector3& point) const;
};

}  // namespace gw
