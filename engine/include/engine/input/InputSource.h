#pragma once
// Something that drives bindings by name: the scripted source of automation, each touch
// control, or a game's own. Registered sources are asked for every binding read; a binding's
// button is held when any source holds it, its axis has the value of largest magnitude.
#include <string_view>

namespace gw {

/// A button's state for the current frame: held now, and held on the previous frame.
struct ButtonFrame {
    bool held = false;
    bool wasHeld = false;
};

class InputSource {
public:
    virtual ~InputSource() = default;
    /// Once per frame, before the frame's reads (unscaled frame time).
    virtual void Advance(float /*unscaledDeltaTime*/) {}
    /// The binding's button state from this source; false when it does not drive it.
    virtual bool Button(std::string_view /*binding*/, ButtonFrame& /*out*/) const { return false; }
    /// The binding's axis value from this source; false when it does not drive it.
    virtual bool Axis(std::string_view /*binding*/, float& /*value*/) const { return false; }
};

}  // namespace gw
