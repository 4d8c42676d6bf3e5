/*
 * Keeps the crates of one storage area in three linked records: items finds a crate by key, order
 * keeps arrival, and places_ says which crate has which floor place. Register and Unregister are
 * where living crates enter and leave the count, and PruneDead clears out destroyed ones. A
 * delivered crate first gets a point from ReservePlace and is then fixed there and counted by
 * Settle. Save writes only a count and a kind, from which Restore builds new crates through the
 * same two steps.
 */
#include "game/base/SupplyArea.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/io/Json.h"
#include "engine/physics/BoxCollider.h"
#include "game/base/BaseManager.h"
#include "game/core/GameDataManager.h"
#include "game/player/SupplyItem.h"

namespace gw {

void SupplyArea::Visit(FieldVisitor& v) {
    GW_FIELD(v, saveKey);
    GW_FIELD(v, areaKind);
}

void SupplyArea::AddItem(SupplyItem* supplyItem) {
    if (!supplyItem) return;
    // Keys are crate addresses, and a new crate can get the address of a destroyed one. Without
    // pruning first, the old entry would make the new crate look already counted.
    PruneDead();
    const ItemKey key = KeyOf(supplyItem);
    if (items.count(key) == 0 && Accepts(supplyItem)) Register(key, supplyItem);
}

// areaKind has its own numbering, so it must not be cast to SupplyKind: fuel is area 0 here, while
// provisions are area 1.
bool SupplyArea::Accepts(SupplyItem* supplyItem) const {
    if (!supplyItem) return false;
    switch (supplyItem->kind) {
        case SupplyKind::Fuel:
            return areaKind == 0;
        case SupplyKind::Medkits:
            return areaKind == 2;
        case SupplyKind::Provisions:
            return areaKind == 1;
    }
    return false;
}

void SupplyArea::Register(ItemKey key, SupplyItem* supplyItem) {
    items[key] = Ref<SupplyItem>(supplyItem);
    order.push_back(key);
    // Raised last, so listeners already see the new Count.
    itemAdded.Invoke();
}

void SupplyArea::RemoveItem(SupplyItem* supplyItem) {
    if (!supplyItem) return;
    const ItemKey key = KeyOf(supplyItem);
    if (items.count(key) != 0) Unregister(key, supplyItem);
}

void SupplyArea::Unregister(ItemKey key, SupplyItem*) {
    items.erase(key);
    // Also gives up the crate's floor place, so ReservePlace can hand it to another.
    std::erase_if(places_, [key](const auto& place) { return place.second == key; });
    order.erase(std::remove(order.begin(), order.end(), key), order.end());
    itemRemoved.Invoke();
}

void SupplyArea::Consume(int count) {
    PruneDead();
    // Each turn shortens order, so asking for 5 from an area of 3 takes 3 and stops.
    for (int i = 0; i < count && !order.empty(); ++i) {
        const ItemKey key = order[Random::Range(0, static_cast<int>(order.size()))];
        SupplyItem* crate = items[key].Get();
        // Leaves the records before it is destroyed, so itemRemoved is raised for it here and no
        // dead entry is left for PruneDead.
        Unregister(key, crate);
        if (!crate) continue;
        // SupplyAccounts subtracts this from what was bought and restored; a crate destroyed
        // without it would be reported as missing.
        ++consumed_[static_cast<int>(crate->kind)];
        Destroy(crate->gameObject());
    }
}

bool SupplyArea::Holds(const SupplyItem* supplyItem) const {
    auto it = items.find(KeyOf(supplyItem));
    // Comparing the live reference as well as the key rejects a stale entry whose address now
    // belongs to a different crate.
    return it != items.end() && it->second.Get() == supplyItem;
}

Vector3 SupplyArea::RandomDropPoint() const {
    const Transform* t = transform();
    const float along = Random::Range(-1.f, 1.f);
    const float across = Random::Range(-0.5f, 0.5f);
    return t->position() + t->forward() * along + t->right() * across + t->up() * 0.8f;
}

namespace {
// A crate's footprint with some room, and the height of a layer of crates.
constexpr float kPlaceWidth = 0.66f, kPlaceDepth = 0.5f, kLayerHeight = 0.42f;
}  // namespace

// Whole places only, and one layer fewer than would fit, but at least one. A box 2 wide, 1.3 high
// and 1.6 deep gives 3 across, 3 along and 3 - 1 = 2 layers, so 18 places. No collider, or a floor
// too small, gives 0.
int SupplyArea::PlaceCount() const {
    const BoxCollider* box = GetComponent<BoxCollider>();
    if (!box) return 0;
    const Vector3 size = box->size();
    const int across = static_cast<int>(size.x / kPlaceWidth);
    const int along = static_cast<int>(size.z / kPlaceDepth);
    const int layers = std::max(1, static_cast<int>(size.y / kLayerHeight) - 1);
    return across > 0 && along > 0 ? across * along * layers : 0;
}

// The index must lie below PlaceCount, which guarantees a collider and a nonzero perLayer to
// divide by. Places run across, then along, then up: with 3 by 3 per layer, index 13 is layer 1,
// column 1, row 1, the middle of the second layer.
Vector3 SupplyArea::PlacePoint(int index) const {
    const BoxCollider* box = GetComponent<BoxCollider>();
    const Vector3 size = box->size(), centre = box->center();
    const int across = static_cast<int>(size.x / kPlaceWidth);
    const int along = static_cast<int>(size.z / kPlaceDepth);
    const int perLayer = across * along;
    const int layer = index / perLayer, i = index % perLayer;
    // Centres the grid on the box: three columns stand at -0.66, 0 and 0.66.
    const float x =
        (static_cast<float>(i % across) - 0.5f * static_cast<float>(across - 1)) * kPlaceWidth;
    const float z =
        (static_cast<float>(i / across) - 0.5f * static_cast<float>(along - 1)) * kPlaceDepth;
    const float floor = centre.y - 0.5f * size.y;
    return transform()->TransformPoint(
        {centre.x + x, floor + static_cast<float>(layer) * kLayerHeight, centre.z + z});
}

bool SupplyArea::ReservePlace(SupplyItem* supplyItem,
                              const std::function<bool(const Vector3&)>& blocked, Vector3& at) {
    if (!supplyItem) return false;
    PruneDead();
    const ItemKey key = KeyOf(supplyItem);
    // Asking again for the same crate returns the place it already has, so a caller may repeat the
    // request without using up a second one.
    for (const auto& [index, holder] : places_)
        if (holder == key) {
            at = PlacePoint(index);
            return true;
        }
    const int count = PlaceCount();
    for (int index = 0; index < count; ++index) {
        if (places_.count(index)) continue;
        const Vector3 point = PlacePoint(index);
        if (blocked && blocked(point)) continue;
        // Not over a place that is blocked or still free below.
        const BoxCollider* box = GetComponent<BoxCollider>();
        const int perLayer = static_cast<int>(box->size().x / kPlaceWidth) *
                             static_cast<int>(box->size().z / kPlaceDepth);
        // With 9 places per layer, index 13 needs index 4 taken first. A reservation is enough;
        // the lower crate need not have arrived.
        if (index >= perLayer && !places_.count(index - perLayer)) continue;
        places_[index] = key;
        at = point;
        return true;
    }
    return false;
}

void SupplyArea::Settle(SupplyItem* supplyItem) {
    if (!supplyItem) return;
    const ItemKey key = KeyOf(supplyItem);
    for (const auto& [index, holder] : places_)
        if (holder == key) {
            supplyItem->Hold();
            supplyItem->transform()->SetPositionAndRotation(PlacePoint(index),
                                                            transform()->rotation());
            break;
        }
    // Runs even when no place was reserved: the crate is then counted where it lies, without being
    // held. AddItem still checks kind and duplicates.
    AddItem(supplyItem);
}

void SupplyArea::Save() {
    PruneDead();
    AreaSaveRecord record;
    record.count = Count();
    record.kind = 2;
    if (!order.empty())
        if (const SupplyItem* first = items[order.front()].Get())
            record.kind = static_cast<int>(first->kind);
    // An empty area is written too, with count 0, so an older entry cannot bring back crates that
    // have since been used.
    if (GameDataManager* data = GameDataManager::Instance())
        data->SetEntry(saveKey, ToJsonText(record));
}

void SupplyArea::Restore() {
    const GameDataManager* data = GameDataManager::Instance();
    const std::string json = data ? data->GetEntry(saveKey) : std::string();
    if (json.empty()) return;
    AreaSaveRecord record;
    if (!FromJsonText(json, record) || record.count <= 0) return;
    const int count =
        ClampRead(record.count, 0, kMaxRestoredCrates, "supply area '" + saveKey + "' count");
    const int kind =
        ClampRead(record.kind, static_cast<int>(SupplyKind::Provisions),
                  static_cast<int>(SupplyKind::Fuel), "supply area '" + saveKey + "' kind");
    // The whole count is booked at once while the crates appear one by one, so the supply accounts
    // balance only after the routine has finished. The bounds on kind above keep this index within
    // the array.
    restored_[kind] += count;
    StartRoutine(RestoreRoutine(count, kind));
}

SupplyItem* SupplyArea::CreateCrate(const BaseManager& base, SupplyKind kind) {
    const auto index = static_cast<std::size_t>(kind);
    if (index >= base.crateTemplates.size() || base.crateTemplates[index].empty()) {
        LogError("SupplyArea: no crate template for supply kind " + std::to_string(index));
        return nullptr;
    }
    GameObject* go = Instantiate(base.crateTemplates[index]);
    SupplyItem* crate = go ? go->GetComponent<SupplyItem>() : nullptr;
    // An instance without a SupplyItem is of no use to callers and is destroyed instead of being
    // left in the scene.
    if (!crate && go) Destroy(go);
    return crate;
}

Routine SupplyArea::RestoreRoutine(int count, int kind) {
    for (int i = 0; i < count; ++i) {
        // Looked up again for each crate, because the base may have gone during the wait; the
        // routine then ends.
        const BaseManager* base = BaseManager::Existing();
        SupplyItem* crate = base ? CreateCrate(*base, static_cast<SupplyKind>(kind)) : nullptr;
        if (!crate) co_return;
        Vector3 at;
        // With a place free the crate is held and counted at once. Otherwise it is dropped loose
        // over the area and is not counted by this routine.
        if (ReservePlace(crate, {}, at))
            Settle(crate);
        else
            crate->transform()->SetPosition(RandomDropPoint());
        co_await WaitSeconds(kRestoreGap);
    }
}

void SupplyArea::PruneDead() {
    for (auto it = items.begin(); it != items.end();) {
        if (it->second.Get()) {
            ++it;
            continue;
        }
        order.erase(std::remove(order.begin(), order.end(), it->first), order.end());
        // Copied before the erase, which invalidates the iterator's entry.
        const ItemKey key = it->first;
        std::erase_if(places_, [key](const auto& place) { return place.second == key; });
        it = items.erase(it);
        itemRemoved.Invoke();
    }
}

GW_REGISTER_COMPONENT(SupplyArea);

}  // namespace gw
