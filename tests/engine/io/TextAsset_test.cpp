/*
 * Checks how text is cut into lines, first on strings in memory, then through a file loaded by
 * relative path. Splitting needs no engine; loading runs while an engine configured with a fresh
 * content directory is alive.
 */
#include <gtest/gtest.h>

#include "IoTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/io/TextAsset.h"

namespace fs = std::filesystem;
using namespace gw;
using gw::testing::FreshDir;
using gw::testing::WriteText;
using Lines = std::vector<std::string>;

TEST(TextAsset, SplitsAtLineFeedsKeepingEveryPiece) {
    struct Case {
        std::string text;
        Lines lines;
    };
    // A text with n line feeds gives n + 1 pieces: "\n" gives two, and the empty text one, not an
    // empty list.
    const Case cases[] = {
        {"Anna\nBoris\nCarla", {"Anna", "Boris", "Carla"}},
        {"Anna\nBoris\n", {"Anna", "Boris", ""}},  // a final line feed ends with an empty piece
        {"Anna\r\nBoris\r\n", {"Anna", "Boris", ""}},
        {"Anna\n\nBoris", {"Anna", "", "Boris"}},
        {"", {""}},
        {"\n", {"", ""}},
        {"a\rb\r\r\n", {"a\rb\r", ""}},  // only the one carriage return before the feed goes
        {"  padded  \n", {"  padded  ", ""}},  // no trimming here: callers trim if they want
    };
    for (const Case& c : cases) {
        // PrintToString escapes control characters, so a failure shows which \r and \n the case
        // held.
        EXPECT_EQ(TextAsset::SplitLines(c.text), c.lines) << ::testing::PrintToString(c.text);
    }
}

TEST(TextAsset, LoadsFromTheContentDir) {
    fs::path content = FreshDir("text-content");
    WriteText(content / "names" / "FirstNames.txt", "Anna\nBoris\n");
    EngineConfig config;
    config.contentDir = content;
    Engine engine(config);

    TextAsset asset;
    std::string error;
    ASSERT_TRUE(TextAsset::Load("names/FirstNames.txt", asset, error)) << error;
    EXPECT_EQ(asset.name(), "FirstNames");
    EXPECT_EQ(asset.text(), "Anna\nBoris\n");
    EXPECT_EQ(asset.Lines(), (Lines{"Anna", "Boris", ""}));

    // Starts with known contents, so a failed load that cleared or half filled its output would
    // show.
    TextAsset untouched("keep", "me");
    EXPECT_FALSE(TextAsset::Load("names/Missing.txt", untouched, error));
    EXPECT_NE(error.find((content / "names" / "Missing.txt").string()), std::string::npos) << error;
    EXPECT_EQ(untouched.text(), "me");
}
