/*
 * Checks the preferences store: typed values set in memory, written as JSON by Save and read back
 * after a Reload, which plays the part of a program restart. The fixture directs the store to a
 * fresh directory through the data-dir override and reloads on both sides of a test, since the
 * store is shared by the whole process. Some tests write the file by hand to see how wrong types
 * and damaged contents are handled.
 */
#include <gtest/gtest.h>

#include <limits>

#include "IoTestSupport.h"
#include "engine/io/Paths.h"
#include "engine/io/Preferences.h"

namespace fs = std::filesystem;
using namespace gw;
using gw::testing::FreshDir;
using gw::testing::ReadText;
using gw::testing::WriteText;

namespace {

struct PreferencesTest : ::testing::Test {
    fs::path dir;
    fs::path file;
    void SetUp() override {
        dir = FreshDir("prefs");
        // Has to come before the Reload and the first access, so that the store opens the file in
        // this directory.
        Paths::SetDataDir(dir);
        file = dir / Preferences::kFileName;
        Preferences::Reload();
    }
    void TearDown() override {
        // Drops unsaved values while the override still names the test's directory, so they can't
        // reach the next test's store.
        Preferences::Reload();
        Paths::SetDataDir({});
    }
    // What a new run of the program would see.
    void Restart() { Preferences::Reload(); }
};

}  // namespace

TEST_F(PreferencesTest, ValuesSurviveSaveAndRestart) {
    Preferences::SetInt("QualityLevel", 2);
    Preferences::SetFloat("BGMVolume", 0.35f);
    Preferences::SetString("Custom_jumpButton", "{\"x\":1}");
    Preferences::SetInt("Negative", -7);
    EXPECT_FALSE(fs::exists(file)) << "sets stay in memory until Save";
    ASSERT_TRUE(Preferences::Save());

    Restart();
    EXPECT_EQ(Preferences::GetInt("QualityLevel", 0), 2);
    // 0.35 has no exact binary form, so this exact comparison needs the file to carry enough
    // digits to give back the same float.
    EXPECT_EQ(Preferences::GetFloat("BGMVolume", 1.f), 0.35f) << "a float comes back bit for bit";
    EXPECT_EQ(Preferences::GetString("Custom_jumpButton"), "{\"x\":1}");
    EXPECT_EQ(Preferences::GetInt("Negative"), -7);
    EXPECT_TRUE(Preferences::HasKey("QualityLevel"));
    EXPECT_FALSE(Preferences::HasKey("SFXVolume"));
}

TEST_F(PreferencesTest, UnsavedChangesAreLostLikeAKilledProgram) {
    Preferences::SetInt("Kept", 1);
    ASSERT_TRUE(Preferences::Save());
    // Changes memory alone: the file still says 1, and that is what the restart brings back.
    Preferences::SetInt("Kept", 2);
    Preferences::SetInt("Lost", 3);
    Restart();
    EXPECT_EQ(Preferences::GetInt("Kept"), 1);
    EXPECT_FALSE(Preferences::HasKey("Lost"));
}

TEST_F(PreferencesTest, DeletesPersist) {
    Preferences::SetInt("A", 1);
    Preferences::SetInt("B", 2);
    Preferences::SetString("C", "c");
    ASSERT_TRUE(Preferences::Save());
    Preferences::DeleteKey("A");
    // Deleting an absent key does no harm, and the Save that follows still succeeds.
    Preferences::DeleteKey("not-there");
    ASSERT_TRUE(Preferences::Save());
    Restart();
    EXPECT_FALSE(Preferences::HasKey("A"));
    EXPECT_EQ(Preferences::GetInt("B"), 2);

    Preferences::DeleteAll();
    ASSERT_TRUE(Preferences::Save());
    Restart();
    // B was still there after the first delete, so its absence now is the work of DeleteAll.
    EXPECT_FALSE(Preferences::HasKey("B"));
    EXPECT_FALSE(Preferences::HasKey("C"));
    EXPECT_EQ(Preferences::GetString("C", "default"), "default");
}

TEST_F(PreferencesTest, AValueOfTheWrongTypeReadsAsTheDefault) {
    // Each value either has a type the getters refuse or lies out of range: 3000000000 is above
    // the int maximum of 2147483647, -3000000000 is below the minimum, and 1e300 is far above the
    // largest float, about 3.4e38.
    WriteText(file, R"({"anInt": 3, "aFloat": 0.5, "aString": "s", "aNull": null,
                       "aBool": true, "big": 3000000000, "tiny": -3000000000,
                       "huge": 1e300, "list": [1]})");
    // One key with the result expected from each getter. Nothing is converted: the integer 3 read
    // as a float gives the default -1, 0.5 read as an int does too, and true does not become 1.
    struct Case {
        const char* key;
        int asInt;
        float asFloat;
        const char* asString;
    };
    // Defaults: int -1, float -1, string "d".
    const Case cases[] = {
        {"anInt", 3, -1.f, "d"},    {"aFloat", -1, 0.5f, "d"}, {"aString", -1, -1.f, "s"},
        {"aNull", -1, -1.f, "d"},   {"aBool", -1, -1.f, "d"},  {"big", -1, -1.f, "d"},
        {"tiny", -1, -1.f, "d"},    {"huge", -1, -1.f, "d"},   {"list", -1, -1.f, "d"},
        {"missing", -1, -1.f, "d"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Preferences::GetInt(c.key, -1), c.asInt) << c.key;
        EXPECT_EQ(Preferences::GetFloat(c.key, -1.f), c.asFloat) << c.key;
        EXPECT_EQ(Preferences::GetString(c.key, "d"), c.asString) << c.key;
    }
    // HasKey tells a stored null from a missing key, although the getters give the default for
    // both.
    EXPECT_TRUE(Preferences::HasKey("aNull")) << "present, just not usable";
}

TEST_F(PreferencesTest, AnUnreadableFileStartsEmptyAndIsKeptAsBad) {
    // Nested past the limit: writing such a value back out would run out of stack.
    const std::string deep =
        "{\"QualityLevel\": 2, \"x\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
    // 64 arrays inside the outer object make 65 levels, which is already refused.
    const std::string justTooDeep =
        "{\"QualityLevel\": 2, \"x\": " + std::string(64, '[') + std::string(64, ']') + "}";
    // Input cut off in the middle, valid JSON that is not an object, bytes that are not JSON, and
    // nesting that goes too deep.
    const std::string cases[] = {"{\"QualityLevel\": 2,", "[1, 2, 3]", "\"text\"",
                                 "\xff\xfe garbage",      deep,        justTooDeep};
    for (const std::string& bytes : cases) {
        WriteText(file, bytes);
        // Clears the copies of earlier rounds, so the count of one below belongs to this input
        // alone.
        for (const auto& old : gw::testing::FilesLike(dir, "preferences.json.", ".bad"))
            fs::remove(old);
        Restart();
        EXPECT_FALSE(Preferences::HasKey("QualityLevel")) << bytes.substr(0, 40);
        // The nested inputs hold QualityLevel 2, so getting the default 1 shows that no part of a
        // refused file is used.
        EXPECT_EQ(Preferences::GetInt("QualityLevel", 1), 1);
        const auto kept = gw::testing::FilesLike(dir, "preferences.json.", ".bad");
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(ReadText(kept[0]), bytes) << "the bad bytes are kept";
        EXPECT_FALSE(fs::exists(file));

        // The store still works and a save writes a good file next to the kept one.
        Preferences::SetInt("QualityLevel", 0);
        ASSERT_TRUE(Preferences::Save());
        Restart();
        EXPECT_EQ(Preferences::GetInt("QualityLevel", 1), 0);
        // Still one: reading the newly saved file back did not set anything else aside.
        EXPECT_EQ(gw::testing::FilesLike(dir, "preferences.json.", ".bad").size(), 1u);
    }
}

TEST_F(PreferencesTest, AFailedSaveIsRetriedByTheNextSave) {
    Preferences::SetInt("A", 5);
    fs::create_directories(file);  // a directory in the way: the rename fails
    EXPECT_FALSE(Preferences::Save());
    // Works because the directory in the way is empty; fs::remove refuses one with entries.
    fs::remove(file);
    // No value was set between the two saves, so this succeeds only in writing A if the failed
    // attempt left the change pending.
    EXPECT_TRUE(Preferences::Save()) << "the store is still unsaved";
    Restart();
    EXPECT_EQ(Preferences::GetInt("A"), 5);
}

TEST_F(PreferencesTest, FollowsAChangedDataDir) {
    Preferences::SetInt("Where", 1);
    ASSERT_TRUE(Preferences::Save());
    fs::path other = FreshDir("prefs-other");
    Paths::SetDataDir(other);
    // No Reload here: the changed data dir alone makes the store look in the new place.
    EXPECT_FALSE(Preferences::HasKey("Where")) << "another data dir, another store";
    Paths::SetDataDir(dir);
    // The value was saved before the switch, so it can be read from the first directory again.
    EXPECT_EQ(Preferences::GetInt("Where"), 1);
}

TEST_F(PreferencesTest, ValueGivesTheStoredJsonOrNull) {
    Preferences::SetInt("i", 4);
    Preferences::SetString("s", "x");
    // Compares JSON values, so the type counts too: the number 4 would not equal the text "4".
    EXPECT_EQ(Preferences::Value("i"), Json(4));
    EXPECT_EQ(Preferences::Value("s"), Json("x"));
    // A stored null would look the same here; HasKey is the way to tell the two apart.
    EXPECT_TRUE(Preferences::Value("none").is_null());
}
