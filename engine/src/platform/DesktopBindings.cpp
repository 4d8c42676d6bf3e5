/*
 * Binds the default keyboard, mouse and controller controls and lets some of them be rebound.
 * Choices are kept in Preferences as two JSON objects, one for keys and one for pad controls, and
 * the setters drop an entry that equals its default. ActionKey and ActionPad combine the stored
 * choice with the default, and BindAction turns the result into live Input bindings.
 * RegisterDefaultBindings must lay down the full set before choices are applied, because
 * BindAction edits the bindings it finds and skips axes that do not exist yet.
 */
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
    // Order matters: BindAction rewrites the first pair, while the second stays as a fixed
    // alternative.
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

// The pointer leads into the static action table, so it stays valid after the call. Null means the
// binding is not rebindable.
const RebindableAction* FindAction(std::string_view binding) {
    for (const RebindableAction& a : RebindableActions())
        if (a.binding == binding) return &a;
    return nullptr;
}

// The stored choices of one kind ({"action": "name"}), only the entries that name a known
// action and something `valid` accepts for it.
template <typename Valid>
Json StoredChoices(const char* key, Valid valid) {
    // With exceptions off, malformed text parses to a discarded value, which is not an object, so
    // damaged preferences count as no choices.
    Json stored = Json::parse(Preferences::GetString(key, "{}"), nullptr, false);
    Json out = Json::object();
    if (!stored.is_object()) return out;
    for (const RebindableAction& a : RebindableActions()) {
        auto it = stored.find(a.binding);
        if (it == stored.end() || !it->is_string()) continue;
        // Keeps the name that the validator returns, not the stored text. A rejected entry is left
        // out, and the action falls back to its default.
        if (auto name = valid(a, it->get<std::string>())) out[a.binding] = *name;
    }
    return out;
}

Json StoredKeys() {
    return StoredChoices(kKeyBindingsKey, [](const RebindableAction&, const std::string& name) {
        auto key = KeyCodeFromName(name);
        // A name that maps to KeyCode::None is rejected too, so stored data cannot leave an action
        // without a key.
        return key && *key != KeyCode::None ? std::optional(std::string(KeyCodeName(*key)))
                                            : std::nullopt;
    });
}

Json StoredPads() {
    return StoredChoices(kPadBindingsKey, [](const RebindableAction& a, const std::string& name) {
        auto pad = PadControl::FromName(name);
        // Actions with no default pad control, the four moves, accept no stored one either; their
        // stick binding is left alone.
        return pad && !a.defaultPad.none() ? std::optional(pad->Name()) : std::nullopt;
    });
}

void Store(const char* key, const Json& choices) {
    // Having no choices is stored as no preference at all, which StoredChoices reads back as an
    // empty object.
    if (choices.empty())
        Preferences::DeleteKey(key);
    else
        Preferences::SetString(key, choices.dump());
}

// A move action is one half of the first key pair of these axes.
struct AxisHalf {
    const char* axes[3];
    bool positive;
};

// Null means the action is an ordinary button. A move covers three axes at once, so moveLeft
// changes the negative key of Horizontal, CartHor and DroneHorizontal together.
const AxisHalf* MoveHalf(std::string_view action) {
    static const AxisHalf forward{{"Vertical", "CartVer", "DroneVertical"}, true};
    static const AxisHalf back{{"Vertical", "CartVer", "DroneVertical"}, false};
    static const AxisHalf left{{"Horizontal", "CartHor", "DroneHorizontal"}, false};
    static const AxisHalf right{{"Horizontal", "CartHor", "DroneHorizontal"}, true};
    if (action == "moveForward") return &forward;
    if (action == "moveBack") return &back;
    if (action == "moveLeft") return &left;
    if (action == "moveRight") return &right;
    return nullptr;
}

// The button bindings an action drives: its own, and the drone's for jump and crouch.
std::vector<std::string> ButtonsOf(const RebindableAction& a) {
    if (a.binding == "jumpButton") return {"jumpButton", "droneUpButton"};
    if (a.binding == "crouchButton") return {"crouchButton", "droneDownButton"};
    return {a.binding};
}

// Binds the action's key and controller button in place of its first key and its pad
// sources, keeping every other source.
void BindAction(const RebindableAction& a, KeyCode key, PadControl pad) {
    if (const AxisHalf* half = MoveHalf(a.binding)) {
        for (const char* name : half->axes) {
            const AxisBinding* current = Input::FindAxisBinding(name);
            if (!current) continue;
            // Works on a copy and binds it again, so the second key pair, the stick and the
            // opposite direction survive: moving moveForward from W to T leaves S and the arrow
            // keys in place.
            AxisBinding axis = *current;
            // Makes sure a first pair exists before it is indexed.
            if (axis.keys.empty()) axis.keys.emplace_back();
            (half->positive ? axis.keys[0].positive : axis.keys[0].negative) = key;
            Input::BindAxis(axis);
        }
        return;
    }
    for (const std::string& name : ButtonsOf(a)) {
        ButtonBinding b;
        // Starting from the current binding carries its mouse buttons over. Unlike an axis, a
        // button that is not bound yet is created.
        if (const ButtonBinding* current = Input::FindButtonBinding(name)) b = *current;
        b.name = name;
        b.keys = {key};
        // Both lists are cleared because the control may change kind: moving zoom from the left
        // trigger to pad Y must not leave the trigger active.
        b.padButtons.clear();
        b.padTriggers.clear();
        if (pad.kind == PadControl::Kind::Button) b.padButtons = {pad.button};
        if (pad.kind == PadControl::Kind::Trigger) b.padTriggers = {pad.trigger};
        Input::BindButton(b);
    }
}

// Asks the getters for each action, so it restores defaults as well as applying stored choices.
void ApplyChoices() {
    for (const RebindableAction& a : RebindableActions())
        BindAction(a, ActionKey(a.binding), ActionPad(a.binding));
}

}  // namespace

std::string PadControl::Name() const {
    switch (kind) {
        case Kind::Button:
            return std::string(GamepadButtonName(button));
        case Kind::Trigger:
            return std::string(GamepadAxisName(trigger));
        case Kind::None:
            break;
    }
    // No control has an empty name. SetActionPad refuses such a control, so this is not written to
    // Preferences.
    return {};
}

std::optional<PadControl> PadControl::FromName(std::string_view name) {
    if (auto b = GamepadButtonFromName(name)) return Of(*b);
    // Button names are tried first. Of the axes only the two triggers are accepted, so a stick
    // name gives nullopt.
    if (auto t = GamepadAxisFromName(name);
        t && (*t == GamepadAxis::LeftTrigger || *t == GamepadAxis::RightTrigger))
        return Of(*t);
    return std::nullopt;
}

bool PadControl::operator==(const PadControl& o) const {
    // Only the member that matches the kind is compared; the other one carries no meaning. Two
    // empty controls are equal.
    if (kind != o.kind) return false;
    if (kind == Kind::Button) return button == o.button;
    if (kind == Kind::Trigger) return trigger == o.trigger;
    return true;
}

// These defaults also appear in RegisterDefaultBindings. That function ends with ApplyChoices,
// which reads this table, so for the actions listed here the values below win. Change both
// together, along with the text in DefaultBindingHelp.
const std::vector<RebindableAction>& RebindableActions() {
    using P = GamepadButton;
    static const std::vector<RebindableAction> actions = {
        {"interactButton", "KEYS_INTERACT", KeyCode::E, PadControl::Of(P::X)},
        {"releaseButton", "KEYS_RELEASE", KeyCode::Q, PadControl::Of(P::Y)},
        {"reloadButton", "KEYS_RELOAD", KeyCode::R, PadControl::Of(P::RightShoulder)},
        {"flashlightButton", "KEYS_FLASHLIGHT", KeyCode::F, PadControl::Of(P::LeftShoulder)},
        {"zoomButton", "KEYS_ZOOM", KeyCode::Z, PadControl::Of(GamepadAxis::LeftTrigger)},
        {"tabletButton", "KEYS_TABLET", KeyCode::Tab, PadControl::Of(P::Back)},
        {"moveForward", "KEYS_MOVE_FORWARD", KeyCode::W, {}},
        {"moveBack", "KEYS_MOVE_BACK", KeyCode::S, {}},
        {"moveLeft", "KEYS_MOVE_LEFT", KeyCode::A, {}},
        {"moveRight", "KEYS_MOVE_RIGHT", KeyCode::D, {}},
        {"jumpButton", "KEYS_JUMP", KeyCode::Space, PadControl::Of(P::A)},
        {"runButton", "KEYS_RUN", KeyCode::LeftShift, PadControl::Of(P::LeftStick)},
        {"crouchButton", "KEYS_CROUCH", KeyCode::C, PadControl::Of(P::B)},
    };
    return actions;
}

KeyCode ActionKey(std::string_view binding) {
    const RebindableAction* a = FindAction(binding);
    if (!a) return KeyCode::None;
    // Read from Preferences on each call, so there is no cached copy to refresh after a setter or
    // a reset.
    const Json choices = StoredKeys();
    auto it = choices.find(std::string(binding));
    if (it == choices.end()) return a->defaultKey;
    return KeyCodeFromName(it->get<std::string>()).value_or(a->defaultKey);
}

// Takes effect at once and is stored. A key that another action already uses is accepted;
// ActionsUsing lets a caller find such clashes beforehand.
bool SetActionKey(std::string_view binding, KeyCode key) {
    const RebindableAction* a = FindAction(binding);
    if (!a || key == KeyCode::None) return false;
    Json choices = StoredKeys();
    // Going back to the default removes the entry. Reload moved to T is stored; moved back to R,
    // it disappears, and the action follows the table again.
    if (key == a->defaultKey)
        choices.erase(a->binding);
    else
        choices[a->binding] = std::string(KeyCodeName(key));
    Store(kKeyBindingsKey, choices);
    // BindAction replaces key and pad control together, so the current pad control is passed along
    // to keep it.
    BindAction(*a, key, ActionPad(binding));
    return true;
}

PadControl ActionPad(std::string_view binding) {
    const RebindableAction* a = FindAction(binding);
    // An empty result means either an unknown action or one of the moves, which have no pad
    // control of their own.
    if (!a || a->defaultPad.none()) return {};
    const Json choices = StoredPads();
    auto it = choices.find(std::string(binding));
    if (it == choices.end()) return a->defaultPad;
    return PadControl::FromName(it->get<std::string>()).value_or(a->defaultPad);
}

bool SetActionPad(std::string_view binding, PadControl pad) {
    const RebindableAction* a = FindAction(binding);
    // An empty control is refused, so a pad control can be replaced but not removed.
    if (!a || a->defaultPad.none() || pad.none()) return false;
    Json choices = StoredPads();
    if (pad == a->defaultPad)
        choices.erase(a->binding);
    else
        choices[a->binding] = pad.Name();
    Store(kPadBindingsKey, choices);
    BindAction(*a, ActionKey(binding), pad);
    return true;
}

void ResetActionKeys() {
    // Both preferences must be gone before ApplyChoices, which reads them back to decide what to
    // bind.
    Preferences::DeleteKey(kKeyBindingsKey);
    Preferences::DeleteKey(kPadBindingsKey);
    ApplyChoices();
}

// Compares the keys in effect, defaults included. With nothing rebound, KeyCode::E and except
// "reloadButton" give just "interactButton". Pass the action being rebound as except so that it
// does not clash with itself.
std::vector<std::string> ActionsUsing(KeyCode key, std::string_view except) {
    std::vector<std::string> out;
    if (key == KeyCode::None) return out;
    for (const RebindableAction& a : RebindableActions())
        if (a.binding != except && ActionKey(a.binding) == key) out.push_back(a.binding);
    return out;
}

std::vector<std::string> ActionsUsingPad(PadControl pad, std::string_view except) {
    std::vector<std::string> out;
    // Without this check the four moves, whose pad control is empty, would all match an empty
    // argument.
    if (pad.none()) return out;
    for (const RebindableAction& a : RebindableActions())
        if (a.binding != except && ActionPad(a.binding) == pad) out.push_back(a.binding);
    return out;
}

void RegisterDefaultBindings() {
    using K = KeyCode;
    using P = GamepadButton;
    // Builds the same four axes for each prefix. The empty one gives "Horizontal" and "Mouse X",
    // "Cart" gives "CartHor" and "CartMouseX", and "Drone" gives "DroneHorizontal" and
    // "DroneMouseX". The move names must match those in MoveHalf, or rebinding skips the axis.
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
    // Shares its sources with jumpButton; ButtonsOf keeps the two together when jump is rebound.
    Button("droneUpButton", {K::Space}, {P::A});
    Button("runButton", {K::LeftShift}, {P::LeftStick});
    Button("crouchButton", {K::C}, {P::B});
    Button("droneDownButton", {K::C}, {P::B});
    Button("zoomButton", {K::Z}, {}, {}, {GamepadAxis::LeftTrigger});
    Button("interactButton", {K::E}, {P::X});
    Button("releaseButton", {K::Q}, {P::Y});
    // Shares the left mouse button and right trigger with fireButton. Neither is in the rebindable
    // table, so ApplyChoices leaves both alone.
    Button("useButton", {}, {}, {0}, {GamepadAxis::RightTrigger});
    Button("fireButton", {}, {}, {0}, {GamepadAxis::RightTrigger});
    Button("reloadButton", {K::R}, {P::RightShoulder});
    Button("flashlightButton", {K::F}, {P::LeftShoulder});
    const K digits[] = {K::Alpha1, K::Alpha2, K::Alpha3, K::Alpha4,
                        K::Alpha5, K::Alpha6, K::Alpha7, K::Alpha8};
    for (int i = 0; i < 8; ++i) {
        // Names count from one: i = 0 binds "tool1Button" to Alpha1, and i = 7 binds "tool8Button"
        // to Alpha8.
        std::string name = "tool" + std::to_string(i + 1) + "Button";
        Button(name.c_str(), {digits[i]});
    }
    Button("previousToolButton", {}, {P::DPadLeft});
    Button("nextToolButton", {}, {P::DPadRight});
    Button("tabletButton", {K::Tab}, {P::Back});
    Button("settingsButton", {K::Escape}, {P::Start});
    // Must come last, since the calls above would overwrite the player's choices with defaults.
    ApplyChoices();
}

// Fixed text that describes the defaults; it does not follow rebinding. F11 and F12 are listed
// here but not bound by RegisterDefaultBindings.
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
