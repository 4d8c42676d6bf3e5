#pragma once
// The tools the player carries as the tool bars, the tool keys and the player see them: which
// slots hold a tool, which one is in hand, taking one in hand, a slot made usable and bought
// test kits. The
// equipment manager is the belt of a game scene; they reach it through SceneSingleton<ToolBelt>.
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
    /// Whether a tool is in hand (also while it is still being taken out).
    virtual bool ToolInHand() const = 0;
    /// Takes the tool of that slot in hand; -1 puts away the one held.
    virtual void SelectTool(int slot) = 0;
    /// Makes the slot of the tool bar usable (a tool picked up from its table).
    virtual void UnlockTool(int slot) = 0;
    /// Bought test kits: the charges are added and stored at once, so leaving before the next
    /// day's save keeps them together with their price.
    virtual void AddBoughtTestKits(int count) = 0;
};

}  // namespace gw
