#include "game/ui/KeyBindingsMenu.h"

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/DesktopBindings.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/core/AudioManager.h"
#include "game/core/GameUtils.h"
#include "game/core/SettingsMenu.h"

namespace gw {

namespace {

void Click() {
    if (auto* audio = AudioManager::Existing()) audio->Play("ButtonClick");
}

std::string ActionName(const std::string& binding) {
    for (const platform::RebindableAction& a : platform::RebindableActions())
        if (a.binding == binding) return GameUtils::Localize(a.labelKey);
    return binding;
}

}  // namespace

void KeyBindingRow::Visit(FieldVisitor& v) {
    GW_FIELD(v, binding);
}

void KeyBindingRow::FindParts() {
    if (Transform* t = transform()->Find("keyButton")) {
        keyButton = Ref<Button>(t->gameObject()->GetComponent<Button>());
        if (Transform* label = t->Find("label"))
            keyText = Ref<Text>(label->gameObject()->GetComponent<Text>());
    }
    if (Transform* t = transform()->Find("conflictText"))
        conflictText = Ref<Text>(t->gameObject()->GetComponent<Text>());
}

void KeyBindingsMenu::Visit(FieldVisitor& v) {
    GW_FIELD(v, panel);
    GW_FIELD(v, resetButton);
    GW_FIELD(v, closeButton);
}

KeyBindingsMenu* KeyBindingsMenu::Existing() {
    return SceneManager::FindObjectOfType<KeyBindingsMenu>(true);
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
        if (Button* b = row->keyButton.Get())
            b->onClick.AddListener(this, [this, handle] {
                Click();
                Listen(handle.Get());
            });
    }
    if (Button* b = resetButton.Get())
        b->onClick.AddListener(this, [this] {
            Click();
            listening_ = {};
            platform::ResetActionKeys();
            Refresh();
        });
    if (Button* b = closeButton.Get())
        b->onClick.AddListener(this, [this] {
            Click();
            Show(false);
        });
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

void KeyBindingsMenu::Listen(KeyBindingRow* row) {
    listening_ = Ref<KeyBindingRow>(row);
    // The key that pressed the button (Return) is not the answer: listen from the next frame.
    listenFrom_ = Time::frameCount() + 1;
    Refresh();
}

void KeyBindingsMenu::Update() {
    KeyBindingRow* row = listening_.Get();
    if (!row || Time::frameCount() < listenFrom_) return;
    const KeyCode key = Input::FirstKeyDown();
    if (key == KeyCode::None) return;
    tookKeyAt_ = Time::frameCount();
    listening_ = {};
    // Esc keeps the key as it was.
    if (key != KeyCode::Escape) platform::SetActionKey(row->binding, key);
    Refresh();
}

void KeyBindingsMenu::Refresh() {
    for (const Ref<KeyBindingRow>& r : rows_) {
        KeyBindingRow* row = r.Get();
        if (!row) continue;
        const KeyCode key = platform::ActionKey(row->binding);
        if (Text* t = row->keyText.Get())
            t->text = row == listening_.Get() ? GameUtils::Localize("KEYS_PRESS_A_KEY")
                                              : std::string(KeyCodeName(key));
        std::string others;
        for (const std::string& other : platform::ActionsUsing(key, row->binding))
            others += (others.empty() ? "" : ", ") + ActionName(other);
        if (Text* t = row->conflictText.Get())
            t->text = others.empty() ? std::string()
                                     : "<color=red>" + GameUtils::Localize("KEYS_CONFLICT") + " " +
                                           others + "</color>";
    }
}

GW_REGISTER_COMPONENT(KeyBindingRow);
GW_REGISTER_COMPONENT(KeyBindingsMenu);

}  // namespace gw
