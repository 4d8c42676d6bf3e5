#pragma once
// The tools the player carries as the tool bars and the tool keys see them: which slots hold a
// tool, which one is in hand, and taking one in hand. The equipment manager is the belt of a
// game scene; the bars and keys reach it through SceneSingleton<ToolBelt>.
#include "engine/core/GameObject.h"

namespace gw {

class ToolBelt : public Component {
public:
    static constexpr const char* kTypeName = "ToolBelt";

    /// Every slot, the empty ones included.
    virtual int SlotCount() const = 0;
    virtual bool HoldsToolAt(int slot) const = 0;
    /// The slot of the tool in hand; -1 with none.
    virtual int HeldSlot() const = 0;
    /// Takes the tool of that slot in hand.
    virtual void SelectTool(int slot) = 0;
};

}  // namespace gw
