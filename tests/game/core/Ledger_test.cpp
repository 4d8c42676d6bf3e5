/*
 * Checks the day's bookkeeping, where a booking moves the balance, reports the new balance through
 * a callback and adds its count and amount to the row of its category. The fixture puts the data
 * manager and the game flow on one object and resets the ledger, which creates the rows. Balance
 * and rows are separate: a reset clears the rows and leaves the balance, and a booking made before
 * the first reset moves the balance alone. The last test takes the balance through the save store
 * and back.
 */
#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "game/core/GameDataManager.h"
#include "game/core/LedgerCategory.h"
#include "game/flow/GameFlow.h"
#include "tests/game/core/FrameFixture.h"

using namespace gw;

namespace {

class LedgerTest : public gw::testing::FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        data = CreateObject("GameDataManager")->AddComponent<GameDataManager>();
        flow = data->gameObject()->AddComponent<GameFlow>();
        flow->requireFullScene = false;  // a few managers, not the game scene
        // CloseDay is called on it directly, which works while the component is disabled.
        flow->SetEnabled(false);
        // Without this the ledger has no rows, and bookings would show only in the balance.
        data->ResetLedger();
        // Keeps the reported balances in order, so tests can check how often the callback ran as
        // well as its values.
        data->MoneyChanged = [this](int m) { raised.push_back(m); };
    }
    GameDataManager* data = nullptr;
    GameFlow* flow = nullptr;
    std::vector<int> raised;
};

}  // namespace

TEST(LedgerCategoryTable, KeysAndIncomeFlagsInValueOrder) {
    const char* keys[] = {"REPORT_BASECOST",
                          "REPORT_BUILDINGS_UPGRADED",
                          "REPORT_BUILDINGS_BUY",
                          "REPORT_CONTRABAND_REWARD",
                          "REPORT_EVACUATION_INCORRECTSORTED",
                          "REPORT_EVACUATION_NORULE",
                          "REPORT_SUPPORTGOVERMENT",
                          "REPORT_KILLPENALTY",
                          "REPORT_WRONGITEM",
                          "REPORT_CONTRABAND_MISSED",
                          "REPORT_EVACUATION_CORRECTSORTED",
                          "REPORT_QUARANTINECOST",
                          "REPORT_RESOURCESCOST",
                          "REPORT_MOVETOBLOCK",
                          "REPORT_SURVIVORCOST",
                          "REPORT_LIQUIDATIONREWARD"};
    // Positions in the list above, so 3 is REPORT_CONTRABAND_REWARD and 15 is
    // REPORT_LIQUIDATIONREWARD. The others are expenses.
    const std::set<int> income = {3, 5, 6, 10, 13, 15};
    // Runs to the table's own count, so a new category needs its key at the same position above
    // and, if it is income, its number in the set.
    for (int i = 0; i < kLedgerCategoryCount; ++i) {
        // The position in the table has to equal the enum value.
        EXPECT_EQ(static_cast<int>(kLedgerCategories[i].type), i);
        EXPECT_STREQ(kLedgerCategories[i].nameKey, keys[i]) << i;
        EXPECT_EQ(kLedgerCategories[i].isIncome, income.count(i) == 1) << i;
    }
}

TEST_F(LedgerTest, BookingsSumPerRowAndSplitIntoIncomeAndExpensesInCategoryOrder) {
    EXPECT_EQ(data->Money(), 1200);
    // Booked out of category order on purpose: this is the last category, yet it must be listed
    // after the contraband reward.
    data->BookMoney(LedgerCategory::LiquidationReward, 900, 1);
    data->BookMoney(LedgerCategory::ContrabandReward, 100, 1);
    data->BookMoney(LedgerCategory::ContrabandReward, 100, 1);
    data->BookMoney(LedgerCategory::KillPenalty, -1300, 1);
    data->BookMoney(LedgerCategory::BaseCost, -150, 1);
    data->BookMoney(LedgerCategory::ResourcesCost, -240, 3);

    EXPECT_EQ(data->Money(), 1200 + 900 + 200 - 1300 - 150 - 240);
    // One report per booking, each with the new balance and not the change: 1200 + 900 = 2100,
    // then 2200, 2300, 1000, 850 and 610.
    EXPECT_EQ(raised, (std::vector<int>{2100, 2200, 2300, 1000, 850, 610}));

    auto income = data->GetIncomeEntries();
    ASSERT_EQ(income.size(), 2u);
    EXPECT_EQ(income[0].type, LedgerCategory::ContrabandReward);
    EXPECT_EQ(income[0].count, 2);
    EXPECT_EQ(income[0].amount, 200);
    EXPECT_EQ(income[1].type, LedgerCategory::LiquidationReward);

    auto expenses = data->GetExpenseEntries();
    ASSERT_EQ(expenses.size(), 3u);
    EXPECT_EQ(expenses[0].type, LedgerCategory::BaseCost);
    EXPECT_EQ(expenses[1].type, LedgerCategory::KillPenalty);
    EXPECT_EQ(expenses[2].type, LedgerCategory::ResourcesCost);
    EXPECT_EQ(expenses[2].count, 3);
    // The amount passed is the total for all 3 items and is not multiplied by the count.
    EXPECT_EQ(expenses[2].amount, -240);
    EXPECT_EQ(expenses[2].nameKey, "REPORT_RESOURCESCOST");
}

TEST_F(LedgerTest, RowWithCountZeroIsNeverListedThoughItsMoneyIsBooked) {
    data->BookMoney(LedgerCategory::ResourcesCost, -50, 0);
    EXPECT_EQ(data->Money(), 1150);
    EXPECT_EQ(data->Ledger().at(LedgerCategory::ResourcesCost).amount, -50);
    // Listing goes by the count, not the amount, so a row of -50 with count 0 is left out.
    EXPECT_TRUE(data->GetExpenseEntries().empty());
}

TEST_F(LedgerTest, ResetClearsEveryRowAndBalanceMayGoNegative) {
    data->BookMoney(LedgerCategory::KillPenalty, -1300, 1);
    data->BookMoney(LedgerCategory::BaseCost, -150, 1);
    EXPECT_EQ(data->Money(), -250);
    EXPECT_EQ(raised.back(), -250);
    data->ResetLedger();
    // A reset leaves one zeroed row for each of the 16 categories, not an empty ledger.
    EXPECT_EQ(data->Ledger().size(), 16u);
    for (const auto& [type, entry] : data->Ledger()) {
        EXPECT_EQ(entry.count, 0);
        EXPECT_EQ(entry.amount, 0);
    }
    EXPECT_EQ(data->Money(), -250) << "the ledger is the day's view; the balance stays";
}

TEST_F(LedgerTest, BookingsStopAtTheEndsOfTheRangeInsteadOfWrapping) {
    // A balance at an end of int's range only comes from an edited save; it must not wrap round.
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    struct Case {
        int start, booked, money;
    };
    // 100 on top of kMax - 10 would pass the end by 90 and stops at kMax. The last case moves away
    // from the end and must be exact, so being at the limit does not block a booking.
    const Case cases[] = {
        {kMax, 2000, kMax}, {kMax - 10, 100, kMax}, {kMin, -150, kMin}, {kMax, -150, kMax - 150}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        data->ResetLedger();
        data->SetMoney(c.start);
        data->BookMoney(LedgerCategory::GovernmentSupport, c.booked, 1);
        EXPECT_EQ(data->Money(), c.money);
    }
    data->ResetLedger();
    data->BookMoney(LedgerCategory::MoveToBlock, kMax, kMax);
    // The row sums are held in the same way: this would double the amount and take the count to
    // kMax + 1.
    data->BookMoney(LedgerCategory::MoveToBlock, kMax, 1);
    EXPECT_EQ(data->Ledger().at(LedgerCategory::MoveToBlock).amount, kMax);
    EXPECT_EQ(data->Ledger().at(LedgerCategory::MoveToBlock).count, kMax);
}

TEST_F(LedgerTest, BookingBeforeTheFirstResetMovesOnlyTheBalance) {
    // A second manager that is never reset, so it has the opening balance of 1200 but no rows.
    auto* fresh = CreateObject("Other")->AddComponent<GameDataManager>();
    fresh->BookMoney(LedgerCategory::MoveToBlock, 350, 1);
    EXPECT_EQ(fresh->Money(), 1550);
    EXPECT_TRUE(fresh->GetIncomeEntries().empty());
}

TEST_F(LedgerTest, CloseDayWithNoOtherBookingsListsOnlyTheBaseCost) {
    // CloseDay books the base cost of 150 itself, so one expense appears though the test booked
    // nothing: 1200 - 150 = 1050.
    flow->CloseDay();
    EXPECT_TRUE(data->GetIncomeEntries().empty());
    auto expenses = data->GetExpenseEntries();
    ASSERT_EQ(expenses.size(), 1u);
    EXPECT_EQ(expenses[0].type, LedgerCategory::BaseCost);
    EXPECT_EQ(expenses[0].count, 1);
    EXPECT_EQ(expenses[0].amount, -150);
    EXPECT_EQ(data->Money(), 1050);
}

TEST_F(LedgerTest, MoneyRecordRoundTripsThroughTheStore) {
    data->SetMoney(777);
    data->StoreMoney();
    EXPECT_EQ(data->GetEntry(data->saveKey), "{\"money\":777}");
    // Moves the balance away from the stored 777, so that the load has something to change.
    data->SetMoney(5);
    // Drops the reports made so far, so the check below sees only the one from LoadMoney.
    raised.clear();
    data->LoadMoney();
    EXPECT_EQ(data->Money(), 777);
    EXPECT_EQ(raised, std::vector<int>{777});

    // With the store emptied, a load must neither fall back to the opening balance nor report a
    // change.
    data->saveData().entries.clear();
    raised.clear();
    data->LoadMoney();
    EXPECT_EQ(data->Money(), 777) << "no entry: nothing changes";
    EXPECT_TRUE(raised.empty());
}
