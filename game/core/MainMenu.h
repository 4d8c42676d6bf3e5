#pragma once
// The main menu: a new game, the saved game, the settings, quit.
#include "engine/core/GameObject.h"

namespace gw {

class Button;

class MainMenu final : public Component {
    GW_COMPONENT(MainMenu)
public:
    static constexpr const char* kGameScene = "GameScene";

    Ref<Button> newGameButton;
    Ref<Button> continueButton;
    Ref<Button> settingsButton;
    Ref<Button> quitButton;

    void Visit(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;

    /// Into the game scene through the scene loader.
    void StartGame();
    /// Forgets the saved game (its file stays until the new game first saves) and starts.
    void NewGame();
    void Continue();
    void OpenSettings();

private:
    /// The continue button is visible exactly when the saved-game flag exists.
    void ShowContinue();
};

}  // namespace gw
