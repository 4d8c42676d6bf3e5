#pragma once
// Keyboard keys, named as bindings and scripts write them: "Space", "Left Shift", "C", "1",
// "F11", "Escape", "Up". Names compare without regard to case.
#include <optional>
#include <string_view>

namespace gw {

#define GW_KEYCODES(X)                                                                          \
    X(None, "None")                                                                             \
    X(A, "A") X(B, "B") X(C, "C") X(D, "D") X(E, "E") X(F, "F") X(G, "G") X(H, "H") X(I, "I")   \
    X(J, "J") X(K, "K") X(L, "L") X(M, "M") X(N, "N") X(O, "O") X(P, "P") X(Q, "Q") X(R, "R")   \
    X(S, "S") X(T, "T") X(U, "U") X(V, "V") X(W, "W") X(X, "X") X(Y, "Y") X(Z, "Z")             \
    X(Alpha0, "0") X(Alpha1, "1") X(Alpha2, "2") X(Alpha3, "3") X(Alpha4, "4") X(Alpha5, "5")   \
    X(Alpha6, "6") X(Alpha7, "7") X(Alpha8, "8") X(Alpha9, "9")                                 \
    X(F1, "F1") X(F2, "F2") X(F3, "F3") X(F4, "F4") X(F5, "F5") X(F6, "F6") X(F7, "F7")         \
    X(F8, "F8") X(F9, "F9") X(F10, "F10") X(F11, "F11") X(F12, "F12")                           \
    X(Space, "Space") X(Return, "Return") X(Escape, "Escape") X(Tab, "Tab")                     \
    X(Backspace, "Backspace") X(Delete, "Delete") X(Insert, "Insert") X(Home, "Home")           \
    X(End, "End") X(PageUp, "Page Up") X(PageDown, "Page Down")                                 \
    X(UpArrow, "Up") X(DownArrow, "Down") X(LeftArrow, "Left") X(RightArrow, "Right")           \
    X(LeftShift, "Left Shift") X(RightShift, "Right Shift") X(LeftControl, "Left Ctrl")         \
    X(RightControl, "Right Ctrl") X(LeftAlt, "Left Alt") X(RightAlt, "Right Alt")               \
    X(CapsLock, "Caps Lock") X(Minus, "-") X(Equals, "=") X(LeftBracket, "[")                   \
    X(RightBracket, "]") X(Backslash, "\\") X(Semicolon, ";") X(Quote, "'") X(Comma, ",")       \
    X(Period, ".") X(Slash, "/") X(BackQuote, "`")                                              \
    X(Keypad0, "[0]") X(Keypad1, "[1]") X(Keypad2, "[2]") X(Keypad3, "[3]") X(Keypad4, "[4]")   \
    X(Keypad5, "[5]") X(Keypad6, "[6]") X(Keypad7, "[7]") X(Keypad8, "[8]") X(Keypad9, "[9]")   \
    X(KeypadEnter, "Enter") X(KeypadPlus, "[+]") X(KeypadMinus, "[-]")                          \
    X(KeypadMultiply, "[*]") X(KeypadDivide, "[/]") X(KeypadPeriod, "[.]")                      \
    X(Pause, "Pause") X(PrintScreen, "Print Screen")

enum class KeyCode : int {
#define GW_KEYCODE_ENUM(id, name) id,
    GW_KEYCODES(GW_KEYCODE_ENUM)
#undef GW_KEYCODE_ENUM
    Count
};

constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Count);

/// The key's name ("Left Shift"); "None" for KeyCode::None.
std::string_view KeyCodeName(KeyCode key);
/// The key of a name, ignoring case; also takes "Esc", "Left Control", "Right Control",
/// "Up Arrow", "Down Arrow", "Left Arrow", "Right Arrow". Nothing for an unknown name.
std::optional<KeyCode> KeyCodeFromName(std::string_view name);

}  // namespace gw
