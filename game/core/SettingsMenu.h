#pragma once
// The settings: music and effects volume, look sensitivity, inverted look, full screen, the
// window size, subtitles, the text size, the interface scale, the language, the graphics
// quality, the key bindings screen; in the game also the way back to the main menu and on to the
// touch-control layout. Kept across scene changes.
#include "engine/core/GameObject.h"
#include "engine/ui/Event.h"
#include "game/core/SceneSingleton.h"

namespace gw {

class Button;
class CanvasGroup;
class Slider;
class Text;

class SettingsMenu final : public Component, public SceneSingleton<SettingsMenu> {
    GW_COMPONENT(SettingsMenu)
public:
    static constexpr const char* kMainMenuScene = "MainMenuScene";

    Ref<CanvasGroup> panel;
    Ref<Button> closeButton;
    Ref<Button> backToMenuButton;
    Ref<Button> resumeButton;
    Ref<Button> layoutButton;
    Ref<Slider> musicSlider;
    Ref<Slider> effectsSlider;
    Ref<Slider> sensitivitySlider;
    Ref<Text> musicLabel;
    Ref<Text> effectsLabel;
    Ref<Text> sensitivityLabel;
    Ref<Button> invertLookButton;
    Ref<Text> invertLookText;
    Ref<Button> fullscreenButton;
    Ref<Text> fullscreenText;
    Ref<Button> languageButton;
    Ref<Text> languageText;
    Ref<Button> keysButton;
    Ref<Button> windowSizeButton;
    Ref<Text> windowSizeText;
    Ref<Button> subtitlesButton;
    Ref<Text> subtitlesText;
    Ref<Button> textSizeButton;
    Ref<Text> textSizeText;
    Ref<Button> interfaceScaleButton;
    Ref<Text> interfaceScaleText;
    Ref<Button> qualityButton;
    Ref<Text> qualityText;

    void Visit(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;

    /// Shows or hides the panel; in the game the back-to-menu and resume buttons show too.
    void Show(bool isActive);
    bool IsShown() const;

    /// "75" for 0.75; "1.5" for 1.5.
    static std::string VolumeLabel(float value);
    static std::string SensitivityLabel(float value);

    /// The resume button was pressed: the game plays on (a pause ends).
    ui::Event<> ResumeRequested;
    /// The layout button was pressed: the touch-control layout editor opens itself.
    ui::Event<> LayoutRequested;
    /// The keys button was pressed (true), or the settings closed (false): the key bindings
    /// screen shows or hides itself.
    ui::Event<bool> KeyBindingsShown;
    /// Every text was relabelled in a new language.
    ui::Event<> LocaleApplied;
    /// The language at start: the one chosen in the settings, else $LANGUAGE, $LC_ALL,
    /// $LC_MESSAGES or $LANG ("de_DE.UTF-8" is "de") when there are string tables for it, else
    /// English.
    static std::string StartLocale();
    /// Switches the language (stored as the player's choice when `store`) and relabels every
    /// text on the screens.
    static void ApplyLocale(const std::string& locale, bool store);

private:
    void BackToMenu();
    void OpenLayout();
    void ShowChoices();
    void NextLanguage();
    void NextWindowSize();
    void ToggleFullscreen();
};

}  // namespace gw
