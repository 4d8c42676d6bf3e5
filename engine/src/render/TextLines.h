#pragma once
// Breaks a label's styled runs into lines at word boundaries, as the UI painter draws them
// and as TextMeasure measures them.
#include <imgui.h>

#include <cfloat>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Text.h"

namespace gw::render {

struct TextPiece {
    const char* begin;
    const char* end;
    ImFont* font;
    /// The run's colour (the label's own when the run has none), before any tint.
    Color color;
    /// Width including the spaces after the word.
    float width;
};

struct TextLine {
    std::vector<TextPiece> pieces;
    float width = 0;
    /// Width without the spaces at the end of the line.
    float VisibleWidth(float size) const;
};

/// Line height as a multiple of the font size.
inline constexpr float kLineSpacing = 1.15f;

/// Lines of `text` at `size` pixels wrapped at `wrapWidth`; `fontFor(bold)` picks the face.
/// False when a font is missing. `widestWord` (optional) gets the widest word's width.
template <typename FontFor>
bool BreakLines(const Text& text, float size, float wrapWidth, FontFor fontFor,
                std::vector<TextLine>& lines, float* widestWord = nullptr) {
    lines.assign(1, TextLine{});
    for (const auto& run : text.Runs()) {
        ImFont* font = fontFor(run.bold || text.fontStyle == FontStyle::Bold);
        if (!font) return false;
        const Color c =
            run.color ? Color(run.color->r, run.color->g, run.color->b, run.color->a * text.color.a)
                      : text.color;
        const char* p = run.text.data();
        const char* end = p + run.text.size();
        while (p < end) {
            if (*p == '\n') {
                lines.emplace_back();
                ++p;
                continue;
            }
            // A word and the spaces after it.
            const char* w = p;
            while (w < end && *w != ' ' && *w != '\n') ++w;
            const char* s = w;
            while (s < end && *s == ' ') ++s;
            const float wordWidth = font->CalcTextSizeA(size, FLT_MAX, 0.f, p, w).x;
            const float fullWidth = font->CalcTextSizeA(size, FLT_MAX, 0.f, p, s).x;
            if (widestWord && wordWidth > *widestWord) *widestWord = wordWidth;
            TextLine* line = &lines.back();
            if (!line->pieces.empty() && line->width + wordWidth > wrapWidth + 0.5f) {
                lines.emplace_back();
                line = &lines.back();
            }
            line->pieces.push_back({p, s, font, c, fullWidth});
            line->width += fullWidth;
            p = s;
        }
    }
    return true;
}

}  // namespace gw::render
