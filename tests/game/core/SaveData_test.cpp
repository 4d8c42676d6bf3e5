#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/io/Json.h"
#include "game/core/SaveData.h"
#include "tests/game/core/FrameFixture.h"

using namespace gw;
namespace fs = std::filesystem;
using gw::testing::ReadAll;
using gw::testing::WriteAll;

namespace {

class SaveFileTest : public ::testing::Test {
protected:
    void SetUp() override { dir = gw::testing::FreshTestDir("save"); }
    fs::path file() const { return dir / "Save.txt"; }
    fs::path dir;
};

}  // namespace

TEST(SaveDataLayout, EntriesAreRecordTextsInOneObject) {
    SaveData data;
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
        {"{\"entries\":{}}", true, 0},
        {"{\"entries\":{\"A\":\"x\",\"B\":7}}", true, 1},  // a non-text entry is skipped
    };
    for (const Case& c : cases) {
        SaveData data;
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
    EXPECT_FALSE(fs::exists(dir / "Save.txt.bad"));
}

TEST_F(SaveFileTest, MissingFileIsDefaultsAndLeavesNothingBehind) {
    SaveData back;
    back.Set("x", "y");
    EXPECT_EQ(LoadSaveFile(file(), back), SaveLoadOutcome::Missing);
    EXPECT_TRUE(back.entries.empty());
    EXPECT_FALSE(fs::exists(dir / "Save.txt.bad"));
}

TEST_F(SaveFileTest, UnreadableFileIsKeptAsideWithItsBytes) {
    const std::string broken = "{\"entries\":{\"Money\":\"{\\\"money\\\":9";
    WriteAll(file(), broken);
    SaveData back;
    EXPECT_EQ(LoadSaveFile(file(), back), SaveLoadOutcome::Unreadable);
    EXPECT_TRUE(back.entries.empty());
    EXPECT_FALSE(fs::exists(file()));
    EXPECT_EQ(ReadAll(dir / "Save.txt.bad"), broken);
}

TEST_F(SaveFileTest, StrayTemporaryFileOfACrashedSaveDoesNotDisturbTheOldFile) {
    SaveData data;
    data.Set("Money", "{\"money\":300}");
    ASSERT_TRUE(WriteSaveFile(file(), data));
    // What a save killed before its rename leaves: a half-written temporary beside the file.
    WriteAll(dir / ".Save.txt.tmp-999-0", "{\"entries\":{\"Money\":\"{\\\"mon");
    SaveData back;
    ASSERT_EQ(LoadSaveFile(file(), back), SaveLoadOutcome::Loaded);
    EXPECT_EQ(back.Get("Money"), "{\"money\":300}");

    data.Set("Money", "{\"money\":400}");
    ASSERT_TRUE(WriteSaveFile(file(), data)) << "the next save is not blocked by the stray file";
    ASSERT_EQ(LoadSaveFile(file(), back), SaveLoadOutcome::Loaded);
    EXPECT_EQ(back.Get("Money"), "{\"money\":400}");
}

// A process saving over and over is killed at arbitrary moments, many of them while a write
// is under way. Whatever moment it dies, the file on disk must load as one complete save.
TEST_F(SaveFileTest, ProcessKilledDuringSavesLeavesALoadableFile) {
    SaveData first;
    first.Set("Money", "{\"money\":0}");
    ASSERT_TRUE(WriteSaveFile(file(), first));
    const std::string padding(256 * 1024, 'p');  // big enough that a write takes a while

    for (int round = 0; round < 12; ++round) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::dup2(::open("/dev/null", O_WRONLY), 2);
            SaveData data;
            for (int n = 1;; ++n) {
                data.Set("Money", "{\"money\":" + std::to_string(n) + "}");
                data.Set("Padding", padding);
                WriteSaveFile(file(), data);
            }
        }
        ::usleep(2000 + round * 1500);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        SaveData back;
        ASSERT_EQ(LoadSaveFile(file(), back), SaveLoadOutcome::Loaded) << "round " << round;
        Json money = Json::parse(back.Get("Money"), nullptr, false);
        ASSERT_TRUE(money.is_object()) << back.Get("Money");
        if (back.entries.count("Padding")) {
            EXPECT_EQ(back.Get("Padding"), padding);
        }
    }
    EXPECT_FALSE(fs::exists(dir / "Save.txt.bad"));
}
