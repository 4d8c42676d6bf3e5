#pragma once
// The root of a screen of widgets. A root canvas (one with no canvas above it) covers the
// whole screen; its content is laid out in canvas units against a reference resolution and
// scaled to the real screen, so a layout made for 1920 x 1080 keeps its proportions on a
// 1280 x 720 window and stays usable on a 2400 x 1080 phone.
//
// Draw and hit-test order: root canvases by sortOrder (lower first, ties in scene order), then
// each canvas's tree depth first, a parent before its children, earlier siblings first. What
// comes later is drawn above and is hit first. A nested canvas with overrideSorting sorts its
// subtree with its own sortOrder as if it were a root.
#include "engine/core/GameObject.h"

namespace gw {

class Canvas final : public Component {
    GW_COMPONENT(Canvas)
public:
    int sortOrder = 0;
    /// Only for nested canvases: sort this subtree by its own sortOrder.
    bool overrideSorting = false;
    /// Layout size the content was made for.
    Vector2 referenceResolution{1920, 1080};
    /// 0 matches the screen width, 1 the height, between blends them (logarithmically).
    float matchWidthOrHeight = 0.5f;
    /// A window or menu, laid out to fill the reference size: an interface scale
    /// (Screen::interfaceScale) below 1 shrinks it, one above 1 leaves it as it is, since it
    /// would no longer fit the screen. Off for the HUD along the screen's edges, which
    /// grows with the scale too.
    bool fitScreen = true;

    void Visit(FieldVisitor& v) override;

    /// Screen pixels per canvas unit (of the root canvas for a nested one).
    float scaleFactor() const;
    /// The canvas size in canvas units: the screen divided by the scale factor.
    Vector2 size() const;
    bool isRootCanvas() const;
    Canvas* rootCanvas();

protected:
    void Awake() override;
};

}  // namespace gw
