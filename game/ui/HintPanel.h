#pragma once
// The hint panel: the spoken tutorial and survivor lines as subtitles (playing their voice
// when the panel speaks them), and short messages with an optional money amount. A new
// message replaces the shown one and restarts its time; a new hint replaces the shown one
// and cancels a pending auto-hide.
#include <string>

#include "engine/core/DelayTimer.h"
#include "engine/core/GameObject.h"
#include "game/core/SceneSingleton.h"
#include "game/days/SpeechLine.h"

namespace gw {

class AudioSource;
class RectTransform;
class Text;

class HintPanel final : public Component, public SceneSingleton<HintPanel> {
    GW_COMPONENT(HintPanel)
public:
    /// What a hint stays after its voice ends when it hides itself.
    static constexpr float kAutoHidePad = 0.5f;

    // Scene settings.
    Ref<GameObject> messageBox;
    Ref<Text> messageText;
    Ref<Text> moneyText;
    /// Rebuilt before a new hint, so the box fits the new text.
    Ref<RectTransform> hintLayout;
    Ref<GameObject> hintBox;
    Ref<Text> hintText;
    Ref<AudioSource> voiceSource;

    void Visit(FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

    /// Shows the line's text (and plays its voice when the panel speaks it); with autoHide
    /// the hint goes 0.5 s after the voice's length.
    void ShowHint(const SpeechLine& speakData, bool autoHide);
    void HideHint();
    /// A short message for `time` seconds.
    void ShowMessage(const std::string& msg, float time);
    /// A short message with a coloured money amount for `time` seconds.
    void ShowMoneyMessage(const std::string& msg, int money, float time);
    /// True while the panel's voice is playing.
    bool IsSpeaking() const;

    bool MessageShown() const { return messageShown_; }
    bool HintShown() const { return hintShown_; }
    bool HintAutoHiding() const { return hintAutoHiding_; }

private:
    void Show(const std::string& msg, const std::string& money, float time);
    bool messageShown_ = false;
    TimerHandle messageTimer_ = 0;
    bool hintAutoHiding_ = false;
    TimerHandle hintTimer_ = 0;
    bool hintShown_ = false;
};

}  // namespace gw
