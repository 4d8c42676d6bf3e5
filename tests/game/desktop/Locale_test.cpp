// The German string tables carry every key of the English ones, and each German text keeps
// what the game fills in or parses: {0} placeholders and rich-text tags.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "engine/io/Json.h"
#include "tests/game/core/FrameFixture.h"

namespace fs = std::filesystem;
using namespace gw;

namespace {

// Merges the string entries of all .json files directly inside one locale's folder. A key found in
// two files keeps the text read last, and directory order is unspecified. A file that is not a
// JSON object is reported and skipped so that the others are still checked.
std::map<std::string, std::string> Table(const std::string& locale) {
    std::map<std::string, std::string> all;
    for (const auto& entry : fs::directory_iterator(fs::path("data") / "locale" / locale)) {
        if (entry.path().extension() != ".json") continue;
        Json doc = Json::parse(gw::testing::ReadAll(entry.path()), nullptr, false);
        EXPECT_TRUE(doc.is_object()) << entry.path();
        if (!doc.is_object()) continue;
        for (auto it = doc.begin(); it != doc.end(); ++it)
            if (it.value().is_string()) all[it.key()] = it.value().get<std::string>();
    }
    return all;
}

// Collects placeholders and tags with their number but without their order: "{0} of {1}" equals
// "{1} von {0}", while a dropped or doubled {0} differs.
std::multiset<std::string> Marks(const std::string& text) {
    // Matches {0}, <b>, </color> and <color=#FF8C7A>; the value is part of the match, so a changed
    // colour counts as a difference.
    static const std::regex mark(R"(\{[0-9]+\}|</?[a-z]+(=[^>]*)?>)");
    std::multiset<std::string> out;
    for (std::sregex_iterator it(text.begin(), text.end(), mark), end; it != end; ++it)
        out.insert(it->str());
    return out;
}

}  // namespace

TEST(GermanLocale, HasEveryEnglishKeyWithItsPlaceholdersAndTags) {
    const auto english = Table("en");
    const auto german = Table("de");
    // Guards against an empty table, with which the loop below would pass without comparing
    // anything.
    ASSERT_GT(english.size(), 100u);
    for (const auto& [key, text] : english) {
        auto it = german.find(key);
        if (it == german.end()) {
            ADD_FAILURE() << "data/locale/de lacks " << key << " (\"" << text << "\")";
            continue;
        }
        EXPECT_FALSE(it->second.empty()) << key;
        EXPECT_EQ(Marks(it->second), Marks(text)) << key << ": " << it->second;
    }
    for (const auto& [key, text] : german)
        EXPECT_TRUE(english.count(key)) << "data/locale/de has " << key << ", English does not";
}
