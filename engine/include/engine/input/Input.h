#pragma once
// What the game reads: buttons and axes by binding name, keys, the mouse, the controller.
// Every read returns the state fixed at the start of the current frame, so all components see
// the same values within a frame. Unknown names read as released and 0.
//
// A binding's button is held when any of its sources holds it (keys, mouse buttons,
// controller, touch controls named after it, the scripted source); it is pressed this frame
// when it is held now and was not on the previous frame, released this frame the other way
// round. An axis reads the source with the largest magnitude: its keys (smoothed in GetAxis,
// -1/0/1 in GetAxisRaw), mouse movement, a controller axis, touch controls and scripted values.
//
// Mouse movement drives axes only while the mouse is captured (looking around); a free cursor
// reaching for a button turns nothing. It is an amount per frame, where every other source is
// a rate: GetAxisMotion and GetAxisRate read the two apart, so a view can turn by the mouse's
// movement and by the stick's rate times the frame time.
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/input/Gamepad.h"
#include "engine/input/InputBindings.h"
#include "engine/input/KeyCode.h"

namespace gw {

class Object;
class InputSource;
class ScriptedInput;

class Input {
public:
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);
    /// The axis's mouse movement during the last frame (times its mouseScale); 0 while the
    /// mouse is not captured or the axis reads no mouse.
    static float GetAxisMotion(std::string_view name);
    /// The axis without its mouse movement: keys (smoothed), controller, touch, scripted.
    static float GetAxisRate(std::string_view name);
    /// Whether mouse movement drives the axes now (see InputFeed SetMouseCaptured).
    static bool mouseCaptured();
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);

    /// Screen pixels, y down (the pointer's last position).
    static Vector2 mousePosition();
    /// Mouse movement during the last frame, screen pixels, y down.
    static Vector2 mouseDelta();
    static float mouseScrollDelta();
    /// 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    static float GetGamepadAxis(GamepadAxis axis);
    static bool GetGamepadButton(GamepadButton button);
    /// Pressed this frame.
    static bool GetGamepadButtonDown(GamepadButton button);
    /// A trigger pushed past half way this frame.
    static bool GetGamepadTriggerDown(GamepadAxis trigger);
    /// The first controller button (in enum order) pressed this frame; Count when none.
    static GamepadButton FirstGamepadButtonDown();

    /// Fingers on the screen now.
    static int touchCount();
    /// Whether the on-screen touch kit is wanted: true unless the platform said it has no touch
    /// screen, and true again from the first finger on. Headless runs keep it (scripts press
    /// the on-screen buttons as a finger would).
    static bool touchScreenInUse();

    // Bindings. A binding replaces an earlier one of the same name.
    static void BindButton(const ButtonBinding& binding);
    static void BindAxis(const AxisBinding& binding);
    /// The button binding of that name, or null.
    static const ButtonBinding* FindButtonBinding(std::string_view name);
    /// The axis binding of that name, or null.
    static const AxisBinding* FindAxisBinding(std::string_view name);
    /// The first key (in KeyCode order) pressed this frame, from a device or a script; None
    /// when none was (for "press a key" screens).
    static KeyCode FirstKeyDown();
    /// Removes every binding, the default axes too.
    static void ClearBindings();
    /// Adds the bindings of a JSON document (see InputBindings.h); nothing changes on error.
    static bool LoadBindings(const Json& doc, std::string& error);
    /// Bound here, driven by a registered source (a touch control), a key name, or a
    /// controller's button or axis as "pad:A", "pad:LeftY", "pad:RightTrigger" (what the
    /// scripted source drives as the controller).
    static bool IsKnownBinding(std::string_view name);

    /// The automation source.
    static ScriptedInput& Scripted();
    /// Adds a source; with an owner it is dropped once the owner is destroyed.
    static void AddSource(InputSource* source, Object* owner = nullptr);
    static void RemoveSource(InputSource* source);
};

}  // namespace gw
