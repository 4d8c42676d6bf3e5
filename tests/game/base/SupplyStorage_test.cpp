// Storage areas, delivery shelves and the confiscation grid, with real crates falling through
// real triggers where it matters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/io/Json.h"
#include "engine/physics/BoxCollider.h"
#include "game/base/ConfiscationGrid.h"
#include "game/base/SupplyAccounts.h"
#include "game/base/TableCell.h"
#include "game/ui/MarkerPool.h"
#include "tests/game/base/BaseFixture.h"

using namespace gw;

namespace {

// Checks how crates are counted as they move between delivery shelves, storage areas and the
// trolley, and how the confiscation grid picks free cells. Helpers build stores and shelves with
// solid boards and trigger boxes, so crates dropped or moved during Run change the counts through
// physics, while other tests call AddItem, Consume or RemoveItem directly. The shared state is the
// fixture's base, save data and day counter. Where a test restores something, its save entries
// must be written before loading, and time must then be run before dropped crates count.
class SupplyStorageTest : public gw::testing::BaseFixture {
protected:
    void SetUp() override {
        BaseFixture::SetUp();
        base->crateTemplates = {"prefabs/CrateProvisions.json", "prefabs/CrateMedkits.json",
                                "prefabs/CrateFuel.json"};
        GameObject* floor = CreateObject("Floor");
        // The box is 1 m high, so a centre at -0.5 puts its top at y = 0, the height at which the
        // stores and shelves are placed.
        floor->transform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->SetSize({80, 1, 80});
    }

    /// A provision store whose area is a real trigger 4 m x 2 m x 3 m at `at`.
    StorageBuilding* RealStore(const Vector3& at) {
        StorageBuilding* s = ProvisionStore("StorageA0");
        s->transform()->SetPosition(at);
        SupplyArea* area = s->supplyArea.Get();
        auto* trigger = area->gameObject()->AddComponent<BoxCollider>();
        trigger->SetIsTrigger(true);
        trigger->SetSize({4, 2, 3});
        // With a height of 2 m, the raised centre makes the trigger reach from the area's own
        // origin to 2 m above it, not half below the floor.
        trigger->SetCenter({0, 1, 0});
        return s;
    }

    /// The provision shelf: boards to stand on, a trigger tagged "ShelveArea", `slotCount`
    /// slots along the lower board.
    SupplyShelf* RealShelf(SupplyArea* delivery, int slotCount = 6) {
        auto* shelf = MakeBuilding<SupplyShelf>("ProvisionShelf", 0);
        shelf->transform()->SetPosition({-10, 0, 0});
        shelf->stockKey = "ProvisionShelfStock";
        shelf->crateTemplate = "prefabs/CrateProvisions.json";
        shelf->capacity = {5, 8};
        shelf->descriptionKey = "SHELF_{0}";
        GameObject* board = CreateObject("Board", shelf->transform());
        // Half of the 0.05 m thickness puts the board's top at 0.125, just under the slots at
        // 0.15, so a crate has something to rest on inside the trigger.
        board->transform()->SetLocalPosition({0, 0.1f, 0});
        board->AddComponent<BoxCollider>()->SetSize({5, 0.05f, 1});
        GameObject* area = CreateObject("ShelveArea", shelf->transform());
        area->tag = "ShelveArea";
        auto* trigger = area->AddComponent<BoxCollider>();
        trigger->SetIsTrigger(true);
        trigger->SetSize({5, 2, 1.2f});
        trigger->SetCenter({0, 1, 0});
        for (int i = 0; i < slotCount; ++i) {
            GameObject* slot = CreateObject("Slot" + std::to_string(i), shelf->transform());
            // Six slots run from x = -2 to 1.5 on a board that spans -2.5 to 2.5. An eighth would
            // sit at 2.9, past the board's end, so keep slotCount at seven or fewer.
            slot->transform()->SetLocalPosition({-2.f + 0.7f * static_cast<float>(i), 0.15f, 0});
            shelf->slots.push_back(Ref<Transform>(slot->transform()));
        }
        // May be null: tests that keep crates on the shelf pass no area.
        shelf->deliveryArea = Ref<SupplyArea>(delivery);
        base->provisionShelf = Ref<SupplyShelf>(shelf);
        return shelf;
    }
};

TEST_F(SupplyStorageTest, AreasTakeOnlyTheirKindAndCountEachCrateOnce) {
    struct Case {
        int areaKind;
        SupplyKind accepted;
    };
    for (const Case& c : {Case{0, SupplyKind::Fuel}, Case{1, SupplyKind::Provisions},
                          Case{2, SupplyKind::Medkits}}) {
        auto* area = CreateObject("Area")->AddComponent<SupplyArea>();
        area->areaKind = c.areaKind;
        int added = 0;
        area->itemAdded.AddListener([&] { ++added; });
        // Each area is offered all three kinds twice, six calls in all, of which exactly one may
        // count and raise the event.
        for (SupplyKind kind : {SupplyKind::Provisions, SupplyKind::Medkits, SupplyKind::Fuel}) {
            SupplyItem* crate = Crate(kind);
            area->AddItem(crate);
            area->AddItem(crate);  // a second entry counts nothing
        }
        EXPECT_EQ(area->Count(), 1) << c.areaKind;
        EXPECT_EQ(added, 1) << c.areaKind;
        EXPECT_EQ(area->items.begin()->second->kind, c.accepted) << c.areaKind;
    }
}

TEST_F(SupplyStorageTest, AnAreaSavesItsCountAndTheFirstKindAndKindTwoWhenEmpty) {
    StorageBuilding* s = ProvisionStore("StorageA0");
    SupplyArea* area = s->supplyArea.Get();
    Store(s, 2);
    area->Save();
    AreaSaveRecord record;
    ASSERT_TRUE(FromJsonText(data->GetEntry(area->saveKey), record));
    EXPECT_EQ(record.count, 2);
    EXPECT_EQ(record.kind, 0);
    // Asking for 5 when 2 are held takes 2 and stops at zero, and the building's storedCount
    // follows the area down.
    area->Consume(5);  // never more than it holds
    EXPECT_EQ(area->Count(), 0);
    EXPECT_EQ(s->storedCount, 0);
    area->Save();
    ASSERT_TRUE(FromJsonText(data->GetEntry(area->saveKey), record));
    EXPECT_EQ(record.count, 0);
    // The record is reused from the first save, so the change from 0 to 2 shows that the empty
    // area wrote a kind of its own.
    EXPECT_EQ(record.kind, 2);
}

TEST_F(SupplyStorageTest, ARestoredAreaDropsNewCratesThatCountWhenTheyLand) {
    StorageBuilding* s = RealStore({5, 0, 0});
    // Both the area's record and the building's built flag have to be in the save data before
    // LoadAll runs.
    AreaSaveRecord record;
    record.count = 3;
    record.kind = 0;
    data->SetEntry(s->supplyArea->saveKey, ToJsonText(record));
    BuildingSaveRecord built;
    built.built = true;
    data->SetEntry("StorageA0", ToJsonText(built));
    LoadAll();
    Run(0.1f);
    EXPECT_LT(s->storedCount, 3);  // one after the other, 0.2 s apart
    Run(1.5f);
    EXPECT_EQ(s->storedCount, 3);
    EXPECT_EQ(base->provisionsStored, 3);
}

TEST_F(SupplyStorageTest, RestockedCratesStandOnTheSlotsAndLeaveTheStockWhenTaken) {
    SupplyShelf* shelf = RealShelf(nullptr);
    shelf->Load();
    std::pair<int, int> last{-1, -1};
    // Attached after Load, so `last` holds what Restock reports: 3 crates out of the 5 given by
    // the first capacity entry.
    shelf->stockChanged.AddListener([&](int n, int max) { last = {n, max}; });
    shelf->Restock(3, true);
    EXPECT_EQ(shelf->StockCount(), 3);
    EXPECT_EQ(last, (std::pair<int, int>{3, 5}));
    EXPECT_EQ(shelf->Description(), "SHELF_GOOD");
    Run(0.5f);
    EXPECT_EQ(shelf->StockCount(), 3);  // they rest on the board inside the trigger
    SupplyItem* top = shelf->stock.back().Get();
    ASSERT_NE(top, nullptr);
    // The trigger is 1.2 m deep, so it ends 0.6 m from the shelf's middle and z = 6 is well
    // outside. Nobody calls RemoveItem here: the crate must leave the stock through the trigger
    // while time runs.
    top->transform()->SetPosition({-10, 0.5f, 6});
    Run(0.2f);
    EXPECT_EQ(shelf->StockCount(), 2);
    EXPECT_FALSE(shelf->Holds(top));
    shelf->Restock(2, true);  // already holds as many: nothing new
    EXPECT_EQ(shelf->StockCount(), 2);
    // The number is a target for the whole stock, not an amount to add. The flag is now false, and
    // the text filled into the description's {0} turns from GOOD to BAD.
    shelf->Restock(5, false);
    EXPECT_EQ(shelf->Description(), "SHELF_BAD");
}

TEST_F(SupplyStorageTest, WithAutomaticSupplyAfterDayThreeDeliveriesGoStraightToTheArea) {
    StorageBuilding* store = RealStore({5, 0, 0});
    SupplyShelf* shelf = RealShelf(store->supplyArea.Get());
    LoadAll();
    shelf->Restock(2, true);
    // Lets the first two crates settle on the slots while automatic supply is not yet switched on,
    // so the next Restock finds stock to move.
    Run(0.3f);
    GameUtils::SetAutoSupplyEnabled(true);
    days->SetDay(4);
    shelf->Restock(5, true);  // the 2 on the shelf move, 3 new ones follow
    EXPECT_EQ(shelf->StockCount(), 0);
    // Long enough for all five staggered drops to fall and be counted by the store's trigger.
    Run(3.5f);
    EXPECT_FALSE(shelf->Delivering());
    EXPECT_EQ(store->storedCount, 5);
    EXPECT_EQ(shelf->StockCount(), 0);

    // Not a delivery (isLock false): onto the slots even with automatic supply on.
    shelf->Restock(1, false);
    EXPECT_EQ(shelf->StockCount(), 1);
}

// While a delivery still drops its crates one after another, those not dropped yet are on
// their way: the accounts find every crate paid for, and a save made then keeps them.
TEST_F(SupplyStorageTest, CratesOfADeliveryNotDroppedYetAreAccountedForAndSaved) {
    StorageBuilding* store = RealStore({5, 0, 0});
    SupplyShelf* shelf = RealShelf(store->supplyArea.Get());
    LoadAll();
    GameUtils::SetAutoSupplyEnabled(true);
    days->SetDay(4);
    shelf->Deliver(5, true);
    Run(0.6f);
    // These two stop the test if the delivery has already finished, since the sums below would
    // then prove nothing about crates still to drop.
    ASSERT_TRUE(shelf->Delivering());
    ASSERT_GT(shelf->CratesToDrop(), 0);
    EXPECT_EQ(supply_accounts::Faults(), std::vector<std::string>{});
    EXPECT_EQ(supply_accounts::Places().at("total"), 5);
    shelf->Save();
    ShelfSaveRecord record;
    ASSERT_TRUE(FromJsonText(data->GetEntry(shelf->stockKey), record));
    // The shelf's record has to cover whatever the store has not counted yet: with 2 stored, it
    // must say 3.
    EXPECT_EQ(record.stock + store->storedCount, 5);
    Run(3.5f);
    EXPECT_FALSE(shelf->Delivering());
    EXPECT_EQ(shelf->CratesToDrop(), 0);
    EXPECT_EQ(store->storedCount, 5);
}

TEST_F(SupplyStorageTest, AShelfSavesAndRestoresItsStockByCount) {
    SupplyShelf* shelf = RealShelf(nullptr);
    shelf->Load();
    shelf->Restock(4, true);
    shelf->Save();
    ShelfSaveRecord record;
    ASSERT_TRUE(FromJsonText(data->GetEntry("ProvisionShelfStock"), record));
    EXPECT_EQ(record.stock, 4);

    // A second shelf that shares just the stock key, so its 4 crates can come from nowhere but the
    // saved entry. It has no slots, and the count is restored all the same.
    auto* copy = MakeBuilding<SupplyShelf>("ProvisionShelfCopy", 0);
    copy->stockKey = "ProvisionShelfStock";
    copy->crateTemplate = "prefabs/CrateProvisions.json";
    copy->capacity = {5};
    copy->Load();
    EXPECT_EQ(copy->StockCount(), 4);
}

TEST_F(SupplyStorageTest, UsingTheShelfSendsItsLastCrateOntoTheTrolley) {
    SupplyShelf* shelf = RealShelf(nullptr);
    shelf->Load();
    GameObject* cart = CreateObject("SupplyTrolley");
    cart->transform()->SetPosition({-10, 0, 4});
    base->trolley = Ref<SupplyTrolley>(cart->AddComponent<SupplyTrolley>());
    EXPECT_FALSE(shelf->CanInteract());
    shelf->Restock(2, true);
    Run(0.3f);
    ASSERT_TRUE(shelf->CanInteract());
    // Both pointers are taken before the first press, because sending crates off empties the stock
    // list they are read from.
    SupplyItem* last = shelf->stock.back().Get();
    SupplyItem* first = shelf->stock.front().Get();
    shelf->Interact(nullptr);
    shelf->Interact(nullptr);  // a second press sends the other crate, not the same again
    // A crate is kinematic while it travels, so gravity does not pull it off its path; it becomes
    // an ordinary body again on arrival.
    EXPECT_TRUE(last->body->isKinematic());
    EXPECT_TRUE(first->body->isKinematic());
    Run(1.5f);  // about 4 m at 5 m/s
    EXPECT_FALSE(last->body->isKinematic());
    EXPECT_NEAR(last->transform()->position().z, 4.f, 1.f);
    EXPECT_EQ(shelf->StockCount(), 0);
}

TEST_F(SupplyStorageTest, EmptyingBothTutorialShelvesOnDayThreeMovesTheLessonOn) {
    SupplyShelf* provisions = RealShelf(nullptr);
    provisions->Load();
    // Left without crates, so it already counts as emptied and the provision shelf alone decides
    // when the lesson moves on.
    auto* fuel = MakeBuilding<SupplyShelf>("FuelShelf", 0);
    fuel->capacity = {5};
    base->fuelShelf = Ref<SupplyShelf>(fuel);
    CreateObject("MarkerPool")->AddComponent<MarkerPool>()->markerTemplate = "ui/TaskMarker.json";
    days->SetDay(3);
    days->SetTutorialStep(5);
    provisions->Restock(1, true);
    Run(0.3f);
    base->ShowShelfMarkers();
    EXPECT_NE(provisions->taskMarker.Get(), nullptr);
    // Taking the last crate does two things at once: it clears the shelf's marker and, with the
    // fuel shelf empty too, moves the step from 5 to 6.
    provisions->RemoveItem(provisions->stock.front().Get());
    EXPECT_EQ(provisions->taskMarker.Get(), nullptr);
    EXPECT_EQ(days->TutorialStep(), 6);
}

TEST_F(SupplyStorageTest, ShelvesStillHoldingCratesKeepTheLessonWhereItIs) {
    SupplyShelf* provisions = RealShelf(nullptr);
    auto* fuel = MakeBuilding<SupplyShelf>("FuelShelf", 0);
    fuel->crateTemplate = "prefabs/CrateFuel.json";
    fuel->transform()->SetPosition({-10, 0, 10});
    base->fuelShelf = Ref<SupplyShelf>(fuel);
    days->SetDay(3);
    days->SetTutorialStep(5);
    provisions->Restock(1, true);
    fuel->Restock(1, true);
    // The provision shelf is now empty but the fuel shelf still holds one crate, so step 5 must
    // stay.
    provisions->RemoveItem(provisions->stock.front().Get());
    EXPECT_EQ(days->TutorialStep(), 5);
}

// ---- the confiscation grid ----

class GridTest : public gw::testing::BaseFixture {
protected:
    void SetUp() override {
        BaseFixture::SetUp();
        GameObject* go = CreateObject("Table");
        grid = go->AddComponent<ConfiscationGrid>();
        for (int row = 0; row < ConfiscationGrid::kRows; ++row)
            for (int column = 0; column < ConfiscationGrid::kColumns; ++column) {
                auto* cell = CreateObject("Cell", go->transform())->AddComponent<TableCell>();
                cell->row = row;
                cell->column = column;
                grid->cells.push_back(Ref<TableCell>(cell));
            }
        // Runs once every cell has its row and column and is in the list; Occupy then reaches
        // cells by position through CellAt.
        grid->IndexCells();
    }
    void Occupy(int row, int column) { grid->CellAt(row, column)->occupied = true; }
    // Turns cells into (row, column) pairs in the order found, so a comparison checks the order as
    // well as the choice.
    static std::vector<std::pair<int, int>> Where(const std::vector<TableCell*>& cells) {
        std::vector<std::pair<int, int>> out;
        for (const TableCell* c : cells) out.emplace_back(c->row, c->column);
        return out;
    }
    ConfiscationGrid* grid = nullptr;
};

TEST_F(GridTest, FindCellsTakesTheFirstRunOfNeighboursRowByRow) {
    Occupy(0, 0);
    Occupy(0, 2);  // row 0: only the middle cell is free
    Occupy(1, 1);  // row 1: two free cells, not neighbours
    using P = std::vector<std::pair<int, int>>;
    EXPECT_EQ(Where(grid->FindCells(1)), (P{{0, 1}}));
    // Rows 0 and 1 have three free cells between them but no two side by side, and a run may not
    // cross rows, so row 2 is the first that fits.
    EXPECT_EQ(Where(grid->FindCells(2)), (P{{2, 0}, {2, 1}}));
    EXPECT_EQ(Where(grid->FindCells(3)), (P{{2, 0}, {2, 1}, {2, 2}}));
    // With (2, 0) gone, row 2 still has a pair one column further on, but a run of three has to
    // move down to row 3.
    Occupy(2, 0);
    EXPECT_EQ(Where(grid->FindCells(2)), (P{{2, 1}, {2, 2}}));
    EXPECT_EQ(Where(grid->FindCells(3)), (P{{3, 0}, {3, 1}, {3, 2}}));
    // Sizes outside 1 to 3 give an empty result, not an error; 4 is wider than a row.
    for (int bad : {0, 4, -1}) EXPECT_TRUE(grid->FindCells(bad).empty()) << bad;
}

TEST_F(GridTest, AFullTableFindsNothing) {
    // Blocking the middle column leaves two free cells in each row that never touch, so runs of 2
    // and 3 fail while a single cell is still found.
    for (int row = 0; row < ConfiscationGrid::kRows; ++row) Occupy(row, 1);
    EXPECT_TRUE(grid->FindCells(2).empty());
    EXPECT_TRUE(grid->FindCells(3).empty());
    EXPECT_EQ(grid->FindCells(1).size(), 1u);
}

}  // namespace
