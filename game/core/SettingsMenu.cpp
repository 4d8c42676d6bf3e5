/*
 * Turns button presses and slider moves into stored settings and keeps the labels in step with
 * them. Awake wires the controls, hides the panel and applies the start language; Start then fills
 * the sliders from the stored values. The on/off and cycling buttons change one setting and end in
 * ShowChoices, which rebuilds their labels from the current state, so no label text has to be kept
 * up to date by hand. The resume, layout and key bindings buttons raise events for others to act
 * on, while the way to the main menu goes through SceneLoader.
 */
#include "game/core/SettingsMenu.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Scene.h"
#include "engine/io/Localization.h"
#include "engine/io/Preferences.h"
#include "engine/platform/Window.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/AudioManager.h"
#include "game/core/GameUtils.h"
#include "game/core/LocalizedText.h"
#include "game/core/MenuButtons.h"
#include "game/core/PlayerSettings.h"
#include "game/core/QualitySetup.h"
#include "game/core/SceneLoader.h"

namespace gw {

namespace {

void SetLabel(const Ref<Text>& label, const std::string& text) {
    if (Text* t = label.Get()) t->text = text;
}

constexpr const char* kLanguageKey = "Language";

std::string OnOff(const char* key, bool on) {
    return GameUtils::Localize(key) + ": " +
           GameUtils::Localize(on ? "SETTINGS_ON" : "SETTINGS_OFF");
}

bool Available(const std::string& locale) {
    for (const std::string& l : Localization::AvailableLocales())
        if (l == locale) return true;
    return false;
}

// "de_DE.UTF-8" -> "de"; "C" and "POSIX" say nothing.
std::string LanguageOf(const char* value) {
    // getenv gives null for a variable that is not set, and a std::string must not be built from
    // null.
    if (!value || !*value) return {};
    std::string s = value;
    // Without a separator the search gives npos and the whole text stays: "de" remains "de", while
    // the list "de:en" gives its first language, "de".
    s = s.substr(0, s.find_first_of("_.@:"));
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char can hold.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s == "c" || s == "posix" ? std::string() : s;
}

// The live window decides; the stored preference stands in when there is no window, and an unset
// one means windowed.
bool IsFullscreen() {
    if (const platform::Window* w = platform::Window::Current()) return w->fullscreen();
    return Preferences::GetInt(platform::kFullscreenPreference, 0) == 1;
}

// The size the player chose for the window, when it is one the game could open.
bool StoredWindowSize(WindowSize& size) {
    // An unset side reads as 0 and fails the range check below, so "never chosen" and "unusable"
    // give the same answer. `size` is overwritten even when the result is false, so callers must
    // go by the result.
    size = {Preferences::GetInt(platform::kWindowWidthPreference, 0),
            Preferences::GetInt(platform::kWindowHeightPreference, 0)};
    auto fits = [](int side) { return side >= 320 && side <= 16384; };
    return fits(size.width) && fits(size.height);
}

// The window's size now when windowed, else the one it will have when windowed again.
WindowSize CurrentWindowSize() {
    WindowSize size;
    const platform::Window* w = platform::Window::Current();
    if (w && !w->fullscreen()) {
        w->WindowedSize(size.width, size.height);
        return size;
    }
    if (StoredWindowSize(size)) return size;
    // `size` now holds the rejected stored values, so a fresh one is returned instead.
    return {};
}

std::string SizeLabel(WindowSize size) {
    if (size.width <= 0 || size.height <= 0) return "-";
    return std::to_string(size.width) + " \u00d7 " + std::to_string(size.height);
}

// Rounds to the nearest whole percent, since a cut would show one too little when the float
// product falls just below a whole number; 1.25 reads "125%".
std::string Percent(float scale) {
    return std::to_string(static_cast<int>(std::lround(scale * 100.f))) + "%";
}

}  // namespace

// A stored choice wins if its string tables still exist. Otherwise the first variable that names a
// language decides, even when that language is not available: with LC_ALL "fr_FR" and LANG
// "de_DE", and tables for "de" but not "fr", the result is the default locale and LANG is not
// asked. Variables that are unset, empty, "C" or "POSIX" are passed over.
std::string SettingsMenu::StartLocale() {
    const std::string chosen = Preferences::GetString(kLanguageKey, "");
    if (!chosen.empty() && Available(chosen)) return chosen;
    for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const std::string lang = LanguageOf(std::getenv(var));
        if (lang.empty()) continue;
        return Available(lang) ? lang : Localization::kDefaultLocale;
    }
    return Localization::kDefaultLocale;
}

void SettingsMenu::ApplyLocale(const std::string& locale, bool store) {
    // An unknown locale changes nothing: neither the language in use nor the stored choice.
    if (!Available(locale)) return;
    Localization::SetLocale(locale);
    if (store) Preferences::SetString(kLanguageKey, locale);
    std::vector<LocalizedText*> texts;
    // The locale is already switched here, so each Refresh reads the new tables. `true` takes in
    // inactive objects, so a screen that is hidden now opens in the new language later.
    SceneManager::FindObjectsOfType(texts, true);
    for (LocalizedText* t : texts) t->Refresh();
    // Existing rather than Instance, because a language may be applied where there is no settings
    // menu, and that is no error. The event comes last, so its listeners find the texts already
    // relabelled.
    if (SettingsMenu* menu = SettingsMenu::Existing()) {
        menu->ShowChoices();
        menu->LocaleApplied.Invoke();
    }
}

void SettingsMenu::ShowChoices() {
    SetLabel(invertLookText, OnOff("SETTINGS_INVERT_LOOK", PlayerSettings::InvertLook()));
    SetLabel(fullscreenText, OnOff("SETTINGS_FULLSCREEN", IsFullscreen()));
    SetLabel(languageText, GameUtils::Localize("SETTINGS_LANGUAGE") + ": " +
                               GameUtils::Localize("LANGUAGE_NAME"));
    SetLabel(subtitlesText, OnOff("SETTINGS_SUBTITLES", PlayerSettings::Subtitles()));
    SetLabel(textSizeText,
             GameUtils::Localize("SETTINGS_TEXT_SIZE") + ": " +
                 GameUtils::Localize(PlayerSettings::TextSizeKey(PlayerSettings::GetTextSize())));
    SetLabel(interfaceScaleText, GameUtils::Localize("SETTINGS_INTERFACE_SCALE") + ": " +
                                     Percent(PlayerSettings::InterfaceScale()));
    SetLabel(windowSizeText,
             GameUtils::Localize("SETTINGS_WINDOW_SIZE") + ": " + SizeLabel(CurrentWindowSize()));
    SetLabel(qualityText,
             GameUtils::Localize("SETTINGS_QUALITY") + ": " +
                 GameUtils::Localize(QualitySetup::LevelKey(QualitySetup::CurrentLevel())));
}

void SettingsMenu::NextWindowSize() {
    WindowSize usable;
    platform::Window* w = platform::Window::Current();
    if (w) w->UsableScreenSize(usable.width, usable.height);
    const WindowSize next =
        PlayerSettings::NextWindowSize(PlayerSettings::WindowSizes(usable), CurrentWindowSize());
    // Stored before anything is shown: in full screen CurrentWindowSize reads these preferences,
    // so the label shows the new size at once and the next press steps on from it.
    Preferences::SetInt(platform::kWindowWidthPreference, next.width);
    Preferences::SetInt(platform::kWindowHeightPreference, next.height);
    // In full screen the size waits for the window.
    if (w && !w->fullscreen()) w->SetWindowSize(next.width, next.height);
    ShowChoices();
}

void SettingsMenu::ToggleFullscreen() {
    // Flips the state the window really has, not the stored preference, which may differ from it.
    const bool on = !IsFullscreen();
    Preferences::SetInt(platform::kFullscreenPreference, on ? 1 : 0);
    if (platform::Window* w = platform::Window::Current()) {
        w->SetFullscreen(on);
        // Back in a window: the size chosen meanwhile.
        WindowSize size;
        // The window is asked again after SetFullscreen, so the size is applied only if it did
        // leave full screen.
        if (!on && !w->fullscreen() && StoredWindowSize(size))
            w->SetWindowSize(size.width, size.height);
    }
    ShowChoices();
}

void SettingsMenu::NextLanguage() {
    const std::vector<std::string> all = Localization::AvailableLocales();
    // The remainder below is undefined for a size of zero.
    if (all.empty()) return;
    std::size_t at = 0;
    while (at < all.size() && all[at] != Localization::Locale()) ++at;
    // Wraps round at the end: with three languages the last, index 2, leads to (2 + 1) % 3 = 0.
    ApplyLocale(all[(at + 1) % all.size()], true);
}

void SettingsMenu::Visit(FieldVisitor& v) {
    GW_FIELD(v, panel);
    GW_FIELD(v, closeButton);
    GW_FIELD(v, backToMenuButton);
    GW_FIELD(v, resumeButton);
    GW_FIELD(v, layoutButton);
    GW_FIELD(v, musicSlider);
    GW_FIELD(v, effectsSlider);
    GW_FIELD(v, sensitivitySlider);
    GW_FIELD(v, musicLabel);
    GW_FIELD(v, effectsLabel);
    GW_FIELD(v, sensitivityLabel);
    GW_FIELD(v, invertLookButton);
    GW_FIELD(v, invertLookText);
    GW_FIELD(v, fullscreenButton);
    GW_FIELD(v, fullscreenText);
    GW_FIELD(v, languageButton);
    GW_FIELD(v, languageText);
    GW_FIELD(v, keysButton);
    GW_FIELD(v, windowSizeButton);
    GW_FIELD(v, windowSizeText);
    GW_FIELD(v, subtitlesButton);
    GW_FIELD(v, subtitlesText);
    GW_FIELD(v, textSizeButton);
    GW_FIELD(v, textSizeText);
    GW_FIELD(v, interfaceScaleButton);
    GW_FIELD(v, interfaceScaleText);
    GW_FIELD(v, qualityButton);
    GW_FIELD(v, qualityText);
}

std::string SettingsMenu::VolumeLabel(float value) {
    return std::to_string(static_cast<int>(std::lround(value * 100.f)));
}

std::string SettingsMenu::SensitivityLabel(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", static_cast<double>(value));
    return buffer;
}

void SettingsMenu::Awake() {
    if (!transform()->parent()) SceneManager::DontDestroyOnLoad(gameObject());
    WireButton(closeButton, this, [this] { Show(false); });
    WireButton(backToMenuButton, this, [this] { BackToMenu(); });
    // Closes the panel before raising the event, so listeners find the settings already hidden.
    WireButton(resumeButton, this, [this] {
        Show(false);
        ResumeRequested.Invoke();
    });
    WireButton(layoutButton, this, [this] { OpenLayout(); });
    WireButton(invertLookButton, this, [this] {
        PlayerSettings::SetInvertLook(!PlayerSettings::InvertLook());
        ShowChoices();
    });
    WireButton(fullscreenButton, this, [this] { ToggleFullscreen(); });
    WireButton(windowSizeButton, this, [this] { NextWindowSize(); });
    WireButton(subtitlesButton, this, [this] {
        PlayerSettings::SetSubtitles(!PlayerSettings::Subtitles());
        ShowChoices();
    });
    WireButton(textSizeButton, this, [this] {
        PlayerSettings::SetTextSize(PlayerSettings::NextTextSize(PlayerSettings::GetTextSize()));
        ShowChoices();
    });
    WireButton(interfaceScaleButton, this, [this] {
        PlayerSettings::SetInterfaceScale(
            PlayerSettings::NextInterfaceScale(PlayerSettings::InterfaceScale()));
        ShowChoices();
    });
    WireButton(languageButton, this, [this] { NextLanguage(); });
    WireButton(qualityButton, this, [this] {
        QualitySetup::ChooseLevel(QualitySetup::NextLevel(QualitySetup::CurrentLevel()));
        ShowChoices();
    });
    WireButton(keysButton, this, [this] { KeyBindingsShown.Invoke(true); });
    // The three sliders store each change and update their own labels here, because ShowChoices
    // does not touch these labels.
    if (Slider* s = musicSlider.Get())
        s->onValueChanged.AddListener(this, [this](float value) {
            GameUtils::SetMusicVolume(value);
            SetLabel(musicLabel, VolumeLabel(value));
        });
    if (Slider* s = effectsSlider.Get())
        s->onValueChanged.AddListener(this, [this](float value) {
            GameUtils::SetEffectsVolume(value);
            SetLabel(effectsLabel, VolumeLabel(value));
        });
    if (Slider* s = sensitivitySlider.Get())
        s->onValueChanged.AddListener(this, [this](float value) {
            GameUtils::SetSensitivity(value);
            SetLabel(sensitivityLabel, SensitivityLabel(value));
        });
    // Hides the panel directly instead of through Show(false), which would also raise
    // KeyBindingsShown.
    if (CanvasGroup* group = panel.Get()) group->SetShown(false);
    PlayerSettings::ApplyToScreen();
    // The language is chosen before any screen is labelled.
    ApplyLocale(StartLocale(), false);
}

void SettingsMenu::Start() {
    // Set without notifying: showing the stored value must not store it again.
    if (Slider* s = musicSlider.Get()) s->SetValueWithoutNotify(GameUtils::MusicVolume());
    if (Slider* s = effectsSlider.Get()) s->SetValueWithoutNotify(GameUtils::EffectsVolume());
    if (Slider* s = sensitivitySlider.Get()) s->SetValueWithoutNotify(GameUtils::Sensitivity());
    // The slider listeners did not run above, so their labels have to be written here.
    SetLabel(musicLabel, VolumeLabel(GameUtils::MusicVolume()));
    SetLabel(effectsLabel, VolumeLabel(GameUtils::EffectsVolume()));
    SetLabel(sensitivityLabel, SensitivityLabel(GameUtils::Sensitivity()));
    ShowChoices();
}

bool SettingsMenu::IsShown() const {
    const CanvasGroup* group = panel.Get();
    return group && group->IsShown();
}

void SettingsMenu::Show(bool isActive) {
    if (CanvasGroup* group = panel.Get()) group->SetShown(isActive);
    if (!isActive) {
        // However the settings are closed, the key bindings screen goes with them, since each way
        // out passes through Show(false).
        KeyBindingsShown.Invoke(false);
        return;
    }
    // Relabels on each opening, because a setting such as full screen may have changed while the
    // panel was hidden.
    ShowChoices();
    const bool inGame = GameUtils::InGameSession();
    if (Button* b = backToMenuButton.Get()) b->gameObject()->SetActive(inGame);
    if (Button* b = resumeButton.Get()) b->gameObject()->SetActive(inGame);
}

void SettingsMenu::BackToMenu() {
    // The session ends before the menu scene is asked for. Loading goes on in the background, so
    // the panel can still be closed after it; without a loader the panel closes all the same.
    GameUtils::SetInGameSession(false);
    if (auto* loader = SceneLoader::Instance()) loader->Load(kMainMenuScene);
    Show(false);
}

void SettingsMenu::OpenLayout() {
    // Listeners run while the panel is still shown, the other way round from the resume button.
    LayoutRequested.Invoke();
    Show(false);
}

GW_REGISTER_COMPONENT(SettingsMenu);

}  // namespace gw
