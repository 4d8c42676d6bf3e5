// What the player bought survives a save: crates that have left their shelf but are not yet
// counted in a store (flying, on the trolley, in the hands, on the ground) are saved back onto
// the shelf, and a crate that got lost outside the base comes back onto a free slot.
#include <gtest/gtest.h>

#include "engine/io/Json.h"
#include "engine/physics/BoxCollider.h"
#include "game/player/SupplyItemBounds.h"
#include "tests/game/base/BaseFixture.h"

using namespace gw;

namespace {

class SupplySaveTest : public gw::testing::BaseFixture {
protected:
    void SetUp() override {
        BaseFixture::SetUp();
        GameObject* floor = CreateObject("Floor");
        floor->transform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->SetSize({80, 1, 80});
        shelf = MakeBuilding<SupplyShelf>("ProvisionShelf", 0);
        shelf->stockKey = "ProvisionShelfStock";
        shelf->crateTemplate = "prefabs/CrateProvisions.json";
        shelf->capacity = {5};
        for (int i = 0; i < 5; ++i) {
            GameObject* slot = CreateObject("Slot" + std::to_string(i), shelf->transform());
            slot->transform()->SetLocalPosition({0.7f * static_cast<float>(i), 1.f, 0});
            shelf->slots.push_back(Ref<Transform>(slot->transform()));
        }
        base->provisionShelf = Ref<SupplyShelf>(shelf);
    }

    int SavedStock() {
        shelf->Save();
        ShelfSaveRecord record;
        EXPECT_TRUE(FromJsonText(data->GetEntry(shelf->stockKey), record));
        return record.stock;
    }

    SupplyShelf* shelf = nullptr;
};

TEST_F(SupplySaveTest, CratesOnTheirWayAreSavedOntoTheShelfAndStoredOnesAreNot) {
    shelf->Restock(4, false);
    Run(0.2f);
    ASSERT_EQ(shelf->StockCount(), 4);
    EXPECT_EQ(SavedStock(), 4);
    // Two leave the shelf (on their way to the trolley, say): still the shelf's in the save.
    SupplyItem* first = shelf->stock[3].Get();
    SupplyItem* second = shelf->stock[2].Get();
    shelf->RemoveItem(first);
    shelf->RemoveItem(second);
    first->Loosen();
    first->transform()->SetPosition({5, 0.5f, 5});
    EXPECT_EQ(shelf->StockCount(), 2);
    EXPECT_EQ(shelf->OutstandingCount(), 2);
    EXPECT_EQ(SavedStock(), 4);
    // One reaches its store: counted there, no longer the shelf's.
    StorageBuilding* store = ProvisionStore("StorageA0");
    store->supplyArea->AddItem(second);
    EXPECT_EQ(shelf->OutstandingCount(), 1);
    EXPECT_EQ(SavedStock(), 3);
}

TEST_F(SupplySaveTest, ALostCrateComesBackOntoAFreeSlotOfItsShelf) {
    GameObject* bounds = CreateObject("SupplyBounds");
    bounds->transform()->SetPosition({0, 9, 0});
    bounds->AddComponent<SupplyItemBounds>()->size = {30, 20, 30};
    shelf->Restock(3, false);
    Run(0.2f);
    SupplyItem* crate = shelf->stock[1].Get();
    const Vector3 slot = crate->transform()->position();
    shelf->RemoveItem(crate);
    crate->Loosen();
    crate->transform()->SetPosition({40, 0.5f, 0});  // over the wall
    Run(0.2f);
    EXPECT_TRUE(shelf->Holds(crate));
    EXPECT_EQ(shelf->StockCount(), 3);
    EXPECT_TRUE(crate->body->isKinematic()) << "held on the slot again";
    EXPECT_LT(math::Distance(crate->transform()->position(), slot), 1e-3f) << "the slot it left";
    EXPECT_FALSE(crate->IsLost());
}

}  // namespace
