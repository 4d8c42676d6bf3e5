/*
 * Splits markup with bold and colour tags into runs of one style, and reads colours given as hex
 * digits or names. ParseRichText scans the text once with a stack of open tags; after each tag it
 * accepts, the style is worked out from the whole stack and passed to Builder, which closes the
 * current run when the style differs. Anything that is not an understood tag stays in the text as
 * written. Colour overrides live in one list for the whole process without a lock, so
 * SetNamedColor must not run while another thread parses.
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace gw::ui {

namespace {

struct NamedColor {
    const char* name;
    unsigned rgb;
};
constexpr std::array<NamedColor, 23> kNamedColors = {{
    {"aqua", 0x00ffff},    {"black", 0x000000},   {"blue", 0x0000ff},    {"brown", 0xa52a2a},
    {"cyan", 0x00ffff},    {"darkblue", 0x0000a0}, {"fuchsia", 0xff00ff}, {"green", 0x008000},
    {"grey", 0x808080},    {"gray", 0x808080},    {"lightblue", 0xadd8e6}, {"lime", 0x00ff00},
    {"magenta", 0xff00ff}, {"maroon", 0x800000},  {"navy", 0x000080},    {"olive", 0x808000},
    {"orange", 0xffa500},  {"purple", 0x800080},  {"red", 0xff0000},     {"silver", 0xc0c0c0},
    {"teal", 0x008080},    {"white", 0xffffff},   {"yellow", 0xffff00},
}};

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Created on first use, so it can be called during static initialisation in other source files.
std::vector<std::pair<std::string, Color>>& NamedOverrides() {
    static std::vector<std::pair<std::string, Color>> overrides;
    return overrides;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

enum class TagKind { Bold, Color };

struct OpenTag {
    TagKind kind;
    Color color;
};

struct Style {
    bool bold = false;
    std::optional<Color> color;
    bool operator==(const Style&) const = default;
};

// Goes from the outermost tag inwards, so the innermost colour wins, and closing it brings back
// the one around it.
Style StyleOf(const std::vector<OpenTag>& open) {
    Style s;
    for (const OpenTag& t : open) {
        if (t.kind == TagKind::Bold) s.bold = true;
        else s.color = t.color;
    }
    return s;
}

// Pending text belongs to the current style, so SetStyle flushes before it switches, and a final
// Flush is needed or the last run is lost. The vector of runs is held by reference and must
// outlive the builder.
class Builder {
public:
    explicit Builder(std::vector<TextRun>& runs) : runs_(runs) {}
    void Append(std::string_view text) { pending_.append(text); }
    void Append(char c) { pending_.push_back(c); }
    void SetStyle(const Style& s) {
        if (s == style_) return;
        Flush();
        style_ = s;
    }
    void Flush() {
        if (pending_.empty()) return;
        // Joins runs that turn out alike after an empty pair of tags: "a<b></b>c" gives the single
        // run "ac".
        if (!runs_.empty() && runs_.back().bold == style_.bold && runs_.back().color == style_.color) {
            runs_.back().text += pending_;
        } else {
            runs_.push_back({pending_, style_.bold, style_.color});
        }
        pending_.clear();
    }

private:
    std::vector<TextRun>& runs_;
    std::string pending_;
    Style style_;
};

/// Removes the innermost open tag of a kind; false when none is open.
bool Close(std::vector<OpenTag>& open, TagKind kind) {
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        if (it->kind == kind) {
            // A reverse iterator's base lies one past its element, so stepping on once gives the
            // forward iterator to the element itself. Tags opened after it stay open, which allows
            // closing out of order.
            open.erase(std::next(it).base());
            return true;
        }
    }
    return false;
}

/// Applies one tag; false when it is not a tag we understand (it then stays as text).
bool ApplyTag(std::string_view tag, std::vector<OpenTag>& open) {
    if (EqualsNoCase(tag, "b")) {
        open.push_back({TagKind::Bold, {}});
        return true;
    }
    if (EqualsNoCase(tag, "/b")) return Close(open, TagKind::Bold);
    if (EqualsNoCase(tag, "/color")) return Close(open, TagKind::Color);
    // "color=" has six characters, so the size test also demands a value after it.
    if (tag.size() > 6 && EqualsNoCase(tag.substr(0, 6), "color=")) {
        Color c;
        if (!ParseColor(tag.substr(6), c)) return false;
        open.push_back({TagKind::Color, c});
        return true;
    }
    return false;
}

}  // namespace

// Writes `out` only on success, and strips one matching pair of quotes first.
bool ParseColor(std::string_view value, Color& out) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    if (value.empty()) return false;
    if (value.front() == '#') {
        std::string_view hex = value.substr(1);
        std::array<int, 8> d{};
        for (std::size_t i = 0; i < hex.size(); ++i) {
            // The index is tested before the digit is stored, so a ninth digit fails without
            // writing past the array.
            if (i >= d.size() || (d[i] = HexDigit(hex[i])) < 0) return false;
        }
        auto channel = [&](std::size_t i, bool shortForm) {
            // A short digit stands for itself doubled: 8 gives 8 * 17 = 136, the same as "88" with
            // 8 * 16 + 8.
            int v = shortForm ? d[i] * 17 : d[2 * i] * 16 + d[2 * i + 1];
            return static_cast<float>(v) / 255.f;
        };
        switch (hex.size()) {
            case 3:
            case 4:
                out = {channel(0, true), channel(1, true), channel(2, true),
                       hex.size() == 4 ? channel(3, true) : 1.f};
                return true;
            case 6:
            case 8:
                out = {channel(0, false), channel(1, false), channel(2, false),
                       hex.size() == 8 ? channel(3, false) : 1.f};
                return true;
            default:
                return false;
        }
    }
    // Overrides are searched first, so they can replace a built-in name, and they keep their own
    // alpha where built-in colours are opaque.
    for (const auto& [name, colour] : NamedOverrides()) {
        if (EqualsNoCase(value, name)) {
            out = colour;
            return true;
        }
    }
    for (const NamedColor& n : kNamedColors) {
        if (EqualsNoCase(value, n.name)) {
            out = {static_cast<float>((n.rgb >> 16) & 0xff) / 255.f,
                   static_cast<float>((n.rgb >> 8) & 0xff) / 255.f,
                   static_cast<float>(n.rgb & 0xff) / 255.f, 1.f};
            return true;
        }
    }
    return false;
}

// A name already listed, in whatever case, gets the new value instead of a second entry, which the
// search would never reach.
void SetNamedColor(std::string_view name, const Color& value) {
    for (auto& [known, colour] : NamedOverrides())
        if (EqualsNoCase(known, name)) {
            colour = value;
            return;
        }
    NamedOverrides().emplace_back(std::string(name), value);
}

// "<b>Hi</b> x" gives a bold "Hi" and a plain " x". A tag left open holds to the end of the text,
// and a closing tag with nothing to close is kept as text.
void ParseRichText(std::string_view markup, std::vector<TextRun>& runs) {
    runs.clear();
    Builder builder(runs);
    std::vector<OpenTag> open;
    std::size_t i = 0;
    while (i < markup.size()) {
        char c = markup[i];
        if (c == '<') {
            std::size_t end = markup.find('>', i + 1);
            if (end != std::string_view::npos) {
                std::string_view tag = markup.substr(i + 1, end - i - 1);
                if (ApplyTag(tag, open)) {
                    builder.SetStyle(StyleOf(open));
                    i = end + 1;
                    continue;
                }
            }
        }
        // A '<' that starts no valid tag is taken as one character, and the scan goes on right
        // behind it. In "a < b<b>x" the first '<' is thus text and the real tag is still found.
        builder.Append(c);
        ++i;
    }
    builder.Flush();
}

// Goes through the same parser, so the result has exactly the characters the runs would show,
// including tags that were not understood.
std::string StripRichText(std::string_view markup) {
    std::vector<TextRun> runs;
    ParseRichText(markup, runs);
    std::string out;
    for (const TextRun& r : runs) out += r.text;
    return out;
}

}  // namespace gw::ui
