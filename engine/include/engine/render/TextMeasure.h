#pragma once
// How much room a label's text takes when the UI draws it: the same fonts (DejaVu Sans
// through fontconfig) and the same word wrapping as the screen, so a layout can be checked
// for text that runs out of its box without opening a window.
#include "engine/core/Math.h"

namespace gw {

class Text;

namespace render {

struct TextExtent {
    /// Width of the widest line and height of all lines, in pixels.
    Vector2 size;
    int lines = 0;
    /// The widest single word: wrapping cannot make a line narrower than this.
    float widestWord = 0.f;
};

/// The text of `label` drawn `pixelSize` pixels high and wrapped (when the label wraps) at
/// `wrapWidth` pixels. Zero when no font can be loaded.
TextExtent MeasureText(const Text& label, float pixelSize, float wrapWidth);

}  // namespace render
}  // namespace gw
