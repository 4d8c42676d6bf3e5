// The bag at the table: laying out on the grid, the open/close lock, confiscation with its
// bookings, items that find no room, filling limits and the bag on death.
#include "SurvivorFixture.h"

namespace gw::testing {
namespace {

class LuggageAtTable : public SurvivorFixture {
protected:
    /// A survivor at the main desk whose bag holds the given ordinary, contraband and sign
    /// items (template ids), as a restored survivor would.
    Survivor* WithBag(const std::vector<int>& ordinary, const std::vector<int>& contraband = {},
                      const std::vector<int>& signs = {}) {
        SetDay(6);
        SurvivorProfile p;
        p.firstName = "Casey";
        p.age = 33;
        Survivor* s = Spawned(Sex::Male, p);
        s->luggage->gameObject()->SetActive(true);
        s->ordinaryItemIds = ordinary;
        s->contrabandItemIds = contraband;
        s->signItemIds = signs;
        s->RestoreLuggage(ItemClass::Ordinary, ordinary);
        s->RestoreLuggage(ItemClass::Contraband, contraband);
        s->RestoreLuggage(ItemClass::InfectionSign, signs);
        s->atMainCheckpoint = true;
        s->PutLuggageOnTable();
        Run(0.6f);
        EXPECT_TRUE(s->luggage->CanInteract());
        return s;
    }

    ConfiscationGrid* MainGrid() const { return base->ConfiscationGridAt(0); }

    std::vector<std::pair<int, int>> CellsOf(LuggageItem* item) const {
        std::vector<std::pair<int, int>> out;
        for (const auto& c : item->cells()) out.push_back({c->row, c->column});
        return out;
    }
};

// One size-3, two size-2 and two size-1 items: the size-3 fills row 0, a size-2 on each of
// rows 1 and 2 (columns 0 and 1), the singles at column 2 of rows 1 and 2.
TEST_F(LuggageAtTable, OpeningLaysTheBagOutLargestFirst) {
    // Templates: 0 book (1), 1 clothes (2), 2 bottle (1), 5 blanket (3), 6 toolbox (2).
    Survivor* s = WithBag({0, 1, 2, 5, 6});
    Luggage* bag = s->luggage.Get();
    ASSERT_EQ(bag->items().size(), 5u);
    EXPECT_EQ(bag->items()[0]->size, 3);
    bag->Interact(nullptr);
    EXPECT_TRUE(bag->isOpen);
    Run(0.6f);
    std::vector<LuggageItem*> items;
    for (auto& r : bag->items()) items.push_back(r.Get());
    using Cells = std::vector<std::pair<int, int>>;
    EXPECT_EQ(CellsOf(items[0]), (Cells{{0, 0}, {0, 1}, {0, 2}}));
    EXPECT_EQ(CellsOf(items[1]), (Cells{{1, 0}, {1, 1}}));
    EXPECT_EQ(CellsOf(items[2]), (Cells{{2, 0}, {2, 1}}));
    EXPECT_EQ(CellsOf(items[3]), (Cells{{1, 2}}));
    EXPECT_EQ(CellsOf(items[4]), (Cells{{2, 2}}));
    for (LuggageItem* item : items) {
        EXPECT_TRUE(item->CanInteract());
        EXPECT_EQ(item->transform()->parent(), item->cells().front()->transform());
        EXPECT_NEAR(item->transform()->localScale().x, 1.f, 1e-4f);
        EXPECT_TRUE(item->cells().front()->occupied);
    }
    // Closing packs everything away and frees the table.
    bag->Interact(nullptr);
    EXPECT_FALSE(bag->isOpen);  // the lock had passed
    Run(0.6f);
    for (LuggageItem* item : items) {
        EXPECT_FALSE(item->IsLaidOut());
        EXPECT_FALSE(item->CanInteract());
        EXPECT_NEAR(item->transform()->localScale().x, 0.f, 1e-4f);
    }
    EXPECT_EQ(MainGrid()->FindCells(3).size(), 3u);
    EXPECT_EQ(MainGrid()->FindCells(3).front()->row, 0);
}

TEST_F(LuggageAtTable, ADoublePressWithinTheLockTogglesOnce) {
    Survivor* s = WithBag({0, 2});
    Luggage* bag = s->luggage.Get();
    bag->Interact(nullptr);
    Run(0.3f);
    bag->Interact(nullptr);  // inside 0.55 s: ignored
    EXPECT_TRUE(bag->isOpen);
    EXPECT_FALSE(bag->CanInteract());
    Run(0.3f);  // 0.6 s after the first press
    EXPECT_TRUE(bag->CanInteract());
    bag->Interact(nullptr);
    EXPECT_FALSE(bag->isOpen);
}

TEST_F(LuggageAtTable, ConfiscationBooksByClassAndForgetsTheItem) {
    // Ordinary 0 (a book, fined), ordinary 4 (a family photo, exempt), contraband 1, sign 2.
    Survivor* s = WithBag({0, 4}, {1}, {2});
    spawner->SetCurrent(s);
    Luggage* bag = s->luggage.Get();
    bag->Interact(nullptr);
    Run(0.6f);
    auto take = [&](ItemClass type, bool exempt) {
        for (LuggageItem* item : bag->ItemsOfClass(type))
            if (item->exemptFromFine == exempt) {
                item->Interact(nullptr);
                return true;
            }
        return false;
    };
    const int money = data->Money();
    ASSERT_TRUE(take(ItemClass::Contraband, false));
    EXPECT_EQ(LedgerAmount(LedgerCategory::ContrabandReward), 100);
    EXPECT_EQ(LedgerCount(LedgerCategory::ContrabandReward), 1);
    ASSERT_TRUE(take(ItemClass::Ordinary, false));
    EXPECT_EQ(LedgerAmount(LedgerCategory::WrongItem), -100);
    ASSERT_TRUE(take(ItemClass::Ordinary, true));
    ASSERT_TRUE(take(ItemClass::InfectionSign, false));
    EXPECT_EQ(LedgerCount(LedgerCategory::WrongItem),
              1);  // the exempt item and the sign book nothing
    EXPECT_EQ(data->Money(), money);
    EXPECT_TRUE(bag->items().empty());
    EXPECT_TRUE(s->ordinaryItemIds.empty());
    EXPECT_TRUE(s->contrabandItemIds.empty());
    EXPECT_TRUE(s->signItemIds.empty());
    EXPECT_TRUE(s->CreateSaveRecord().contrabandItemIds.empty());
    EXPECT_TRUE(s->isSpeaking);  // the owner remarked on it
    Run(0.6f);                   // the items flew away
    EXPECT_EQ(MainGrid()->FindCells(3).size(), 3u);
}

// Eight two-cell items: seven rows take one each; the eighth finds no two free neighbours,
// stays packed and cannot be taken until room is made.
TEST_F(LuggageAtTable, AnItemWithoutRoomStaysPackedUntilCellsFree) {
    Survivor* s = WithBag({1, 1, 1, 1, 1, 1, 1, 1});
    Luggage* bag = s->luggage.Get();
    ASSERT_EQ(bag->TotalSize(), 16);
    bag->Interact(nullptr);
    Run(0.6f);
    LuggageItem* waiting = bag->items().back().Get();
    EXPECT_FALSE(waiting->IsLaidOut());
    EXPECT_FALSE(waiting->CanInteract());
    const int fines = LedgerCount(LedgerCategory::WrongItem);
    waiting->Confiscate();
    EXPECT_EQ(LedgerCount(LedgerCategory::WrongItem), fines);
    EXPECT_EQ(bag->items().size(), 8u);

    bag->items().front()->Interact(nullptr);
    EXPECT_EQ(LedgerCount(LedgerCategory::WrongItem), fines + 1);
    EXPECT_TRUE(waiting->IsLaidOut());
    EXPECT_TRUE(waiting->CanInteract());
    EXPECT_EQ(waiting->cells().front()->row, 0);
}

TEST_F(LuggageAtTable, FillingNeverPassesTheTable) {
    SetDay(6);
    SurvivorProfile p;
    Survivor* s = Spawned(Sex::Female, p);
    s->luggage->gameObject()->SetActive(true);
    for (int i = 0; i < 12; ++i) {
        s->FillLuggage(ItemClass::Ordinary, spawner->ordinaryItemTemplates);
        s->FillLuggage(ItemClass::Contraband, spawner->contrabandItemTemplates);
        EXPECT_LE(s->luggage->TotalSize(), Luggage::kCapacity);
    }
    EXPECT_GE(s->luggage->TotalSize(), 19);
    for (std::size_t i = 1; i < s->luggage->items().size(); ++i)
        EXPECT_GE(s->luggage->items()[i - 1]->size, s->luggage->items()[i]->size);
    // A set whose every template is too big for what is left stops filling.
    s->FillLuggage(ItemClass::Ordinary, {"prefabs/Luggage/Ordinary5.json"});
    EXPECT_LE(s->luggage->TotalSize(), Luggage::kCapacity);
}

TEST_F(LuggageAtTable, GridRunsAreNeighboursInOneRow) {
    ConfiscationGrid* grid = MainGrid();
    EXPECT_TRUE(grid->FindCells(4).empty());
    EXPECT_TRUE(grid->FindCells(0).empty());
    for (int row = 0; row < 7; ++row) grid->CellAt(row, 1)->occupied = true;
    EXPECT_TRUE(grid->FindCells(2).empty());  // free cells, but never two neighbours
    EXPECT_TRUE(grid->FindCells(3).empty());
    ASSERT_EQ(grid->FindCells(1).size(), 1u);
    EXPECT_EQ(grid->FindCells(1)[0]->column, 0);
    grid->CellAt(4, 1)->occupied = false;
    const auto run = grid->FindCells(3);
    ASSERT_EQ(run.size(), 3u);
    EXPECT_EQ(run[0]->row, 4);
}

// A bag on the table goes with its dead owner's items; one still on the back stays.
TEST_F(LuggageAtTable, DeathDiscardsOnlyABagOnTheTable) {
    Survivor* s = WithBag({0, 1});
    SurvivorSaveRecord r = s->CreateSaveRecord();
    r.notInfectorEvidence.push_back({NotInfectorSymptom::CarriesLuggage, {}});
    Survivor* carrier = spawner->CreateSurvivorOfSex(Sex::Male);
    carrier->Restore(r);
    ASSERT_TRUE(RunUntil([carrier] { return carrier->isRestored; }, 3.f));
    Luggage* hanging = carrier->luggage.Get();
    ASSERT_EQ(hanging->items().size(), 2u);
    carrier->Die(Vector3(1, 0, 0));
    Run(0.1f);
    EXPECT_NE(carrier->luggage.Get(), nullptr);

    Survivor* onTable = WithBag({0, 1});
    SurvivorSaveRecord r2 = onTable->CreateSaveRecord();
    r2.notInfectorEvidence.push_back({NotInfectorSymptom::CarriesLuggage, {}});
    Survivor* owner = spawner->CreateSurvivorOfSex(Sex::Male);
    owner->Restore(r2);
    ASSERT_TRUE(RunUntil([owner] { return owner->isRestored; }, 3.f));
    owner->atMainCheckpoint = false;  // the quarantine table
    owner->PutLuggageOnTable();
    Run(0.6f);
    owner->luggage->Interact(nullptr);
    Run(0.6f);
    ASSERT_FALSE(base->ConfiscationGridAt(1)->FindCells(3).empty());
    EXPECT_EQ(base->ConfiscationGridAt(1)->FindCells(3).front()->row, 1);  // row 0 holds the bag
    Ref<Luggage> bag = owner->luggage;
    owner->Die(Vector3(1, 0, 0));
    Run(0.1f);
    EXPECT_EQ(bag.Get(), nullptr);
    // The table is free again.
    EXPECT_EQ(base->ConfiscationGridAt(1)->FindCells(3).front()->row, 0);
}

}  // namespace
}  // namespace gw::testing
