/*
 * Turns SDL events into calls on the engine's input feed. HandleEvent is the centre: it switches
 * on the event type, converts SDL's codes, axis values and coordinates, and drops what has no
 * counterpart. Two maps carry state between events: the open controllers, and the small slot
 * number given to each finger on the screen. Start fills the first map and hotplug events keep it
 * current. Stop closes the pads and empties both maps, so it has to run before SDL's controller
 * subsystem is shut down.
 */
#include "platform/SdlInput.h"

#include <map>

#include "engine/input/InputFeed.h"
#include "engine/platform/Window.h"

namespace gw::input::sdl {

namespace {

// Keyed by joystick instance id, not device index: the id stays with a pad while it is connected,
// whereas indices shift as devices come and go. The handles are owned here and closed on removal
// or in Stop.
std::map<SDL_JoystickID, SDL_GameController*> gPads;
// SDL finger ids are large and per device; the UI wants small ids from 0.
std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> gFingers;

// Gives a new finger the lowest number not in use. With slots 0, 1 and 2 held and 1 lifted, the
// next finger gets 1 while the others keep theirs. With `create` false an unknown finger yields -1
// and the map is left alone.
int FingerSlot(SDL_TouchID touch, SDL_FingerID finger, bool create) {
    auto key = std::make_pair(touch, finger);
    auto it = gFingers.find(key);
    if (it != gFingers.end()) return it->second;
    if (!create) return -1;
    auto taken = [](int slot) {
        for (auto& [k, v] : gFingers)
            if (v == slot) return true;
        return false;
    };
    // This ends because n fingers occupy at most n numbers, so a free one turns up at n or below.
    int slot = 0;
    while (taken(slot)) ++slot;
    gFingers[key] = slot;
    return slot;
}

// Takes a device index, not an instance id. Joysticks that SDL has no controller mapping for are
// skipped, and a failed open adds no entry, so gPads holds no null handles.
void OpenPad(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) return;
    gPads[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
}

// Empty for buttons without an engine counterpart; HandleEvent then sends nothing.
std::optional<GamepadButton> PadButton(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A:
            return GamepadButton::A;
        case SDL_CONTROLLER_BUTTON_B:
            return GamepadButton::B;
        case SDL_CONTROLLER_BUTTON_X:
            return GamepadButton::X;
        case SDL_CONTROLLER_BUTTON_Y:
            return GamepadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK:
            return GamepadButton::Back;
        case SDL_CONTROLLER_BUTTON_GUIDE:
            return GamepadButton::Guide;
        case SDL_CONTROLLER_BUTTON_START:
            return GamepadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return GamepadButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return GamepadButton::RightStick;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return GamepadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return GamepadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return GamepadButton::DPadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return GamepadButton::DPadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return GamepadButton::DPadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return GamepadButton::DPadRight;
        default:
            return std::nullopt;
    }
}

void PadAxis(Uint8 axis, Sint16 raw) {
    // Sint16 reaches one step further below zero than above, so each side has its own divisor:
    // 32767 gives exactly 1 and -32768 exactly -1. A single divisor would overshoot or fall short
    // at one end.
    float v = raw >= 0 ? raw / 32767.f : raw / 32768.f;
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            ControllerAxis(GamepadAxis::LeftX, v);
            break;
        case SDL_CONTROLLER_AXIS_LEFTY:
            // Flipped so that up is positive: a stick pushed fully down arrives as 32767 and
            // leaves as -1.
            ControllerAxis(GamepadAxis::LeftY, -v);
            break;  // SDL: down positive
        case SDL_CONTROLLER_AXIS_RIGHTX:
            ControllerAxis(GamepadAxis::RightX, v);
            break;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            ControllerAxis(GamepadAxis::RightY, -v);
            break;
        // SDL reports triggers from 0 at rest to 32767 fully pulled, so they come out as 0 to 1.
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            ControllerAxis(GamepadAxis::LeftTrigger, v);
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            ControllerAxis(GamepadAxis::RightTrigger, v);
            break;
        default:
            break;
    }
}

}  // namespace

// Scancodes name physical key positions, so the result does not follow the keyboard layout. Single
// keys are matched in the switch, then runs of neighbouring keys by offset; whatever is left, such
// as F13, becomes None.
KeyCode KeyFromScancode(int scancode) {
    switch (scancode) {
        case SDL_SCANCODE_SPACE:
            return KeyCode::Space;
        case SDL_SCANCODE_RETURN:
            return KeyCode::Return;
        case SDL_SCANCODE_ESCAPE:
            return KeyCode::Escape;
        case SDL_SCANCODE_TAB:
            return KeyCode::Tab;
        case SDL_SCANCODE_BACKSPACE:
            return KeyCode::Backspace;
        case SDL_SCANCODE_DELETE:
            return KeyCode::Delete;
        case SDL_SCANCODE_INSERT:
            return KeyCode::Insert;
        case SDL_SCANCODE_HOME:
            return KeyCode::Home;
        case SDL_SCANCODE_END:
            return KeyCode::End;
        case SDL_SCANCODE_PAGEUP:
            return KeyCode::PageUp;
        case SDL_SCANCODE_PAGEDOWN:
            return KeyCode::PageDown;
        case SDL_SCANCODE_UP:
            return KeyCode::UpArrow;
        case SDL_SCANCODE_DOWN:
            return KeyCode::DownArrow;
        case SDL_SCANCODE_LEFT:
            return KeyCode::LeftArrow;
        case SDL_SCANCODE_RIGHT:
            return KeyCode::RightArrow;
        case SDL_SCANCODE_LSHIFT:
            return KeyCode::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return KeyCode::RightShift;
        case SDL_SCANCODE_LCTRL:
            return KeyCode::LeftControl;
        case SDL_SCANCODE_RCTRL:
            return KeyCode::RightControl;
        case SDL_SCANCODE_LALT:
            return KeyCode::LeftAlt;
        case SDL_SCANCODE_RALT:
            return KeyCode::RightAlt;
        case SDL_SCANCODE_CAPSLOCK:
            return KeyCode::CapsLock;
        case SDL_SCANCODE_MINUS:
            return KeyCode::Minus;
        case SDL_SCANCODE_EQUALS:
            return KeyCode::Equals;
        case SDL_SCANCODE_LEFTBRACKET:
            return KeyCode::LeftBracket;
        case SDL_SCANCODE_RIGHTBRACKET:
            return KeyCode::RightBracket;
        case SDL_SCANCODE_BACKSLASH:
            return KeyCode::Backslash;
        case SDL_SCANCODE_SEMICOLON:
            return KeyCode::Semicolon;
        case SDL_SCANCODE_APOSTROPHE:
            return KeyCode::Quote;
        case SDL_SCANCODE_COMMA:
            return KeyCode::Comma;
        case SDL_SCANCODE_PERIOD:
            return KeyCode::Period;
        case SDL_SCANCODE_SLASH:
            return KeyCode::Slash;
        case SDL_SCANCODE_GRAVE:
            return KeyCode::BackQuote;
        case SDL_SCANCODE_KP_ENTER:
            return KeyCode::KeypadEnter;
        case SDL_SCANCODE_KP_PLUS:
            return KeyCode::KeypadPlus;
        case SDL_SCANCODE_KP_MINUS:
            return KeyCode::KeypadMinus;
        case SDL_SCANCODE_KP_MULTIPLY:
            return KeyCode::KeypadMultiply;
        case SDL_SCANCODE_KP_DIVIDE:
            return KeyCode::KeypadDivide;
        case SDL_SCANCODE_KP_PERIOD:
            return KeyCode::KeypadPeriod;
        case SDL_SCANCODE_PAUSE:
            return KeyCode::Pause;
        case SDL_SCANCODE_PRINTSCREEN:
            return KeyCode::PrintScreen;
        // Both zeros are matched singly because SDL places 0 after 9, outside the 1 to 9 runs used
        // below.
        case SDL_SCANCODE_0:
            return KeyCode::Alpha0;
        case SDL_SCANCODE_KP_0:
            return KeyCode::Keypad0;
        default:
            break;
    }
    // Letters, digits, function keys and the keypad run in order in both tables.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (scancode - SDL_SCANCODE_A));
    // SDL_SCANCODE_3 lies 2 past SDL_SCANCODE_1, so it becomes Alpha1 + 2. Reordering KeyCode
    // inside one of these runs would silently remap keys.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) +
                                    (scancode - SDL_SCANCODE_1));
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (scancode - SDL_SCANCODE_F1));
    if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) +
                                    (scancode - SDL_SCANCODE_KP_1));
    return KeyCode::None;
}

void Start() {
    // Without the controller subsystem the count is zero or negative and the loop does not run.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) OpenPad(i);
    input::SetTouchScreenPresent(SDL_GetNumTouchDevices() > 0);
}

void Stop() {
    for (auto& [id, pad] : gPads) SDL_GameControllerClose(pad);
    gPads.clear();
    gFingers.clear();
}

void BeginFrame() {}
void EndFrame() {}

// Once the slots are cleared, a finger still on the screen is unknown, so its later motion and up
// events are dropped until it touches again.
void FocusLost() {
    ReleaseAll();
    gFingers.clear();
}

void HandleEvent(const SDL_Event& e, float scaleX, float scaleY, int width, int height) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat is filtered out, so holding a key gives one KeyDown.
            if (e.key.repeat) return;
            KeyCode k = KeyFromScancode(e.key.keysym.scancode);
            if (k == KeyCode::None) return;
            if (e.type == SDL_KEYDOWN)
                KeyDown(k);
            else
                KeyUp(k);
            return;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;  // fingers arrive as their own events
            // Position and movement are scaled alike: at a scale of 2, window point (100, 50)
            // becomes pixel (200, 100).
            MouseMotion({e.motion.x * scaleX, e.motion.y * scaleY},
                        {e.motion.xrel * scaleX, e.motion.yrel * scaleY});
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return;
            // SDL counts left 1, middle 2, right 3, while the engine wants left 0, right 1, middle
            // 2. Further buttons just shift down by one, so SDL's 4 becomes 3.
            int button = e.button.button == SDL_BUTTON_LEFT     ? 0
                         : e.button.button == SDL_BUTTON_RIGHT  ? 1
                         : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                : int(e.button.button) - 1;
            MouseButton(button, e.type == SDL_MOUSEBUTTONDOWN,
                        {e.button.x * scaleX, e.button.y * scaleY});
            return;
        }
        case SDL_MOUSEWHEEL:
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
            MouseWheel(e.wheel.preciseY);
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;  // the mouse already counted
            // SDL gives finger positions as fractions of the window, so they are multiplied by the
            // drawable size and not by the scale: 0.5 across a width of 1920 is 960.
            Vector2 p{e.tfinger.x * width, e.tfinger.y * height};
            // Only a touch-down may claim a slot; motion or lift from an unknown finger gets -1
            // and is ignored.
            int slot = FingerSlot(e.tfinger.touchId, e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (slot < 0) return;
            if (e.type == SDL_FINGERDOWN) {
                FingerDown(slot, p);
            } else if (e.type == SDL_FINGERMOTION) {
                FingerMove(slot, p);
            } else {
                FingerUp(slot, p);
                // Frees the number for the next touch. Without this, slots would climb with every
                // tap.
                gFingers.erase({e.tfinger.touchId, e.tfinger.fingerId});
            }
            return;
        }
        case SDL_CONTROLLERAXISMOTION:
            // The event's pad id is not passed on, here or for buttons, so the feed cannot tell
            // several pads apart.
            PadAxis(e.caxis.axis, e.caxis.value);
            return;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (auto b = PadButton(e.cbutton.button))
                ControllerButton(*b, e.type == SDL_CONTROLLERBUTTONDOWN);
            return;
        case SDL_CONTROLLERDEVICEADDED:
            // `which` is a device index in this event but an instance id in the removal below. SDL
            // also announces pads that Start has already opened; opening one again would raise its
            // reference count, and the single close would then not release it.
            if (!gPads.count(SDL_JoystickGetDeviceInstanceID(e.cdevice.which)))
                OpenPad(e.cdevice.which);
            return;
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto it = gPads.find(e.cdevice.which);
            if (it != gPads.end()) {
                SDL_GameControllerClose(it->second);
                gPads.erase(it);
            }
            return;
        }
        default:
            return;
    }
}

}  // namespace gw::input::sdl
