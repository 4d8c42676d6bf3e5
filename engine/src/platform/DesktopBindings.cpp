#include "engine/platform/DesktopBindings.h"

#include "engine/input/Input.h"
#include "engine/io/Json.h"
#include "engine/io/Preferences.h"

namespace gw::platform {

namespace {

void Button(const char* name, std::vector<KeyCode> keys, std::vector<GamepadButton> pad = {},
            std::vector<int> mouse = {}, std::vector<GamepadAxis> triggers = {}) {
    ButtonBinding b;
    b.name = name;
    b.keys = std::move(keys);
    b.padButtons = std::move(pad);
    b.mouseButtons = std::move(mouse);
    b.padTriggers = std::move(triggers);
    Input::BindButton(b);
}

void MoveAxis(const char* name, KeyCode negA, KeyCode posA, KeyCode negB, KeyCode posB,
              GamepadAxis stick) {
    AxisBinding a;
    a.name = name;
    a.keys = {{negA, posA}, {negB, posB}};
    a.hasPad = true;
    a.pad = stick;
    Input::BindAxis(a);
}

void LookAxis(const char* name, MouseAxis mouse, GamepadAxis stick) {
    AxisBinding a;
    a.name = name;
    a.mouse = mouse;
    a.hasPad = true;
    a.pad = stick;
    // A full stick turns about as fast as a brisk mouse move per frame.
    a.padScale = 1.f;
    Input::BindAxis(a);
}

// The stored choices, only the ones that name a known action and key.
Json StoredChoices() {
    Json stored = Json::parse(Preferences::GetString(kKeyBindingsKey, "{}"), nullptr, false);
    Json out = Json::object();
    if (!stored.is_object()) return out;
    for (const RebindableAction& a : RebindableActions()) {
        auto it = stored.find(a.binding);
        if (it == stored.end() || !it->is_string()) continue;
        auto key = KeyCodeFromName(it->get<std::string>());
        if (key && *key != KeyCode::None) out[a.binding] = std::string(KeyCodeName(*key));
    }
    return out;
}

const RebindableAction* FindAction(std::string_view binding) {
    for (const RebindableAction& a : RebindableActions())
        if (a.binding == binding) return &a;
    return nullptr;
}

// Binds the action's chosen key in place of its keys, keeping its other sources.
void BindActionKey(const RebindableAction& a, KeyCode key) {
    ButtonBinding b;
    if (const ButtonBinding* current = Input::FindButtonBinding(a.binding)) b = *current;
    b.name = a.binding;
    b.keys = {key};
    Input::BindButton(b);
}

void ApplyChoices() {
    for (const RebindableAction& a : RebindableActions()) BindActionKey(a, ActionKey(a.binding));
}

}  // namespace

const std::vector<RebindableAction>& RebindableActions() {
    static const std::vector<RebindableAction> actions = {
        {"interactButton", "KEYS_INTERACT", KeyCode::E},
        {"releaseButton", "KEYS_RELEASE", KeyCode::Q},
        {"reloadButton", "KEYS_RELOAD", KeyCode::R},
        {"flashlightButton", "KEYS_FLASHLIGHT", KeyCode::F},
        {"zoomButton", "KEYS_ZOOM", KeyCode::Z},
        {"tabletButton", "KEYS_TABLET", KeyCode::Tab},
    };
    return actions;
}

KeyCode ActionKey(std::string_view binding) {
    const RebindableAction* a = FindAction(binding);
    if (!a) return KeyCode::None;
    const Json choices = StoredChoices();
    auto it = choices.find(std::string(binding));
    if (it == choices.end()) return a->defaultKey;
    return KeyCodeFromName(it->get<std::string>()).value_or(a->defaultKey);
}

bool SetActionKey(std::string_view binding, KeyCode key) {
    const RebindableAction* a = FindAction(binding);
    if (!a || key == KeyCode::None) return false;
    Json choices = StoredChoices();
    if (key == a->defaultKey)
        choices.erase(a->binding);
    else
        choices[a->binding] = std::string(KeyCodeName(key));
    if (choices.empty())
        Preferences::DeleteKey(kKeyBindingsKey);
    else
        Preferences::SetString(kKeyBindingsKey, choices.dump());
    BindActionKey(*a, key);
    return true;
}

void ResetActionKeys() {
    Preferences::DeleteKey(kKeyBindingsKey);
    ApplyChoices();
}

std::vector<std::string> ActionsUsing(KeyCode key, std::string_view except) {
    std::vector<std::string> out;
    if (key == KeyCode::None) return out;
    for (const RebindableAction& a : RebindableActions())
        if (a.binding != except && ActionKey(a.binding) == key) out.push_back(a.binding);
    return out;
}

void RegisterDefaultBindings() {
    using K = KeyCode;
    using P = GamepadButton;
    for (const char* prefix : {"", "Cart", "Drone"}) {
        std::string p = prefix;
        bool plain = p.empty();
        std::string h = plain ? "Horizontal" : (p == "Cart" ? "CartHor" : "DroneHorizontal");
        std::string v = plain ? "Vertical" : (p == "Cart" ? "CartVer" : "DroneVertical");
        MoveAxis(h.c_str(), K::A, K::D, K::LeftArrow, K::RightArrow, GamepadAxis::LeftX);
        MoveAxis(v.c_str(), K::S, K::W, K::DownArrow, K::UpArrow, GamepadAxis::LeftY);
        std::string mx = plain ? "Mouse X" : p + "MouseX";
        std::string my = plain ? "Mouse Y" : p + "MouseY";
        LookAxis(mx.c_str(), MouseAxis::X, GamepadAxis::RightX);
        LookAxis(my.c_str(), MouseAxis::Y, GamepadAxis::RightY);
    }
    Button("jumpButton", {K::Space}, {P::A});
    Button("droneUpButton", {K::Space}, {P::A});
    Button("runButton", {K::LeftShift}, {P::LeftStick});
    Button("crouchButton", {K::C}, {P::B});
    Button("droneDownButton", {K::C}, {P::B});
    Button("zoomButton", {K::Z}, {}, {}, {GamepadAxis::LeftTrigger});
    Button("interactButton", {K::E}, {P::X});
    Button("releaseButton", {K::Q}, {P::Y});
    Button("useButton", {}, {}, {0}, {GamepadAxis::RightTrigger});
    Button("fireButton", {}, {}, {0}, {GamepadAxis::RightTrigger});
    Button("reloadButton", {K::R}, {P::RightShoulder});
    Button("flashlightButton", {K::F}, {P::LeftShoulder});
    const K digits[] = {K::Alpha1, K::Alpha2, K::Alpha3, K::Alpha4,
                        K::Alpha5, K::Alpha6, K::Alpha7, K::Alpha8};
    for (int i = 0; i < 8; ++i) {
        std::string name = "tool" + std::to_string(i + 1) + "Button";
        Button(name.c_str(), {digits[i]});
    }
    Button("previousToolButton", {}, {P::DPadLeft});
    Button("nextToolButton", {}, {P::DPadRight});
    Button("tabletButton", {K::Tab}, {P::Back});
    Button("settingsButton", {K::Escape}, {P::Start});
    ApplyChoices();
}

std::vector<BindingHelp> DefaultBindingHelp() {
    return {
        {"Move", "W A S D or arrow keys; left stick"},
        {"Look", "Mouse (captured while walking); right stick"},
        {"Jump", "Space; pad A"},
        {"Run (toggle)", "Left Shift; left stick press"},
        {"Crouch (toggle)", "C; pad B"},
        {"Zoom (toggle)", "Z; left trigger"},
        {"Interact / use object", "E; pad X"},
        {"Release / leave", "Q; pad Y"},
        {"Use tool / fire", "Left mouse button; right trigger"},
        {"Reload", "R; right shoulder"},
        {"Flashlight", "F; left shoulder"},
        {"Tools 1-8", "Keys 1-8; d-pad left/right"},
        {"Tablet", "Tab; pad Back"},
        {"Settings", "Esc; pad Start"},
        {"Fullscreen", "F11"},
        {"Screenshot", "F12 (saved in the data dir)"},
    };
}

}  // namespace gw::platform
