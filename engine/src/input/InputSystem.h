#pragma once
// Per-engine input state: device states, bindings, sources; advanced once per frame.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/input/ButtonState.h"
#include "engine/input/InputBindings.h"
#include "engine/input/InputSource.h"
#include "engine/input/ScriptedInput.h"

namespace gw::input {

constexpr int kMouseButtonCount = 5;

class InputSystem final : public EngineSystem {
public:
    InputSystem();
    void OnFrameStart(float deltaTime) override;

    static InputSystem& Get() { return Engine::Current().Service<InputSystem>(); }
    static InputSystem* Find() { return Engine::HasCurrent() ? &Get() : nullptr; }

    ButtonFrame KeyFrame(KeyCode key) const;
    /// A controller button or trigger (held past half way), from the pad or a script
    /// ("pad:A", "pad:RightTrigger").
    ButtonFrame PadFrame(GamepadButton button) const;
    ButtonFrame TriggerFrame(GamepadAxis trigger) const;
    /// A controller axis, from the pad or a script ("pad:LeftY"), whichever is stronger.
    float PadAxis(GamepadAxis axis) const;
    ButtonFrame BindingFrame(std::string_view name) const;
    float AxisValue(std::string_view name, bool raw) const;
    /// The mouse's part of an axis alone (0 while not captured) and everything else alone.
    float AxisMotion(std::string_view name) const;
    float AxisRate(std::string_view name, bool raw) const;
    bool DrivenBySource(std::string_view name) const;

    void AddSource(InputSource* source, Object* owner);
    void RemoveSource(InputSource* source);
    void ReleaseAll();

    // Devices.
    std::array<ButtonState, kKeyCodeCount> keys;
    std::array<ButtonState, kMouseButtonCount> mouseButtons;
    /// Mouse buttons as bindings see them: presses that landed on the UI are left out.
    std::array<ButtonState, kMouseButtonCount> mouseBindingButtons;
    std::array<ButtonState, kGamepadButtonCount> padButtons;
    std::array<float, kGamepadAxisCount> padAxes{};
    std::array<ButtonState, kGamepadAxisCount> padTriggerButtons;
    Vector2 mousePosition{0};
    Vector2 mouseDeltaPending{0};
    Vector2 mouseDelta{0};
    float wheelPending = 0.f;
    float wheel = 0.f;
    bool mouseCaptured = false;
    bool touchScreenInUse = true;
    std::map<int, Vector2> fingers;

    // Bindings.
    struct AxisState {
        AxisBinding binding;
        float smoothed = 0.f;
    };
    std::map<std::string, ButtonBinding, std::less<>> buttons;
    std::map<std::string, AxisState, std::less<>> axes;

    ScriptedInput scripted;

private:
    struct SourceEntry {
        InputSource* source;
        bool owned;
        Ref<Object> owner;
        bool Live() const { return source && (!owned || owner); }
    };
    float DigitalRaw(const AxisBinding& b) const;
    std::vector<SourceEntry> sources_;
};

}  // namespace gw::input
