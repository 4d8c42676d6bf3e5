/*
 * Checks the splitting of one script line into words, and the reading of numbers from a word.
 * ParseScriptLine keeps words in their raw form, quotes and escapes included, and marks the line
 * malformed if a quote stays open. Span and Rest give back raw stretches of the line, while Value
 * and Name give decoded text. ParseNumber accepts a word only if the whole of it is a finite
 * decimal number.
 */
#include <gtest/gtest.h>

#include "app/ScriptLine.h"

using namespace gw::app;
using Words = std::vector<std::string>;

namespace {
// Takes the raw text of the words, so expected values must include their quotes.
Words WordsOf(const ScriptLine& line) {
    Words w;
    for (const auto& word : line.words) w.push_back(word.text);
    return w;
}
}  // namespace

TEST(ScriptLine, SplitsWordsKeepingStringsAndValuesWhole) {
    struct Case {
        const char* line;
        Words words;
    };
    // Blanks split words except inside quotes, and a # inside quotes starts no comment. A JSON
    // value may therefore cover several words: the object with "b c" in it becomes five, from
    // {"a": to 2]}.
    const Case cases[] = {
        {"step 1.5", {"step", "1.5"}},
        {"  click   Menu/newGameButton  ", {"click", "Menu/newGameButton"}},
        {"# only a comment", {}},
        {"", {}},
        {"step 2 # two seconds", {"step", "2"}},
        {R"(until text:A/b == "x # not a comment" 3)",
         {"until", "text:A/b", "==", R"("x # not a comment")", "3"}},
        {R"(until text:A/b == "<color=#FF0000>red</color>" 1)",
         {"until", "text:A/b", "==", R"("<color=#FF0000>red</color>")", "1"}},
        {R"(until q == {"a": "b c", "d": [1, 2]} 1)",
         {"until", "q", "==", R"({"a":)", R"("b c",)", R"("d":)", "[1,", "2]}", "1"}},
        {R"(axis "Mouse X" 0.5)", {"axis", R"("Mouse X")", "0.5"}},
        {"press\tinteractButton", {"press", "interactButton"}},
        {R"(text "a \" quote")", {"text", R"("a \" quote")"}},
        {"step 1\r", {"step", "1"}},
    };
    for (const Case& c : cases) {
        ScriptLine line = ParseScriptLine(c.line);
        EXPECT_TRUE(line.wellFormed) << c.line;
        EXPECT_EQ(WordsOf(line), c.words) << c.line;
    }
}

TEST(ScriptLine, SpansAreRawAndValuesDecoded) {
    ScriptLine line = ParseScriptLine(R"(until q == {"a": "b  c"} 1 # note)");
    EXPECT_EQ(line.text, R"(until q == {"a": "b  c"} 1)");
    // The words are until, q, ==, two pieces of the object, and 1. Size 6 minus 2 is 4, so the
    // span covers words 3 to 4 with both ends included.
    EXPECT_EQ(line.Span(3, line.words.size() - 2), R"({"a": "b  c"})") << "spacing inside kept";
    EXPECT_EQ(line.Rest(1), R"(q == {"a": "b  c"} 1)");
    EXPECT_EQ(line.Rest(99), "");

    ScriptLine axis = ParseScriptLine(R"(axis "Mouse X" 0.5)");
    EXPECT_EQ(axis.Value(1), "Mouse X");
    EXPECT_EQ(axis.Name(1, 1), "Mouse X");
    ScriptLine bare = ParseScriptLine("axis Mouse X 0.5");
    // Without quotes the name is two words, and Name joins words 1 to 2 into the same text as the
    // quoted form.
    EXPECT_EQ(bare.Name(1, 2), "Mouse X");
    ScriptLine escaped = ParseScriptLine(R"(text "a \"b\"")");
    EXPECT_EQ(escaped.Value(1), R"(a "b")");
}

TEST(ScriptLine, AnUnclosedQuoteIsMalformed) {
    // In the last one the quote opens in the middle of a word, after a brace, and counts all the
    // same.
    for (const char* text : {R"(text "open)", R"(until q == "x 1)", R"(until q == {"a 1)"}) {
        EXPECT_FALSE(ParseScriptLine(text).wellFormed) << text;
    }
}

TEST(ScriptLine, NumbersAreWholeFiniteWords) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    const Case cases[] = {{"1", true, 1},
                          {"-2.5", true, -2.5},
                          {"1e3", true, 1000},
                          {"", false, 0},
                          {"1s", false, 0},
                          {"nan", false, 0},
                          {"inf", false, 0},
                          {"1e999", false, 0},
                          {"abc", false, 0},
                          // Decimal only: hex, blanks and stray signs are not numbers.
                          {"0x10", false, 0},
                          {" 1", false, 0},
                          {"1 ", false, 0},
                          {"-", false, 0},
                          {"1e", false, 0},
                          {".", false, 0},
                          {"+1", true, 1},
                          {".5", true, 0.5},
                          {"2.", true, 2},
                          {"1E-2", true, 0.01},
                          {"infinity", false, 0},
                          {"--1", false, 0}};
    for (const Case& c : cases) {
        // A start value that no case expects, so an accepted number must really have been written.
        // After a refusal v is not looked at.
        double v = -99;
        EXPECT_EQ(ParseNumber(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        }
    }
}
