/*
 * Turns a label's string and style into coloured runs and keeps them until the text, the rich text
 * flag or the font style changes.
 */
#include "engine/ui/Text.h"

namespace gw {

GW_REGISTER_COMPONENT(Text);

void Text::Visit(FieldVisitor& v) {
    Graphic::Visit(v);
    GW_FIELD(v, text);
    GW_FIELD(v, fontSize);
    GW_FIELD(v, fontStyle);
    GW_FIELD(v, alignment);
    GW_FIELD(v, richText);
    GW_FIELD(v, wrap);
}

// The reference is to the cached list, so a call after a change rewrites what an earlier caller
// still holds.
const std::vector<ui::TextRun>& Text::Runs() const {
    if (parsed_ && parsedRich_ == richText && parsedStyle_ == fontStyle && parsedText_ == text)
        return runs_;
    if (richText) {
        ui::ParseRichText(text, runs_);
    } else {
        runs_.clear();
        if (!text.empty()) runs_.push_back({text, false, std::nullopt});
    }
    // A bold label is bold throughout; <b> adds nothing then.
    if (fontStyle == FontStyle::Bold) {
        std::vector<ui::TextRun> merged;
        for (auto& r : runs_) {
            // Runs that differed only in boldness are now alike, so "a", "b" and "c" of one colour
            // become "abc".
            if (!merged.empty() && merged.back().color == r.color) merged.back().text += r.text;
            else merged.push_back({r.text, true, r.color});
        }
        runs_ = std::move(merged);
    }
    parsedText_ = text;
    parsedRich_ = richText;
    parsedStyle_ = fontStyle;
    parsed_ = true;
    return runs_;
}

std::string Text::PlainText() const {
    std::string out;
    for (const auto& r : Runs()) out += r.text;
    return out;
}

}  // namespace gw
