/*
 * Tests the save store from its text form up to a process killed while writing. SaveData maps a
 * key to a record, itself a JSON object kept as text, and ToText and FromText turn the map into
 * one file text and back. WriteSaveFile replaces the file as a whole and first keeps a dated copy
 * of a save that this run did not write. LoadSaveFile tells loaded, missing and unreadable apart,
 * moves an unreadable file aside and clears stray temporary files. What this run wrote and how its
 * last write went are remembered between calls.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <random>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/io/Json.h"
#include "game/core/SaveData.h"
#include "tests/engine/io/IoTestSupport.h"
#include "tests/game/core/FrameFixture.h"

using namespace gw;
namespace fs = std::filesystem;
using gw::testing::ReadAll;
using gw::testing::WriteAll;

namespace {
// Lists the files that loading moved aside, while Backups below lists the dated copies made by
// writing. The two patterns do not overlap.
std::vector<fs::path> KeptBad(const fs::path& dir) {
    return gw::testing::FilesLike(dir, "Save.txt.", ".bad");
}
std::vector<fs::path> Backups(const fs::path& dir) {
    return gw::testing::FilesLike(dir, "Save-", ".txt");
}
}  // namespace

namespace {

class SaveFileTest : public ::testing::Test {
protected:
    // Each test gets its own empty directory, so the counts of backups and kept files start at
    // zero.
    void SetUp() override { dir = gw::testing::FreshTestDir("save"); }
    fs::path file() const { return dir / "Save.txt"; }
    fs::path dir;
};

}  // namespace

TEST(SaveDataLayout, EntriesAreRecordTextsInOneObject) {
    SaveData data;
    // Set out of order on purpose: the text lists Day before Money, so the same entries give the
    // same text whatever the order they were set in. The records are quoted inside the JSON, hence
    // the escapes.
    data.Set("Money", "{\"money\":1200}");
    data.Set("Day", "{\"day\":4}");
    const std::string text = data.ToText();
    EXPECT_EQ(text, R"({"entries":{"Day":"{\"day\":4}","Money":"{\"money\":1200}"}})");

    SaveData back;
    ASSERT_TRUE(SaveData::FromText(text, back));
    EXPECT_EQ(back.Get("Money"), "{\"money\":1200}");
    EXPECT_EQ(back.Get("Day"), "{\"day\":4}");
    EXPECT_EQ(back.Get("Base"), "") << "an absent key reads as the empty text";
}

TEST(SaveDataLayout, SetEntryReplacesAnExistingKey) {
    SaveData data;
    data.Set("Money", "{\"money\":1}");
    data.Set("Money", "{\"money\":2}");
    EXPECT_EQ(data.entries.size(), 1u);
    EXPECT_EQ(data.Get("Money"), "{\"money\":2}");
}

TEST(SaveDataLayout, TextsThatAreNotTheLayoutAreRefused) {
    // A text is accepted when it has one "entries" object with at least one usable record, that
    // is, a text which parses as a JSON object. Unusable entries beside a good one are dropped,
    // while a doubled key spoils the whole text.
    struct Case {
        const char* text;
        bool ok;
        std::size_t entries;
    } cases[] = {
        {"", false, 0},
        {"{\"entries\":{\"Money\":\"{\\\"mo", false, 0},  // cut off mid-write
        {"[1,2]", false, 0},
        {"{\"other\":{}}", false, 0},
        {"{\"entries\":[]}", false, 0},
        {"{\"entries\":{}}", false, 0},                              // nothing usable: not a save
        {"{\"entries\":{\"A\":{\"money\":1},\"B\":{}}}", false, 0},  // objects, not texts
        {"{\"entries\":{\"A\":\"x\",\"B\":7}}", false, 0},           // "x" is no record either
        {"{\"entries\":{\"A\":\"{}\",\"B\":7}}", true, 1},           // a non-text entry is skipped
        {"{\"entries\":{\"A\":\"{}\",\"B\":\"[1]\"}}", true, 1},     // a list is no record
        // Two "entries" (or one key twice): which was meant cannot be known.
        {"{\"entries\":{\"A\":\"{}\"},\"entries\":{\"B\":\"{}\"}}", false, 0},
        {"{\"entries\":{\"A\":\"{}\",\"A\":\"{}\"}}", false, 0},
    };
    for (const Case& c : cases) {
        SaveData data;
        // An old entry must not survive the call, whether the text is taken or refused. One left
        // behind would make the count below too high by one.
        data.Set("stale", "y");
        EXPECT_EQ(SaveData::FromText(c.text, data), c.ok) << c.text;
        EXPECT_EQ(data.entries.size(), c.entries) << c.text;
    }
}

TEST_F(SaveFileTest, WriteThenLoadGivesTheSameStore) {
    SaveData data;
    data.Set("Money", "{\"money\":-40}");
    data.Set("Base", "{\"survivorsInBase\":[],\"survivorsInQuarantine\":[]}");
    ASSERT_TRUE(WriteSaveFile(file(), data));
    SaveData back;
    EXPECT_EQ(LoadSaveFile(file(), back), SaveLoadOutcome::Loaded);
    EXPECT_EQ(back.entries, data.entries);
    EXPECT_TRUE(KeptBad(dir).empty());
    EXPECT_TRUE(Backups(dir).empty()) << "a file this run wrote itself needs no backup";
}

TEST_F(SaveFileTest, MissingFileIsDefaultsAndLeavesNothingBehind) {
    SaveData back;
    // Loading a missing file must also empty the store it is given, or old entries would pass for
    // loaded ones.
    back.Set("x", "y");
    EXPECT_EQ(LoadSaveFile(file(), back), SaveLoadOutcome::Missing);
    EXPECT_TRUE(back.entries.empty());
    EXPECT_TRUE(KeptBad(dir).empty());
}

TEST_F(SaveFileTest, UnreadableFileIsKeptAsideWithItsBytes) {
    const std::string broken = "{\"entries\":{\"Money\":\"{\\\"money\\\":9";
    WriteAll(file(), broken);
    SaveData back;
    EXPECT_EQ(LoadSaveFile(file(), back), SaveLoadOutcome::Unreadable);
    EXPECT_TRUE(back.entries.empty());
    // The bad file is moved and not copied, so the next save finds its path free.
    EXPECT_FALSE(fs::exists(file()));
    ASSERT_EQ(KeptBad(dir).size(), 1u);
    EXPECT_EQ(ReadAll(KeptBad(dir)[0]), broken);

    // A second bad file later never replaces the first one.
    WriteAll(file(), "{\"entries\":{}}");
    EXPECT_EQ(LoadSaveFile(file(), back), SaveLoadOutcome::Unreadable);
    const auto kept = KeptBad(dir);
    ASSERT_EQ(kept.size(), 2u);
    std::vector<std::string> held = {ReadAll(kept[0]), ReadAll(kept[1])};
    // The order of the two names is not relied on, so the contents are sorted. The broken text
    // comes first because its quote sorts before the closing brace of the other.
    std::sort(held.begin(), held.end());
    EXPECT_EQ(held, (std::vector<std::string>{broken, "{\"entries\":{}}"}));
}

TEST_F(SaveFileTest, ASaveThisRunDidNotWriteIsBackedUpBeforeItIsReplaced) {
    const std::string dayTwo = R"({"entries":{"Day":"{\"day\":2}","Money":"{\"money\":900}"}})";
    WriteAll(file(), dayTwo);  // another run's save (or a new game about to replace it)
    SaveData fresh;
    fresh.Set("Money", "{\"money\":1200}");
    ASSERT_TRUE(WriteSaveFile(file(), fresh));
    ASSERT_EQ(Backups(dir).size(), 1u);
    EXPECT_EQ(ReadAll(Backups(dir)[0]), dayTwo);
    const std::string name = Backups(dir)[0].filename().string();
    // The time in the name changes from run to run, so its length is compared with that of a
    // sample name.
    EXPECT_EQ(name.size(), std::string("Save-YYYYMMDD-HHMMSS.txt").size()) << name;

    // Later saves of this run replace only what this run wrote: no further copies.
    fresh.Set("Money", "{\"money\":1100}");
    ASSERT_TRUE(WriteSaveFile(file(), fresh));
    EXPECT_EQ(Backups(dir).size(), 1u);

    // Someone else changes the file under the running game: it is backed up too.
    WriteAll(file(), dayTwo + " ");
    ASSERT_TRUE(WriteSaveFile(file(), fresh));
    EXPECT_EQ(Backups(dir).size(), 2u);
}

TEST_F(SaveFileTest, OnlyTheNewestFiveBackupsAreKept) {
    // Older backups from earlier days, oldest first by name.
    for (int d = 1; d <= 6; ++d)
        WriteAll(dir / ("Save-2026010" + std::to_string(d) + "-120000.txt"),
                 "old " + std::to_string(d));
    // Starts like a backup but has no date, so pruning has to look at more than the start and the
    // end of a name.
    WriteAll(dir / "Save-notes.txt", "not a backup");
    WriteAll(file(), R"({"entries":{"Money":"{\"money\":5}"}})");
    SaveData fresh;
    fresh.Set("Money", "{\"money\":1200}");
    ASSERT_TRUE(WriteSaveFile(file(), fresh));
    // The prefix "Save-2" picks the dated copies and leaves the notes out. Six old ones and the
    // new one make seven, so days 1 and 2 go, day 3 is the oldest left and the copy just made
    // comes last.
    const auto kept = gw::testing::FilesLike(dir, "Save-2", ".txt");
    ASSERT_EQ(kept.size(), kKeptBackups);
    EXPECT_EQ(kept[0].filename(), "Save-20260103-120000.txt");
    EXPECT_EQ(ReadAll(kept.back()), R"({"entries":{"Money":"{\"money\":5}"}})");
    EXPECT_TRUE(fs::exists(dir / "Save-notes.txt")) << "only backups are pruned";
}

TEST_F(SaveFileTest, AFailedWriteSaysWhyAndTheNextOneTriesAgain) {
    SaveData data;
    data.Set("Money", "{\"money\":1}");
    fs::create_directories(file());  // something in the way that no write can replace
    std::string why;
    EXPECT_FALSE(WriteSaveFile(file(), data, &why));
    EXPECT_EQ(why, "Is a directory");
    // The result is also kept for callers that did not ask for the reason, and the next successful
    // write clears it.
    EXPECT_TRUE(LastSaveWrite().failed);
    EXPECT_EQ(LastSaveWrite().why, why);
    fs::remove(file());
    ASSERT_TRUE(WriteSaveFile(file(), data)) << "the next save point tries again";
    EXPECT_FALSE(LastSaveWrite().failed);
}

TEST_F(SaveFileTest, StrayTemporaryFileOfACrashedSaveDoesNotDisturbTheOldFile) {
    SaveData data;
    data.Set("Money", "{\"money\":300}");
    ASSERT_TRUE(WriteSaveFile(file(), data));
    // What a save killed before its rename leaves: a half-written temporary beside the file.
    WriteAll(dir / ".Save.txt.tmp-999999999-0", "{\"entries\":{\"Money\":\"{\\\"mon");
    SaveData back;
    // Loading reads the finished file and clears the half-written one away in the same call.
    ASSERT_EQ(LoadSaveFile(file(), back), SaveLoadOutcome::Loaded);
    EXPECT_EQ(back.Get("Money"), "{\"money\":300}");
    EXPECT_FALSE(fs::exists(dir / ".Save.txt.tmp-999999999-0")) << "removed as the game starts";

    data.Set("Money", "{\"money\":400}");
    ASSERT_TRUE(WriteSaveFile(file(), data)) << "the next save is not blocked by the stray file";
    ASSERT_EQ(LoadSaveFile(file(), back), SaveLoadOutcome::Loaded);
    EXPECT_EQ(back.Get("Money"), "{\"money\":400}");
}

// A process saving over and over is killed at random moments, many of them while a write is
// under way. Whatever moment it dies, every file it leaves must be a whole save: the save
// itself, and each backup it kept of a save an earlier (killed) process wrote.
TEST_F(SaveFileTest, ProcessKilledDuringSavesLeavesOnlyCompleteSaves) {
    SaveData first;
    // This first save has no padding, and its money of 0 marks it. The child processes count from
    // 1, so the two kinds cannot be confused.
    first.Set("Money", "{\"money\":0}");
    ASSERT_TRUE(WriteSaveFile(file(), first));
    const std::string padding =
        "{\"p\":\"" + std::string(64 * 1024, 'p') + "\"}";  // a write takes a while
    // The fixed seed repeats the same delays in each run, though where a kill lands still depends
    // on the machine.
    std::mt19937 random(19);
    std::uniform_int_distribution<int> delay(0, 20000);  // microseconds

    // Tells whether a file is a whole save and hands back its money. A save from a child must
    // contain the full padding, so a text cut short cannot pass.
    auto complete = [&](const fs::path& f, int& money) {
        SaveData back;
        if (!SaveData::FromText(ReadAll(f), back)) return false;
        Json m = Json::parse(back.Get("Money"), nullptr, false);
        // A missing "money" reads as null here, which is no integer, so it is refused like a wrong
        // type.
        if (!m.is_object() || !m["money"].is_number_integer()) return false;
        money = m["money"].get<int>();
        return money == 0 ? back.entries.size() == 1 : back.Get("Padding") == padding;
    };

    int lastMoney = 0, newer = 0;
    for (int round = 0; round < 200; ++round) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::dup2(::open("/dev/null", O_WRONLY), 2);
            SaveData data;
            // The child never leaves this loop by itself, so it cannot run on into the rest of the
            // test. The kill is what ends it.
            for (int n = 1;; ++n) {
                data.Set("Money", "{\"money\":" + std::to_string(n) + "}");
                data.Set("Padding", padding);
                WriteSaveFile(file(), data);
            }
        }
        ::usleep(static_cast<useconds_t>(delay(random)));
        ::kill(child, SIGKILL);
        // Waiting makes sure the child is gone before its files are read. The status must show
        // death by a signal, since an exit would mean the child had stopped for another reason.
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        int money = -1;
        ASSERT_TRUE(complete(file(), money)) << "round " << round;
        // Each child counts from 1 again, so two rounds can end on the same number. Such a round
        // is not counted, which makes this a lower bound.
        if (money != lastMoney) ++newer;
        lastMoney = money;
        // The money is reused for the backups, so the comparison with the last round has to come
        // before this loop.
        for (const fs::path& backup : Backups(dir))
            ASSERT_TRUE(complete(backup, money)) << backup << " round " << round;
    }
    EXPECT_GT(newer, 5) << "the kills should mostly land after some saves went through";
    EXPECT_TRUE(KeptBad(dir).empty());
    EXPECT_LE(Backups(dir).size(), kKeptBackups);
    SaveData back;
    // The killed writers may have left temporary files behind. This load must clear them, so the
    // check for leftovers comes after it.
    ASSERT_EQ(LoadSaveFile(file(), back), SaveLoadOutcome::Loaded);
    EXPECT_TRUE(gw::testing::FilesLike(dir, ".Save.txt.tmp-", "").empty())
        << "the start removes what the killed writers left";
}
