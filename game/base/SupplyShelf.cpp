/*
 * Keeps one shelf's crates in a stock list, stands them on slots and sends them on to the trolley
 * or into a store. Deliver and Load both end in Restock, which takes a target total and either
 * fills the shelf at once or starts a routine that drops crates one by one. Interact flies a crate
 * to the trolley, and the crate stays in stock until it lands. Save folds shelf, moving and
 * undelivered crates into one number, which Load splits again between shelf and trolley. List
 * entries can go empty, so counting and searching skip them.
 */
#include "game/base/SupplyShelf.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/Tween.h"
#include "engine/io/Json.h"
#include "engine/physics/Rigidbody.h"
#include "game/base/BaseManager.h"
#include "game/base/SupplyArea.h"
#include "game/core/GameDataManager.h"
#include "game/core/GameUtils.h"
#include "game/days/DayManager.h"
#include "game/player/SupplyItem.h"
#include "game/player/SupplyTrolley.h"
#include "game/ui/MarkerPool.h"

namespace gw {

namespace {

// Without a day manager the day is 0, so neither the day-3 steps nor the later store deliveries
// apply.
int CurrentDay() {
    const DayManager* days = DayManager::Existing();
    return days ? days->Day() : 0;
}

}  // namespace

void SupplyShelf::Visit(FieldVisitor& v) {
    Building::Visit(v);
    GW_FIELD(v, stockKey);
    GW_FIELD(v, shelfId);
    GW_FIELD(v, crateTemplate);
    GW_FIELD(v, capacity);
    GW_FIELD(v, slots);
    GW_FIELD(v, markerAnchor);
    GW_FIELD(v, deliveryArea);
}

// A flight entry lasts only while its crate is in stock, so a crate that landed and later comes
// back to the shelf can be sent again.
void SupplyShelf::PruneStock() {
    stock.erase(std::remove_if(stock.begin(), stock.end(),
                               [](const Ref<SupplyItem>& r) { return !r.Get(); }),
                stock.end());
    inFlight_.erase(
        std::remove_if(inFlight_.begin(), inFlight_.end(),
                       [this](const Ref<SupplyItem>& r) { return !r.Get() || !Holds(r.Get()); }),
        inFlight_.end());
}

int SupplyShelf::StockCount() const {
    return static_cast<int>(std::count_if(
        stock.begin(), stock.end(), [](const Ref<SupplyItem>& r) { return r.Get() != nullptr; }));
}

// The null check matters: a null pointer would otherwise match an emptied entry of the list.
bool SupplyShelf::Holds(const SupplyItem* supplyItem) const {
    return supplyItem &&
           std::any_of(stock.begin(), stock.end(),
                       [supplyItem](const Ref<SupplyItem>& r) { return r.Get() == supplyItem; });
}

void SupplyShelf::RaiseStockChanged() {
    stockChanged.Invoke(StockCount(), Capacity());
}

// Returns null without a template, or when the spawned object has no SupplyItem. The crate is not
// in stock yet; its home shelf is what lets OutstandingCount credit it here wherever it goes.
SupplyItem* SupplyShelf::MakeCrate() {
    if (crateTemplate.empty()) return nullptr;
    GameObject* go = Instantiate(crateTemplate);
    SupplyItem* crate = go ? go->GetComponent<SupplyItem>() : nullptr;
    if (!crate && go) Destroy(go);
    if (crate) crate->homeShelf = Ref<SupplyShelf>(this);
    return crate;
}

// Callers put the crate into stock first: a holder keeps its slot only while Holds finds it, so a
// crate outside the stock would lose its place to the next one. Entries of crates that left stay
// in the list and are reused.
void SupplyShelf::PlaceOnSlot(SupplyItem* crate) {
    std::size_t index = 0;
    // A slot is taken by another crate still in the stock; a crate coming back finds its own.
    auto taken = [&](std::size_t i) {
        const SupplyItem* holder = slotHolders_[i].Get();
        return holder && holder != crate && Holds(holder);
    };
    while (index < slotHolders_.size() && taken(index)) ++index;
    if (index == slotHolders_.size()) slotHolders_.emplace_back();
    slotHolders_[index] = Ref<SupplyItem>(crate);
    crate->Hold();
    Transform* t = crate->transform();
    // A flight still running would go on pulling the crate away from its slot.
    tween::KillAll(t);
    if (!slots.empty()) {
        // More crates than slots (a shelf fuller than its layout): stack on the last one.
        const std::size_t slotIndex = std::min(index, slots.size() - 1);
        if (Transform* slot = slots[slotIndex].Get()) {
            // With 4 slots, the crate at index 5 uses slot 3 and stands 2 * 0.45 = 0.9 above it;
            // an index within the layout adds 0.
            const float above = static_cast<float>(index - slotIndex) * 0.45f;
            t->SetPositionAndRotation(slot->position() + Vector3(0, above, 0), slot->rotation());
        }
    } else {
        t->SetPosition(transform()->position() + Vector3(0, 0.45f * static_cast<float>(index), 0));
    }
}

// A crate already in stock is not listed twice, only put back in place, and this shelf becomes its
// home even if it had another.
void SupplyShelf::TakeBack(SupplyItem* supplyItem) {
    if (!supplyItem) return;
    PruneStock();
    supplyItem->homeShelf = Ref<SupplyShelf>(this);
    if (!Holds(supplyItem)) stock.push_back(Ref<SupplyItem>(supplyItem));
    PlaceOnSlot(supplyItem);
    RaiseStockChanged();
}

// A crate with a home shelf counts for that shelf alone; one without is matched by kind. A crate
// flying to the trolley is still in stock, so it is skipped here and Save counts it once.
int SupplyShelf::OutstandingCount() const {
    std::vector<SupplyItem*> crates;
    SceneManager::FindObjectsOfType(crates);
    std::vector<SupplyArea*> areas;
    SceneManager::FindObjectsOfType(areas);
    int outstanding = 0;
    for (const SupplyItem* crate : crates) {
        const bool mine = crate->homeShelf.Get() ? crate->homeShelf.Get() == this
                                                 : static_cast<int>(crate->kind) == shelfId;
        if (!mine || Holds(crate)) continue;
        if (std::none_of(areas.begin(), areas.end(),
                         [crate](const SupplyArea* a) { return a->Holds(crate); }))
            ++outstanding;
    }
    return outstanding;
}

bool SupplyShelf::DeliversToStore(bool isLock) const {
    // Without an area to deliver to, the crates stand on the shelf as usual.
    return GameUtils::AutoSupplyEnabled() && CurrentDay() > 3 && isLock && deliveryArea.Get();
}

// The count is a target total, not an addition: with 3 crates standing and a count of 5, two are
// made. A target already met changes nothing.
void SupplyShelf::Restock(int count, bool isLock) {
    PruneStock();
    if (DeliversToStore(isLock)) {
        delivery_ = StartRoutine(DeliveryRoutine(count));
        return;
    }
    const int have = StockCount();
    if (have >= count) return;
    for (int i = have; i < count; ++i) {
        SupplyItem* crate = MakeCrate();
        if (!crate) break;
        stock.push_back(Ref<SupplyItem>(crate));
        PlaceOnSlot(crate);
    }
    RaiseStockChanged();
}

// For a count of 5 with 2 on the shelf, those 2 move to the store and 3 new ones follow, half a
// second apart. None of them is in stock afterwards.
Routine SupplyShelf::DeliveryRoutine(int count) {
    if (StockCount() >= count) co_return;
    // The crates on the shelf go first; they leave the stock at once so that a second order
    // placed meanwhile counts only what is really left on the shelf.
    std::vector<Ref<SupplyItem>> onShelf;
    // The loop below waits between crates while the stock may change, so it walks its own copy.
    for (const Ref<SupplyItem>& r : stock)
        if (r.Get()) onShelf.push_back(r);
    stock.clear();
    inFlight_.clear();
    if (!onShelf.empty()) RaiseStockChanged();
    const int toCreate = count - static_cast<int>(onShelf.size());
    // Still to come, and already in the accounts: a crate being delivered is on its way.
    toDrop_ = std::max(toCreate, 0);
    for (const Ref<SupplyItem>& r : onShelf) {
        SupplyItem* crate = r.Get();
        // Crate and area are looked up anew after each wait, since either may be gone by then.
        if (SupplyArea* area = deliveryArea.Get(); crate && area) {
            tween::KillAll(crate->transform());
            crate->inFlight = false;
            crate->Loosen();
            crate->transform()->SetPosition(area->RandomDropPoint());
        }
        co_await WaitSeconds(kDeliveryGap);
    }
    for (int i = 0; i < toCreate; ++i) {
        SupplyArea* area = deliveryArea.Get();
        SupplyItem* crate = MakeCrate();
        // The count falls in the same step as the crate appears, so no crate is counted twice or
        // missed. If making one fails, the rest will not come and the count goes to 0.
        toDrop_ = crate ? toDrop_ - 1 : 0;
        if (!crate) co_return;
        crate->transform()->SetPosition(area ? area->RandomDropPoint() : transform()->position());
        co_await WaitSeconds(kDeliveryGap);
    }
}

void SupplyShelf::RemoveItem(SupplyItem* supplyItem) {
    // A crate reported twice is ignored the second time, so listeners and the day-3 check below
    // run once per removal.
    if (!Holds(supplyItem)) return;
    stock.erase(std::remove_if(stock.begin(), stock.end(),
                               [supplyItem](const Ref<SupplyItem>& r) {
                                   return !r.Get() || r.Get() == supplyItem;
                               }),
                stock.end());
    PruneStock();
    RaiseStockChanged();
    if (StockCount() == 0 && CurrentDay() == 3) {
        if (TaskMarker* marker = taskMarker.Get())
            if (MarkerPool* pool = MarkerPool::Existing()) pool->Release(marker);
        taskMarker.Reset();
        if (BaseManager* base = BaseManager::Existing()) base->CheckShelvesEmptied();
    }
}

void SupplyShelf::PlaceMarker() {
    MarkerPool* pool = MarkerPool::Instance();
    if (!pool) return;
    // Released first, so placing a marker again does not leave two over the shelf.
    if (TaskMarker* old = taskMarker.Get()) pool->Release(old);
    Transform* anchor = markerAnchor.Get() ? markerAnchor.Get() : transform();
    taskMarker = Ref<TaskMarker>(pool->Acquire(anchor));
}

// The word goes in before localizing, so it becomes part of the lookup key: GOOD while there is
// room, BAD once the shelf is full.
std::string SupplyShelf::Description() const {
    std::string format = descriptionKey;
    const std::string fill = StockCount() < Capacity() ? "GOOD" : "BAD";
    const std::string mark = "{0}";
    if (const auto at = format.find(mark); at != std::string::npos)
        format.replace(at, mark.size(), fill);
    return GameUtils::Localize(format);
}

void SupplyShelf::Load() {
    Building::Load();
    const GameDataManager* data = GameDataManager::Instance();
    const std::string json = data ? data->GetEntry(stockKey) : std::string();
    ShelfSaveRecord record;
    const bool read = !json.empty() && FromJsonText(json, record);
    // Done even when the saved stock is 0, since an order may be all the record holds.
    if (read) RefundUnsavedOrder(record);
    if (read && record.stock > 0) {
        // The saved stock counts the crates that were on their way too (see Save): what the
        // shelf has no room for was on the trolley, in the hands or on the ground.
        const int saved = ClampRead(record.stock, 0, Capacity() + kMostOnTheirWay,
                                    "shelf '" + stockKey + "' stock");
        restored_ += saved;
        if (DeliversToStore(true)) {
            Restock(saved, true);
        } else {
            // With room for 10 and 13 saved, 10 stand on the shelf and 3 ride on the trolley.
            const int onShelf = std::min(saved, Capacity());
            Restock(onShelf, true);
            RestoreOnTheirWay(saved - onShelf);
        }
    }
    RaiseStockChanged();
}

void SupplyShelf::RestoreOnTheirWay(int count) {
    const BaseManager* base = BaseManager::Existing();
    SupplyTrolley* trolley = base ? base->Trolley() : nullptr;
    for (int i = 0; i < count; ++i) {
        SupplyItem* crate = MakeCrate();
        if (!crate) break;
        if (trolley) {
            trolley->AddItem(crate);
        } else {
            stock.push_back(Ref<SupplyItem>(crate));
            PlaceOnSlot(crate);
        }
    }
}

// Only the order count in the record grows; its stock stays as the day's save left it. A saved
// stock of 4 followed by orders of 3 and 2 reads as stock 4, ordered 5.
void SupplyShelf::Deliver(int count, bool isLock) {
    if (count <= 0) return;
    PruneStock();
    ordered_ += count;
    Restock(StockCount() + count, isLock);
    GameDataManager* data = GameDataManager::Instance();
    if (!data || stockKey.empty()) return;
    ShelfSaveRecord record;
    const std::string json = data->GetEntry(stockKey);
    if (json.empty() || !FromJsonText(json, record)) record.stock = 0;
    record.orderedSinceSave = std::max(0, record.orderedSinceSave) + count;
    data->SetEntry(stockKey, ToJsonText(record));
}

int SupplyShelf::CratePrice() const {
    switch (shelfId) {
        case static_cast<int>(SupplyKind::Provisions):
            return BaseManager::kProvisionPrice;
        case static_cast<int>(SupplyKind::Medkits):
            return BaseManager::kMedkitPrice;
        case static_cast<int>(SupplyKind::Fuel):
            return BaseManager::kFuelPrice;
        default:
            return 0;
    }
}

// Without the data manager nothing is paid and the order stays in the record. The saved stock is
// left alone, so Load can still use it.
void SupplyShelf::RefundUnsavedOrder(ShelfSaveRecord& record) {
    if (record.orderedSinceSave <= 0) return;
    GameDataManager* data = GameDataManager::Instance();
    if (!data) return;
    const int crates = ClampRead(record.orderedSinceSave, 0, Capacity() + kMostOnTheirWay,
                                 "shelf '" + stockKey + "' order since the save");
    data->SetMoney(data->Money() + crates * CratePrice());
    // Given back once: the next load of this save must not pay it out again.
    record.orderedSinceSave = 0;
    data->SetEntry(stockKey, ToJsonText(record));
}

void SupplyShelf::Save() {
    Building::Save();
    PruneStock();
    // A fresh record has no open order: those crates are now part of the stock and must not be
    // refunded as well. 4 on the shelf, 2 on the trolley and 1 still to drop give 7.
    ShelfSaveRecord record;
    // Crates on their way (flying, in the hands, on the trolley, on the ground, or still to be
    // dropped into the store) are saved back onto their shelf: what the player bought is never
    // dropped from the save.
    record.stock = StockCount() + OutstandingCount() + CratesToDrop();
    if (GameDataManager* data = GameDataManager::Instance())
        data->SetEntry(stockKey, ToJsonText(record));
}

std::vector<int> SupplyShelf::LevelValues() const {
    return {Capacity(), StockCount()};
}

std::string SupplyShelf::GetHint() {
    return GameUtils::Localize("CONTEXT_TAKE_AUTO");
}

void SupplyShelf::Interact(Collider*) {
    PruneStock();
    const BaseManager* base = BaseManager::Existing();
    const SupplyTrolley* trolley = base ? base->Trolley() : nullptr;
    if (!trolley) return;
    // The last crate not already on its way (a second press sends the next one).
    SupplyItem* crate = nullptr;
    for (auto it = stock.rbegin(); it != stock.rend() && !crate; ++it) {
        SupplyItem* candidate = it->Get();
        const bool flying =
            std::any_of(inFlight_.begin(), inFlight_.end(),
                        [candidate](const Ref<SupplyItem>& r) { return r.Get() == candidate; });
        if (candidate && !flying) crate = candidate;
    }
    if (!crate) return;
    inFlight_.push_back(Ref<SupplyItem>(crate));
    // It flies held (kinematic): it passes its neighbours on the shelf and the crates already
    // aboard without touching them, and is stowed on the trolley's bed when it lands.
    crate->Hold();
    crate->inFlight = true;
    Transform* t = crate->transform();
    const Vector3 target = trolley->DropPoint();
    // Speed is constant, so 10 m take 2 s. The target is fixed at launch and does not follow the
    // trolley.
    const float duration = glm::length(target - t->position()) / kTakeSpeed;
    tween::KillAll(t);
    Ref<SupplyItem> ref(crate);
    Ref<SupplyShelf> self(this);
    // The callback holds references rather than pointers, because crate or shelf may be gone
    // before landing. The trolley is looked up again for the same reason, and without one the
    // crate is let loose where it is.
    tween::Move(t, target, duration).SetEase(Ease::Linear).OnComplete([ref, self] {
        SupplyItem* c = ref.Get();
        if (!c) return;
        c->inFlight = false;
        if (SupplyShelf* shelf = self.Get(); shelf && shelf->Holds(c)) shelf->RemoveItem(c);
        const BaseManager* b = BaseManager::Existing();
        if (SupplyTrolley* cart = b ? b->Trolley() : nullptr)
            cart->AddItem(c);
        else
            c->Loosen();
    });
}

GW_REGISTER_COMPONENT(SupplyShelf);

}  // namespace gw
