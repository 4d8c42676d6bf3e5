#include "engine/ui/Focus.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/TouchControl.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Pointer.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UI.h"
#include "engine/ui/WidgetTree.h"

namespace gw::ui {

namespace {

// The stick counts as a press once pushed past this, and again only after coming back.
constexpr float kStickPush = 0.5f;
constexpr float kStickRest = 0.3f;
// Rows in reading order: controls whose centres are this close in height share a row.
constexpr float kRowTolerance = 8.f;
constexpr float kSliderStep = 0.1f;

struct FocusState final : EngineSystem {
    Ref<Selectable> focused;
    bool stickLatched = false;
    std::vector<WidgetView> views;
    std::vector<Graphic*> hits;
};

FocusState* State() {
    return Engine::HasCurrent() ? &Engine::Current().Service<FocusState>() : nullptr;
}

struct Candidate {
    Selectable* control;
    Vector2 centre;
    Rect rect;
};

bool IsControl(Selectable* s) {
    return dynamic_cast<Button*>(s) || dynamic_cast<Toggle*>(s) || dynamic_cast<Slider*>(s);
}

std::vector<Candidate> Candidates(FocusState& st) {
    std::vector<Candidate> out;
    CollectWidgets(st.views);
    for (const WidgetView& v : st.views) {
        auto* s = v.object->GetComponent<Selectable>();
        if (!s || !s->isActiveAndEnabled() || !IsControl(s)) continue;
        if (!v.groupsInteractable || !s->IsInteractable() || !IsReachable(v.object)) continue;
        bool seen = false;
        for (const Candidate& c : out) seen = seen || c.control == s;
        if (!seen) out.push_back({s, v.screenRect.center(), v.screenRect});
    }
    std::stable_sort(out.begin(), out.end(), [](const Candidate& a, const Candidate& b) {
        if (std::fabs(a.centre.y - b.centre.y) > kRowTolerance) return a.centre.y < b.centre.y;
        return a.centre.x < b.centre.x;
    });
    return out;
}

int IndexOf(const std::vector<Candidate>& all, const Selectable* s) {
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].control == s) return static_cast<int>(i);
    return -1;
}

// Whether two spans overlap (a row shared by controls side by side, a column by ones above
// each other).
bool Overlap(float aMin, float aMax, float bMin, float bMax) {
    return aMin < bMax - 1.f && bMin < aMax - 1.f;
}

// The nearest candidate the given way. A control in line with the current one (sharing its
// row for left and right, its column for up and down) wins over any off to the side, however
// near, so every control of a row or column is reachable along it; among the ones off to the
// side, distance along the way counts once and sideways twice.
int Nearest(const std::vector<Candidate>& all, int from, FocusMove move) {
    const Candidate& here = all[static_cast<std::size_t>(from)];
    const Vector2 c = here.centre;
    int best = -1;
    float bestScore = 0.f;
    bool bestInLine = false;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (static_cast<int>(i) == from) continue;
        const Vector2 d = all[i].centre - c;
        const Rect& r = all[i].rect;
        float along = 0.f, side = 0.f;
        bool inLine = false;
        switch (move) {
            case FocusMove::Up:
            case FocusMove::Down:
                along = move == FocusMove::Up ? -d.y : d.y, side = d.x;
                inLine = Overlap(r.xMin(), r.xMax(), here.rect.xMin(), here.rect.xMax());
                break;
            case FocusMove::Left:
            case FocusMove::Right:
                along = move == FocusMove::Left ? -d.x : d.x, side = d.y;
                inLine = Overlap(r.yMin(), r.yMax(), here.rect.yMin(), here.rect.yMax());
                break;
            default:
                return -1;
        }
        if (along <= 1.f) continue;
        const float score = inLine ? along : along + 2.f * std::fabs(side);
        if (best >= 0 && bestInLine && !inLine) continue;
        if (best < 0 || (inLine && !bestInLine) || score < bestScore) {
            best = static_cast<int>(i);
            bestScore = score;
            bestInLine = inLine;
        }
    }
    return best;
}

bool PadDown(GamepadButton b) {
    return Input::GetGamepadButtonDown(b);
}

}  // namespace

Selectable* FocusedControl() {
    FocusState* st = State();
    if (!st) return nullptr;
    Selectable* s = st->focused.Get();
    if (!s) return nullptr;
    if (!s->isActiveAndEnabled() || !s->IsInteractable() || !IsReachable(s)) return nullptr;
    return s;
}

void SetFocus(Selectable* control) {
    if (FocusState* st = State()) st->focused = Ref<Selectable>(control);
}

void ClearFocus() {
    SetFocus(nullptr);
}

bool MoveFocus(FocusMove move) {
    FocusState* st = State();
    if (!st) return false;
    std::vector<Candidate> all = Candidates(*st);
    if (all.empty()) {
        st->focused = Ref<Selectable>();
        return false;
    }
    const int at = IndexOf(all, FocusedControl());
    int next = 0;
    if (at >= 0) {
        const int n = static_cast<int>(all.size());
        if (move == FocusMove::Next)
            next = (at + 1) % n;
        else if (move == FocusMove::Previous)
            next = (at + n - 1) % n;
        else
            next = Nearest(all, at, move);
        if (next < 0) return false;
    }
    st->focused = Ref<Selectable>(all[static_cast<std::size_t>(next)].control);
    return true;
}

bool ActivateFocus() {
    Selectable* s = FocusedControl();
    if (!s || dynamic_cast<Slider*>(s)) return false;
    return Click(s->gameObject()).ok();
}

Selectable* ReachableControlNamed(std::string_view name) {
    FocusState* st = State();
    if (!st) return nullptr;
    CollectWidgets(st->views);
    // Draw order runs back to front: the last match is the one in front.
    for (auto it = st->views.rbegin(); it != st->views.rend(); ++it) {
        if (it->object->name != name) continue;
        auto* s = it->object->GetComponent<Selectable>();
        if (s && s->isActiveAndEnabled() && s->IsInteractable() && IsReachable(it->object))
            return s;
    }
    return nullptr;
}

Graphic* WindowAtScreenCentre() {
    FocusState* st = State();
    if (!st) return nullptr;
    const Vector2 centre(Screen::width() * 0.5f, Screen::height() * 0.5f);
    RaycastAll(centre, st->hits);
    // The touch kit's look pad spans the middle of the screen; it is the view, not a window.
    for (Graphic* g : st->hits)
        if (!dynamic_cast<TouchControl*>(HandlerFor(g->gameObject()))) return g;
    return nullptr;
}

bool CoversScreenCentre() {
    return WindowAtScreenCentre() != nullptr;
}

bool NavigateFromDevices() {
    FocusState* st = State();
    if (!st || Input::mouseCaptured()) {
        if (st) st->stickLatched = false;
        return false;
    }
    // The left stick, one move per push.
    const float sx = Input::GetGamepadAxis(GamepadAxis::LeftX);
    const float sy = Input::GetGamepadAxis(GamepadAxis::LeftY);
    bool stickUp = false, stickDown = false, stickLeft = false, stickRight = false;
    const float strongest = std::max(std::fabs(sx), std::fabs(sy));
    if (!st->stickLatched && strongest > kStickPush) {
        st->stickLatched = true;
        if (std::fabs(sy) >= std::fabs(sx))
            (sy > 0 ? stickUp : stickDown) = true;
        else
            (sx > 0 ? stickRight : stickLeft) = true;
    } else if (st->stickLatched && strongest < kStickRest) {
        st->stickLatched = false;
    }

    const bool up =
        Input::GetKeyDown(KeyCode::UpArrow) || PadDown(GamepadButton::DPadUp) || stickUp;
    const bool down =
        Input::GetKeyDown(KeyCode::DownArrow) || PadDown(GamepadButton::DPadDown) || stickDown;
    const bool left =
        Input::GetKeyDown(KeyCode::LeftArrow) || PadDown(GamepadButton::DPadLeft) || stickLeft;
    const bool right =
        Input::GetKeyDown(KeyCode::RightArrow) || PadDown(GamepadButton::DPadRight) || stickRight;
    const bool tab = Input::GetKeyDown(KeyCode::Tab);
    const bool shift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
    const bool submit = Input::GetKeyDown(KeyCode::Return) ||
                        Input::GetKeyDown(KeyCode::KeypadEnter) || PadDown(GamepadButton::A);

    // A focused slider takes left and right as its own steps.
    if (auto* slider = dynamic_cast<Slider*>(FocusedControl()); slider && (left || right)) {
        const float step = (slider->maxValue - slider->minValue) * kSliderStep;
        return SetSlider(slider, slider->value() + (right ? step : -step)).ok();
    }
    bool acted = false;
    if (up) acted = MoveFocus(FocusMove::Up) || acted;
    if (down) acted = MoveFocus(FocusMove::Down) || acted;
    if (left) acted = MoveFocus(FocusMove::Left) || acted;
    if (right) acted = MoveFocus(FocusMove::Right) || acted;
    if (tab) acted = MoveFocus(shift ? FocusMove::Previous : FocusMove::Next) || acted;
    if (submit) {
        // Enter with nothing focused first shows where the focus is.
        if (FocusedControl())
            acted = ActivateFocus() || acted;
        else
            acted = MoveFocus(FocusMove::Next) || acted;
    }
    return acted;
}

}  // namespace gw::ui
