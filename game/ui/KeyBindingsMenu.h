#pragma once
// The key bindings screen, opened from the settings: one row per action whose key and
// controller button the player may change. A row's key button waits for the next key (Esc
// cancels) and its controller button for the next controller button or trigger (Start or Esc
// cancels), and binds it at once; two actions on one key or button are both marked with the
// other's name; reset puts every key and button back. The choices live in the preferences
// (engine/platform/DesktopBindings.h).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/KeyCode.h"

namespace gw {

class Button;
class CanvasGroup;
class Text;

/// One row: the action's name, its key button ("keyButton", its text the key), its
/// controller button ("padButton") and the conflict note ("conflictText"), found among the
/// row's children by name.
class KeyBindingRow final : public Component {
    GW_COMPONENT(KeyBindingRow)
public:
    // Scene settings.
    std::string binding;

    Ref<Button> keyButton;
    Ref<Text> keyText;
    Ref<Button> padButton;
    Ref<Text> padText;
    Ref<Text> conflictText;

    void Visit(FieldVisitor& v) override;
    void Awake() override { FindParts(); }
    /// Finds the buttons, their texts and the conflict note (again: the menu may ask first).
    void FindParts();
};

class KeyBindingsMenu final : public Component {
    GW_COMPONENT(KeyBindingsMenu)
public:
    // Scene settings.
    Ref<CanvasGroup> panel;
    Ref<Button> resetButton;
    Ref<Button> closeButton;

    void Visit(FieldVisitor& v) override;
    void Awake() override;
    void Update() override;

    static KeyBindingsMenu* Existing();

    void Show(bool isActive);
    bool IsShown() const;
    /// A row waits for its key or button, or took one this frame: the keys and the
    /// controller are not for anything else.
    bool TakesKeys() const;
    /// Shows every row's key, button and conflicts.
    void Refresh();

    /// "A", "LB", "RT", "L3", "D-pad Up" for a controller button or trigger, in the
    /// player's language where the button's name is a word.
    static std::string PadLabel(const std::string& padName);
    /// The key's name as the player's language writes it ("Leertaste" for Space); letters,
    /// digits, function keys and signs as they are printed on the key.
    static std::string KeyLabel(KeyCode key);

private:
    void Listen(KeyBindingRow* row, bool pad);
    void TakeKey(KeyBindingRow* row);
    void TakePad(KeyBindingRow* row);

    /// The rows below it, in order (KeyBindingsMenu/rows/N).
    std::vector<Ref<KeyBindingRow>> rows_;
    Ref<KeyBindingRow> listening_;
    bool listeningPad_ = false;
    std::uint64_t listenFrom_ = 0;
    std::uint64_t tookKeyAt_ = 0;
};

}  // namespace gw
