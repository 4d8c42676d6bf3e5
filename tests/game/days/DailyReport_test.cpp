/*
 * Tests the end-of-day report on a hand-built screen with real data, day and flow managers. Money
 * booked in the ledger, directly or by setting the day, is turned by CloseDay into income and
 * expense rows, two totals and a coloured net figure, which the tests read back as text. Leaving
 * the report then leads to the next day or, on an attack night, to an alarm while the day stays
 * the same. The managers are disabled, so the day and the ledger change only through the calls a
 * test makes.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/io/Json.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/core/AudioManager.h"
#include "game/core/GameDataManager.h"
#include "game/days/DailyReportScreen.h"
#include "game/days/DayLabel.h"
#include "game/days/DayManager.h"
#include "game/days/ReportRow.h"
#include "game/flow/GameFlow.h"
#include "tests/game/core/FrameFixture.h"

using namespace gw;
using gw::testing::ReadAll;

namespace {

// Holds the smallest scene in which CloseDay can fill and show the report. The raw pointers are
// owned by the scene and are set anew for every test.
class DailyReportTest : public gw::testing::FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        RegisterAudioClip(AudioClip::Silence("TestClick", 0.1f));
        // At 2 seconds the alarm is shorter than the 3 seconds its test runs, so it can still be
        // active there only if it loops.
        RegisterAudioClip(AudioClip::Silence("TestAlarm", 2.f));
        audio = CreateObject("AudioManager")->AddComponent<AudioManager>();
        // Maps the sound names used by the game to the silent clips above. ActiveCountOf is asked
        // for the name on the left, not for the clip.
        audio->soundTable = {{"ButtonClick", "TestClick"}, {"Alarm", "TestAlarm"}};

        GameObject* managers = CreateObject("Managers");
        data = managers->AddComponent<GameDataManager>();
        flow = managers->AddComponent<GameFlow>();
        flow->requireFullScene = false;  // a few managers, not the game scene
        flow->SetEnabled(false);
        days = managers->AddComponent<DayManager>();
        data->SetEnabled(false);  // no start-up of its own: the tests drive the days
        data->ResetLedger();

        GameObject* screen = ui::CreateWidget("DailyReportScreen");
        screen->AddComponent<Canvas>();
        report = screen->AddComponent<DailyReportScreen>();
        report->panel = Ref<CanvasGroup>(screen->AddComponent<CanvasGroup>());
        // The widget names are part of the contract: they make up paths such as
        // "DailyReportScreen/expenseRows/0/amountText", by which a test finds a row's text.
        report->incomeList = Ref<Transform>(List("incomeRows", screen));
        report->expenseList = Ref<Transform>(List("expenseRows", screen));
        report->incomeTotalText = Ref<Text>(Label("incomeTotalText", screen));
        report->expenseTotalText = Ref<Text>(Label("expenseTotalText", screen));
        report->netText = Ref<Text>(Label("netText", screen));
        GameObject* button = ui::CreateWidget("continueButton", screen->transform());
        button->AddComponent<Image>();
        report->continueButton = Ref<Button>(button->AddComponent<Button>());
        report->Awake();  // wires the button now that its fields are set
        // Comes last, when the managers and the finished report screen are all there to be
        // connected.
        flow->WireScene();
    }
    Transform* List(const char* name, GameObject* parent) {
        GameObject* go = ui::CreateWidget(name, parent->transform());
        go->AddComponent<VerticalLayoutGroup>();
        return go->transform();
    }
    Text* Label(const char* name, GameObject* parent) {
        return ui::CreateWidget(name, parent->transform())->AddComponent<Text>();
    }
    // Any field other than "name" or "count" reads the amount, so a mistyped field name gives the
    // amount text and no error. An index past the end throws.
    std::string Row(const std::vector<Ref<ReportRow>>& rows, std::size_t i, const char* field) {
        ReportRow* row = rows.at(i).Get();
        Text* t = std::string(field) == "name"    ? row->nameText.Get()
                  : std::string(field) == "count" ? row->countText.Get()
                                                  : row->amountText.Get();
        return t->text;
    }
    // Counts by each row's own active flag. The list's size will not do, since rows that are no
    // longer needed stay in it, switched off.
    int ShownRows(const std::vector<Ref<ReportRow>>& rows) {
        int n = 0;
        for (auto& r : rows) n += r->gameObject()->activeSelf() ? 1 : 0;
        return n;
    }

    AudioManager* audio = nullptr;
    GameDataManager* data = nullptr;
    GameFlow* flow = nullptr;
    DayManager* days = nullptr;
    DailyReportScreen* report = nullptr;
};

}  // namespace

// The sign of the value picks the colour: green above zero, red below, grey at zero. The minus
// stands before the dollar sign, so -150 reads -$150 and not $-150.
TEST(DailyReportNet, NetTextColourSignAndBrackets) {
    EXPECT_EQ(DailyReportScreen::NetText(1850), "<color=green>[$1850]</color>");
    EXPECT_EQ(DailyReportScreen::NetText(-150), "<color=red>[-$150]</color>");
    EXPECT_EQ(DailyReportScreen::NetText(0), "<color=grey>[$0]</color>");
}

// Day 1 brings no income, so the only row is the 150 for upkeep that closing the day adds by
// itself.
TEST_F(DailyReportTest, BaseCostOnlyDay) {
    days->SetDay(1);
    flow->CloseDay();
    EXPECT_TRUE(report->IsShown());
    EXPECT_TRUE(report->incomeRows().empty());
    ASSERT_EQ(report->expenseRows().size(), 1u);
    EXPECT_EQ(Row(report->expenseRows(), 0, "name"), "Base upkeep");
    EXPECT_EQ(Row(report->expenseRows(), 0, "count"), "<color=red>1</color>");
    EXPECT_EQ(Row(report->expenseRows(), 0, "amount"), "<color=red>-$150</color>");
    EXPECT_EQ(report->incomeTotalText->text, "$0");
    EXPECT_EQ(report->expenseTotalText->text, "-$150");
    EXPECT_EQ(report->netText->text, "<color=red>[-$150]</color>");
    // The rows are reachable by their paths, as scripts name them.
    EXPECT_EQ(ui::FindText("DailyReportScreen/expenseRows/0/amountText")->text,
              "<color=red>-$150</color>");
}

// Setting day 3 pays the grant of 2000, so it must come before CloseDay to be in the report. With
// 150 for upkeep the net is 2000 - 150 = 1850.
TEST_F(DailyReportTest, GrantDayNetsGreenAndCountsAreGreenForIncome) {
    days->SetDay(3);
    flow->CloseDay();
    ASSERT_EQ(report->incomeRows().size(), 1u);
    EXPECT_EQ(Row(report->incomeRows(), 0, "name"), "Government support");
    EXPECT_EQ(Row(report->incomeRows(), 0, "count"), "<color=green>1</color>");
    EXPECT_EQ(Row(report->incomeRows(), 0, "amount"), "<color=green>$2000</color>");
    EXPECT_EQ(report->incomeTotalText->text, "$2000");
    EXPECT_EQ(report->netText->text, "<color=green>[$1850]</color>");
}

TEST_F(DailyReportTest, CancellingDayNetsGrey) {
    // Exactly the daily upkeep, so income and expense cancel out: 150 - 150 = 0.
    data->BookMoney(LedgerCategory::MoveToBlock, 150, 1);
    flow->CloseDay();
    EXPECT_EQ(report->netText->text, "<color=grey>[$0]</color>");
}

// Three income categories give 100 + 350 + 900 = 1350. The fine of 100 and the upkeep of 150 give
// 250 on the other side, in two rows.
TEST_F(DailyReportTest, RowsAreReusedAndLeftoversHidden) {
    data->BookMoney(LedgerCategory::ContrabandReward, 100, 1);
    data->BookMoney(LedgerCategory::MoveToBlock, 350, 1);
    data->BookMoney(LedgerCategory::LiquidationReward, 900, 1);
    data->BookMoney(LedgerCategory::WrongItem, -100, 1);
    flow->CloseDay();
    ASSERT_EQ(report->incomeRows().size(), 3u);
    ASSERT_EQ(report->expenseRows().size(), 2u);
    EXPECT_EQ(Row(report->incomeRows(), 2, "name"), "Infected liquidated");
    EXPECT_EQ(report->incomeTotalText->text, "$1350");
    EXPECT_EQ(report->expenseTotalText->text, "-$250");
    // Kept to prove later that the second report fills the same row object and does not build a
    // new one.
    ReportRow* first = report->incomeRows()[0].Get();
    // Hides the screen without continuing, so no new day starts between the two reports.
    report->Show(false);

    data->ResetLedger();
    data->BookMoney(LedgerCategory::MoveToBlock, 350, 1);
    flow->CloseDay();
    ASSERT_EQ(report->incomeRows().size(), 3u) << "no new rows made";
    EXPECT_EQ(report->incomeRows()[0].Get(), first);
    // Only one income category is booked now, so one of the three rows is shown and two are
    // hidden. The first row has to take over the new name.
    EXPECT_EQ(ShownRows(report->incomeRows()), 1);
    EXPECT_EQ(Row(report->incomeRows(), 0, "name"), "Survivors admitted");
    EXPECT_EQ(ShownRows(report->expenseRows()), 1);
    // A hidden leftover must not be found as a usable widget either.
    EXPECT_FALSE(ui::IsReachable(report->incomeRows()[1]->gameObject()));
}

// Closing the day pauses the ambience and hiding the report brings it back, even when no new day
// begins.
TEST_F(DailyReportTest, AmbiencePausesWhileShown) {
    flow->CloseDay();
    EXPECT_FALSE(data->AmbienceActive());
    report->Show(false);
    EXPECT_TRUE(data->AmbienceActive());
}

TEST_F(DailyReportTest, ContinueOnAnOrdinaryDayStartsTheNextAndSaves) {
    // Day 2 is neither an attack night nor an evacuation day, so nothing stands between the report
    // and day 3.
    days->SetDay(2);
    flow->CloseDay();
    auto click = ui::Click("DailyReportScreen/continueButton");
    ASSERT_TRUE(click.ok()) << click.message;
    EXPECT_FALSE(report->IsShown());
    EXPECT_EQ(days->Day(), 3);
    // With exceptions turned off, a missing or broken save gives a discarded value, which the
    // is_object check reports as an ordinary test failure.
    Json saved = Json::parse(ReadAll(SaveFile()), nullptr, false);
    ASSERT_TRUE(saved.is_object());
    // Each entry is itself JSON text stored as a string, so it is compared character by character,
    // without spaces.
    EXPECT_EQ(saved["entries"]["Day"], "{\"day\":3}");
    EXPECT_EQ(audio->ActiveCountOf("ButtonClick"), 1);
}

TEST_F(DailyReportTest, ContinueOnDayThreeSoundsTheAlarmAndMovesTheTutorial) {
    // Day 3 is the first attack night. Continue must leave the day at 3 and only move the tutorial
    // on from step 9, which is set by hand here, to 10.
    days->SetDay(3);
    days->SetTutorialStep(9);
    flow->CloseDay();
    report->Continue();
    EXPECT_EQ(days->Day(), 3) << "the night comes first";
    EXPECT_EQ(days->TutorialStep(), 10);
    Run(3.f);
    EXPECT_EQ(audio->ActiveCountOf("Alarm"), 1) << "looped until the defense computer is used";
    EXPECT_FALSE(report->IsShown());
}

TEST_F(DailyReportTest, ContinueOnAnEvacuationDayWithoutAPreparationScreenStartsTheMorning) {
    // The fixture's preparation screen has no panel to show: the escort cannot be prepared,
    // and the player is not left at the end of the report with nothing to do.
    days->SetDay(5);
    // Day 5 is the first evacuation day, which is not an attack night, so no alarm may sound
    // either.
    flow->CloseDay();
    report->Continue();
    EXPECT_EQ(days->Day(), 6);
    EXPECT_EQ(audio->ActiveCountOf("Alarm"), 0);
    EXPECT_FALSE(report->IsShown());
}

TEST_F(DailyReportTest, DayLabelFollowsTheDay) {
    GameObject* go = ui::CreateWidget("DayLabel");
    Text* text = go->AddComponent<Text>();
    go->AddComponent<DayLabel>();
    days->SetDay(4);
    // One frame lets the label start. The day was set before that, so the label has to read the
    // current day itself and cannot wait for the next change.
    engine->Step(1 / 60.f);
    EXPECT_EQ(text->text, "Day 4") << "a label that starts late still shows the day";
    // Zero means the next day. No frame is run before the check, so the text must change within
    // the SetDay call.
    days->SetDay(0);
    EXPECT_EQ(text->text, "Day 5");
    Destroy(go);
    // Lets the destruction take effect before the day changes again. The text pointer must not be
    // used from here on.
    engine->Step(1 / 60.f);
    days->SetDay(0);  // a destroyed label is no longer called
    EXPECT_EQ(days->Day(), 6);
}
