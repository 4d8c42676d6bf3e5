// Damaged and hostile save files through the real game: each is loaded with its values held to
// the game's limits, or kept aside as unreadable with a new game. None may freeze, crash or make
// things out of nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/io/Json.h"
#include "engine/io/Preferences.h"
#include "engine/ui/UI.h"
#include "game/base/SupplyArea.h"
#include "game/base/SupplyShelf.h"
#include "game/core/GameDataManager.h"
#include "game/core/SceneLoader.h"
#include "game/days/DayManager.h"
#include "game/player/SupplyItem.h"
#include "game/survivors/BaseResidents.h"
#include "tests/engine/io/IoTestSupport.h"
#include "tests/game/core/FrameFixture.h"

using namespace gw;
namespace fs = std::filesystem;

namespace {

// Puts a save file in the test's data dir and continues it the way a player does: boot scene, main
// menu, continue button, game scene. ContinueWith wraps damaged records in a well-formed file,
// while ContinueWithFile takes whatever bytes are already on disk.
class BadFilesTest : public gw::testing::FrameFixture {
protected:
    // Steps frames until the condition holds or about `timeout` simulated seconds have passed. The
    // condition is tested before each step, so one that already holds costs no frame.
    bool RunUntil(const std::function<bool()>& done, float timeout) {
        for (float t = 0; t <= timeout; t += 1 / 60.f) {
            if (done()) return true;
            engine->Step(1 / 60.f);
        }
        // Tested once more, so that a condition met by the very last step still counts.
        return done();
    }
    /// Writes the save (`entries` added to a day-2 game), then continues it from the menu.
    void ContinueWith(const Json& entries) {
        Json store = Json::object();
        // A record is JSON kept as text inside the outer JSON, so the value here is a string and
        // not a nested object.
        store["Money"] = R"({"money":900})";
        store["Day"] = R"({"day":2})";
        // Copied after the defaults, so an entry with the key Money or Day would replace them.
        for (auto it = entries.begin(); it != entries.end(); ++it) store[it.key()] = it.value();
        Json root = Json::object();
        root["entries"] = store;
        gw::testing::WriteAll(SaveFile(), root.dump());
        ContinueWithFile();
    }
    void ContinueWithFile() {
        // The flag is a preference, kept apart from the save file, so writing the file by hand
        // does not set it.
        Preferences::SetInt("GameSave", 1);
        SceneManager::LoadScene("BootScene");
        ASSERT_TRUE(RunUntil([] { return InScene("MainMenuScene"); }, 1.f));
        engine->Step(1 / 60.f);
        ASSERT_TRUE(ui::Click("MainMenu/continueButton").ok());
        ASSERT_TRUE(RunUntil([] { return InScene("GameScene"); }, 3.f));
        // An active game scene is not enough: the checks read the day, which is above 0 only once
        // the day manager has begun it.
        ASSERT_TRUE(RunUntil(
            [] { return DayManager::Existing() && DayManager::Existing()->Day() > 0; }, 2.f));
        Run(0.5f);
    }
    static bool InScene(const char* name) { return SceneManager::GetActiveScene()->name() == name; }
    static int Crates() {
        std::vector<SupplyItem*> all;
        SceneManager::FindObjectsOfType(all, false);
        return static_cast<int>(all.size());
    }
};

// Builds the text of a record holding `count` survivors of alternating sex.
// Survivors("survivorsInBase", 2) gives {"survivorsInBase":[{"sex":0},{"sex":1}]}.
std::string Survivors(const std::string& list, int count) {
    std::string out = "[";
    for (int i = 0; i < count; ++i)
        out += (i ? ",{\"sex\":" : "{\"sex\":") + std::to_string(i % 2) + "}";
    return "{\"" + list + "\":" + out + "]}";
}

}  // namespace

TEST_F(BadFilesTest, ValuesBeyondTheGamesLimitsAreHeldToThem) {
    struct Case {
        const char* label;
        Json entries;
        std::function<void()> check;
    };
    // The broken records are added to a valid money and day record, so a case can tell a bad
    // record from a rejected file. The checks run once the game scene is up and look at live
    // objects.
    const Case cases[] = {
        {"a shelf stock of 2147483647 fills the shelf and no more",
         {{"ProvisionShelfStock", R"({"stock":2147483647})"},
          {"MedkitShelfStock", R"({"stock":-5})"}},
         [] {
             std::vector<SupplyShelf*> shelves;
             SceneManager::FindObjectsOfType(shelves, true);
             ASSERT_FALSE(shelves.empty());
             for (SupplyShelf* s : shelves) {
                 EXPECT_LE(s->StockCount(), s->Capacity()) << s->stockKey;
                 EXPECT_GE(s->StockCount(), 0) << s->stockKey;
             }
         }},
        {"a supply area count of 2147483647 brings back a bounded number of crates",
         {{"StorageA0", R"({"built":true,"level":0})"},
          {"StorageA0Area", R"({"count":2147483647,"kind":77})"}},
         [this] {
             // Waits out the longest restore, one gap for each crate up to the limit, with ten
             // gaps to spare. The count must then stay the same for 5 more seconds.
             Run((SupplyArea::kMaxRestoredCrates + 10) * SupplyArea::kRestoreGap);
             const int crates = Crates();
             Run(5.f);
             EXPECT_EQ(Crates(), crates) << "the restore has ended";
             // Crates() counts the supply items found in the scene, whether restored or not, so
             // the bound leaves room for 30 others.
             EXPECT_LE(crates, SupplyArea::kMaxRestoredCrates + 30);
         }},
        {"2000 residents: no more than the base can hold",
         {{"Base", Survivors("survivorsInBase", 2000)}},
         [] {
             BaseResidents* block = BaseResidents::Existing();
             ASSERT_NE(block, nullptr);
             // Too many residents must be cut down to what fits, not dropped altogether.
             EXPECT_GT(block->ResidentsCount(), 0);
             EXPECT_LE(static_cast<std::size_t>(block->ResidentsCount()),
                       block->MostSurvivorsHeld());
         }},
        {"500 in quarantine: no more than the base can hold",
         {{"Base", Survivors("survivorsInQuarantine", 500)}},
         [] {
             BaseResidents* block = BaseResidents::Existing();
             ASSERT_NE(block, nullptr);
             EXPECT_LE(static_cast<std::size_t>(block->QuarantineCount()),
                       block->MostSurvivorsHeld());
         }},
        {"entries of the wrong type make no phantom residents",
         {{"Base",
           R"({"survivorsInBase":[1,"x",null,[],true,{"sex":1}],"survivorsInQuarantine":7})"}},
         [] {
             BaseResidents* block = BaseResidents::Existing();
             ASSERT_NE(block, nullptr);
             EXPECT_EQ(block->ResidentsCount(), 1) << "only the one record that is a record";
             EXPECT_EQ(block->QuarantineCount(), 0);
         }},
        {"a record nested past the limit is skipped, the rest loads",
         {{"Base", "{\"survivorsInBase\":" + std::string(200, '[') + std::string(200, ']') + "}"}},
         [] {
             // The 200 brackets sit inside a string, so the save file itself is shallow and only
             // reading the Base record meets them. Day 2 shows that the other records were still
             // used.
             EXPECT_EQ(DayManager::Existing()->Day(), 2);
             EXPECT_EQ(BaseResidents::Existing()->ResidentsCount(), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Comes before the directory is wiped, because Restart ends the old engine and saves
        // preferences. Wiping first could leave files of the previous case behind. The Reload
        // below then drops the preferences still held in memory.
        Restart();
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
        Preferences::Reload();
        ContinueWith(c.entries);
        // A failed ASSERT inside ContinueWith returns only from that helper, so the test has to
        // stop itself before it uses managers that may not exist.
        if (::testing::Test::HasFatalFailure()) return;
        EXPECT_EQ(DayManager::Existing()->Day(), 2) << "the saved day is continued";
        EXPECT_EQ(GameDataManager::Existing()->Money(), 900) << "the saved money";
        c.check();
    }
}

TEST_F(BadFilesTest, AnUnusableSaveIsKeptAsideAndANewGameStarts) {
    // These break the file as a whole, not one record in it. The third has the key "entries"
    // twice, and the fourth nests 100000 arrays outside any string, where the reader of the file
    // itself meets them.
    const std::string cases[] = {
        R"({"entries":{}})",                                     // nothing in it
        R"({"entries":{"Money":{"money":5},"Day":{"day":3}}})",  // records as objects, not texts
        R"({"entries":{"Money":"{\"money\":5}"},"entries":{"Day":"{\"day\":3}"}})",
        "{\"entries\":{\"Money\":\"{\\\"money\\\":5}\",\"x\":" + std::string(100000, '[') +
            std::string(100000, ']') + "}}",
        "\xef\xbb\xbf\xff\xfe not even text",
    };
    for (const std::string& bytes : cases) {
        // Cut to 60 bytes, as one of the cases is more than 200000 bytes long.
        SCOPED_TRACE(bytes.substr(0, 60));
        Restart();
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
        Preferences::Reload();
        gw::testing::WriteAll(SaveFile(), bytes);
        ContinueWithFile();
        if (::testing::Test::HasFatalFailure()) return;
        EXPECT_TRUE(GameDataManager::Existing()->saveWasUnreadable());
        // Day 1 belongs to the new game; the second and third cases name day 3, which must not be
        // picked up.
        EXPECT_EQ(DayManager::Existing()->Day(), 1);
        const auto kept = gw::testing::FilesLike(dataDir, "Save.txt.", ".bad");
        // The directory was emptied for this case, so exactly one file may have been set aside,
        // and it must match the planted bytes exactly.
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(gw::testing::ReadAll(kept[0]), bytes);
    }
}
