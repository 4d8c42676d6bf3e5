#pragma once
// Input from automation, by binding name. A press is seen from the next frame on: held and
// pressed that frame, released the frame after. A name that is a key name ("Space",
// "Left Shift") also drives that key, so key reads and key bindings see it; "pad:A",
// "pad:RightTrigger" and the axis "pad:LeftY" drive the controller's button, trigger and stick
// the same way.
#include <map>
#include <string>
#include <string_view>

#include "engine/input/ButtonState.h"
#include "engine/input/InputSource.h"

namespace gw {

class ScriptedInput final : public InputSource {
public:
    /// Down on the next frame, up on the one after.
    void Press(std::string_view binding);
    /// Down from the next frame for `seconds` of unscaled time (at least one frame).
    void Hold(std::string_view binding, float seconds);
    /// Down from the next frame until Release.
    void Hold(std::string_view binding);
    void Release(std::string_view binding);
    /// The axis reads `value` from the next frame until it is set again; 0 clears it.
    void SetAxis(std::string_view axis, float value);
    /// Everything released and cleared at once.
    void Clear();

    void Advance(float unscaledDeltaTime) override;
    bool Button(std::string_view binding, ButtonFrame& out) const override;
    bool Axis(std::string_view axis, float& value) const override;

private:
    struct Held {
        ButtonState state;
        float remaining = 0.f;
        bool timed = false;
    };
    static std::string Canonical(std::string_view binding);
    std::map<std::string, Held, std::less<>> buttons_;
    std::map<std::string, float, std::less<>> pendingAxes_;
    std::map<std::string, float, std::less<>> axes_;
};

}  // namespace gw
