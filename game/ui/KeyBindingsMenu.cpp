#include "game/ui/KeyBindingsMenu.h"

#include <cctype>
#include <string_view>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/io/Localization.h"
#include "engine/platform/DesktopBindings.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/core/GameUtils.h"
#include "game/core/MenuButtons.h"
#include "game/core/SettingsMenu.h"

namespace gw {

namespace {

std::string ActionName(const std::string& binding) {
    for (const platform::RebindableAction& a : platform::RebindableActions())
        if (a.binding == binding) return GameUtils::Localize(a.labelKey);
    return binding;
}

std::string Names(const std::vector<std::string>& bindings) {
    std::string out;
    for (const std::string& b : bindings) out += (out.empty() ? "" : ", ") + ActionName(b);
    return out;
}

// The controller buttons a row may take: not Start (it pauses and cancels) nor Guide.
platform::PadControl FirstPadDown() {
    const GamepadButton b = Input::FirstGamepadButtonDown();
    if (b != GamepadButton::Count && b != GamepadButton::Start && b != GamepadButton::Guide)
        return platform::PadControl::Of(b);
    for (GamepadAxis t : {GamepadAxis::LeftTrigger, GamepadAxis::RightTrigger})
        if (Input::GetGamepadTriggerDown(t)) return platform::PadControl::Of(t);
    return {};
}

// Keys the window keeps for itself: not an answer, the row listens on.
bool WindowKey(KeyCode key) {
    return key == KeyCode::F11 || key == KeyCode::F12;
}

// The tool keys stay 1 to 8: a row on one of them shares it with a tool.
bool ToolKey(KeyCode key) {
    const int k = static_cast<int>(key);
    return k >= static_cast<int>(KeyCode::Alpha1) && k <= static_cast<int>(KeyCode::Alpha8);
}

// A name made of words ("Left Shift", "DPadUp") in the player's language: the text of
// `prefix` + the name in capitals with spaces as underscores, where the tables have it.
std::string WordLabel(std::string_view prefix, std::string_view name) {
    if (name.size() < 2) return std::string(name);
    std::string key(prefix);
    for (char c : name) {
        if (c == ' ') {
            key += '_';
        } else if (std::isalpha(static_cast<unsigned char>(c))) {
            key += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        } else {
            return std::string(name);  // a function key, a keypad key or a sign
        }
    }
    return Localization::Has(key) ? GameUtils::Localize(key) : std::string(name);
}

void SetText(const Ref<Text>& label, const std::string& text) {
    if (Text* t = label.Get()) t->text = text;
}

}  // namespace

void KeyBindingRow::Visit(FieldVisitor& v) {
    GW_FIELD(v, binding);
}

void KeyBindingRow::FindParts() {
    auto find = [this](const char* name, Ref<Button>& button, Ref<Text>& text) {
        Transform* t = transform()->Find(name);
        if (!t) return;
        button = Ref<Button>(t->gameObject()->GetComponent<Button>());
        if (Transform* label = t->Find("label"))
            text = Ref<Text>(label->gameObject()->GetComponent<Text>());
    };
    find("keyButton", keyButton, keyText);
    find("padButton", padButton, padText);
    if (Transform* t = transform()->Find("conflictText"))
        conflictText = Ref<Text>(t->gameObject()->GetComponent<Text>());
}

void KeyBindingsMenu::Visit(FieldVisitor& v) {
    GW_FIELD(v, panel);
    GW_FIELD(v, resetButton);
    GW_FIELD(v, closeButton);
}

KeyBindingsMenu* KeyBindingsMenu::Existing() {
    // Asked every frame: a search of every object each time is a lot in a crowded night.
    static Ref<KeyBindingsMenu> found;
    if (KeyBindingsMenu* live = found.Get()) return live;
    found = Ref<KeyBindingsMenu>(SceneManager::FindObjectOfType<KeyBindingsMenu>(true));
    return found.Get();
}

std::string KeyBindingsMenu::PadLabel(const std::string& padName) {
    static const std::pair<const char*, const char*> shortNames[] = {
        {"LeftShoulder", "LB"}, {"RightShoulder", "RB"}, {"LeftTrigger", "LT"},
        {"RightTrigger", "RT"}, {"LeftStick", "L3"},     {"RightStick", "R3"}};
    for (const auto& [name, label] : shortNames)
        if (padName == name) return label;
    // The d-pad and the named buttons (Back, Start, Guide) are words: PAD_DPADUP, PAD_BACK.
    return WordLabel("PAD_", padName);
}

std::string KeyBindingsMenu::KeyLabel(KeyCode key) {
    // "Left Shift" is KEY_LEFT_SHIFT, "Page Up" KEY_PAGE_UP; "F1", "[+]" or "A" stay.
    return WordLabel("KEY_", KeyCodeName(key));
}

void KeyBindingsMenu::Awake() {
    if (SettingsMenu* menu = SettingsMenu::Existing()) {
        menu->KeyBindingsShown.AddListener(this, [this](bool isActive) { Show(isActive); });
        menu->LocaleApplied.AddListener(this, [this] { Refresh(); });
    }
    std::vector<KeyBindingRow*> found;
    gameObject()->GetComponentsInChildren(found, true);
    for (KeyBindingRow* row : found) rows_.emplace_back(row);
    for (const Ref<KeyBindingRow>& r : rows_) {
        KeyBindingRow* row = r.Get();
        if (!row) continue;
        row->FindParts();
        Ref<KeyBindingRow> handle(row);
        WireButton(row->keyButton, this, [this, handle] { Listen(handle.Get(), false); });
        WireButton(row->padButton, this, [this, handle] { Listen(handle.Get(), true); });
        // A move action has the stick, not a button.
        if (Button* b = row->padButton.Get())
            b->interactable = !platform::ActionPad(row->binding).none();
    }
    WireButton(resetButton, this, [this] {
        listening_ = {};
        platform::ResetActionKeys();
        Refresh();
    });
    WireButton(closeButton, this, [this] { Show(false); });
    Show(false);
}

bool KeyBindingsMenu::IsShown() const {
    const CanvasGroup* group = panel.Get();
    return group && group->IsShown();
}

void KeyBindingsMenu::Show(bool isActive) {
    listening_ = {};
    if (CanvasGroup* group = panel.Get()) group->SetShown(isActive);
    if (isActive) Refresh();
}

bool KeyBindingsMenu::TakesKeys() const {
    return listening_ || tookKeyAt_ == Time::frameCount();
}

void KeyBindingsMenu::Listen(KeyBindingRow* row, bool pad) {
    listening_ = Ref<KeyBindingRow>(row);
    listeningPad_ = pad;
    // The key or button that pressed the row's button (Return, pad A) is not the answer:
    // listen from the next frame.
    listenFrom_ = Time::frameCount() + 1;
    Refresh();
}

void KeyBindingsMenu::Update() {
    KeyBindingRow* row = listening_.Get();
    if (!row || Time::frameCount() < listenFrom_) return;
    if (listeningPad_)
        TakePad(row);
    else
        TakeKey(row);
}

void KeyBindingsMenu::TakeKey(KeyBindingRow* row) {
    const KeyCode key = Input::FirstKeyDown();
    if (key == KeyCode::None || WindowKey(key)) return;
    tookKeyAt_ = Time::frameCount();
    listening_ = {};
    // Esc keeps the key as it was.
    if (key != KeyCode::Escape) platform::SetActionKey(row->binding, key);
    Refresh();
}

void KeyBindingsMenu::TakePad(KeyBindingRow* row) {
    const bool cancel =
        Input::GetGamepadButtonDown(GamepadButton::Start) || Input::GetKeyDown(KeyCode::Escape);
    const platform::PadControl pad = cancel ? platform::PadControl{} : FirstPadDown();
    if (!cancel && pad.none()) return;
    tookKeyAt_ = Time::frameCount();
    listening_ = {};
    if (!cancel) platform::SetActionPad(row->binding, pad);
    Refresh();
}

void KeyBindingsMenu::Refresh() {
    for (const Ref<KeyBindingRow>& r : rows_) {
        KeyBindingRow* row = r.Get();
        if (!row) continue;
        const bool waiting = row == listening_.Get();
        const KeyCode key = platform::ActionKey(row->binding);
        const platform::PadControl pad = platform::ActionPad(row->binding);
        SetText(row->keyText, waiting && !listeningPad_ ? GameUtils::Localize("KEYS_PRESS_A_KEY")
                                                        : KeyLabel(key));
        std::string padLabel =
            pad.none() ? GameUtils::Localize("KEYS_LEFT_STICK") : PadLabel(pad.Name());
        if (waiting && listeningPad_) padLabel = GameUtils::Localize("KEYS_PRESS_A_BUTTON");
        SetText(row->padText, padLabel);
        std::string keyOthers = Names(platform::ActionsUsing(key, row->binding));
        if (ToolKey(key))
            keyOthers += (keyOthers.empty() ? "" : ", ") + GameUtils::Localize("KEYS_TOOLS");
        const std::string padOthers = Names(platform::ActionsUsingPad(pad, row->binding));
        std::string note;
        if (!keyOthers.empty()) note = GameUtils::Localize("KEYS_CONFLICT") + " " + keyOthers;
        if (!padOthers.empty())
            note += (note.empty() ? "" : "\n") + GameUtils::Localize("KEYS_PAD_CONFLICT") + " " +
                    padOthers;
        SetText(row->conflictText,
                note.empty() ? std::string() : "<color=#FF8C7A>" + note + "</color>");
    }
}

GW_REGISTER_COMPONENT(KeyBindingRow);
GW_REGISTER_COMPONENT(KeyBindingsMenu);

}  // namespace gw
