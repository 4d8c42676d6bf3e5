#pragma once
// Where on the screen things a player must reach or read lie now, so that subtitles and
// task markers can keep clear of them: the controls a finger can use (buttons, toggles,
// sliders, the touch kit's sticks and buttons) and the HUD's label plates, of every shown
// screen drawn below a given layer.
#include <vector>

#include "engine/ui/Rect.h"

namespace gw {

class Canvas;

namespace screenroom {

/// Windows (tablet, shop windows, report) are drawn from this layer up; the HUD below it.
inline constexpr int kWindowLayer = 14;

/// Screen rects (pixels, y down) of the shown controls and label plates on root canvases
/// with a sort order from `fromSortOrder` up to below `belowSortOrder`, leaving out the
/// canvas `except`. Appends to `out`.
void CollectKeepClear(std::vector<ui::Rect>& out, int fromSortOrder, int belowSortOrder,
                      const Canvas* except = nullptr);
/// The same, and the labels with text on them.
void CollectKeepClearWithText(std::vector<ui::Rect>& out, int fromSortOrder, int belowSortOrder,
                              const Canvas* except = nullptr);

/// The controls and labels with text of the top-most shown canvas in that range that has
/// any: the window in front of the others.
void CollectTopWindowText(std::vector<ui::Rect>& out, int fromSortOrder, int belowSortOrder,
                          const Canvas* except = nullptr);

/// The frame of that window in front: the largest opaque picture shown on it, in screen
/// pixels (y down); an empty rect when no window in the range shows a control.
ui::Rect TopWindowFrame(int fromSortOrder, int belowSortOrder, const Canvas* except = nullptr);

/// Area of `a` lying over any of `rects`.
float OverlapArea(const ui::Rect& a, const std::vector<ui::Rect>& rects);

}  // namespace screenroom
}  // namespace gw
