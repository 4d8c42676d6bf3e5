#include "game/core/MainMenu.h"

#include "engine/io/Preferences.h"
#include "engine/platform/Application.h"
#include "engine/ui/Button.h"
#include "game/core/AudioManager.h"
#include "game/core/GameDataManager.h"
#include "game/core/GameUtils.h"
#include "game/core/SceneLoader.h"
#include "game/core/SettingsMenu.h"

namespace gw {

namespace {
void Click() {
    if (auto* audio = AudioManager::Instance()) audio->Play("ButtonClick");
}
}  // namespace

void MainMenu::Visit(FieldVisitor& v) {
    GW_FIELD(v, newGameButton);
    GW_FIELD(v, continueButton);
    GW_FIELD(v, settingsButton);
    GW_FIELD(v, quitButton);
}

void MainMenu::Awake() {
    if (Button* b = newGameButton.Get()) b->onClick.AddListener(this, [this] { NewGame(); });
    if (Button* b = continueButton.Get()) b->onClick.AddListener(this, [this] { Continue(); });
    if (Button* b = settingsButton.Get()) b->onClick.AddListener(this, [this] { OpenSettings(); });
    if (Button* b = quitButton.Get())
        b->onClick.AddListener(this, [] {
            Click();
            Application::Quit();
        });
    // Decided as the menu is made, before its first frame draws: a continue button that shows
    // for a frame or two could take a click that starts a new game over the old one.
    ShowContinue();
}

void MainMenu::Start() {
    ShowContinue();
}

void MainMenu::ShowContinue() {
    if (Button* b = continueButton.Get())
        b->gameObject()->SetActive(Preferences::HasKey(GameDataManager::kSaveFlag));
}

void MainMenu::StartGame() {
    GameUtils::SetInGameSession(true);
    if (auto* loader = SceneLoader::Instance()) loader->Load(kGameScene);
}

void MainMenu::NewGame() {
    Click();
    Preferences::DeleteKey(GameDataManager::kSaveFlag);
    StartGame();
}

void MainMenu::Continue() {
    Click();
    StartGame();
}

void MainMenu::OpenSettings() {
    Click();
    if (auto* settings = SettingsMenu::Instance()) settings->Show(true);
}

GW_REGISTER_COMPONENT(MainMenu);

}  // namespace gw
