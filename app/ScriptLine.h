#pragma once
// One line of an automation script, split into words. A word is a run of non-blank
// characters or a JSON string ("two words" with \" escapes) kept whole; `#` at the start of a
// word begins a comment that runs to the end of the line. Each word remembers where it stands
// in the line so that a command can take a raw stretch of it (a JSON value with spaces).
#include <string>
#include <string_view>
#include <vector>

namespace gw::app {

struct ScriptWord {
    std::string text;  // as written, quotes included
    std::size_t begin = 0;
    std::size_t end = 0;
    bool quoted() const { return !text.empty() && text.front() == '"'; }
};

struct ScriptLine {
    std::string text;  // the line without its comment
    std::vector<ScriptWord> words;
    /// False when a quoted string is not closed.
    bool wellFormed = true;

    bool empty() const { return words.empty(); }
    /// The raw text from word `first` to word `last` inclusive.
    std::string Span(std::size_t first, std::size_t last) const;
    /// Words from `first` to the end as one raw stretch ("" when there are none).
    std::string Rest(std::size_t first) const;
    /// A word's value: a quoted word decoded from JSON, any other word as written.
    std::string Value(std::size_t index) const;
    /// Words `first`..`last` as one name: a single quoted word decoded, else the raw stretch
    /// ("Mouse X" may be written with or without quotes).
    std::string Name(std::size_t first, std::size_t last) const;
};

ScriptLine ParseScriptLine(std::string_view line);

/// A finite decimal number, the whole word ("2", "-0.5", "1e3"); false otherwise (hex, inf,
/// nan, blanks, out of double range).
bool ParseNumber(std::string_view text, double& out);

}  // namespace gw::app
