#pragma once
// The hint panel: the spoken tutorial and survivor lines as subtitles (playing their voice
// when the panel speaks them), and short messages with an optional money amount. A new
// message replaces the shown one and restarts its time; a new hint replaces the shown one
// and cancels a pending auto-hide.
//
// The subtitles find their own place: at the desk the top of the screen, clear of the
// survivor's face and body in the middle; with a window open, the free spot nearest the top
// that lies over none of the window's controls nor, where the room allows, the texts of the
// window on top (the box grows narrower and taller to fit beside it); never over a HUD
// control. They step aside
// (hide) while a verdict waits for its confirmation.
#include <string>
#include <vector>

#include "engine/core/DelayTimer.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Rect.h"
#include "game/core/SceneSingleton.h"
#include "game/ui/SpeechLine.h"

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

    /// The middle of the desk view where the survivor stands, as fractions of the screen
    /// (x from the left, y from the top): subtitles keep out of it while no window is open.
    static constexpr float kSurvivorLeft = 0.3f, kSurvivorRight = 0.7f, kSurvivorTop = 0.22f;
    /// Room kept between the boxes and the screen edge, in canvas units.
    static constexpr float kEdgeRoom = 16.f;

    void Visit(FieldVisitor& v) override;
    void Awake() override;
    void Update() override;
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
    /// Hides the subtitles whenever `box` (a confirmation question) is on the screen; they
    /// come back, if still shown, when it goes.
    void HoldBackWhileShown(GameObject* box);
    bool HeldBack() const { return heldBack_; }
    /// Places the hint and message boxes for what the screen shows now.
    void Place();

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
    void SetHeldBack(bool held);
    /// Shown, not held back, and subtitles wanted.
    bool HintOnScreen() const;
    std::vector<Ref<GameObject>> holders_;
    bool heldBack_ = false;
    float placeTimer_ = 0.f;
    Vector2 placedFor_{0, 0};
    std::vector<ui::Rect> keepClear_;
    std::vector<ui::Rect> windowText_;
    /// The frame of the window in front (screen pixels), empty when none is open.
    ui::Rect windowFrame_{0, 0, 0, 0};
    /// The hint box's size in the layout (canvas units), its widest shape.
    Vector2 hintSize_{0, 0};
    /// The hint box's size and centre (pixels) lying over the least of the open windows.
    void FitHintBeside(float scale, const Vector2& preferred, float room, float step);
    /// What the last fit was worked out for, and its answer.
    struct Fit {
        std::vector<ui::Rect> keepClear, windowText;
        ui::Rect frame{0, 0, 0, 0};
        std::string line;
        float scale = 0.f;
        Vector2 size{0, 0}, at{0, 0};
    } fitFor_;
};

}  // namespace gw
