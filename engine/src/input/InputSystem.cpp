/*
 * Holds the input state and answers queries by merging devices, the script and registered sources.
 * OnFrameStart moves the gathered events into the current frame, then advances the script and
 * sources, and last smooths the key axes, which depend on both steps before. Button queries
 * combine their inputs with a logical or, while axis queries keep the value of largest magnitude.
 * Sources may come and go during a frame, so dead entries are skipped in queries and swept out
 * once per frame.
 */
#include "InputSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Time.h"

namespace gw::input {

namespace {

ButtonFrame FrameOf(const ButtonState& s) { return {s.held(), s.wasHeld()}; }

// The merged inputs act as one button. If A is held (true, true) and B is newly pressed (true,
// false), the result is (true, true): no second press is seen, and the release comes when the last
// of them is let go.
void Merge(ButtonFrame& into, const ButtonFrame& f) {
    into.held = into.held || f.held;
    into.wasHeld = into.wasHeld || f.wasHeld;
}

/// Keeps the value of larger magnitude.
void Strongest(float& best, float v) {
    if (std::fabs(v) > std::fabs(best)) best = v;
}

// Rescales what lies beyond the dead zone so that output starts at 0 rather than jumping. With
// dead 0.2, 0.6 gives (0.6 - 0.2) / 0.8 = 0.5 and -0.6 gives -0.5. The check for dead at 1 or more
// avoids dividing by zero.
float ApplyDeadZone(float v, float dead) {
    float a = std::fabs(v);
    if (a <= dead) return 0.f;
    if (dead >= 1.f) return 0.f;
    return std::copysign(std::min(1.f, (a - dead) / (1.f - dead)), v);
}

}  // namespace

InputSystem::InputSystem() {
    for (AxisBinding& a : DefaultAxes()) {
        // The name is copied first because the binding, name included, is moved into the table.
        std::string name = a.name;
        axes[name] = AxisState{std::move(a), 0.f};
    }
}

void InputSystem::OnFrameStart(float) {
    const float dt = Time::unscaledDeltaTime();
    for (auto& k : keys) k.Advance();
    for (auto& b : mouseButtons) b.Advance();
    for (auto& b : mouseBindingButtons) b.Advance();
    for (auto& b : padButtons) b.Advance();
    for (std::size_t i = 0; i < padTriggerButtons.size(); ++i) {
        // Must come before Advance so that a trigger passing 0.5 counts in this same frame. The
        // array shares its index with padAxes, which is how TriggerFrame finds its entry.
        if (padAxes[i] > 0.5f) padTriggerButtons[i].Press();
        else padTriggerButtons[i].Release();
        padTriggerButtons[i].Advance();
    }
    mouseDelta = mouseDeltaPending;
    mouseDeltaPending = Vector2(0);
    wheel = wheelPending;
    wheelPending = 0.f;

    scripted.Advance(dt);
    // Sources may go away while advancing (a control hiding itself); walk by index.
    for (std::size_t i = 0; i < sources_.size(); ++i)
        if (sources_[i].Live()) sources_[i].source->Advance(dt);
    std::erase_if(sources_, [](const SourceEntry& e) { return !e.Live(); });

    for (auto& [name, state] : axes) {
        const AxisBinding& b = state.binding;
        float target = DigitalRaw(b);
        float& v = state.smoothed;
        if (target != 0.f) {
            // With sensitivity 3 and dt 0.1, an axis at 0.6 whose target flips to -1 goes to -0.3
            // with snap, as it restarts from 0, and to 0.3 without.
            if (b.snap && v != 0.f && (v > 0.f) != (target > 0.f)) v = 0.f;
            v = math::MoveTowards(v, target, b.sensitivity * dt);
        } else {
            v = math::MoveTowards(v, 0.f, b.gravity * dt);
        }
    }
}

ButtonFrame InputSystem::KeyFrame(KeyCode key) const {
    auto i = static_cast<std::size_t>(key);
    if (key == KeyCode::None || i >= keys.size()) return {};
    ButtonFrame f = FrameOf(keys[i]);
    ButtonFrame s;
    // A script can press a key by its name, and the key then counts for bindings and axes too.
    if (scripted.Button(KeyCodeName(key), s)) Merge(f, s);
    return f;
}

namespace {
// "pad:NAME" in a buffer of its own: asked for every frame, it must not allocate.
struct PadName {
    explicit PadName(std::string_view control) {
        // Longer names are cut to 43 characters, which with the prefix fills 47 of the 48 bytes.
        // There is no terminator; the view carries the length and is valid while this object
        // lives.
        const std::size_t n = std::min(control.size(), sizeof text - 5);
        std::memcpy(text, "pad:", 4);
        std::memcpy(text + 4, control.data(), n);
        size = 4 + n;
    }
    operator std::string_view() const { return {text, size}; }
    char text[48];
    std::size_t size;
};

// A controller button's state with the script's press of "pad:NAME" merged in.
template <std::size_t N>
ButtonFrame WithScript(const std::array<ButtonState, N>& states, std::size_t i,
                       std::string_view name, const ScriptedInput& scripted) {
    if (i >= N) return {};
    ButtonFrame f = FrameOf(states[i]);
    ButtonFrame s;
    if (scripted.Button(PadName(name), s)) Merge(f, s);
    return f;
}
}  // namespace

ButtonFrame InputSystem::PadFrame(GamepadButton button) const {
    return WithScript(padButtons, static_cast<std::size_t>(button), GamepadButtonName(button),
                      scripted);
}

ButtonFrame InputSystem::TriggerFrame(GamepadAxis trigger) const {
    return WithScript(padTriggerButtons, static_cast<std::size_t>(trigger),
                      GamepadAxisName(trigger), scripted);
}

float InputSystem::PadAxis(GamepadAxis axis) const {
    auto i = static_cast<std::size_t>(axis);
    if (i >= padAxes.size()) return 0.f;
    float best = padAxes[i];
    float v = 0.f;
    if (scripted.Axis(PadName(GamepadAxisName(axis)), v)) Strongest(best, std::clamp(v, -1.f, 1.f));
    return best;
}

ButtonFrame InputSystem::BindingFrame(std::string_view name) const {
    ButtonFrame f;
    if (auto it = buttons.find(name); it != buttons.end()) {
        const ButtonBinding& b = it->second;
        for (KeyCode k : b.keys) Merge(f, KeyFrame(k));
        // The range is checked here because BindButton accepts bindings that did not pass through
        // AddSource. This array leaves out presses the UI took.
        for (int m : b.mouseButtons)
            if (m >= 0 && m < kMouseButtonCount) Merge(f, FrameOf(mouseBindingButtons[static_cast<std::size_t>(m)]));
        for (GamepadButton p : b.padButtons) Merge(f, PadFrame(p));
        for (GamepadAxis t : b.padTriggers) Merge(f, TriggerFrame(t));
    }
    ButtonFrame s;
    // Script and sources are asked even if no binding has this name, so they can drive a button on
    // their own.
    if (scripted.Button(name, s)) Merge(f, s);
    for (const SourceEntry& e : sources_) {
        ButtonFrame sf;
        if (e.Live() && e.source->Button(name, sf)) Merge(f, sf);
    }
    return f;
}

float InputSystem::DigitalRaw(const AxisBinding& b) const {
    float sum = 0.f;
    for (const auto& pair : b.keys) {
        if (KeyFrame(pair.positive).held) sum += 1.f;
        if (KeyFrame(pair.negative).held) sum -= 1.f;
    }
    // Opposite keys cancel out. D and RightArrow together sum to 2 and are limited to 1.
    return std::clamp(sum, -1.f, 1.f);
}

// Movement during this frame, not limited to 1, and 0 unless the mouse is captured. Y is negated:
// a delta of 3 at scale 0.1 gives -0.3.
float InputSystem::AxisMotion(std::string_view name) const {
    if (!mouseCaptured) return 0.f;
    auto it = axes.find(name);
    if (it == axes.end()) return 0.f;
    const AxisBinding& b = it->second.binding;
    switch (b.mouse) {
        case MouseAxis::X: return mouseDelta.x * b.mouseScale;
        case MouseAxis::Y: return -mouseDelta.y * b.mouseScale;
        case MouseAxis::Wheel: return wheel * b.mouseScale;
        case MouseAxis::None: break;
    }
    return 0.f;
}

float InputSystem::AxisRate(std::string_view name, bool raw) const {
    float best = 0.f;
    if (auto it = axes.find(name); it != axes.end()) {
        const AxisBinding& b = it->second.binding;
        Strongest(best, raw ? DigitalRaw(b) : it->second.smoothed);
        if (b.hasPad) {
            float v = ApplyDeadZone(PadAxis(b.pad), b.deadZone) * b.padScale;
            // invert affects the controller part alone; keys and mouse keep their sign. On equal
            // magnitude the earlier value stays, so a key at 1 beats a stick at -1.
            Strongest(best, b.invert ? -v : v);
        }
    }
    float v = 0.f;
    if (scripted.Axis(name, v)) Strongest(best, v);
    for (const SourceEntry& e : sources_) {
        float sv = 0.f;
        if (e.Live() && e.source->Axis(name, sv)) Strongest(best, sv);
    }
    return best;
}

float InputSystem::AxisValue(std::string_view name, bool raw) const {
    float best = AxisRate(name, raw);
    Strongest(best, AxisMotion(name));
    return best;
}

// Asks each live source whether it answers to the name, as a button or an axis; the values it
// fills in are discarded.
bool InputSystem::DrivenBySource(std::string_view name) const {
    for (const SourceEntry& e : sources_) {
        if (!e.Live()) continue;
        ButtonFrame f;
        float v;
        if (e.source->Button(name, f) || e.source->Axis(name, v)) return true;
    }
    return false;
}

void InputSystem::AddSource(InputSource* source, Object* owner) {
    if (!source) return;
    for (const SourceEntry& e : sources_)
        if (e.source == source) return;
    sources_.push_back({source, owner != nullptr, Ref<Object>(owner)});
}

void InputSystem::RemoveSource(InputSource* source) {
    // Blanks the entry instead of erasing it, as this may run while OnFrameStart walks the list by
    // index.
    for (SourceEntry& e : sources_)
        if (e.source == source) e.source = nullptr;
}

void InputSystem::ReleaseAll() {
    for (auto& k : keys) k.Release();
    for (auto& b : mouseButtons) b.Release();
    for (auto& b : mouseBindingButtons) b.Release();
    for (auto& b : padButtons) b.Release();
    // Trigger buttons need no release here: with their axes at 0, the next OnFrameStart releases
    // them.
    padAxes.fill(0.f);
    fingers.clear();
}

}  // namespace gw::input
