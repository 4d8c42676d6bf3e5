#pragma once
// A survivor's bag. At the check table the survivor puts it down; the player opens it and
// the items jump out onto the table's grid, where each can be confiscated. Holds at most 21
// cells' worth of items (the 7 x 3 table).
#include <string>
#include <vector>

#include "engine/core/DelayTimer.h"
#include "engine/core/GameObject.h"
#include "game/player/Interactable.h"
#include "game/survivors/SurvivorTypes.h"

namespace gw {

class ConfiscationGrid;
class LuggageItem;
class Survivor;

class Luggage final : public Component, public Interactable {
    GW_COMPONENT(Luggage)
public:
    static constexpr int kCapacity = 21;
    /// After each open or close the bag ignores presses this long.
    static constexpr float kToggleLock = 0.55f;
    static constexpr float kMoveTime = 0.5f;

    Ref<Survivor> owner;
    bool isInteractable = false;
    bool isOpen = false;

    void Awake() override;

    const std::vector<Ref<LuggageItem>>& items() const { return items_; }
    /// Appends the item, hidden inside the bag (local pose zero, scale zero).
    void AddItem(LuggageItem* item);
    /// Removes the item if the bag holds it.
    void RemoveItem(LuggageItem* item);
    int TotalSize() const;
    /// Largest first, keeping the order of equal sizes.
    void Sort();
    std::vector<LuggageItem*> ItemsOfClass(ItemClass type) const;
    /// Every item out onto the grid in use.
    void Open();
    /// Every item back into the bag.
    void Close();
    void MoveToTable(Transform* dropTransform);
    void MoveToCarryPoint(Transform* carryPoint);
    /// On the owner's death: only a bag on a table discards its items and goes.
    void DropAll();
    /// Lays out items that found no cells when the bag was opened, now that cells are free.
    void PlaceWaitingItems();
    /// The grid of the owner's current check place (main or quarantine), or null.
    ConfiscationGrid* GridInUse() const;

    // Interactable.
    std::string GetHint() override;
    bool CanInteract() override { return isInteractable; }
    /// Toggles open and closed.
    void Interact(Collider* collider) override;
    bool IsEngaged() override { return false; }
    void Release(Collider*) override {}

private:
    std::vector<Ref<LuggageItem>> items_;
    TimerHandle lockTimer_ = 0;
};

}  // namespace gw
