/*
 * Converts keys, controller buttons and controller axes to names and back. The enum value is the
 * index into a fixed name table, so naming is a bounds-checked read, while parsing scans the table
 * without regard to case and casts the matching index back to the enum. Key parsing falls back to
 * a short alias list.
 */
#include "engine/input/KeyCode.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "engine/input/Gamepad.h"

namespace gw {

namespace {

constexpr std::array<std::string_view, kKeyCodeCount> kKeyNames = {
#define GW_KEYCODE_NAME(id, name) name,
    GW_KEYCODES(GW_KEYCODE_NAME)
#undef GW_KEYCODE_NAME
};

constexpr std::array<std::pair<std::string_view, KeyCode>, 7> kKeyAliases = {{
    {"Esc", KeyCode::Escape},
    {"Left Control", KeyCode::LeftControl},
    {"Right Control", KeyCode::RightControl},
    {"Up Arrow", KeyCode::UpArrow},
    {"Down Arrow", KeyCode::DownArrow},
    {"Left Arrow", KeyCode::LeftArrow},
    {"Right Arrow", KeyCode::RightArrow},
}};

// Entry i has to name the enumerator whose value is i. With an entry too few, the array would end
// in an empty name, which Lookup would match to an empty string.
constexpr std::array<std::string_view, kGamepadButtonCount> kButtonNames = {
    "A", "B", "X", "Y", "Back", "Guide", "Start", "LeftStick", "RightStick", "LeftShoulder",
    "RightShoulder", "DPadUp", "DPadDown", "DPadLeft", "DPadRight"};
constexpr std::array<std::string_view, kGamepadAxisCount> kAxisNames = {
    "LeftX", "LeftY", "RightX", "RightY", "LeftTrigger", "RightTrigger"};

bool SameNoCase(std::string_view a, std::string_view b) {
    // The size test comes first because std::equal takes no end for b and would read past a
    // shorter one.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower is undefined for negative values, which a plain char can hold, hence the
               // casts.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

template <class E, std::size_t N>
std::optional<E> Lookup(const std::array<std::string_view, N>& names, std::string_view name) {
    for (std::size_t i = 0; i < N; ++i)
        if (SameNoCase(names[i], name)) return static_cast<E>(i);
    return std::nullopt;
}

}  // namespace

std::string_view KeyCodeName(KeyCode key) {
    auto i = static_cast<std::size_t>(key);
    // An out-of-range key reads as "None", whereas the button and axis versions return an empty
    // view.
    return i < kKeyNames.size() ? kKeyNames[i] : std::string_view("None");
}

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
    if (auto k = Lookup<KeyCode>(kKeyNames, name)) return k;
    for (const auto& [alias, key] : kKeyAliases)
        if (SameNoCase(alias, name)) return key;
    return std::nullopt;
}

std::string_view GamepadButtonName(GamepadButton b) {
    auto i = static_cast<std::size_t>(b);
    return i < kButtonNames.size() ? kButtonNames[i] : std::string_view();
}

std::string_view GamepadAxisName(GamepadAxis a) {
    auto i = static_cast<std::size_t>(a);
    return i < kAxisNames.size() ? kAxisNames[i] : std::string_view();
}

std::optional<GamepadButton> GamepadButtonFromName(std::string_view name) {
    return Lookup<GamepadButton>(kButtonNames, name);
}

std::optional<GamepadAxis> GamepadAxisFromName(std::string_view name) {
    return Lookup<GamepadAxis>(kAxisNames, name);
}

}  // namespace gw
