#pragma once
// The pause menu of the game scene: Esc, controller Start or a window that loses its focus
// stops game time, the sounds and the music and offers Resume, Settings, Back to main menu and
// Quit. It also reads the desktop's shortcut keys of the working day: the tablet (Tab, Back),
// back (Esc, Start; B with a window open), which closes the open window before it pauses, and
// the tools (1 to 8, d-pad left and right while looking around).
//
// Leaving the game from here or anywhere else (the window's close button, a stop signal) first
// commits a day whose report is open, as the report's button would, so that a finished day is
// never played again with its money kept.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Event.h"
#include "game/core/SceneSingleton.h"

namespace gw {

class AudioSource;
class Button;
class CanvasGroup;

class PauseMenu final : public Component, public SceneSingleton<PauseMenu> {
    GW_COMPONENT(PauseMenu)
public:
    static constexpr const char* kMainMenuScene = "MainMenuScene";

    // Scene settings.
    Ref<CanvasGroup> panel;
    Ref<Button> resumeButton;
    Ref<Button> settingsButton;
    Ref<Button> mainMenuButton;
    Ref<Button> quitButton;

    void Visit(FieldVisitor& v) override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    /// Stops game time and every sound and shows the menu (nothing when already paused).
    void Pause();
    /// Hides the menu and lets time and sound run on.
    void Resume();
    bool IsPaused() const { return paused_; }
    bool IsShown() const;

    /// Esc: the settings close, else the open window closes (its close button, as a click),
    /// else the pause menu resumes, else the game pauses. True when something happened.
    bool Back();
    /// Tab: the tablet opens when nothing else is open and closes when it is the open one.
    void ToggleTablet();

    /// Raised when the player leaves for the main menu, before the scene goes (the game flow
    /// commits a day whose report is open, as it does when the game quits).
    ui::Event<> LeavingForMainMenu;

private:
    void OpenSettings();
    void BackToMainMenu();
    void ToolShortcuts();
    void ShowPanel(bool shown);

    bool paused_ = false;
    bool settingsOpen_ = false;
    float pausedTimeScale_ = 1.f;
    std::vector<Ref<AudioSource>> pausedSources_;
};

}  // namespace gw
