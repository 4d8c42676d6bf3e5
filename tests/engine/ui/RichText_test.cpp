/*
 * Checks that rich text markup is split into runs of text with their own bold flag and colour, and
 * that a Text widget keeps those runs in step with its fields. Parse flattens the engine's runs
 * into StyledRun values, with colours as hex strings, so a table row can be compared and printed
 * as a whole. Markup that is not understood must come through as literal text instead of being
 * dropped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "UiFixture.h"

using namespace gw;
using gw::testing::UiTest;
using gw::ui::TextRun;

namespace {

struct StyledRun {
    std::string text;
    bool bold;
    std::string color;  // "" = the label's own, else #RRGGBBAA
};

// Expects components from 0 to 1, which give two digits each; the buffer holds '#', eight digits
// and the terminator. Adding 0.5 rounds to nearest: 0.8 * 255 = 204, or CC.
std::string Hex(const Color& c) {
    char buf[10];
    auto b = [](float v) { return static_cast<int>(v * 255.f + 0.5f); };
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", b(c.r), b(c.g), b(c.b), b(c.a));
    return buf;
}

std::vector<StyledRun> Parse(const std::string& markup) {
    std::vector<TextRun> runs;
    ui::ParseRichText(markup, runs);
    std::vector<StyledRun> out;
    for (const auto& r : runs) out.push_back({r.text, r.bold, r.color ? Hex(*r.color) : ""});
    return out;
}

// Must stay in StyledRun's namespace, where the vector comparison and GoogleTest look it up by
// argument type; the same goes for PrintTo.
bool operator==(const StyledRun& a, const StyledRun& b) { return a.text == b.text && a.bold == b.bold && a.color == b.color; }

void PrintTo(const StyledRun& r, std::ostream* os) { *os << "{\"" << r.text << "\", " << r.bold << ", " << r.color << "}"; }

}  // namespace

// Colours nest, so closing blue returns to red. Short hex doubles its digits: #F00C becomes
// #FF0000CC. An unclosed tag runs to the end, and an empty pair gives no run.
TEST(RichText, ParsesColourAndBoldIntoStyledRuns) {
    struct Case {
        const char* markup;
        std::vector<StyledRun> runs;
    } cases[] = {
        {"plain", {{"plain", false, ""}}},
        {"<color=red>-$150</color>", {{"-$150", false, "#FF0000FF"}}},
        {"<color=grey>$0</color> left", {{"$0", false, "#808080FF"}, {" left", false, ""}}},
        {"<color=#00FF80>ok</color>", {{"ok", false, "#00FF80FF"}}},
        {"<color=\"#F00C\">a</color>", {{"a", false, "#FF0000CC"}}},
        {"<b>Day <color=green>2</color></b>!",
         {{"Day ", true, ""}, {"2", true, "#008000FF"}, {"!", false, ""}}},
        {"<color=red>a<color=blue>b</color>c</color>",
         {{"a", false, "#FF0000FF"}, {"b", false, "#0000FFFF"}, {"c", false, "#FF0000FF"}}},
        {"<B>loud</B>", {{"loud", true, ""}}},
        // Not understood: left as written.
        {"a <i>b</i>", {{"a <i>b</i>", false, ""}}},
        {"x</b>y", {{"x</b>y", false, ""}}},
        {"<color=nope>z</color>", {{"<color=nope>z</color>", false, ""}}},
        {"1 < 2 and 3 > 2", {{"1 < 2 and 3 > 2", false, ""}}},
        {"<b>open to the end", {{"open to the end", true, ""}}},
        {"<b></b>", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(Parse(c.markup), c.runs) << c.markup;
}

TEST(RichText, StripsTagsForPlainText) {
    // The empty colour pair adds nothing, while the space between the two tagged parts survives.
    EXPECT_EQ(ui::StripRichText("<color=green></color><b>$1500</b> <color=red>-$250</color>"), "$1500 -$250");
    Color c;
    EXPECT_FALSE(ui::ParseColor("#12345", c));
    EXPECT_FALSE(ui::ParseColor("#GGGGGG", c));
    EXPECT_TRUE(ui::ParseColor("Yellow", c));
    EXPECT_EQ(c, Color(1, 1, 0, 1));
}

TEST_F(UiTest, TextKeepsItsRawStringAndFollowsChanges) {
    Text* t = Widget("label", 0, 0, 100, 20)->AddComponent<Text>();
    t->text = "<color=red>3</color> left";
    EXPECT_EQ(t->PlainText(), "3 left");
    ASSERT_EQ(t->Runs().size(), 2u);
    t->text = "<b>now</b>";
    EXPECT_EQ(t->PlainText(), "now");
    EXPECT_TRUE(t->Runs()[0].bold);
    // With rich text off, the same string is shown with its tags as ordinary characters.
    t->richText = false;
    EXPECT_EQ(t->PlainText(), "<b>now</b>");
    // Rich text is still off here, so the bold flag can only come from the label's font style.
    t->fontStyle = FontStyle::Bold;
    EXPECT_TRUE(t->Runs()[0].bold) << "a bold label is bold throughout";
}
