/*
 * Turns binding descriptions into ButtonBinding and AxisBinding values, either from JSON or from
 * the built-in default axes. ParseBindings walks the document, hands each button source to
 * ButtonBinding::AddSource and each axis to ParseAxis, and stops at the first mistake. The small
 * readers report a short reason, to which the outer levels add the button or axis it belongs to.
 * Nothing here touches the running input state; the caller installs the results.
 */
#include "engine/input/InputBindings.h"

#include <charconv>

namespace gw {

namespace {

constexpr std::string_view kMousePrefix = "mouse:";
constexpr std::string_view kPadPrefix = "pad:";

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

}  // namespace

// Sorts one source string into the matching list by its prefix; a string with neither prefix is
// taken as a key name. For example, "mouse:2" adds 2 to mouseButtons. On failure it fills in error
// and leaves the lists as they were.
bool ButtonBinding::AddSource(std::string_view source, std::string& error) {
    if (StartsWith(source, kMousePrefix)) {
        std::string_view n = source.substr(kMousePrefix.size());
        int button = -1;
        auto [ptr, ec] = std::from_chars(n.data(), n.data() + n.size(), button);
        // Besides the range 0 to 4, this demands that the number use up the whole rest of the
        // string: "mouse:1x" stops at the x and is refused, and "mouse:" fails because there are
        // no digits.
        if (ec != std::errc() || ptr != n.data() + n.size() || button < 0 || button > 4) {
            error = "unknown mouse button \"" + std::string(source) + "\"";
            return false;
        }
        mouseButtons.push_back(button);
        return true;
    }
    if (StartsWith(source, kPadPrefix)) {
        std::string_view n = source.substr(kPadPrefix.size());
        if (auto b = GamepadButtonFromName(n)) {
            padButtons.push_back(*b);
            return true;
        }
        // Button names are tried first. Of the axes just the two triggers qualify, since a binding
        // needs a pressed state and sticks are bound as axes instead.
        if (auto a = GamepadAxisFromName(n); a && (*a == GamepadAxis::LeftTrigger || *a == GamepadAxis::RightTrigger)) {
            padTriggers.push_back(*a);
            return true;
        }
        error = "unknown controller button \"" + std::string(source) + "\"";
        return false;
    }
    auto key = KeyCodeFromName(source);
    // A name that resolves to None is refused here, while an axis pair may use None for an unused
    // side.
    if (!key || *key == KeyCode::None) {
        error = "unknown key \"" + std::string(source) + "\"";
        return false;
    }
    keys.push_back(*key);
    return true;
}

std::vector<AxisBinding> DefaultAxes() {
    // The size must match the highest index filled in below. Members not set here keep the
    // defaults of AxisBinding.
    std::vector<AxisBinding> axes(4);
    axes[0].name = "Horizontal";
    // Each pair lists the negative key first: A pulls towards -1 and D towards 1.
    axes[0].keys = {{KeyCode::A, KeyCode::D}, {KeyCode::LeftArrow, KeyCode::RightArrow}};
    axes[0].hasPad = true;
    axes[0].pad = GamepadAxis::LeftX;
    axes[1].name = "Vertical";
    axes[1].keys = {{KeyCode::S, KeyCode::W}, {KeyCode::DownArrow, KeyCode::UpArrow}};
    axes[1].hasPad = true;
    axes[1].pad = GamepadAxis::LeftY;
    axes[2].name = "Mouse X";
    axes[2].mouse = MouseAxis::X;
    axes[2].hasPad = true;
    axes[2].pad = GamepadAxis::RightX;
    axes[3].name = "Mouse Y";
    axes[3].mouse = MouseAxis::Y;
    axes[3].hasPad = true;
    axes[3].pad = GamepadAxis::RightY;
    return axes;
}

namespace {

bool Key(const Json& v, KeyCode& out, std::string& error) {
    if (!v.is_string()) {
        error = "a key must be a name";
        return false;
    }
    std::string name = v.get<std::string>();
    // An empty name means that this side of the pair has no key. KeyFrame reports None as
    // released, so the side adds nothing to the axis.
    if (name.empty()) {
        out = KeyCode::None;
        return true;
    }
    auto k = KeyCodeFromName(name);
    if (!k) {
        error = "unknown key \"" + name + "\"";
        return false;
    }
    out = *k;
    return true;
}

bool Number(const Json& v, float& out, std::string& error) {
    // Accepts whole numbers as well as fractions, so both 3 and 3.0 will do.
    if (!v.is_number()) {
        error = "must be a number";
        return false;
    }
    out = v.get<float>();
    return true;
}

bool Flag(const Json& v, bool& out, std::string& error) {
    if (!v.is_boolean()) {
        error = "must be true or false";
        return false;
    }
    out = v.get<bool>();
    return true;
}

// Fills axis member by member; members left out keep the values the caller's axis came with. After
// a failure the axis may be half filled and should be dropped, as ParseBindings does.
bool ParseAxis(const std::string& name, const Json& source, AxisBinding& axis, std::string& error) {
    axis.name = name;
    if (!source.is_object()) {
        error = "must be an object";
        return false;
    }
    for (auto it = source.begin(); it != source.end(); ++it) {
        const std::string& member = it.key();
        const Json& v = it.value();
        // Collects the reason alone; the axis and member are added once at the end of the loop. A
        // text in "deadZone" of axis "Horizontal" thus gives: axis "Horizontal", deadZone: must be
        // a number.
        std::string why;
        bool ok = true;
        if (member == "keys") {
            ok = v.is_array();
            if (!ok) why = "must be a list of [negative, positive] pairs";
            // Testing ok in the condition ends the loop at the first bad pair, which keeps its
            // reason from being overwritten by a later one.
            for (std::size_t i = 0; ok && i < v.size(); ++i) {
                const Json& pair = v[i];
                AxisBinding::KeyPair kp;
                ok = pair.is_array() && pair.size() == 2;
                if (!ok) why = "must be a list of [negative, positive] pairs";
                else ok = Key(pair[0], kp.negative, why) && Key(pair[1], kp.positive, why);
                if (ok) axis.keys.push_back(kp);
            }
        } else if (member == "sensitivity") {
            ok = Number(v, axis.sensitivity, why);
        } else if (member == "gravity") {
            ok = Number(v, axis.gravity, why);
        } else if (member == "snap") {
            ok = Flag(v, axis.snap, why);
        } else if (member == "mouse") {
            // A value that is not a string falls through to the same error as an unknown name,
            // without a call to get that would throw.
            std::string m = v.is_string() ? v.get<std::string>() : "";
            if (m == "X") axis.mouse = MouseAxis::X;
            else if (m == "Y") axis.mouse = MouseAxis::Y;
            else if (m == "Wheel") axis.mouse = MouseAxis::Wheel;
            else {
                ok = false;
                why = "must be \"X\", \"Y\" or \"Wheel\"";
            }
        } else if (member == "mouseScale") {
            ok = Number(v, axis.mouseScale, why);
        } else if (member == "pad") {
            auto a = v.is_string() ? GamepadAxisFromName(v.get<std::string>()) : std::nullopt;
            if (a) {
                // hasPad is set together with pad, because AxisRate reads pad just when the flag
                // is set.
                axis.hasPad = true;
                axis.pad = *a;
            } else {
                ok = false;
                why = "unknown controller axis";
            }
        } else if (member == "padScale") {
            ok = Number(v, axis.padScale, why);
        } else if (member == "invert") {
            ok = Flag(v, axis.invert, why);
        } else if (member == "deadZone") {
            ok = Number(v, axis.deadZone, why);
        } else {
            // Unknown members are errors, so a misspelt setting is reported instead of being
            // silently ignored.
            ok = false;
            why = "unknown member";
        }
        if (!ok) {
            error = "axis \"" + name + "\", " + member + ": " + why;
            return false;
        }
    }
    return true;
}

}  // namespace

// Both sections are optional, so an empty object succeeds with two empty lists. On failure the
// lists may hold the entries parsed before the mistake, so use them only when this returns true.
bool ParseBindings(const Json& doc, std::vector<ButtonBinding>& buttons, std::vector<AxisBinding>& axes,
                   std::string& error) {
    buttons.clear();
    axes.clear();
    if (!doc.is_object()) {
        error = "bindings must be an object with \"buttons\" and \"axes\"";
        return false;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it.key() == "buttons") {
            if (!it.value().is_object()) {
                error = "\"buttons\" must be an object";
                return false;
            }
            for (auto b = it.value().begin(); b != it.value().end(); ++b) {
                ButtonBinding binding;
                binding.name = b.key();
                if (!b.value().is_array()) {
                    error = "button \"" + b.key() + "\" must be a list of sources";
                    return false;
                }
                for (const Json& s : b.value()) {
                    std::string why;
                    if (!s.is_string() || !binding.AddSource(s.get<std::string>(), why)) {
                        // AddSource gives a reason whenever it fails, so an empty why means the
                        // type check failed before it was called.
                        error = "button \"" + b.key() + "\": " + (why.empty() ? "a source must be a string" : why);
                        return false;
                    }
                }
                buttons.push_back(std::move(binding));
            }
        } else if (it.key() == "axes") {
            if (!it.value().is_object()) {
                error = "\"axes\" must be an object";
                return false;
            }
            for (auto a = it.value().begin(); a != it.value().end(); ++a) {
                AxisBinding axis;
                if (!ParseAxis(a.key(), a.value(), axis, error)) return false;
                axes.push_back(std::move(axis));
            }
        } else {
            error = "unknown member \"" + it.key() + "\" of the bindings";
            return false;
        }
    }
    return true;
}

}  // namespace gw
