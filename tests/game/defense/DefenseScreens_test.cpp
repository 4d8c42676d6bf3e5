/*
 * Plays the money side of a defense: ordering supports before the night and settling up after a
 * defeat. The fixture adds an equipment manager and a preparation screen, wired by hand with one
 * row for each support kind, to the shared defense scene. A test sets the balance, shows the
 * screen, presses row buttons and calls TryStart, which books the order and starts the director;
 * the defeat tests go on to Retry, GiveUp or Pay. The last test checks the wiring of the prefab
 * instead.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/defense/DefensePrepScreen.h"
#include "game/defense/SupportOrderRow.h"
#include "game/inspection/EquipmentManager.h"
#include "tests/game/defense/DefenseFixture.h"

using namespace gw;

namespace {

class DefenseScreensTest : public gw::testing::DefenseFixture {
protected:
    void SetUp() override {
        DefenseFixture::SetUp();
        equipment = CreateObject("EquipmentManager")->AddComponent<EquipmentManager>();
        GameObject* go = CreateObject("DefensePrepScreen");
        // Kept inactive until rows, buttons and texts are in place, so that the screen does not
        // wake half wired.
        go->SetActive(false);
        prep = go->AddComponent<DefensePrepScreen>();
        prep->panel = Ref<CanvasGroup>(go->AddComponent<CanvasGroup>());
        for (int i = 0; i < kSupportKindCount; ++i) {
            GameObject* r = CreateObject("row" + std::to_string(i), go->transform());
            auto* row = r->AddComponent<SupportOrderRow>();
            // The index ties the row to its support and price: 0 costs 300, 1 costs 200 and 2
            // costs 500.
            row->index = i;
            row->countText = Ref<Text>(CreateObject("count", r->transform())->AddComponent<Text>());
            row->ownedText = Ref<Text>(CreateObject("owned", r->transform())->AddComponent<Text>());
            row->plusButton =
                Ref<Button>(CreateObject("plus", r->transform())->AddComponent<Button>());
            row->minusButton =
                Ref<Button>(CreateObject("minus", r->transform())->AddComponent<Button>());
            rows.push_back(row);
            prep->rows.emplace_back(row);
        }
        prep->totalText = Ref<Text>(CreateObject("total", go->transform())->AddComponent<Text>());
        go->SetActive(true);
        // The base fixture makes the defeat panel without a pay button; the test of Pay reads its
        // interactable state.
        defeat->payButton = Ref<Button>(CreateObject("pay")->AddComponent<Button>());
    }
    // Invokes the click listeners directly, where the prefab test goes through the button's own
    // Press.
    void Press(SupportOrderRow* row, bool plus) {
        (plus ? row->plusButton : row->minusButton)->onClick.Invoke();
    }
    EquipmentManager* equipment = nullptr;
    DefensePrepScreen* prep = nullptr;
    std::vector<SupportOrderRow*> rows;
};

TEST_F(DefenseScreensTest, OrdersAddUpAndMinusAtZeroDoesNothing) {
    data->SetMoney(5000);
    prep->SetVisible(true);
    std::vector<std::pair<int, int>> raised;
    // The test listens in place of the screen, so an unwanted report from a minus at zero would
    // show up in the list.
    rows[2]->orderChanged = [&raised](int index, int count) { raised.emplace_back(index, count); };
    Press(rows[2], false);
    EXPECT_TRUE(raised.empty());
    EXPECT_EQ(rows[2]->Count(), 0);
    // Reports go to the screen again, so that the press on row 2 below reaches its total.
    rows[2]->orderChanged = [this](int index, int count) { prep->OrderChanged(index, count); };
    Press(rows[0], true);
    Press(rows[1], true);
    Press(rows[1], true);
    Press(rows[2], true);
    EXPECT_EQ(prep->Total(), 300 + 2 * 200 + 500);
    EXPECT_EQ(prep->totalText->text, "$1200");
}

TEST_F(DefenseScreensTest, StartingBooksTheOrderAndHandsOverTheSupports) {
    days->SetDay(3);
    data->SetMoney(2000);
    prep->SetVisible(true);
    Press(rows[0], true);
    Press(rows[1], true);
    prep->TryStart();
    // 2000 - 300 - 200 = 1500: one barrage from row 0 and one slow launcher support from row 1.
    EXPECT_EQ(data->Money(), 1500);
    EXPECT_EQ(equipment->BarrageCount(), 1);
    EXPECT_EQ(equipment->LaunchSlowCount(), 1);
    EXPECT_EQ(director->Mode(), DefenseMode::GateDefense);
    EXPECT_TRUE(director->Active());
    EXPECT_FALSE(prep->IsVisible());
}

TEST_F(DefenseScreensTest, AnOrderAboveTheBalanceIsRefusedAndNoMoneyStartsWithout) {
    days->SetDay(7);
    data->SetMoney(400);
    prep->SetVisible(true);
    Press(rows[2], true);
    // The order costs 500 and only 400 is there. A refusal leaves everything as it was: the screen
    // stays open, no night starts and no money is taken.
    prep->TryStart();
    EXPECT_TRUE(prep->IsVisible());
    EXPECT_FALSE(director->Active());
    EXPECT_EQ(data->Money(), 400);
    // An empty balance is a case of its own: the night starts anyway, with nothing paid and no
    // fast launcher support handed over.
    data->SetMoney(0);
    prep->TryStart();
    EXPECT_TRUE(director->Active());
    EXPECT_EQ(data->Money(), 0);
    EXPECT_EQ(equipment->LaunchFastCount(), 0);
}

TEST_F(DefenseScreensTest, ThePreparationScreenPicksTheConvoyOnEvacuationDays) {
    for (int day : {3, 5, 7, 9}) {
        days->SetDay(day);
        data->SetMoney(1000);
        prep->SetVisible(true);
        prep->TryStart();
        // Days 5 and 9 leave 1 when divided by 4 and bring the convoy; days 3 and 7 leave 3 and
        // bring the gate defense.
        EXPECT_EQ(director->Mode(),
                  day % 4 == 1 ? DefenseMode::ConvoyEscort : DefenseMode::GateDefense)
            << day;
        // Ends the round before the next day is set, so that an escort does not run on into it.
        director->AbortConvoy();
    }
}

TEST_F(DefenseScreensTest, RetryRestoresTheStoredMoneyAndSupports) {
    days->SetDay(7);
    data->SetMoney(3000);
    equipment->SetBarrageCount(1);
    // What is saved here, one barrage, is what a retry goes back to. The two bought below raise
    // the count to 3 and cost 600, and the retry must undo both.
    equipment->Save();
    prep->SetVisible(true);  // the balance a retry goes back to
    Press(rows[0], true);
    Press(rows[0], true);
    prep->TryStart();
    EXPECT_EQ(data->Money(), 2400);
    EXPECT_EQ(equipment->BarrageCount(), 3);
    base->DamageGate(1000.f);
    ASSERT_TRUE(defeat->IsShown());
    defeat->Retry();
    EXPECT_EQ(data->Money(), 3000);
    EXPECT_EQ(equipment->BarrageCount(), 1);
    EXPECT_FALSE(defeat->IsShown());
}

TEST_F(DefenseScreensTest, PayIsOffAboveTheBalanceAndGivingUpAConvoyTakesAtMostTheBalance) {
    days->SetDay(5);
    block->evacuatedCount = 4;  // 800 to pay
    data->SetMoney(500);
    // The penalty and the state of the pay button are read right after Show, so the evacuated
    // count and the balance have to be set before it.
    defeat->Show(true);
    EXPECT_EQ(defeat->penalty, 800);
    EXPECT_FALSE(defeat->payButton->interactable);
    bool morning = false;
    defeat->MorningRequested.AddListener(defeat, [&morning] { morning = true; });
    // Giving up takes the smaller of penalty and balance, here 500 of the 800, so the money ends
    // at 0 and not at -300.
    defeat->GiveUp();
    EXPECT_EQ(data->Money(), 0);
    EXPECT_TRUE(morning);
    data->SetMoney(900);
    // Shown again so that the button is judged against the new balance: 900 covers 800, and paying
    // leaves 100.
    defeat->Show(true);
    EXPECT_TRUE(defeat->payButton->interactable);
    defeat->Pay();
    EXPECT_EQ(data->Money(), 100);
}

}  // namespace

namespace {

// The other tests wire their rows in code, so a row in the prefab with a missing or shared button
// would go unnoticed without this one.
TEST_F(DefenseScreensTest, TheScreensPrefabWiresItsRows) {
    GameObject* go = Instantiate("ui/DefensePrepScreen.json");
    ASSERT_TRUE(go);
    auto* screen = go->GetComponent<DefensePrepScreen>();
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->rows.size(), 3u);
    data->SetMoney(1000);
    screen->SetVisible(true);
    SupportOrderRow* row = screen->rows[1].Get();
    ASSERT_TRUE(row && row->plusButton.Get());
    row->plusButton->Press();
    EXPECT_EQ(row->Count(), 1);
    // Each row has its own buttons: the others stay at 0.
    EXPECT_EQ(screen->Orders()[0], 0);
    EXPECT_EQ(screen->Orders()[2], 0);
    EXPECT_EQ(screen->Total(), 200);
    EXPECT_EQ(screen->totalText->text, "$200");
}

}  // namespace
