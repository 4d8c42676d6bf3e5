/*
 * Holds button presses and axis values set by code and plays them back frame by frame as an input
 * source. Press, Hold, Release and SetAxis store requests under a canonical binding name, Advance
 * applies them at the frame boundary, and Button and Axis report the result. An axis keeps its
 * value until it is set to zero or cleared.
 */
#include "engine/input/ScriptedInput.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Gamepad.h"
#include "engine/input/KeyCode.h"

namespace gw {

std::string ScriptedInput::Canonical(std::string_view binding) {
    // Key names are matched without case; store them as the key table spells them.
    if (auto k = KeyCodeFromName(binding); k && *k != KeyCode::None) return std::string(KeyCodeName(*k));
    // Controller names likewise: "pad:a" is "pad:A".
    if (binding.substr(0, 4) == "pad:") {
        const std::string_view control = binding.substr(4);
        if (auto b = GamepadButtonFromName(control)) return "pad:" + std::string(GamepadButtonName(*b));
        if (auto a = GamepadAxisFromName(control)) return "pad:" + std::string(GamepadAxisName(*a));
    }
    return std::string(binding);
}

// Zero seconds still gives a held frame, because Advance takes the time off only after the state
// has moved on.
void ScriptedInput::Press(std::string_view binding) { Hold(binding, 0.f); }

void ScriptedInput::Hold(std::string_view binding, float seconds) {
    Held& h = buttons_[Canonical(binding)];
    h.state.Press();
    h.timed = true;
    // A negative, infinite or NaN duration counts as zero, so a timed hold always runs out.
    h.remaining = std::isfinite(seconds) ? std::max(0.f, seconds) : 0.f;
}

void ScriptedInput::Hold(std::string_view binding) {
    Held& h = buttons_[Canonical(binding)];
    h.state.Press();
    // Untimed, so Advance leaves it held until Release. This also cancels the countdown of an
    // earlier timed hold.
    h.timed = false;
}

void ScriptedInput::Release(std::string_view binding) {
    auto it = buttons_.find(Canonical(binding));
    if (it != buttons_.end()) it->second.state.Release();
}

void ScriptedInput::SetAxis(std::string_view axis, float value) {
    pendingAxes_[Canonical(axis)] = std::isfinite(value) ? value : 0.f;
}

void ScriptedInput::Clear() {
    buttons_.clear();
    pendingAxes_.clear();
    axes_.clear();
}

void ScriptedInput::Advance(float dt) {
    for (auto it = buttons_.begin(); it != buttons_.end();) {
        Held& h = it->second;
        h.state.Advance();
        if (h.timed && h.state.held()) {
            // The frame now starting is one of the held frames.
            h.remaining -= dt;
            // With 0.05 s and frames of 0.02 s, 0.03, 0.01 and -0.01 remain, so the third frame
            // releases. The small tolerance keeps rounding from adding a frame.
            if (h.remaining <= 1e-6f) h.state.Release();
        }
        // Nothing more to report once released and seen released.
        if (!h.state.held() && !h.state.wasHeld() && !h.state.raw()) it = buttons_.erase(it);
        else ++it;
    }
    for (auto& [name, v] : pendingAxes_) {
        // Zero removes the entry, so Axis then returns false instead of reporting a value of 0.
        if (v == 0.f) axes_.erase(name);
        else axes_[name] = v;
    }
    pendingAxes_.clear();
}

bool ScriptedInput::Button(std::string_view binding, ButtonFrame& out) const {
    // Looked up as given, without Canonical, so the name must already be in the stored spelling.
    auto it = buttons_.find(binding);
    if (it == buttons_.end()) return false;
    out = {it->second.state.held(), it->second.state.wasHeld()};
    return true;
}

bool ScriptedInput::Axis(std::string_view axis, float& value) const {
    auto it = axes_.find(axis);
    if (it == axes_.end()) return false;
    value = it->second;
    return true;
}

}  // namespace gw
