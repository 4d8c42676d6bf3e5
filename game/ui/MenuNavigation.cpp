#include "game/ui/MenuNavigation.h"

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Focus.h"
#include "engine/ui/UI.h"
#include "game/core/SettingsMenu.h"
#include "game/ui/LayoutEditor.h"
#include "game/ui/PauseMenu.h"

namespace gw {

void MenuNavigation::Update() {
    ui::NavigateFromDevices();
    if (PauseMenu::Existing()) return;
    if (!Input::GetKeyDown(KeyCode::Escape) && !Input::GetButtonDown("settingsButton") &&
        !Input::GetGamepadButtonDown(GamepadButton::B))
        return;
    if (auto* editor = LayoutEditor::Existing(); editor && editor->IsVisible()) {
        if (Button* close = editor->closeButton.Get()) ui::Click(close);
        return;
    }
    if (auto* settings = SettingsMenu::Existing(); settings && settings->IsShown())
        settings->Show(false);
}

GW_REGISTER_COMPONENT(MenuNavigation);

}  // namespace gw
