#pragma once
// The leaves of one door or gate, opened and closed together.
#include <functional>
#include <vector>

#include "engine/core/GameObject.h"

namespace gw {

class DoorLeaf;

class DoorGroup final : public Component {
    GW_COMPONENT(DoorGroup)
public:
    std::vector<Ref<DoorLeaf>> leaves;
    bool isOpen = false;

    void Visit(FieldVisitor& v) override;

    /// Opens every leaf away from `pos`; `action` runs once, after the last leaf stops.
    void Open(const Vector3& pos, std::function<void()> action = {});
    void Close(std::function<void()> action = {});
    void Toggle(const Vector3& pos);
};

}  // namespace gw
