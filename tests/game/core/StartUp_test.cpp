/*
 * Runs the start of a game scene in simulated time and compares the managers' state and the save
 * file with what a new, loaded or broken game should give. Tests prepare the save, build the
 * managers with MakeGameScene, let Run carry them past the load at 0.1 s and the first day at 0.3
 * s, and use Restart to close the scene, which writes the money. After a Restart the managers must
 * be made again before their pointers are used. The unlock table and the ambience timing are
 * checked at the end.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/io/Json.h"
#include "engine/io/Preferences.h"
#include "engine/render/ColorAdjustment.h"
#include "game/core/AudioManager.h"
#include "game/core/DayUnlocks.h"
#include "game/core/GameDataManager.h"
#include "game/days/DayManager.h"
#include "game/flow/GameFlow.h"
#include "tests/engine/io/IoTestSupport.h"
#include "tests/game/core/FrameFixture.h"

using namespace gw;
namespace fs = std::filesystem;
using gw::testing::ReadAll;
using gw::testing::WriteAll;

namespace {

class StartUpTest : public gw::testing::FrameFixture {
protected:
    // The managers a game scene holds, made in code.
    void MakeGameScene() {
        GameObject* go = CreateObject("Managers");
        data = go->AddComponent<GameDataManager>();
        days = go->AddComponent<DayManager>();
        flow = go->AddComponent<GameFlow>();
        flow->requireFullScene = false;  // two managers, not the whole game scene
    }
    // Parsed with exceptions off: a missing or broken file yields a discarded value that fails the
    // comparison instead of throwing out of the test.
    Json SavedFile() const { return Json::parse(ReadAll(SaveFile()), nullptr, false); }
    void WriteSave(const std::string& money, const std::string& day) {
        SaveData save;
        // An empty argument leaves its entry out, so a save can hold money without a day or the
        // reverse.
        if (!money.empty()) save.Set("Money", money);
        if (!day.empty()) save.Set("Day", day);
        // ASSERT_TRUE returns from this helper only. If the write fails, the flag below stays
        // unset and the calling test runs on.
        ASSERT_TRUE(WriteSaveFile(SaveFile(), save));
        // A saved game is the file together with this flag, so both are written here.
        Preferences::SetInt("GameSave", 1);
    }

    GameDataManager* data = nullptr;
    DayManager* days = nullptr;
    GameFlow* flow = nullptr;
};

}  // namespace

TEST_F(StartUpTest, NewGameStartsDayOneWithTwelveHundredAfterThreeTenthsOfASecond) {
    MakeGameScene();
    data->SetMoney(5);  // whatever the balance, day 1 starts with 1200
    Run(0.28f);
    EXPECT_EQ(days->Day(), 0) << "0.1 s to load, then 0.2 s to the first day";
    // 0.28 + 0.05 = 0.33 s: the two runs bracket the 0.3 s at which the first day starts.
    Run(0.05f);
    EXPECT_EQ(days->Day(), 1);
    EXPECT_EQ(days->TutorialStep(), 0);
    EXPECT_EQ(data->Money(), 1200);
    EXPECT_EQ(data->Ledger().size(), 16u);
    EXPECT_FALSE(fs::exists(SaveFile())) << "day 1 of a new game is not saved at its start";
    EXPECT_FALSE(Preferences::HasKey("GameSave"));
}

TEST_F(StartUpTest, LeavingDayOneSavesOnlyTheMoneyAndContinueResumesDayOne) {
    MakeGameScene();
    Run(0.4f);
    // 1200 - 300 = 900, the balance that closing the scene has to write.
    data->BookMoney(LedgerCategory::ResourcesCost, -300, 1);
    Restart();  // the player closes the game

    Json saved = SavedFile();
    // Each entry's value is itself JSON text stored as a string, hence the escaped quotes inside
    // the outer object.
    EXPECT_EQ(saved, Json::parse(R"({"entries":{"Money":"{\"money\":900}"}})"));
    EXPECT_TRUE(Preferences::HasKey("GameSave"));

    MakeGameScene();
    // 0.15 s lies after the load at 0.1 s but before the 0.3 s at which a new game starts its
    // first day, so day 1 can only come from the load.
    Run(0.15f);
    EXPECT_EQ(days->Day(), 1) << "no day entry: day 1 again";
    EXPECT_EQ(data->Money(), 900);
    Run(1.f);
    EXPECT_EQ(days->Day(), 1) << "a loaded game does not start another day";
}

TEST_F(StartUpTest, LoadingASavedDayRestoresMoneyAndDayWithoutStartingANewDay) {
    WriteSave("{\"money\":4321}", "{\"day\":5}");
    // Kept as raw text, so even a save rewritten with equal content but other formatting would
    // count as a write.
    const std::string before = ReadAll(SaveFile());
    MakeGameScene();
    int reported = 0;
    // Hooked up before Run, because the change it has to catch is the one made by the load.
    data->MoneyChanged = [&](int m) { reported = m; };
    Run(0.12f);
    EXPECT_EQ(days->Day(), 5);
    EXPECT_EQ(data->Money(), 4321);
    EXPECT_EQ(reported, 4321);
    EXPECT_TRUE(data->GetIncomeEntries().empty());
    Run(1.f);
    EXPECT_EQ(days->Day(), 5);
    EXPECT_EQ(ReadAll(SaveFile()), before) << "loading writes nothing";
}

// The day-3 save is written after the grant, so the saved balance holds it already: the
// resumed day's report shows the grant again, but the money is not raised a second time (each
// Continue used to add another 2000), and a debt run up since is not wiped.
TEST_F(StartUpTest, LoadingDayThreeShowsTheGrantWithoutPayingItAgain) {
    // Two balances tell the possible mistakes apart: paying again would turn 100 into 2100, and
    // lifting a debt to zero first would turn -400 into 2000.
    for (const int saved : {100, -400}) {
        WriteSave("{\"money\":" + std::to_string(saved) + "}", "{\"day\":3}");
        MakeGameScene();
        Run(0.12f);
        EXPECT_EQ(days->Day(), 3);
        EXPECT_EQ(data->Money(), saved);
        ASSERT_EQ(data->GetIncomeEntries().size(), 1u);
        EXPECT_EQ(data->GetIncomeEntries()[0].type, LedgerCategory::GovernmentSupport);
        EXPECT_EQ(data->GetIncomeEntries()[0].amount, 2000);
        Restart();
    }
}

TEST_F(StartUpTest, CorruptSaveStartsANewGameAndKeepsTheBrokenFile) {
    // The text breaks off inside the money value, so it cannot be parsed, and the 77 must not turn
    // up as a balance.
    const std::string broken = "{\"entries\":{\"Money\":\"{\\\"money\\\":77";
    WriteAll(SaveFile(), broken);
    Preferences::SetInt("GameSave", 1);
    MakeGameScene();
    Run(0.35f);
    EXPECT_TRUE(data->saveWasUnreadable());
    EXPECT_EQ(days->Day(), 1);
    EXPECT_EQ(data->Money(), 1200);
    auto kept = gw::testing::FilesLike(dataDir, "Save.txt.", ".bad");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadAll(kept[0]), broken);
    Restart();
    // The new game writes a fresh file under the usual name, with its own 1200 and no day, as any
    // game left on day 1 does.
    EXPECT_EQ(SavedFile(), Json::parse(R"({"entries":{"Money":"{\"money\":1200}"}})"));
    EXPECT_EQ(ReadAll(kept[0]), broken) << "the kept copy is not overwritten";
    EXPECT_EQ(gw::testing::FilesLike(dataDir, "Save.txt.", ".bad").size(), 1u);
}

TEST_F(StartUpTest, FlagWithoutAFileStartsANewGame) {
    Preferences::SetInt("GameSave", 1);
    MakeGameScene();
    Run(0.35f);
    EXPECT_EQ(days->Day(), 1);
    EXPECT_EQ(data->Money(), 1200);
    // Without a file there is nothing to set aside, unlike the unreadable save, so no .bad copy
    // may appear.
    EXPECT_TRUE(gw::testing::FilesLike(dataDir, "Save.txt.", ".bad").empty());
}

TEST_F(StartUpTest, LeavingBeforeTheLoadKeepsTheSaveUntouched) {
    WriteSave("{\"money\":4321}", "{\"day\":5}");
    const std::string before = ReadAll(SaveFile());
    MakeGameScene();
    // 0.05 s is before the load at 0.1 s. The manager does not hold the saved 4321 yet, so writing
    // its balance on closing would destroy the player's progress.
    Run(0.05f);
    Restart();
    EXPECT_EQ(ReadAll(SaveFile()), before);
}

TEST_F(StartUpTest, NewDaySaveWritesDayAndMoneyAndSetsTheFlag) {
    MakeGameScene();
    Run(0.35f);
    flow->StartNewDay(true);
    EXPECT_EQ(days->Day(), 2);
    // Every owner adds its own entry to a new-day save; these two are the frame's.
    EXPECT_EQ(SavedFile()["entries"]["Day"], "{\"day\":2}");
    EXPECT_EQ(SavedFile()["entries"]["Money"], "{\"money\":1200}");
    EXPECT_TRUE(Preferences::HasKey("GameSave"));
    // Reading the preferences again would lose a flag that had only been set in memory.
    Preferences::Reload();
    EXPECT_TRUE(Preferences::HasKey("GameSave")) << "the flag is on disk at once";

    // Mid-day money changes reach the file only as money, at the end of the scene.
    const Json atDayStart = SavedFile();
    data->BookMoney(LedgerCategory::MoveToBlock, 350, 1);
    Restart();
    Json expected = atDayStart;
    // 1200 + 350 = 1550. Only this entry may differ from the start of the day; the day and the
    // other owners' entries must survive the write.
    expected["entries"]["Money"] = "{\"money\":1550}";
    EXPECT_EQ(SavedFile(), expected);
}

TEST_F(StartUpTest, DayThreeLiftsANegativeBalanceToZeroBeforeTheGrant) {
    MakeGameScene();
    Run(0.35f);
    flow->StartNewDay(false);  // day 2
    // The debt is lifted to 0 and then 2000 is added. Without the lift the balance would be 1500.
    // The lift itself is no income, so the list below holds just the grant.
    data->SetMoney(-500);
    flow->StartNewDay(false);  // day 3
    EXPECT_EQ(days->Day(), 3);
    EXPECT_EQ(data->Money(), 2000);
    auto income = data->GetIncomeEntries();
    ASSERT_EQ(income.size(), 1u);
    EXPECT_EQ(income[0].type, LedgerCategory::GovernmentSupport);
    EXPECT_EQ(income[0].amount, 2000);
    EXPECT_EQ(income[0].count, 1);
}

TEST_F(StartUpTest, ResetDayViewSetsTheDaySaturation) {
    MakeGameScene();
    auto* adjustment = CreateObject("PostFx")->AddComponent<ColorAdjustment>();
    data->colourAdjustment = Ref<ColorAdjustment>(adjustment);
    flow->ResetDayView();
    EXPECT_FLOAT_EQ(adjustment->saturation(), -12.5f);
    // A value set directly reaches the component as it is, without being mixed with the one from
    // the day view.
    data->SetSaturation(-100.f);
    EXPECT_FLOAT_EQ(adjustment->saturation(), -100.f);
}

TEST(DayUnlocksTable, TabsToolsAndButtonsByDay) {
    // Each row is the complete state of one day, not a change from the row before. Day 4 repeats
    // day 3, and day 12 repeats day 7, which shows that unlocks last beyond the final step.
    struct Case {
        int day;
        bool tab0, tab2, tab3, autoSupply, hideTablet, hudTablet;
        std::array<bool, 5> tools;
    } cases[] = {
        {1, false, false, false, false, true, false, {false, false, false, false, false}},
        {2, true, false, false, false, false, false, {false, false, false, false, false}},
        {3, true, true, false, true, false, true, {true, false, false, false, false}},
        {4, true, true, false, true, false, true, {true, false, false, false, false}},
        {5, true, true, false, true, false, true, {true, true, false, false, false}},
        {6, true, true, true, true, false, true, {true, true, true, false, false}},
        {7, true, true, true, true, false, true, {true, true, true, true, true}},
        {12, true, true, true, true, false, true, {true, true, true, true, true}},
    };
    for (const Case& c : cases) {
        DayUnlocks u = DayUnlocks::ForDay(c.day);
        EXPECT_EQ(u.tabZero, c.tab0) << c.day;
        EXPECT_EQ(u.tabTwo, c.tab2) << c.day;
        EXPECT_EQ(u.tabThree, c.tab3) << c.day;
        EXPECT_EQ(u.autoSupplyToggle, c.autoSupply) << c.day;
        EXPECT_EQ(u.hideTabletButton, c.hideTablet) << c.day;
        EXPECT_EQ(u.hudTabletButton, c.hudTablet) << c.day;
        EXPECT_EQ(u.toolUnlocked, c.tools) << c.day;
    }
}

TEST_F(StartUpTest, HelicoptersFlyOverWhileTheAmbiencePausesAndResumes) {
    RegisterAudioClip(AudioClip::Silence("TestHeli", 0.5f));
    // 30 s outlasts the whole test, so when the wind stops it is the play length or the switch
    // that stopped it, not the end of the clip.
    RegisterAudioClip(AudioClip::Silence("TestWind", 30.f));
    auto* audio = CreateObject("AudioManager")->AddComponent<AudioManager>();
    audio->soundTable = {{"Helicopter", "TestHeli"}};
    MakeGameScene();
    // Equal ends leave no room for chance: helicopters come 2 s apart and the ambience interval is
    // 3 s, so the checks can sit close to the expected moments.
    data->helicopterIntervalRange = Vector2(2.f, 2.f);
    data->ambienceIntervalRange = Vector2(3.f, 3.f);
    data->ambiencePlayLength = 1.f;
    auto* wind = CreateObject("Wind")->AddComponent<AudioSource>();
    wind->clip = FindAudioClip("TestWind");
    data->ambienceSource = Ref<AudioSource>(wind);

    Run(0.4f);                       // loaded: ambience on, helicopter clock restarted at 0.1 s
    data->SetAmbienceActive(false);  // as the daily report does
    const float off = Time::time();
    // The checks fall 1.9 s and 2.1 s after the switch-off, one on each side of the 2 s interval.
    Run(1.9f);
    EXPECT_EQ(audio->ActiveCountOf("Helicopter"), 0);
    Run(0.2f);
    EXPECT_EQ(audio->ActiveCountOf("Helicopter"), 1) << "helicopters fly whatever the ambience";
    EXPECT_FALSE(wind->isPlaying()) << "no ambience while it is off";
    EXPECT_GT(Time::time() - off, 2.f);

    data->SetAmbienceActive(true);
    Run(1.f);
    EXPECT_TRUE(wind->isPlaying()) << "more than 3 s since the last toggle: the loop starts";
    Run(1.1f);
    EXPECT_FALSE(wind->isPlaying()) << "after its play length it pauses";

    // Counted from the switch-off, the loop starts at about 3 s and pauses at about 4 s. This run
    // ends near 6.7 s with the loop playing again, which fits an interval counted from the
    // previous start (6 to 7 s) and not from the pause.
    Run(2.5f);
    ASSERT_TRUE(wind->isPlaying());
    data->SetAmbienceActive(false);
    EXPECT_FALSE(wind->isPlaying()) << "switching the ambience off silences a loop that plays";
}
