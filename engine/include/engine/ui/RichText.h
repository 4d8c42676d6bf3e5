#pragma once
// Rich-text labels: "<color=red>3</color> left", "<b>Day 2</b>", "<color=#FF8800>…</color>".
// Colours are a name (aqua, black, blue, brown, cyan, darkblue, fuchsia, green, grey, gray,
// lightblue, lime, magenta, maroon, navy, olive, orange, purple, red, silver, teal, white,
// yellow) or #RGB, #RGBA, #RRGGBB, #RRGGBBAA; the value may be quoted. Tags nest; a tag that
// is not understood, or a closing tag with nothing open, stays in the text as written.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace gw::ui {

struct TextRun {
    std::string text;
    bool bold = false;
    /// The tag's colour; none means the label's own colour.
    std::optional<Color> color;
};

/// Splits marked-up text into runs of one style each (adjacent runs always differ in style).
void ParseRichText(std::string_view markup, std::vector<TextRun>& runs);
/// The text without its tags.
std::string StripRichText(std::string_view markup);
/// A colour value as the color tag takes it; false when not understood.
bool ParseColor(std::string_view value, Color& out);
/// Gives a colour name the value this program's labels draw it in (a program's palette may
/// read "green" as a green that stands out on its panels). Replaces an earlier value; call it
/// before labels are drawn, as parsed labels keep their colours until their text changes.
void SetNamedColor(std::string_view name, const Color& value);

}  // namespace gw::ui
