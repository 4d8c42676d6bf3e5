/*
 * Shows two boxes, a timed message with an optional money text and a spoken hint, and keeps both
 * off the controls and windows around them. Show and ShowHint fill a box and place it at once, and
 * Update places it again while it is up. Place gathers the areas to keep clear, puts the hint down
 * first and the message second, and beside an open window it tries narrower shapes for the hint.
 * Whether the hint is wanted, held back or allowed by the subtitle setting is kept apart, and
 * HintOnScreen joins the three.
 */
#include "game/ui/HintPanel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/render/TextMeasure.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "game/core/GameUtils.h"
#include "game/core/PlayerSettings.h"
#include "game/ui/ScreenRoom.h"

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
    if (GameObject* box = hintBox.Get()) {
        box->SetActive(false);
        // The size is taken before a fit can change it, because FitHintBeside scales its widths
        // from it and Place returns to it once no window is open.
        if (const RectTransform* rect = box->GetComponent<RectTransform>())
            hintSize_ = rect->size();
    }
}

namespace {

// How often the boxes look for their place while shown (unscaled seconds).
constexpr float kPlaceInterval = 0.1f;
// The grid the search steps over, in canvas units.
constexpr float kPlaceStep = 24.f;

// Narrower shapes the hint box takes beside an open window, as parts of its full width.
constexpr float kHintWidths[] = {1.f, 0.8f, 0.65f, 0.5f, 0.4f};
// Covering a control costs this much more than covering the same area of text.
constexpr float kControlWeight = 1000.f;

// The part of `r` hanging over the edge of `frame`: none when it lies wholly inside or wholly
// outside it.
float Hanging(const ui::Rect& r, const ui::Rect& frame) {
    // An empty frame stands for no open window and costs nothing.
    if (frame.width <= 0.f || frame.height <= 0.f) return 0.f;
    const float w = std::min(r.xMax(), frame.xMax()) - std::max(r.xMin(), frame.xMin());
    const float h = std::min(r.yMax(), frame.yMax()) - std::max(r.yMin(), frame.yMin());
    // A 100 by 50 box reaching 30 past the right edge overlaps by 70 by 50, so it hangs over by
    // 5000 - 3500 = 1500.
    return w > 0.f && h > 0.f ? r.width * r.height - w * h : 0.f;
}

// The free spot for a box of `size` (pixels) nearest `preferred` (its centre, pixels), inside
// the screen less `room`; the one with the least overlap when none is free. What lies over
// `alsoClear` counts too, far less than over `keepClear`, and so does hanging over the edge of
// `frame` (an open window's).
Vector2 SearchFreeSpot(const Vector2& size, const Vector2& preferred, float room, float step,
                       const std::vector<ui::Rect>& keepClear,
                       const std::vector<ui::Rect>* alsoClear, const ui::Rect& frame) {
    const Vector2 screen = Screen::size();
    const float x0 = room + size.x * 0.5f, x1 = screen.x - room - size.x * 0.5f;
    const float y0 = room + size.y * 0.5f, y1 = screen.y - room - size.y * 0.5f;
    // The box is larger than the room left on the screen, so there is nothing to search and it
    // goes to the middle.
    if (x1 < x0 || y1 < y0) return screen * 0.5f;
    Vector2 best = preferred;
    float bestOverlap = std::numeric_limits<float>::max(),
          bestDistance = std::numeric_limits<float>::max();
    auto consider = [&](float x, float y) {
        const ui::Rect r(x - size.x * 0.5f, y - size.y * 0.5f, size.x, size.y);
        // The costs are areas in square pixels: one pixel over a control weighs as much as 1000
        // over text or beyond the frame's edge.
        const float overlap = screenroom::OverlapArea(r, keepClear) * kControlWeight +
                              (alsoClear ? screenroom::OverlapArea(r, *alsoClear) : 0.f) +
                              Hanging(r, frame);
        const float distance = std::hypot(x - preferred.x, y - preferred.y);
        // Costs within half a square pixel count as equal and the nearer spot wins, so rounding
        // can't push the box away from its preferred place.
        if (overlap < bestOverlap - 0.5f ||
            (overlap < bestOverlap + 0.5f && distance < bestDistance)) {
            best = {x, y};
            bestOverlap = overlap;
            bestDistance = distance;
        }
    };
    const float cx = std::clamp(preferred.x, x0, x1);
    // The step must be above zero or these loops never end. The extra 0.01 keeps a last row that
    // rounding has put just past y1.
    for (float y = y0; y <= y1 + 0.01f; y += step) {
        // Columns outward from the preferred one, so equal rows favour the middle.
        consider(cx, y);
        // Goes on until both sides have left the allowed range, as a preferred column off the
        // middle reaches one side sooner.
        for (float d = step; cx - d >= x0 || cx + d <= x1; d += step) {
            if (cx - d >= x0) consider(cx - d, y);
            if (cx + d <= x1) consider(cx + d, y);
        }
    }
    return best;
}

// The boxes look for their place every little while, mostly with nothing moved since: the
// last few searches are kept with what they were made from and answered again.
struct SpotSearch {
    Vector2 size{0}, preferred{0}, screen{0};
    float room = 0.f, step = 0.f;
    std::vector<ui::Rect> keepClear, alsoClear;
    bool hasAlsoClear = false;
    ui::Rect frame{0, 0, 0, 0};
    Vector2 spot{0};
    bool Same(const Vector2& sz, const Vector2& pref, float rm, float st,
              const std::vector<ui::Rect>& keep, const std::vector<ui::Rect>* also,
              const ui::Rect& fr) const {
        // The screen size is compared as well, since SearchFreeSpot reads it itself. When no
        // second list is given, alsoClear may still hold one from the entry's earlier use, so it
        // is not looked at.
        return size == sz && preferred == pref && room == rm && step == st &&
               screen == Screen::size() && frame == fr && keepClear == keep &&
               hasAlsoClear == (also != nullptr) && (!also || alsoClear == *also);
    }
};

Vector2 FreeSpot(const Vector2& size, const Vector2& preferred, float room, float step,
                 const std::vector<ui::Rect>& keepClear,
                 const std::vector<ui::Rect>* alsoClear = nullptr,
                 const ui::Rect& frame = ui::Rect(0, 0, 0, 0)) {
    // A ring of eight answers: after the eighth search filled stays at 8 and next returns to 0, so
    // the entry stored longest ago is overwritten. A hit doesn't renew an entry.
    static thread_local std::array<SpotSearch, 8> searches;
    static thread_local std::size_t filled = 0, next = 0;
    for (std::size_t i = 0; i < filled; ++i)
        if (searches[i].Same(size, preferred, room, step, keepClear, alsoClear, frame))
            return searches[i].spot;
    SpotSearch& s = searches[next];
    filled = std::max(filled, next + 1);
    next = (next + 1) % searches.size();
    s.size = size;
    s.preferred = preferred;
    s.room = room;
    s.step = step;
    s.screen = Screen::size();
    s.keepClear = keepClear;
    s.hasAlsoClear = alsoClear != nullptr;
    if (alsoClear) s.alsoClear = *alsoClear;
    s.frame = frame;
    s.spot = SearchFreeSpot(size, preferred, room, step, keepClear, alsoClear, frame);
    return s.spot;
}

void PutAt(RectTransform* rect, const Vector2& screenCentre) {
    rect->anchorMin = rect->anchorMax = Vector2(0.5f, 0.5f);
    // With the pivot in the middle the position is the box's centre, which is what FreeSpot
    // returns.
    rect->pivot = Vector2(0.5f, 0.5f);
    rect->SetScreenPosition(screenCentre);
}

bool OnScreen(const GameObject* go) {
    if (!go || !go->activeInHierarchy()) return false;
    // An active object can still be invisible through a group with zero alpha on itself or on a
    // parent, so the whole chain is checked.
    for (const Transform* t = go->transform(); t; t = t->parent())
        if (const CanvasGroup* g = t->gameObject()->GetComponent<CanvasGroup>();
            g && g->alpha <= 0.f)
            return false;
    return true;
}

}  // namespace

void HintPanel::HoldBackWhileShown(GameObject* box) {
    // The box is only noted here; Update checks it each frame.
    if (box) holders_.emplace_back(box);
}

void HintPanel::Update() {
    bool held = false;
    for (const Ref<GameObject>& holder : holders_) held = held || OnScreen(holder.Get());
    // Followed even with no box up, because ShowHint reads heldBack_ at once. The test for a
    // change spares switching the box every frame.
    if (held != heldBack_) SetHeldBack(held);
    if (!hintShown_ && !messageShown_) return;
    // Unscaled time keeps the boxes moving out of the way while the game's time is slowed or
    // stopped.
    placeTimer_ -= Time::unscaledDeltaTime();
    // At once when the window changes shape, else now and then (windows open and close).
    if (placeTimer_ > 0.f && Screen::size() == placedFor_) return;
    Place();
}

void HintPanel::Place() {
    placeTimer_ = kPlaceInterval;
    placedFor_ = Screen::size();
    const Canvas* own = GetComponent<Canvas>();
    const float scale = own ? own->scaleFactor() : 1.f;
    keepClear_.clear();
    const int ownOrder = own ? own->sortOrder : 25;
    screenroom::CollectKeepClear(keepClear_, screenroom::kWindowLayer, ownOrder, own);
    // Read before the second collection adds the lower layers, otherwise ordinary controls would
    // pass for an open window.
    const bool windowOpen = !keepClear_.empty();
    windowText_.clear();
    windowFrame_ = ui::Rect(0, 0, 0, 0);
    if (windowOpen) {
        screenroom::CollectTopWindowText(windowText_, screenroom::kWindowLayer, ownOrder, own);
        windowFrame_ = screenroom::TopWindowFrame(screenroom::kWindowLayer, ownOrder, own);
    }
    screenroom::CollectKeepClear(keepClear_, std::numeric_limits<int>::min(),
                                 screenroom::kWindowLayer, own);
    const Vector2 screen = Screen::size();
    // With no window open, the part of the view given by the kSurvivor limits is kept clear too.
    if (!windowOpen)
        keepClear_.emplace_back(screen.x * kSurvivorLeft, screen.y * kSurvivorTop,
                                screen.x * (kSurvivorRight - kSurvivorLeft),
                                screen.y * (1.f - kSurvivorTop));
    const float room = kEdgeRoom * scale;
    const float step = kPlaceStep * scale;
    auto place = [&](GameObject* box) {
        RectTransform* rect = box ? box->GetComponent<RectTransform>() : nullptr;
        if (!rect) return;
        const Vector2 size = rect->size() * scale;
        const Vector2 preferred(screen.x * 0.5f, room + size.y * 0.5f);
        PutAt(rect, FreeSpot(size, preferred, room, step, keepClear_));
        // The placed box joins the areas to avoid, which is why the message, placed second,
        // doesn't land on the hint when there is room elsewhere.
        keepClear_.push_back(rect->GetWorldRect());
    };
    if (HintOnScreen()) {
        RectTransform* rect = hintBox ? hintBox->GetComponent<RectTransform>() : nullptr;
        if (rect && windowOpen) {
            // Uses the full height from hintSize_ and not the present one, so the preferred spot
            // doesn't shift with each fit.
            const Vector2 preferred(screen.x * 0.5f, room + hintSize_.y * scale * 0.5f);
            FitHintBeside(scale, preferred, room, step);
            keepClear_.push_back(rect->GetWorldRect());
        } else {
            // Undoes the narrower shape left by a window that has closed; the test skips this when
            // Awake recorded no size.
            if (rect && hintSize_.x > 0.f) rect->sizeDelta = hintSize_;
            place(hintBox.Get());
        }
    }
    if (messageShown_) place(messageBox.Get());
}

// The caller must have checked that hintBox is set and has a RectTransform.
void HintPanel::FitHintBeside(float scale, const Vector2& preferred, float room, float step) {
    RectTransform* rect = hintBox->GetComponent<RectTransform>();
    const Text* text = hintText.Get();
    // Nothing moved and the same line: the last fit still holds (this runs every few frames).
    static const std::string kNoLine;
    const std::string& line = text ? text->text : kNoLine;
    if (fitFor_.keepClear == keepClear_ && fitFor_.windowText == windowText_ &&
        fitFor_.frame == windowFrame_ && fitFor_.line == line && fitFor_.scale == scale) {
        rect->sizeDelta = fitFor_.size;
        PutAt(rect, fitFor_.at);
        return;
    }
    const RectTransform* textRect = text ? text->rectTransform() : nullptr;
    // The text's margins inside the box, in canvas units.
    const Vector2 margin = textRect ? rect->size() - textRect->size() : Vector2(0, 0);
    float best = std::numeric_limits<float>::max();
    Vector2 bestSize = hintSize_, bestAt = preferred;
    for (float part : kHintWidths) {
        // A full width of 500 gives 500, 400, 325, 250 and 200 in turn.
        Vector2 size(hintSize_.x * part, hintSize_.y);
        if (text) {
            // As tall as the lines the text wraps into at this width, with a line's room to
            // spare: taller as it narrows, and a short line fits a low gap in the window.
            const float pixels = Screen::TextPixelSize(static_cast<float>(text->fontSize), scale);
            const render::TextExtent e =
                render::MeasureText(*text, pixels, (size.x - margin.x) * scale);
            // Measured in pixels, then turned back into canvas units: 90 pixels at scale 1.5 with
            // a margin of 20 and font size 30 give 60 + 20 + 30 = 110. Text without lines keeps
            // the full height.
            if (e.lines > 0) size.y = e.size.y / scale + margin.y + text->fontSize;
        }
        const Vector2 pixels = size * scale;
        const Vector2 at =
            FreeSpot(pixels, preferred, room, step, keepClear_, &windowText_, windowFrame_);
        const ui::Rect r(at.x - pixels.x * 0.5f, at.y - pixels.y * 0.5f, pixels.x, pixels.y);
        // The same cost as in SearchFreeSpot, so the best spots of different widths can be
        // compared.
        const float cost = screenroom::OverlapArea(r, keepClear_) * kControlWeight +
                           screenroom::OverlapArea(r, windowText_) + Hanging(r, windowFrame_);
        // A narrower shape must be better by more than half a square pixel, so on a tie the wider
        // one stays.
        if (cost < best - 0.5f) best = cost, bestSize = size, bestAt = at;
        // Nothing is covered any more, so the narrower widths needn't be tried.
        if (best < 0.5f) break;
    }
    rect->sizeDelta = bestSize;
    PutAt(rect, bestAt);
    // keepClear_ is stored before Place adds the hint's own area, the same state in which the next
    // call compares it. Storing it later would make the comparison fail every time.
    fitFor_ = {keepClear_, windowText_, windowFrame_, line, scale, bestSize, bestAt};
}

bool HintPanel::HintOnScreen() const {
    return hintShown_ && !heldBack_ && PlayerSettings::Subtitles();
}

void HintPanel::SetHeldBack(bool held) {
    // hintShown_ is left alone, so the hint returns when the holder closes, unless it was hidden
    // meanwhile; its timer runs on while it is held back.
    heldBack_ = held;
    if (GameObject* box = hintBox.Get()) box->SetActive(HintOnScreen());
}

void HintPanel::OnDestroy() {
    // Both callbacks use this object, so they must not run after it is gone.
    DelayTimer::Cancel(messageTimer_);
    DelayTimer::Cancel(hintTimer_);
}

void HintPanel::Show(const std::string& msg, const std::string& money, float time) {
    if (messageShown_) {
        // The earlier message's timer would otherwise hide the new one before its time.
        DelayTimer::Cancel(messageTimer_);
    } else if (GameObject* box = messageBox.Get()) {
        box->SetActive(true);
    }
    if (Text* t = messageText.Get()) t->text = msg;
    if (Text* t = moneyText.Get()) t->text = money;
    // Set before Place, which passes over the message box while this is false.
    messageShown_ = true;
    Place();
    messageTimer_ = DelayTimer::Register(
        time,
        [this] {
            messageTimer_ = 0;
            if (GameObject* box = messageBox.Get()) box->SetActive(false);
            messageShown_ = false;
        },
        {}, false, false, this);
}

void HintPanel::ShowMessage(const std::string& msg, float time) {
    // The empty money text also clears an amount left by an earlier message.
    Show(msg, std::string(), time);
}

void HintPanel::ShowMoneyMessage(const std::string& msg, int money, float time) {
    Show(msg, GameUtils::MoneyText(money), time);
}

void HintPanel::ShowHint(const SpeechLine& speakData, bool autoHide) {
    // A timer left from the previous hint would hide this one early.
    DelayTimer::Cancel(hintTimer_);
    hintTimer_ = 0;
    hintAutoHiding_ = false;
    hintShown_ = true;
    // With subtitles off a spoken line is only heard.
    if (GameObject* box = hintBox.Get()) box->SetActive(HintOnScreen());
    if (Text* t = hintText.Get()) t->text = GameUtils::Localize(speakData.textKey);
    // The layout is rebuilt for the new text before Place reads the box's size.
    if (RectTransform* layout = hintLayout.Get())
        if (auto* group = layout->GetComponent<LayoutGroup>()) group->Rebuild();
    Place();
    AudioSource* source = voiceSource.Get();
    // The previous voice stops even when the new line has none of its own.
    if (source && source->isPlaying()) source->Stop();
    AudioClipPtr clip = speakData.voiceClip();
    if (speakData.speaksOnPanel && source && clip) {
        source->clip = clip;
        source->loop = false;
        source->Play();
    }
    // Without autoHide the hint stays until HideHint or a later hint that hides itself.
    if (!autoHide) return;
    hintAutoHiding_ = true;
    // The clip's length counts even when the panel doesn't play it: a 3 second clip keeps the hint
    // for 3 + kAutoHidePad seconds, and a line without a clip for the pad alone.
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
    // Neither the voice nor a running timer is stopped here; ShowHint cancels a leftover timer
    // before it shows the next line.
    hintShown_ = false;
    if (GameObject* box = hintBox.Get()) box->SetActive(false);
}

bool HintPanel::IsSpeaking() const {
    // Answers from the audio source, not from the box, so it can be true with the hint hidden and
    // is false for a line with no voice.
    const AudioSource* source = voiceSource.Get();
    return source && source->isPlaying();
}

GW_REGISTER_COMPONENT(HintPanel);

}  // namespace gw
