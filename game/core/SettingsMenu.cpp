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
#include "game/core/PlayerSettings.h"
#include "game/core/SceneLoader.h"

namespace gw {

namespace {

void Click() {
    if (auto* audio = AudioManager::Instance()) audio->Play("ButtonClick");
}

void SetLabel(const Ref<Text>& label, const std::string& text) {
    if (Text* t = label.Get()) t->text = text;
}

void Wire(const Ref<Button>& button, Component* owner, std::function<void()> action) {
    if (Button* b = button.Get()) b->onClick.AddListener(owner, std::move(action));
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
    if (!value || !*value) return {};
    std::string s = value;
    s = s.substr(0, s.find_first_of("_.@:"));
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s == "c" || s == "posix" ? std::string() : s;
}

bool IsFullscreen() {
    if (const platform::Window* w = platform::Window::Current()) return w->fullscreen();
    return Preferences::GetInt(platform::kFullscreenPreference, 0) == 1;
}

}  // namespace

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
    if (!Available(locale)) return;
    Localization::SetLocale(locale);
    if (store) Preferences::SetString(kLanguageKey, locale);
    std::vector<LocalizedText*> texts;
    SceneManager::FindObjectsOfType(texts, true);
    for (LocalizedText* t : texts) t->Refresh();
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
}

void SettingsMenu::NextLanguage() {
    const std::vector<std::string> all = Localization::AvailableLocales();
    if (all.empty()) return;
    std::size_t at = 0;
    while (at < all.size() && all[at] != Localization::Locale()) ++at;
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
    Wire(closeButton, this, [this] {
        Click();
        Show(false);
    });
    Wire(backToMenuButton, this, [this] {
        Click();
        BackToMenu();
    });
    Wire(resumeButton, this, [this] {
        Click();
        Show(false);
    });
    Wire(layoutButton, this, [this] {
        Click();
        OpenLayout();
    });
    Wire(invertLookButton, this, [this] {
        Click();
        PlayerSettings::SetInvertLook(!PlayerSettings::InvertLook());
        ShowChoices();
    });
    Wire(fullscreenButton, this, [this] {
        Click();
        const bool on = !IsFullscreen();
        Preferences::SetInt(platform::kFullscreenPreference, on ? 1 : 0);
        if (platform::Window* w = platform::Window::Current()) w->SetFullscreen(on);
        ShowChoices();
    });
    Wire(languageButton, this, [this] {
        Click();
        NextLanguage();
    });
    Wire(keysButton, this, [this] {
        Click();
        KeyBindingsShown.Invoke(true);
    });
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
    if (CanvasGroup* group = panel.Get()) group->SetShown(false);
    // The language is chosen before any screen is labelled.
    ApplyLocale(StartLocale(), false);
}

void SettingsMenu::Start() {
    // Set without notifying: showing the stored value must not store it again.
    if (Slider* s = musicSlider.Get()) s->SetValueWithoutNotify(GameUtils::MusicVolume());
    if (Slider* s = effectsSlider.Get()) s->SetValueWithoutNotify(GameUtils::EffectsVolume());
    if (Slider* s = sensitivitySlider.Get()) s->SetValueWithoutNotify(GameUtils::Sensitivity());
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
        KeyBindingsShown.Invoke(false);
        return;
    }
    ShowChoices();
    const bool inGame = GameUtils::InGameSession();
    if (Button* b = backToMenuButton.Get()) b->gameObject()->SetActive(inGame);
    if (Button* b = resumeButton.Get()) b->gameObject()->SetActive(inGame);
}

void SettingsMenu::BackToMenu() {
    GameUtils::SetInGameSession(false);
    if (auto* loader = SceneLoader::Instance()) loader->Load(kMainMenuScene);
    Show(false);
}

void SettingsMenu::OpenLayout() {
    LayoutRequested.Invoke();
    Show(false);
}

GW_REGISTER_COMPONENT(SettingsMenu);

}  // namespace gw
