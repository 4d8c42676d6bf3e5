/*
 * Checks text lookup by key against small JSON files written anew for each test. The fixture
 * starts an Engine whose config names that content directory, then selects "en" and reloads,
 * because locale, tables and warnings belong to the static Localization interface and outlive a
 * single test. A lookup passes through the key map, then the chosen table, and ends in the key
 * itself when no text is found. Tests that rewrite files in the fixture's directory call Reload
 * before they look again.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "IoTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/io/Localization.h"

namespace fs = std::filesystem;
using namespace gw;
using gw::testing::FreshDir;
using gw::testing::WriteText;

namespace {

// A content dir with two locales, several files per locale, a key map and a named table.
struct LocalizationTest : ::testing::Test {
    fs::path content;
    std::unique_ptr<Engine> engine;

    void SetUp() override {
        content = FreshDir("locale");
        // HUD_DAY is defined three times on purpose: here, in days.json, which collides with this
        // one, and in the Tutorial folder, which must not.
        WriteText(content / "locale/en/core.json",
                  R"({"NOT_ENOUGH_MONEY":"Not enough money","HUD_DAY":"Day","BASE_LVL":"Lvl"})");
        WriteText(content / "locale/en/days.json",
                  R"j({"REPORT_TITLE":"Daily report","HUD_DAY":"Day (days file)"})j");
        WriteText(content / "locale/en/Tutorial/lines.json", R"({"HUD_DAY":"Tutorial day"})");
        WriteText(content / "locale/de/core.json", R"({"NOT_ENOUGH_MONEY":"Nicht genug Geld"})");
        // Maps old or misspelt keys to the ones in use. The folder sits beside the locales but is
        // not one of them.
        WriteText(content / "locale/keymap/core.json",
                  R"({"INSPECTION_CHECKBOX_QURANTINE":"INSPECTION_CHECKBOX_QUARANTINE",
                      "OLD_LEVEL":"BASE_LVL"})");
        WriteText(content / "locale/en/inspection.json",
                  R"({"INSPECTION_CHECKBOX_QUARANTINE":"Quarantine"})");
        EngineConfig config;
        config.contentDir = content;
        // The engine has to exist before the Reload below, since it supplies the content directory
        // the tables are read from.
        engine = std::make_unique<Engine>(config);
        Localization::SetLocale("en");
        Localization::Reload();
    }
    void TearDown() override {
        Localization::SetLocale("en");
        // Dropped before the Reload, so that the tables left for later tests no longer come from
        // this test's directory.
        engine.reset();
        Localization::Reload();
    }
    // Looks for a fragment such as a key or file name in any warning, which keeps the tests
    // independent of the exact wording.
    bool Warned(const std::string& fragment) {
        const auto& w = Localization::Warnings();
        return std::any_of(w.begin(), w.end(),
                           [&](const std::string& s) { return s.find(fragment) != std::string::npos; });
    }
};

}  // namespace

TEST_F(LocalizationTest, LooksUpEveryFileOfTheLocaleAndFallsBackToTheKey) {
    EXPECT_EQ(Localization::Get("NOT_ENOUGH_MONEY"), "Not enough money");
    EXPECT_EQ(Localization::Get("REPORT_TITLE"), "Daily report") << "second file of the locale";
    EXPECT_EQ(Localization::Get("NO_SUCH_KEY"), "NO_SUCH_KEY");
    EXPECT_TRUE(Localization::Has("REPORT_TITLE"));
    EXPECT_FALSE(Localization::Has("NO_SUCH_KEY"));
    EXPECT_EQ(Localization::Get("NOT_ENOUGH_MONEY", "Localization"), "Not enough money")
        << "the default table by its name";
}

TEST_F(LocalizationTest, KeysGoThroughTheKeyMapFirst) {
    EXPECT_EQ(Localization::MapKey("INSPECTION_CHECKBOX_QURANTINE"), "INSPECTION_CHECKBOX_QUARANTINE");
    EXPECT_EQ(Localization::Get("INSPECTION_CHECKBOX_QURANTINE"), "Quarantine");
    // Two steps: OLD_LEVEL maps to BASE_LVL, whose text in core.json is "Lvl".
    EXPECT_EQ(Localization::Get("OLD_LEVEL"), "Lvl");
    EXPECT_EQ(Localization::MapKey("HUD_DAY"), "HUD_DAY") << "unmapped keys map to themselves";
    // Overwrites the whole map, so the two earlier mappings are gone after the Reload.
    WriteText(content / "locale/keymap/core.json", R"({"GONE":"NOWHERE"})");
    Localization::Reload();
    EXPECT_EQ(Localization::Get("GONE"), "NOWHERE") << "a mapped key without text falls back to the mapped key";
}

TEST_F(LocalizationTest, ADuplicateKeyWarnsAndTheLastDefinitionWins) {
    // core.json before days.json: days.json wins.
    EXPECT_EQ(Localization::Get("HUD_DAY"), "Day (days file)");
    EXPECT_TRUE(Warned("HUD_DAY"));

    // The same rule inside one object: there is no second file to collide with, so the repeat has
    // to be noticed while the object itself is read.
    WriteText(content / "locale/en/dup.json", R"({"TWICE":"first","TWICE":"second"})");
    Localization::Reload();
    EXPECT_EQ(Localization::Get("TWICE"), "second");
    EXPECT_TRUE(Warned("TWICE"));
}

TEST_F(LocalizationTest, NamedTablesComeFromTheirOwnFolder) {
    EXPECT_EQ(Localization::Get("HUD_DAY", "Tutorial"), "Tutorial day");
    // REPORT_TITLE has text in the default table, yet a named table does not fall back to it. The
    // result is the key, just as for an unknown table below.
    EXPECT_EQ(Localization::Get("REPORT_TITLE", "Tutorial"), "REPORT_TITLE");
    EXPECT_EQ(Localization::Get("HUD_DAY", "NoSuchTable"), "HUD_DAY");
}

TEST_F(LocalizationTest, SwitchingLocaleLoadsItsTables) {
    EXPECT_EQ(Localization::Locale(), "en");
    // No Reload is needed: SetLocale alone changes what Get finds.
    Localization::SetLocale("de");
    EXPECT_EQ(Localization::Get("NOT_ENOUGH_MONEY"), "Nicht genug Geld");
    EXPECT_EQ(Localization::Get("REPORT_TITLE"), "REPORT_TITLE") << "no fallback to another locale";
    Localization::SetLocale("en");
    EXPECT_EQ(Localization::Get("NOT_ENOUGH_MONEY"), "Not enough money");
    // The list is sorted and leaves out the keymap folder, although that lies next to the locale
    // folders.
    EXPECT_EQ(Localization::AvailableLocales(), (std::vector<std::string>{"de", "en"}));
}

TEST_F(LocalizationTest, RefusesLocaleNamesThatAreNotNames) {
    // Covers climbing out of the folder, an empty name, separators inside a name, the reserved
    // keymap folder and a space. A refused name leaves the current locale in place.
    for (const char* bad : {"../en", "", "en/../../etc", "keymap", "a b"}) {
        Localization::SetLocale(bad);
        EXPECT_EQ(Localization::Locale(), "en") << bad;
    }
    // Well formed but without a folder, so unlike the names above it is accepted: the "en" texts
    // are no longer used and lookups give back the key.
    Localization::SetLocale("xx");
    EXPECT_EQ(Localization::Get("NOT_ENOUGH_MONEY"), "NOT_ENOUGH_MONEY");
    EXPECT_TRUE(Warned("xx")) << "a locale without tables is a warning, not a crash";
}

TEST_F(LocalizationTest, BadFilesAndValuesAreWarningsNotFailures) {
    // Three kinds of damage: JSON that does not parse, a valid document that is not an object, and
    // an object where just some values are not strings. The first two must not affect other files;
    // in the third OK_KEY must still load.
    WriteText(content / "locale/en/broken.json", R"({"REPORT_X": "unterminated)");
    WriteText(content / "locale/en/list.json", R"(["not", "an", "object"])");
    WriteText(content / "locale/en/mixed.json", R"({"NUM": 3, "OK_KEY": "fine", "NESTED": {"a":"b"}})");
    Localization::Reload();
    EXPECT_EQ(Localization::Get("NOT_ENOUGH_MONEY"), "Not enough money");
    EXPECT_EQ(Localization::Get("OK_KEY"), "fine");
    // The number 3 is not turned into the text "3"; the entry is treated as if it had no text.
    EXPECT_EQ(Localization::Get("NUM"), "NUM");
    EXPECT_EQ(Localization::Get("NESTED"), "NESTED");
    EXPECT_TRUE(Warned("broken.json"));
    EXPECT_TRUE(Warned("list.json"));
    EXPECT_TRUE(Warned("NUM"));
}

TEST_F(LocalizationTest, FollowsTheEnginesContentDir) {
    fs::path other = FreshDir("locale-other");
    WriteText(other / "locale/en/core.json", R"({"NOT_ENOUGH_MONEY":"Other content"})");
    {
        EngineConfig config;
        config.contentDir = other;
        // Creating a second engine is enough to switch content, without a Reload. When it is
        // destroyed at the end of the block, lookups go back to the fixture's engine, which is
        // still alive.
        Engine inner(config);
        EXPECT_EQ(Localization::Get("NOT_ENOUGH_MONEY"), "Other content");
    }
    EXPECT_EQ(Localization::Get("NOT_ENOUGH_MONEY"), "Not enough money");
}
