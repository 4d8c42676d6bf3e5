#pragma once
// One thing in a survivor's bag. Laid out on the check table it takes 1 to 3 cells of one
// row; the player may confiscate it (contraband earns, an ordinary belonging costs a fine).
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/player/Interactable.h"
#include "game/survivors/SurvivorTypes.h"

namespace gw {

class Luggage;
class TableCell;

class LuggageItem final : public Component, public Interactable {
    GW_COMPONENT(LuggageItem)
public:
    static constexpr int kContrabandReward = 100;
    static constexpr int kWrongItemFine = -100;
    static constexpr float kNotifyTime = 3.f;

    int id = 0;  // index of its template in its class's set
    ItemClass itemClass = ItemClass::Ordinary;
    int size = 1;
    Vector3 tablePosition{0};
    Vector3 tableRotation{0};  // Euler degrees
    bool exemptFromFine = false;
    /// May be confiscated: only while it lies on the table on its own cells.
    bool isInteractable = false;
    Ref<Collider> collider;

    void Visit(FieldVisitor& v) override;
    void Awake() override;

    const std::vector<Ref<TableCell>>& cells() const { return cells_; }
    bool IsLaidOut() const { return !cells_.empty(); }
    /// Takes the cells and jumps onto the first. With no cells it stays packed in the bag.
    void LayOut(const std::vector<TableCell*>& occupyGridList);
    /// Frees its cells and goes back into `parent` (the bag), shrinking to nothing.
    void PackAway(Transform* parent);
    /// Frees its cells and is destroyed at once.
    void Discard();
    /// Taken by the player: the owner remarks on it, money is booked by class, the bag and
    /// the owner's id list forget it, and it flies to the player's view.
    void Confiscate();
    /// The `size` a template prefab gives its item (1 when it says nothing), read once per
    /// file so the filling draw need not make an object per try. -1 when the file is unusable.
    static int TemplateSize(const std::string& prefabPath);

    /// The bag it belongs to (its parent while packed or laid out).
    Luggage* bag() const { return bag_.Get(); }
    void SetBag(Luggage* bag);

    // Interactable.
    std::string GetHint() override;
    bool CanInteract() override { return isInteractable; }
    void Interact(Collider*) override { Confiscate(); }
    bool IsEngaged() override { return false; }
    void Release(Collider*) override {}

private:
    void FreeCells();
    std::vector<Ref<TableCell>> cells_;
    Ref<Luggage> bag_;
};

}  // namespace gw
