#include "game/ui/PauseMenu.h"

#include "engine/audio/AudioSource.h"
#include "engine/automation/Automation.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Window.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Focus.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Pointer.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UI.h"
#include "game/core/GameUtils.h"
#include "game/core/MenuButtons.h"
#include "game/core/SceneLoader.h"
#include "game/core/SceneSingleton.h"
#include "game/core/SettingsMenu.h"
#include "game/ui/LayoutEditor.h"
#include "game/ui/MenuNavigation.h"
#include "game/ui/TabletMenu.h"
#include "game/ui/ToolBelt.h"
#include "game/ui/UIManager.h"

namespace gw {

namespace {

constexpr int kToolKeys = 8;

// The mouse turns the view (the player controller captures it only then).
bool LookingAround() {
    return platform::IsCursorCaptured();
}

}  // namespace

void PauseMenu::Visit(FieldVisitor& v) {
    GW_FIELD(v, panel);
    GW_FIELD(v, resumeButton);
    GW_FIELD(v, settingsButton);
    GW_FIELD(v, mainMenuButton);
    GW_FIELD(v, quitButton);
}

void PauseMenu::Awake() {
    WireButton(resumeButton, this, [this] { Resume(); });
    WireButton(settingsButton, this, [this] { OpenSettings(); });
    WireButton(mainMenuButton, this, [this] { BackToMainMenu(); });
    WireButton(quitButton, this, [] { Application::Quit(); });
    ShowPanel(false);
    // The settings' own Resume, opened from here, resumes the game, not this menu.
    if (SettingsMenu* settings = SettingsMenu::Existing())
        settings->ResumeRequested.AddListener(this, [this] { Resume(); });
}

void PauseMenu::OnDestroy() {
    // Leaving the scene paused must not leave the next one frozen.
    if (paused_) Time::SetTimeScale(pausedTimeScale_);
}

bool PauseMenu::IsShown() const {
    const CanvasGroup* group = panel.Get();
    return group && group->IsShown();
}

void PauseMenu::ShowPanel(bool shown) {
    if (CanvasGroup* group = panel.Get()) group->SetShown(shown);
}

void PauseMenu::Pause() {
    if (paused_) return;
    paused_ = true;
    pausedTimeScale_ = Time::timeScale();
    Time::SetTimeScale(0.f);
    // Every sound that plays now, the music included, waits for the resume.
    std::vector<AudioSource*> sources;
    SceneManager::FindObjectsOfType(sources);
    pausedSources_.clear();
    for (AudioSource* s : sources) {
        if (!s->isPlaying()) continue;
        s->Pause();
        pausedSources_.emplace_back(s);
    }
    ShowPanel(true);
    ui::ClearFocus();
}

void PauseMenu::Resume() {
    settingsOpen_ = false;
    if (auto* settings = SettingsMenu::Existing(); settings && settings->IsShown())
        settings->Show(false);
    ShowPanel(false);
    if (!paused_) return;
    paused_ = false;
    Time::SetTimeScale(pausedTimeScale_);
    for (const Ref<AudioSource>& s : pausedSources_)
        if (AudioSource* source = s.Get()) source->UnPause();
    pausedSources_.clear();
}

void PauseMenu::OpenSettings() {
    auto* settings = SettingsMenu::Instance();
    if (!settings) return;
    settingsOpen_ = true;
    ShowPanel(false);
    settings->Show(true);
}

void PauseMenu::BackToMainMenu() {
    LeavingForMainMenu.Invoke();
    Resume();
    GameUtils::SetInGameSession(false);
    if (auto* loader = SceneLoader::Instance()) loader->Load(kMainMenuScene);
}

bool PauseMenu::Back() {
    if (MenuNavigation::CloseFrontMenu()) return true;
    if (IsShown()) {
        Resume();
        return true;
    }
    // The window in front closes the way its own close button does.
    if (Selectable* close = ui::ReachableControlNamed("closeButton"))
        if (ui::Click(close).ok()) return true;
    Pause();
    return true;
}

void PauseMenu::ToggleTablet() {
    UIManager* tablet = UIManager::Existing();
    if (!tablet) return;
    if (tablet->IsVisible()) {
        if (Button* close = tablet->closeButton.Get()) ui::Click(close);
        return;
    }
    // Only from the working day's view, and only once the tablet is the player's.
    TabletMenu* menu = TabletMenu::Existing();
    if (!menu || !menu->IsVisible() || paused_ || ui::CoversScreenCentre()) return;
    Button* button = menu->tabletButton.Get();
    if (!button || !button->gameObject()->activeSelf()) return;
    menu->OpenTablet();
}

void PauseMenu::ToolShortcuts() {
    ToolBelt* belt = SceneSingleton<ToolBelt>::Existing();
    if (!belt || paused_ || !LookingAround()) return;
    for (int i = 0; i < kToolKeys; ++i) {
        const std::string name = "tool" + std::to_string(i + 1) + "Button";
        if (Input::GetButtonDown(name) && belt->HoldsToolAt(i)) {
            belt->SelectTool(i);
            return;
        }
    }
    const bool previous = Input::GetButtonDown("previousToolButton");
    if (!previous && !Input::GetButtonDown("nextToolButton")) return;
    // The d-pad steps through the tools the player has, round to the start.
    const int count = belt->SlotCount();
    int at = belt->HeldSlot();
    for (int n = 0; n < count; ++n) {
        at = previous ? (at <= 0 ? count - 1 : at - 1) : (at + 1) % count;
        if (belt->HoldsToolAt(at)) {
            belt->SelectTool(at);
            return;
        }
    }
}

void PauseMenu::Update() {
    // The settings opened from here lead back here.
    if (settingsOpen_) {
        auto* settings = SettingsMenu::Existing();
        // The layout editor opened from the settings is still on the way back.
        const LayoutEditor* editor = LayoutEditor::Existing();
        const bool editing = editor && editor->IsVisible();
        if ((!settings || !settings->IsShown()) && !editing) {
            settingsOpen_ = false;
            if (paused_) ShowPanel(true);
        }
    }
    if (MenuNavigation::KeysTaken()) return;
    const platform::Window* window = platform::Window::Current();
    if (window && !window->hasFocus() && !paused_) Pause();

    // What covers the screen centre is asked only when the pad's B would close it.
    const bool back = Input::GetKeyDown(KeyCode::Escape) ||
                      Input::GetButtonDown("settingsButton") ||
                      (Input::GetGamepadButtonDown(GamepadButton::B) && ui::CoversScreenCentre());
    if (back) {
        Back();
        return;
    }
    if (Input::GetButtonDown("tabletButton")) ToggleTablet();
    ToolShortcuts();
}

GW_REGISTER_COMPONENT(PauseMenu);

namespace {

// `query paused` (null outside the game scene) and `query cursor`: {"captured": the mouse
// turns the view, "windowOpen": a window takes the middle of the screen, "at": the name of
// what is there}.
struct PauseQueries {
    PauseQueries() {
        automation::RegisterQuery("paused", [](const std::string&) {
            const PauseMenu* menu = PauseMenu::Existing();
            return automation::Result::Ok({{"value", menu ? Json(menu->IsPaused()) : Json()}});
        });
        automation::RegisterQuery("binding", [](const std::string& name) {
            const ButtonBinding* b = Input::FindButtonBinding(name);
            // An axis: its key pairs [negative, positive] and its value now.
            if (const AxisBinding* a = b ? nullptr : Input::FindAxisBinding(name)) {
                Json pairs = Json::array();
                for (const AxisBinding::KeyPair& k : a->keys)
                    pairs.push_back({std::string(KeyCodeName(k.negative)),
                                     std::string(KeyCodeName(k.positive))});
                return automation::Result::Ok(
                    {{"value", {{"keys", pairs}, {"value", Input::GetAxisRaw(name)}}}});
            }
            if (!b) return automation::Result::Error("no binding " + name);
            Json keys = Json::array();
            for (KeyCode k : b->keys) keys.push_back(std::string(KeyCodeName(k)));
            Json pad = Json::array();
            for (GamepadButton p : b->padButtons) pad.push_back(std::string(GamepadButtonName(p)));
            for (GamepadAxis t : b->padTriggers) pad.push_back(std::string(GamepadAxisName(t)));
            return automation::Result::Ok(
                {{"value", {{"keys", keys}, {"pad", pad}, {"held", Input::GetButton(name)}}}});
        });
        // `query window`: {"fullscreen", "width", "height" (the windowed size)}, null without
        // a window.
        automation::RegisterQuery("window", [](const std::string&) {
            const platform::Window* w = platform::Window::Current();
            if (!w) return automation::Result::Ok({{"value", Json()}});
            int width = 0, height = 0;
            w->WindowedSize(width, height);
            return automation::Result::Ok(
                {{"value",
                  {{"fullscreen", w->fullscreen()}, {"width", width}, {"height", height}}}});
        });
        // `query focus`: the focused control's object name (null when none); `query focus
        // PATH`: whether the control at PATH is the focused one.
        automation::RegisterQuery("focus", [](const std::string& path) {
            const Selectable* focused = ui::FocusedControl();
            if (path.empty())
                return automation::Result::Ok(
                    {{"value", focused ? Json(focused->gameObject()->name) : Json()}});
            const GameObject* at = ui::FindControl(path);
            if (!at) return automation::Result::Error("no control " + path);
            return automation::Result::Ok(
                {{"value", focused != nullptr && focused->gameObject() == at}});
        });
        automation::RegisterQuery("cursor", [](const std::string&) {
            const Graphic* at = ui::WindowAtScreenCentre();
            return automation::Result::Ok({{"value",
                                            {{"captured", Input::mouseCaptured()},
                                             {"windowOpen", at != nullptr},
                                             {"at", at ? Json(at->gameObject()->name) : Json()}}}});
        });
    }
} gPauseQueries;

}  // namespace

}  // namespace gw
