#include "game/ui/HintPanel.h"

#include "engine/audio/AudioSource.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameUtils.h"
#include "game/core/PlayerSettings.h"

namespace gw {

void HintPanel::Visit(FieldVisitor& v) {
    GW_FIELD(v, messageBox);
    GW_FIELD(v, messageText);
    GW_FIELD(v, moneyText);
    GW_FIELD(v, hintLayout);
    GW_FIELD(v, hintBox);
    GW_FIELD(v, hintText);
    GW_FIELD(v, voiceSource);
}

void HintPanel::Awake() {
    if (GameObject* box = messageBox.Get()) box->SetActive(false);
    if (GameObject* box = hintBox.Get()) box->SetActive(false);
}

void HintPanel::OnDestroy() {
    DelayTimer::Cancel(messageTimer_);
    DelayTimer::Cancel(hintTimer_);
}

void HintPanel::Show(const std::string& msg, const std::string& money, float time) {
    if (messageShown_) {
        DelayTimer::Cancel(messageTimer_);
    } else if (GameObject* box = messageBox.Get()) {
        box->SetActive(true);
    }
    if (Text* t = messageText.Get()) t->text = msg;
    if (Text* t = moneyText.Get()) t->text = money;
    messageShown_ = true;
    messageTimer_ = DelayTimer::Register(
        time,
        [this] {
            messageTimer_ = 0;
            if (GameObject* box = messageBox.Get()) box->SetActive(false);
            messageShown_ = false;
        },
        {}, false, false, this);
}

void HintPanel::ShowMessage(const std::string& msg, float time) { Show(msg, std::string(), time); }

void HintPanel::ShowMoneyMessage(const std::string& msg, int money, float time) {
    Show(msg, GameUtils::MoneyText(money), time);
}

void HintPanel::ShowHint(const SpeechLine& speakData, bool autoHide) {
    DelayTimer::Cancel(hintTimer_);
    hintTimer_ = 0;
    hintAutoHiding_ = false;
    // With subtitles off a spoken line is only heard.
    if (GameObject* box = hintBox.Get()) box->SetActive(PlayerSettings::Subtitles());
    hintShown_ = true;
    if (Text* t = hintText.Get()) t->text = GameUtils::Localize(speakData.textKey);
    if (RectTransform* layout = hintLayout.Get())
        if (auto* group = layout->GetComponent<LayoutGroup>()) group->Rebuild();
    AudioSource* source = voiceSource.Get();
    if (source && source->isPlaying()) source->Stop();
    AudioClipPtr clip = speakData.voiceClip();
    if (speakData.speaksOnPanel && source && clip) {
        source->clip = clip;
        source->loop = false;
        source->Play();
    }
    if (!autoHide) return;
    hintAutoHiding_ = true;
    const float length = clip ? clip->length() : 0.f;
    hintTimer_ = DelayTimer::Register(
        length + kAutoHidePad,
        [this] {
            hintTimer_ = 0;
            hintAutoHiding_ = false;
            HideHint();
        },
        {}, false, false, this);
}

void HintPanel::HideHint() {
    hintShown_ = false;
    if (GameObject* box = hintBox.Get()) box->SetActive(false);
}

bool HintPanel::IsSpeaking() const {
    const AudioSource* source = voiceSource.Get();
    return source && source->isPlaying();
}

GW_REGISTER_COMPONENT(HintPanel);

}  // namespace gw
