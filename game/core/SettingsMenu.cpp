#include "game/core/SettingsMenu.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/AudioManager.h"
#include "game/core/GameUtils.h"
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

}  // namespace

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
}

void SettingsMenu::Start() {
    // Set without notifying: showing the stored value must not store it again.
    if (Slider* s = musicSlider.Get()) s->SetValueWithoutNotify(GameUtils::MusicVolume());
    if (Slider* s = effectsSlider.Get()) s->SetValueWithoutNotify(GameUtils::EffectsVolume());
    if (Slider* s = sensitivitySlider.Get()) s->SetValueWithoutNotify(GameUtils::Sensitivity());
    SetLabel(musicLabel, VolumeLabel(GameUtils::MusicVolume()));
    SetLabel(effectsLabel, VolumeLabel(GameUtils::EffectsVolume()));
    SetLabel(sensitivityLabel, SensitivityLabel(GameUtils::Sensitivity()));
}

bool SettingsMenu::IsShown() const {
    const CanvasGroup* group = panel.Get();
    return group && group->IsShown();
}

void SettingsMenu::Show(bool isActive) {
    if (CanvasGroup* group = panel.Get()) group->SetShown(isActive);
    if (!isActive) return;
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
