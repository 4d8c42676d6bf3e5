/*
 * Runs the touch layout editor: the buttons, sliders and tabs wired in Awake act on the copies in
 * controls or on the single selected one. CaptureDefaults must run before ApplyCustom or
 * ApplyDefault changes a copy, so both Start and SetVisible call it. A slider moves the selected
 * copy at once, but storing the edit is left to SaveLayout; each opening applies the custom or the
 * default layout to the copies again.
 */
#include "game/ui/LayoutEditor.h"

#include <cstdio>

#include "engine/core/Scene.h"
#include "engine/io/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/core/AudioManager.h"
#include "game/core/GameUtils.h"
#include "game/core/SettingsMenu.h"
#include "game/ui/CheckpointHud.h"
#include "game/ui/DefenseHud.h"
#include "game/ui/MovableControl.h"

namespace gw {

namespace {

void PlayClick() {
    if (auto* audio = AudioManager::Instance()) audio->Play("ButtonClick");
}

// The buffer bounds the text and snprintf always ends it with a null; 1.26 becomes "1.3".
std::string OneDecimal(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", value);
    return buffer;
}

}  // namespace

void LayoutEditor::Visit(FieldVisitor& v) {
    GW_FIELD(v, panel);
    GW_FIELD(v, resetButton);
    GW_FIELD(v, saveButton);
    GW_FIELD(v, closeButton);
    GW_FIELD(v, sizeSlider);
    GW_FIELD(v, opacitySlider);
    GW_FIELD(v, sizeText);
    GW_FIELD(v, opacityText);
    GW_FIELD(v, controls);
    GW_FIELD(v, checkpointTabToggle);
    GW_FIELD(v, defenseTabToggle);
    GW_FIELD(v, checkpointGroup);
    GW_FIELD(v, defenseGroup);
}

void LayoutEditor::Awake() {
    // Kept with the settings menu across scene changes when it stands at a scene root.
    if (!transform()->parent()) SceneManager::DontDestroyOnLoad(gameObject());
    if (Button* b = resetButton.Get()) b->onClick.AddListener(this, [this] { ResetLayout(); });
    if (Button* b = saveButton.Get()) b->onClick.AddListener(this, [this] { SaveLayout(); });
    if (Button* b = closeButton.Get()) b->onClick.AddListener(this, [this] { Close(); });
    if (Slider* s = sizeSlider.Get())
        s->onValueChanged.AddListener(this, [this](float v) { OnSizeChanged(v); });
    if (Slider* s = opacitySlider.Get())
        s->onValueChanged.AddListener(this, [this](float v) { OnOpacityChanged(v); });
    if (Toggle* t = checkpointTabToggle.Get())
        t->onValueChanged.AddListener(this, [this](bool on) { ShowCheckpointGroup(on); });
    if (Toggle* t = defenseTabToggle.Get())
        t->onValueChanged.AddListener(this, [this](bool on) { ShowDefenseGroup(on); });
}

void LayoutEditor::Start() {
    CaptureDefaults();
    if (SettingsMenu* settings = SettingsMenu::Existing())
        settings->LayoutRequested.AddListener(this, [this] { SetVisible(true); });
}

// Two guards: defaultsChecked_ makes later calls on this object return at once, and kDefaultsKey
// in the preferences stops a later editor from capturing again, when the copies may no longer
// stand as the scene placed them.
void LayoutEditor::CaptureDefaults() {
    if (defaultsChecked_) return;
    defaultsChecked_ = true;
    if (Preferences::HasKey(kDefaultsKey)) return;
    Preferences::SetInt(kDefaultsKey, 1);
    for (const Ref<MovableControl>& ref : controls)
        if (MovableControl* c = ref.Get()) c->SaveDefault();
}

void LayoutEditor::SetVisible(bool isActive) {
    // Opened before its first frame (straight from the settings menu): the scene's layout
    // must become the default before any saved layout is applied over it.
    CaptureDefaults();
    if (CanvasGroup* group = panel.Get()) group->SetShown(isActive);
    if (isActive) {
        // One key decides for all copies together: until SaveLayout has set it, every copy gets
        // its default.
        const bool custom = Preferences::HasKey(kCustomKey);
        for (const Ref<MovableControl>& ref : controls)
            if (MovableControl* c = ref.Get()) custom ? c->ApplyCustom() : c->ApplyDefault();
        return;
    }
    // Without a selection, a late slider change can no longer reach a copy of the hidden editor.
    ClearSelection();
}

bool LayoutEditor::IsVisible() const {
    const CanvasGroup* group = panel.Get();
    return group && group->IsShown();
}

void LayoutEditor::ClearSelection() {
    selected_.Reset();
    for (const Ref<MovableControl>& ref : controls)
        if (MovableControl* c = ref.Get()) c->SetSelected(false);
}

// Null or the copy already selected changes nothing. selected_ is switched before the sliders are
// set, so a change event raised by SetValue lands on the new copy; in the other order it would
// write the new copy's size and alpha onto the old one.
void LayoutEditor::Select(MovableControl* customButton) {
    if (!customButton || customButton == selected_.Get()) return;
    selected_ = Ref<MovableControl>(customButton);
    // Reading x is enough for the slider, as OnSizeChanged writes one value to all three axes.
    if (Slider* s = sizeSlider.Get()) s->SetValue(customButton->transform()->localScale().x);
    if (Slider* s = opacitySlider.Get())
        if (CanvasGroup* g = customButton->group()) s->SetValue(g->alpha);
    for (const Ref<MovableControl>& ref : controls)
        if (MovableControl* c = ref.Get()) c->SetSelected(c == customButton);
}

// A value of 1.5 shows "1.5" and scales the selected copy to (1.5, 1.5, 1.5); with nothing
// selected only the text changes.
void LayoutEditor::OnSizeChanged(float value) {
    if (Text* t = sizeText.Get()) t->text = OneDecimal(value);
    if (MovableControl* c = selected_.Get())
        c->transform()->SetLocalScale(Vector3(value, value, value));
}

void LayoutEditor::OnOpacityChanged(float value) {
    if (Text* t = opacityText.Get()) t->text = OneDecimal(value);
    if (MovableControl* c = selected_.Get())
        if (CanvasGroup* g = c->group()) g->alpha = value;
}

// Leaves kCustomKey alone: once a custom layout was saved, a reset without SaveLayout gives way to
// ApplyCustom at the next opening.
void LayoutEditor::ResetLayout() {
    PlayClick();
    for (const Ref<MovableControl>& ref : controls)
        if (MovableControl* c = ref.Get()) c->ApplyDefault();
}

// Save comes last, after the key is set and every copy has had its SaveCustom call.
void LayoutEditor::SaveLayout() {
    PlayClick();
    if (!Preferences::HasKey(kCustomKey)) Preferences::SetInt(kCustomKey, 1);
    for (const Ref<MovableControl>& ref : controls)
        if (MovableControl* c = ref.Get()) c->SaveCustom();
    Preferences::Save();
}

// During a game session the HUDs that exist place their controls again; outside one there is only
// the panel to hide. Edits are not saved here.
void LayoutEditor::Close() {
    PlayClick();
    if (GameUtils::InGameSession()) {
        if (auto* hud = CheckpointHud::Existing()) hud->PlaceControls();
        if (auto* hud = DefenseHud::Existing()) hud->PlaceControls();
    }
    SetVisible(false);
}

// The selection goes first, since the selected copy may be in the group about to be hidden and the
// sliders would still change it there.
void LayoutEditor::ShowGroups(bool checkpoint) {
    PlayClick();
    ClearSelection();
    if (CanvasGroup* g = checkpointGroup.Get()) g->SetShown(checkpoint);
    if (CanvasGroup* g = defenseGroup.Get()) g->SetShown(!checkpoint);
}

// A toggle also reports being switched off; ignoring that lets a switch between the tabs run
// ShowGroups once, with one click sound.
void LayoutEditor::ShowCheckpointGroup(bool isOn) {
    if (isOn) ShowGroups(true);
}

void LayoutEditor::ShowDefenseGroup(bool isOn) {
    if (isOn) ShowGroups(false);
}

GW_REGISTER_COMPONENT(LayoutEditor);

}  // namespace gw
