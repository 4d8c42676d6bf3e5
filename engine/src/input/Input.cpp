/*
 * Gives game code a static front to the input state: queries and binding changes are passed on to
 * the InputSystem that Get() returns, and no state is kept here. Button queries fetch a
 * ButtonFrame, which pairs the current held state with that of the frame before, and two small
 * helpers turn the pair into a press or a release. Bindings work by name: the Bind calls store
 * them in the system's tables, where later queries by name find them.
 */
#include "engine/input/Input.h"

#include "InputSystem.h"
#include "engine/input/ScriptedInput.h"

namespace gw {

using input::InputSystem;

namespace {

// True for the one frame in which the flags differ: held with wasHeld false is a press, and once
// both are true it is no longer reported.
bool Down(const ButtonFrame& f) { return f.held && !f.wasHeld; }
bool Up(const ButtonFrame& f) { return !f.held && f.wasHeld; }

// Returns null for a button out of range, so the callers test the pointer first and answer false.
// It reads mouseButtons, which also record presses the UI took; named bindings read a separate
// array without them.
const ButtonState* Mouse(int button) {
    if (button < 0 || button >= input::kMouseButtonCount) return nullptr;
    return &InputSystem::Get().mouseButtons[static_cast<std::size_t>(button)];
}

}  // namespace

float Input::GetAxis(std::string_view name) { return InputSystem::Get().AxisValue(name, false); }
// The raw form takes the key sum as it stands, -1, 0 or 1, in place of the value smoothed over
// frames.
float Input::GetAxisRaw(std::string_view name) { return InputSystem::Get().AxisValue(name, true); }
float Input::GetAxisMotion(std::string_view name) { return InputSystem::Get().AxisMotion(name); }
float Input::GetAxisRate(std::string_view name) { return InputSystem::Get().AxisRate(name, false); }
bool Input::mouseCaptured() { return InputSystem::Get().mouseCaptured; }
bool Input::GetButton(std::string_view name) { return InputSystem::Get().BindingFrame(name).held; }
bool Input::GetButtonDown(std::string_view name) { return Down(InputSystem::Get().BindingFrame(name)); }
bool Input::GetButtonUp(std::string_view name) { return Up(InputSystem::Get().BindingFrame(name)); }

bool Input::GetKey(KeyCode key) { return InputSystem::Get().KeyFrame(key).held; }
bool Input::GetKeyDown(KeyCode key) { return Down(InputSystem::Get().KeyFrame(key)); }
bool Input::GetKeyUp(KeyCode key) { return Up(InputSystem::Get().KeyFrame(key)); }

Vector2 Input::mousePosition() { return InputSystem::Get().mousePosition; }
Vector2 Input::mouseDelta() { return InputSystem::Get().mouseDelta; }
float Input::mouseScrollDelta() { return InputSystem::Get().wheel; }
bool Input::GetMouseButton(int button) {
    const ButtonState* b = Mouse(button);
    return b && b->held();
}
bool Input::GetMouseButtonDown(int button) {
    const ButtonState* b = Mouse(button);
    return b && b->down();
}
bool Input::GetMouseButtonUp(int button) {
    const ButtonState* b = Mouse(button);
    return b && b->up();
}

float Input::GetGamepadAxis(GamepadAxis axis) { return InputSystem::Get().PadAxis(axis); }

bool Input::GetGamepadButton(GamepadButton button) { return InputSystem::Get().PadFrame(button).held; }

bool Input::GetGamepadButtonDown(GamepadButton button) {
    return Down(InputSystem::Get().PadFrame(button));
}

bool Input::GetGamepadTriggerDown(GamepadAxis trigger) {
    return Down(InputSystem::Get().TriggerFrame(trigger));
}

int Input::touchCount() { return static_cast<int>(InputSystem::Get().fingers.size()); }
bool Input::touchScreenInUse() { return InputSystem::Get().touchScreenInUse; }

void Input::BindButton(const ButtonBinding& binding) { InputSystem::Get().buttons[binding.name] = binding; }

// The pointer refers to the stored entry itself, so it must not be kept across ClearBindings.
const ButtonBinding* Input::FindButtonBinding(std::string_view name) {
    auto& s = InputSystem::Get();
    auto it = s.buttons.find(name);
    return it == s.buttons.end() ? nullptr : &it->second;
}

const AxisBinding* Input::FindAxisBinding(std::string_view name) {
    auto& s = InputSystem::Get();
    auto it = s.axes.find(name);
    return it == s.axes.end() ? nullptr : &it->second.binding;
}

// When several keys go down in the same frame, the one with the lowest code wins.
KeyCode Input::FirstKeyDown() {
    for (int i = 1; i < kKeyCodeCount; ++i) {
        const auto key = static_cast<KeyCode>(i);
        if (GetKeyDown(key)) return key;
    }
    return KeyCode::None;
}

// Count stands for "no button", because the scan treats index 0 as a real button.
GamepadButton Input::FirstGamepadButtonDown() {
    for (int i = 0; i < kGamepadButtonCount; ++i) {
        const auto button = static_cast<GamepadButton>(i);
        if (GetGamepadButtonDown(button)) return button;
    }
    return GamepadButton::Count;
}

// Replaces an axis of the same name and restarts its smoothed value from 0.
void Input::BindAxis(const AxisBinding& binding) {
    InputSystem::Get().axes[binding.name] = InputSystem::AxisState{binding, 0.f};
}

// Also drops the default axes that the InputSystem constructor put in.
void Input::ClearBindings() {
    auto& s = InputSystem::Get();
    s.buttons.clear();
    s.axes.clear();
}

bool Input::LoadBindings(const Json& doc, std::string& error) {
    std::vector<ButtonBinding> buttons;
    std::vector<AxisBinding> axes;
    // Parsing fills local lists first, so a faulty document leaves the current bindings untouched.
    if (!ParseBindings(doc, buttons, axes, error)) return false;
    // Entries replace those of the same name; bindings the document does not mention stay.
    for (const auto& b : buttons) BindButton(b);
    for (const auto& a : axes) BindAxis(a);
    return true;
}

bool Input::IsKnownBinding(std::string_view name) {
    auto& s = InputSystem::Get();
    if (s.buttons.count(name) || s.axes.count(name)) return true;
    if (auto k = KeyCodeFromName(name); k && *k != KeyCode::None) return true;
    if (name.substr(0, 4) == "pad:") {
        const std::string_view control = name.substr(4);
        return GamepadButtonFromName(control) || GamepadAxisFromName(control);
    }
    return s.DrivenBySource(name);
}

ScriptedInput& Input::Scripted() { return InputSystem::Get().scripted; }

void Input::AddSource(InputSource* source, Object* owner) { InputSystem::Get().AddSource(source, owner); }

void Input::RemoveSource(InputSource* source) {
    // Uses Find() and checks for null, where the other calls use Get(), so removal does nothing if
    // there is no system.
    if (auto* s = InputSystem::Find()) s->RemoveSource(source);
}

}  // namespace gw
