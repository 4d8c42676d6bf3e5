/*
 * Sizes a label by breaking it into lines with BreakLines, then taking the widest visible line and
 * the line count. It measures with the UI fonts when they exist and otherwise with a private set,
 * loaded once on first need and kept. A missing font ends the measurement early with size and line
 * count unset.
 */
#include "engine/render/TextMeasure.h"

#include <algorithm>
#include <cfloat>
#include <memory>

#include "render/FontLookup.h"
#include "render/GlDevice.h"
#include "render/TextLines.h"

namespace gw::render {

float TextLine::VisibleWidth(float size) const {
    if (pieces.empty()) return width;
    const TextPiece& last = pieces.back();
    const char* e = last.end;
    while (e > last.begin && e[-1] == ' ') --e;
    // The last piece's width includes its trailing spaces, so it is taken off whole and the piece
    // is measured again up to its last non-space character.
    return width - last.width + last.font->CalcTextSizeA(size, FLT_MAX, 0.f, last.begin, e).x;
}

namespace {

// Without a window the fonts are loaded into an atlas of their own (glyph metrics only; its
// pixels are never uploaded).
struct MeasureFonts {
    ImFontAtlas atlas;
    ImFont* regular = nullptr;
    ImFont* bold = nullptr;
    MeasureFonts() {
        ImFontConfig config;
        config.OversampleH = 1;
        config.OversampleV = 1;
        static const ImWchar ranges[] = {0x0020, 0x00FF, 0x0100, 0x017F, 0x0370,
                                         0x03FF, 0x0400, 0x04FF, 0x2010, 0x2027,
                                         0x20AC, 0x20AC, 0x2190, 0x2193, 0};
        auto load = [&](bool isBold) -> ImFont* {
            const std::string path = FindFontFile("DejaVu Sans", isBold);
            if (path.empty()) return nullptr;
            return atlas.AddFontFromFileTTF(path.c_str(), UiFontBakedSize(), &config, ranges);
        };
        regular = load(false);
        bold = load(true);
        // Bold text falls back to the regular face, so a missing bold file does not make
        // BreakLines fail.
        if (!bold) bold = regular;
        if (regular) atlas.Build();
    }
};

ImFont* FontFor(bool bold) {
    if (ImFont* f = UiFont(bold)) return f;
    static MeasureFonts fonts;
    return bold ? fonts.bold : fonts.regular;
}

}  // namespace

TextExtent MeasureText(const Text& label, float pixelSize, float wrapWidth) {
    TextExtent out;
    std::vector<TextLine> lines;
    const float size = std::max(1.f, pixelSize);
    if (!BreakLines(label, size, label.wrap ? wrapWidth : FLT_MAX, FontFor, lines, &out.widestWord))
        return out;
    // BreakLines starts with one empty line even when there are no runs; without this an empty
    // label would be one line high.
    if (label.Runs().empty()) return out;
    out.lines = static_cast<int>(lines.size());
    for (const TextLine& line : lines) out.size.x = std::max(out.size.x, line.VisibleWidth(size));
    // Three lines at 20 pixels give 20 * 1.15 * 3 = 69.
    out.size.y = size * kLineSpacing * static_cast<float>(lines.size());
    return out;
}

}  // namespace gw::render
