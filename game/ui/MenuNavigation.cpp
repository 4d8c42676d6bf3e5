/*
 * Each frame, device input first moves the focus and may then close a menu; while a key bindings
 * row waits for its key, both are skipped. Where a pause menu exists, going back is left to it,
 * and it calls the same static close routine.
 */
#include "game/ui/MenuNavigation.h"

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Focus.h"
#include "engine/ui/UI.h"
#include "game/core/SettingsMenu.h"
#include "game/ui/KeyBindingsMenu.h"
#include "game/ui/LayoutEditor.h"
#include "game/ui/PauseMenu.h"

namespace gw {

bool MenuNavigation::KeysTaken() {
    const KeyBindingsMenu* keys = KeyBindingsMenu::Existing();
    return keys && keys->TakesKeys();
}

// At most one menu closes per call. The result of a click on a close button is returned as it is,
// so a click that fails does not go on to the menus behind.
bool MenuNavigation::CloseFrontMenu() {
    if (auto* keys = KeyBindingsMenu::Existing(); keys && keys->IsShown()) {
        if (Button* close = keys->closeButton.Get()) return ui::Click(close).ok();
        keys->Show(false);
        return true;
    }
    if (auto* editor = LayoutEditor::Existing(); editor && editor->IsVisible()) {
        if (Button* close = editor->closeButton.Get()) return ui::Click(close).ok();
    }
    if (auto* settings = SettingsMenu::Existing(); settings && settings->IsShown()) {
        settings->Show(false);
        return true;
    }
    return false;
}

void MenuNavigation::Update() {
    if (KeysTaken()) return;
    ui::NavigateFromDevices();
    if (PauseMenu::Existing()) return;
    if (Input::GetKeyDown(KeyCode::Escape) || Input::GetButtonDown("settingsButton") ||
        Input::GetGamepadButtonDown(GamepadButton::B))
        CloseFrontMenu();
}

GW_REGISTER_COMPONENT(MenuNavigation);

}  // namespace gw
