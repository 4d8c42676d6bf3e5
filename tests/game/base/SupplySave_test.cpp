// What the player bought survives a save: crates that have left their shelf but are not yet
// counted in a store (flying, on the trolley, in the hands, on the ground) are saved back onto
// the shelf and come back, on the trolley where the shelf is full; an order the day's save did
// not see is paid back on continue; a crate that got lost outside the base comes back onto a
// free slot.
#include <gtest/gtest.h>

#include "engine/io/Json.h"
#include "engine/physics/BoxCollider.h"
#include "game/player/SupplyItemBounds.h"
#include "tests/game/base/SupplyFixture.h"

using namespace gw;

namespace {

class SupplySaveTest : public gw::testing::SupplyFixture {
protected:
    void SetUp() override {
        SupplyFixture::SetUp();
        for (int i = 0; i < 5; ++i) {
            GameObject* slot = CreateObject("Slot" + std::to_string(i), shelf->transform());
            slot->transform()->SetLocalPosition({0.7f * static_cast<float>(i), 1.f, 0});
            shelf->slots.push_back(Ref<Transform>(slot->transform()));
        }
    }

    int SavedStock() {
        shelf->Save();
        ShelfSaveRecord record;
        EXPECT_TRUE(FromJsonText(data->GetEntry(shelf->stockKey), record));
        return record.stock;
    }

    static std::vector<SupplyItem*> AllCrates() {
        std::vector<SupplyItem*> crates;
        SceneManager::FindObjectsOfType(crates);
        return crates;
    }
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

// A full shelf and three more crates on the trolley when the day is saved: the saved stock
// counts all eight. Brought back, the shelf is full again and the three it has no room for ride
// on the trolley once more (where the base has no trolley they stack on the shelf). The load
// used to cut the stock to the shelf's capacity and lose the three.
TEST_F(SupplySaveTest, AFullShelfWithCratesOnTheTrolleyLosesNoneThroughASave) {
    for (const bool withTrolley : {true, false}) {
        SCOPED_TRACE(withTrolley ? "with the trolley" : "without a trolley");
        SupplyTrolley* trolley = nullptr;
        if (withTrolley) {
            GameObject* go = Instantiate("prefabs/Trolley.json");
            ASSERT_NE(go, nullptr);
            go->transform()->SetPosition({-6, 0, 6});
            trolley = go->GetComponent<SupplyTrolley>();
        }
        base->trolley = Ref<SupplyTrolley>(trolley);
        shelf->Deliver(5, false);
        for (int i = 0; i < 3; ++i) {
            SupplyItem* crate = shelf->stock.back().Get();
            shelf->RemoveItem(crate);
            if (trolley) {
                trolley->AddItem(crate);
            } else {
                crate->Loosen();
                crate->transform()->SetPosition({4, 0.5f, 2.f * static_cast<float>(i)});
            }
        }
        shelf->Deliver(3, false);
        Run(0.3f);
        ASSERT_EQ(shelf->StockCount(), 5);
        if (trolley) {
            ASSERT_EQ(trolley->LoadedCount(), 3);
        }
        ASSERT_EQ(SavedStock(), 8);

        // The next game scene: the crates of this one are gone, the shelf reads its record.
        for (SupplyItem* crate : AllCrates()) Destroy(crate->gameObject());
        Run(0.1f);
        ASSERT_TRUE(AllCrates().empty());
        shelf->Load();
        Run(0.3f);
        EXPECT_EQ(AllCrates().size(), 8u);
        EXPECT_EQ(shelf->StockCount(), withTrolley ? 5 : 8);
        if (trolley) {
            EXPECT_EQ(trolley->LoadedCount(), 3);
        }
        EXPECT_EQ(SavedStock(), 8) << "saved again, still eight";

        for (SupplyItem* crate : AllCrates()) Destroy(crate->gameObject());
        if (trolley) Destroy(trolley->gameObject());
        data->SetEntry(shelf->stockKey, "");
        Run(0.1f);
    }
}

// An order goes into the save store at once, beside the stock the day's save holds. A game
// left before the next day's save replays that day from its saved stock, so it gets the
// order's money back when it is continued, once; the next day's save takes the crates in.
TEST_F(SupplySaveTest, AnOrderTheDaysSaveDidNotSeeIsPaidBackOnceOnContinue) {
    data->SetEntry(shelf->stockKey, R"({"stock":2})");
    data->SetMoney(1000 - 3 * BaseManager::kProvisionPrice);  // the shop booked the order
    shelf->Deliver(3, false);
    EXPECT_EQ(shelf->StockCount(), 3);
    EXPECT_EQ(shelf->CratesOrdered(), 3);
    ShelfSaveRecord record;
    ASSERT_TRUE(FromJsonText(data->GetEntry(shelf->stockKey), record));
    EXPECT_EQ(record.stock, 2);
    EXPECT_EQ(record.orderedSinceSave, 3);

    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load == 0 ? "continued" : "continued again");
        for (SupplyItem* crate : AllCrates()) Destroy(crate->gameObject());
        Run(0.1f);
        shelf->Load();
        Run(0.2f);
        EXPECT_EQ(data->Money(), 1000);
        EXPECT_EQ(shelf->StockCount(), 2) << "the day's saved stock";
    }
    shelf->Deliver(1, false);
    EXPECT_EQ(SavedStock(), 3) << "the next day's save";
    ASSERT_TRUE(FromJsonText(data->GetEntry(shelf->stockKey), record));
    EXPECT_EQ(record.orderedSinceSave, 0);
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
