/*
 * Moves a bag between the survivor's carry point and a table, and its items between the bag and
 * the table's grid. Open seeks cells for one item after another, so the order of items_ decides
 * which get room when it is short. Close sends the items back, and each gives up its cells on the
 * way. isInteractable gates the toggle: it comes on when the move to the table ends or the lock
 * timer runs out, and goes off on a press or when the bag is carried.
 */
#include "game/survivors/Luggage.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/Tween.h"
#include "game/base/BaseManager.h"
#include "game/base/ConfiscationGrid.h"
#include "game/core/GameUtils.h"
#include "game/survivors/LuggageItem.h"
#include "game/survivors/Survivor.h"

namespace gw {

void Luggage::Awake() {
    if (!owner) owner = gameObject()->GetComponentInParent<Survivor>();
}

void Luggage::AddItem(LuggageItem* item) {
    if (!item) return;
    items_.push_back(Ref<LuggageItem>(item));
    item->SetBag(this);
    Transform* t = item->transform();
    if (t->parent() != transform()) t->SetParent(transform(), false);
    t->SetLocalPosition(Vector3(0));
    t->SetLocalRotation(Quaternion(1, 0, 0, 0));
    t->SetLocalScale(Vector3(0));
}

// Only the bag's list changes here; the item's cells, parent and object are left to the caller, as
// Confiscate does.
void Luggage::RemoveItem(LuggageItem* item) {
    auto it = std::find_if(items_.begin(), items_.end(),
                           [item](const Ref<LuggageItem>& r) { return r.Get() == item; });
    if (it != items_.end()) items_.erase(it);
}

int Luggage::TotalSize() const {
    int total = 0;
    for (const auto& ref : items_)
        if (LuggageItem* item = ref.Get()) total += item->size;
    return total;
}

void Luggage::Sort() {
    // Dead references must go first, because the comparison below dereferences both sides
    // unchecked.
    std::erase_if(items_, [](const Ref<LuggageItem>& r) { return !r; });
    std::stable_sort(
        items_.begin(), items_.end(),
        [](const Ref<LuggageItem>& a, const Ref<LuggageItem>& b) { return a->size > b->size; });
}

std::vector<LuggageItem*> Luggage::ItemsOfClass(ItemClass type) const {
    std::vector<LuggageItem*> out;
    for (const auto& ref : items_)
        if (LuggageItem* item = ref.Get(); item && item->itemClass == type) out.push_back(item);
    return out;
}

ConfiscationGrid* Luggage::GridInUse() const {
    BaseManager* base = BaseManager::Existing();
    if (!base) return nullptr;
    const Survivor* survivor = owner.Get();
    // Grid 1 serves an owner away from the main checkpoint; a bag without an owner falls back to
    // grid 0.
    return base->ConfiscationGridAt(survivor && !survivor->atMainCheckpoint ? 1 : 0);
}

void Luggage::Open() {
    // Set before the grid is looked up, so a bag counts as open even when there is no grid to lay
    // items on.
    isOpen = true;
    ConfiscationGrid* grid = GridInUse();
    if (!grid) return;
    // Each item in order finds cells of its size, shows and takes them; an item that finds
    // none gets an empty list and stays packed.
    for (const auto& ref : items_)
        if (LuggageItem* item = ref.Get()) {
            std::vector<TableCell*> found = grid->FindCells(item->size);
            item->gameObject()->SetActive(true);
            item->LayOut(found);
        }
}

void Luggage::Close() {
    isOpen = false;
    for (const auto& ref : items_)
        if (LuggageItem* item = ref.Get()) item->PackAway(transform());
}

void Luggage::PlaceWaitingItems() {
    if (!isOpen) return;
    ConfiscationGrid* grid = GridInUse();
    if (!grid) return;
    for (const auto& ref : items_) {
        LuggageItem* item = ref.Get();
        if (!item || item->IsLaidOut()) continue;
        std::vector<TableCell*> cells = grid->FindCells(item->size);
        // Goes on instead of stopping, since a smaller item further down the list may still fit:
        // with two cells free, an item of size 3 is passed over and one of size 2 can be placed.
        if (cells.empty()) continue;
        item->gameObject()->SetActive(true);
        item->LayOut(cells);
    }
}

void Luggage::Interact(Collider*) {
    // The lock makes a double press within the lock time toggle once.
    if (!isInteractable) return;
    isInteractable = false;
    const bool wasOpen = isOpen;
    if (wasOpen)
        Close();
    else
        Open();
    DelayTimer::Cancel(lockTimer_);
    lockTimer_ = DelayTimer::Register(
        kToggleLock, [this] { isInteractable = true; }, {}, false, false, this);
}

void Luggage::MoveToTable(Transform* dropTransform) {
    if (!dropTransform) return;
    Transform* t = transform();
    t->SetParent(dropTransform, true);
    tween::KillAll(t);
    tween::Move(t, dropTransform->position(), kMoveTime);
    // Presses are accepted only from the end of this turn, kMoveTime after the bag was put down.
    tween::Rotate(t, dropTransform->rotation(), kMoveTime).OnComplete([this] {
        isInteractable = true;
    });
}

void Luggage::MoveToCarryPoint(Transform* carryPoint) {
    isInteractable = false;
    // A toggle just before pick-up leaves its timer running for up to kToggleLock; if it fired
    // now, the bag could be opened while carried.
    DelayTimer::Cancel(lockTimer_);
    lockTimer_ = 0;
    if (!carryPoint) return;
    Transform* t = transform();
    t->SetParent(carryPoint, true);
    tween::KillAll(t);
    // The target is local, so the bag still ends on the carry point when that point moves during
    // the tween.
    tween::LocalMove(t, Vector3(0), kMoveTime);
    tween::LocalRotate(t, Quaternion(1, 0, 0, 0), kMoveTime);
}

void Luggage::DropAll() {
    // A bag still hanging on the body goes with the body.
    if (!isInteractable && !isOpen) return;
    std::vector<Ref<LuggageItem>> all = items_;
    // The loop runs over the copy, so the bag's own list is already empty while the items are
    // discarded.
    items_.clear();
    for (const auto& ref : all)
        if (LuggageItem* item = ref.Get()) item->Discard();
    Destroy(gameObject());
}

std::string Luggage::GetHint() {
    return GameUtils::Localize("CONTEXT_OPENCLOSE");
}

GW_REGISTER_COMPONENT(Luggage);

}  // namespace gw
