/*
 * Finds controls by path and works them from code, but only where a pointer could really reach
 * them. A path resolves to an object, Reach looks for a screen point where a hit arrives at it,
 * and a click is then sent as a pointer down and up at that point. Sliders pass the same check but
 * get their value directly. Failures come back as a ClickResult whose message names the object and
 * the reason, so callers need no separate diagnosis.
 */
#include "engine/ui/UI.h"

#include <charconv>
#include <deque>

#include "UISystem.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Pointer.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace gw::ui {

// ---- paths ----

namespace {

// Empty segments are dropped, so "/a//b/" gives "a" and "b".
void Split(std::string_view path, std::vector<std::string_view>& out) {
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        if (end > start) out.push_back(path.substr(start, end - start));
        start = end + 1;
    }
}

// The whole segment must be a number that fits an int and is not negative: "2" is an index, while
// "2x" and "-1" are looked up as names. The value in out counts only when this returns true.
bool ParseIndex(std::string_view s, int& out) {
    if (s.empty()) return false;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && ptr == s.data() + s.size() && out >= 0;
}

/// The nearest descendants named `name`: the first found breadth first, and its siblings of
/// the same name (in sibling order).
void NearestNamed(GameObject* from, std::string_view name, std::vector<GameObject*>& out) {
    out.clear();
    // The search begins with the children, so the starting object never matches itself and a match
    // always has a parent.
    std::deque<Transform*> queue(from->transform()->children().begin(), from->transform()->children().end());
    while (!queue.empty()) {
        Transform* t = queue.front();
        queue.pop_front();
        GameObject* go = t->gameObject();
        // Skipping here also leaves out everything below the destroyed object.
        if (go->IsDestroyed()) continue;
        if (go->name == name) {
            // Only children of this one parent are gathered; objects of the same name elsewhere in
            // the tree are ignored.
            for (Transform* sib : t->parent()->children())
                if (!sib->gameObject()->IsDestroyed() && sib->gameObject()->name == name)
                    out.push_back(sib->gameObject());
            return;
        }
        for (Transform* c : t->children()) queue.push_back(c);
    }
}

GameObject* FindAnywhere(std::string_view name) {
    // The active scene comes first and wins when both scenes hold the name.
    for (Scene* s : {SceneManager::GetActiveScene(), SceneManager::PersistentScene()}) {
        if (!s) continue;
        if (GameObject* go = s->FindByName(name, true); go && !go->IsDestroyed()) return go;
    }
    return nullptr;
}

std::string Describe(GameObject* go) { return go ? go->transform()->Path() : std::string("(none)"); }

}  // namespace

// Only the first segment is searched for across the scenes; each later one is resolved from the
// matches so far. With three siblings named Item, "List/Item/2" gives the third of them, and
// "List/2" gives the third child of List.
GameObject* FindControl(std::string_view path) {
    std::vector<std::string_view> segments;
    Split(path, segments);
    if (segments.empty()) return nullptr;
    GameObject* first = FindAnywhere(segments[0]);
    if (!first) return nullptr;
    std::vector<GameObject*> matches{first};
    std::vector<GameObject*> next;
    for (std::size_t i = 1; i < segments.size(); ++i) {
        int index = 0;
        if (ParseIndex(segments[i], index)) {
            GameObject* picked = nullptr;
            auto n = static_cast<std::size_t>(index);
            // A number picks among several namesakes, but among the children when there is one
            // match. For a single match without children, 0 means the match itself, so "Item/0"
            // still works when a list holds one plain Item.
            if (matches.size() > 1) {
                if (n < matches.size()) picked = matches[n];
            } else {
                Transform* t = matches[0]->transform();
                if (index < t->childCount()) picked = t->GetChild(index)->gameObject();
                else if (index == 0 && t->childCount() == 0) picked = matches[0];
            }
            if (!picked || picked->IsDestroyed()) return nullptr;
            matches.assign(1, picked);
        } else {
            // A name after several matches continues from the first of them.
            NearestNamed(matches[0], segments[i], next);
            if (next.empty()) return nullptr;
            matches.swap(next);
        }
    }
    return matches[0];
}

Text* FindText(std::string_view path) {
    GameObject* go = FindControl(path);
    if (!go) return nullptr;
    if (Text* t = go->GetComponent<Text>()) return t;
    // The path may name a container such as a button, whose label sits below it.
    return go->GetComponentInChildren<Text>(true);
}

// ---- reaching ----

namespace {

/// The object's own pointer handler, if it has one.
Component* OwnHandler(GameObject* go) {
    for (const auto& c : go->components())
        if (!c->IsDestroyed() && c->enabled() && dynamic_cast<PointerHandler*>(c.get())) return c.get();
    return nullptr;
}

bool IsSelfOrDescendant(const GameObject* candidate, const GameObject* of) {
    for (const Transform* t = candidate->transform(); t; t = t->parent())
        if (t->gameObject() == of) return true;
    return false;
}

ClickResult Fail(ClickError e, std::string message) { return {e, std::move(message)}; }

/// Why the object is not shown, or empty when it is.
std::string HiddenReason(GameObject* go) {
    // The walk overwrites this on the way up, so it ends as the topmost inactive object, the one
    // that has to be activated first.
    GameObject* inactive = nullptr;
    for (Transform* t = go->transform(); t; t = t->parent())
        if (!t->gameObject()->activeSelf()) inactive = t->gameObject();
    if (inactive) return inactive == go ? "it is inactive" : "its parent " + Describe(inactive) + " is inactive";
    for (Transform* t = go->transform(); t; t = t->parent()) {
        const CanvasGroup* g = t->gameObject()->GetComponent<CanvasGroup>();
        if (!g || !g->enabled()) continue;
        if (g->alpha <= 0.f) return "the canvas group of " + Describe(t->gameObject()) + " has alpha 0";
        if (!g->blocksRaycasts) return "the canvas group of " + Describe(t->gameObject()) + " does not block input";
    }
    // Overwritten on the way up as well, so the outermost canvas is the one checked.
    Canvas* canvas = nullptr;
    for (Transform* t = go->transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) canvas = c;
    if (!canvas) return "it is not on a canvas";
    if (!canvas->enabled()) return "its canvas is disabled";
    return {};
}

/// Candidate click points of a widget: its centre, then a 5 x 5 grid across it.
void SamplePoints(const WidgetView& v, std::vector<Vector2>& out) {
    const Rect& r = v.localRect;
    // The centre goes first so that it is preferred whenever it works. The grid uses cell middles:
    // a rect 100 wide starting at 0 is tried at 10, 30, 50, 70 and 90, never on its edge.
    out.push_back(Apply(v.localToScreen, r.center()));
    for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 5; ++i)
            out.push_back(Apply(v.localToScreen, {r.x + r.width * (static_cast<float>(i) + 0.5f) / 5.f,
                                                  r.y + r.height * (static_cast<float>(j) + 0.5f) / 5.f}));
}

bool OnScreen(const Vector2& p) {
    // The far edges are excluded: on a screen 1920 wide, x = 1919.5 is inside and 1920 is not.
    return p.x >= 0 && p.y >= 0 && p.x < static_cast<float>(Screen::width()) &&
           p.y < static_cast<float>(Screen::height());
}

/// Index of the topmost raycast target at p, or -1.
int TopAt(const std::vector<WidgetView>& widgets, const Vector2& p) {
    // Widgets are listed in drawing order, so the first hit from the back is the topmost.
    for (int i = static_cast<int>(widgets.size()) - 1; i >= 0; --i)
        if (widgets[static_cast<std::size_t>(i)].raycastTarget && widgets[static_cast<std::size_t>(i)].Contains(p))
            return i;
    return -1;
}

/// Finds a point where a click reaches the object. On failure the result says why.
ClickResult Reach(GameObject* go, Vector2& point) {
    if (!go || go->IsDestroyed()) return Fail(ClickError::Missing, "not found");
    if (std::string why = HiddenReason(go); !why.empty()) return Fail(ClickError::Hidden, "hidden: " + why);
    UISystem* ui = UISystem::Current();
    if (!ui) return Fail(ClickError::Hidden, "hidden: no engine");
    std::vector<WidgetView>& widgets = ui->widgets;
    // Collecting also rebuilds the layouts, so the points are taken from current rects. The
    // indices below refer to this list and hold only until it is filled again.
    CollectWidgets(widgets);
    int self = -1;
    for (std::size_t i = 0; i < widgets.size(); ++i)
        if (widgets[i].object == go) self = static_cast<int>(i);
    if (self < 0) return Fail(ClickError::Hidden, "hidden: it is not drawn");

    // Where to try: its own rect, or, when that is empty, the rects of its descendants.
    std::vector<Vector2> points;
    const WidgetView& own = widgets[static_cast<std::size_t>(self)];
    if (own.localRect.width > 0 && own.localRect.height > 0) {
        SamplePoints(own, points);
    } else {
        for (std::size_t i = static_cast<std::size_t>(self) + 1; i < widgets.size(); ++i)
            if (widgets[i].graphic && IsSelfOrDescendant(widgets[i].object, go)) SamplePoints(widgets[i], points);
    }
    // Points off the screen go before any hit test, so a partly visible widget is tried only where
    // it shows.
    std::erase_if(points, [](const Vector2& p) { return !OnScreen(p); });
    if (points.empty()) return Fail(ClickError::Hidden, "hidden: it has no area on screen");

    Component* handler = OwnHandler(go);
    int blocker = -1;
    for (const Vector2& p : points) {
        int top = TopAt(widgets, p);
        const GameObject* topObject = top >= 0 ? widgets[static_cast<std::size_t>(top)].object : nullptr;
        // The topmost hit may be a child such as a label, so what counts is whose handler takes
        // the hit, not which widget is on top.
        if (handler) {
            Component* taker = topObject ? HandlerFor(const_cast<GameObject*>(topObject)) : nullptr;
            if (taker && taker->gameObject() == handler->gameObject()) {
                point = p;
                return {};
            }
        } else if (top < self || IsSelfOrDescendant(topObject, go)) {
            // Without a handler it is enough that nothing foreign above takes the hit. A miss is
            // -1 and passes the first test, so the second never sees a null object.
            point = p;
            return {};
        }
        // Only what is drawn above it blocks; a hit below means it takes no hits itself.
        if (blocker < 0 && top > self) blocker = top;
    }
    // Only an object with a handler gets here without a blocker; for others such a point already
    // counted as reached.
    if (blocker < 0) return Fail(ClickError::Hidden, "hidden: nothing of it takes pointer input");
    // This is the first blocker in sampling order, so whatever covers the centre is named before
    // anything at the sides.
    return Fail(ClickError::Blocked, "blocked by " + Describe(widgets[static_cast<std::size_t>(blocker)].object));
}

ClickResult Named(ClickResult r, const std::string& name) {
    if (r.ok()) return r;
    // Gives "Menu/Play not found", but "Menu/Play is hidden: it is inactive".
    const char* what = r.error == ClickError::Missing ? " " : " is ";
    r.message = name + what + r.message;
    return r;
}

// Reach is checked first, so a disabled button under a dialog is reported as blocked, not as not
// interactable.
ClickResult ClickAt(GameObject* go, const std::string& name) {
    Vector2 point;
    ClickResult r = Reach(go, point);
    if (!r.ok()) return Named(r, name);
    if (!OwnHandler(go)) return {ClickError::NotInteractable, name + " is not a control"};
    if (!IsInteractable(go)) return {ClickError::NotInteractable, name + " is not interactable"};
    // Down and up share one point and the automation pointer's id, so the click takes the pointer
    // route instead of calling the control.
    PointerDown(point, kAutomationPointer);
    PointerUp(point, kAutomationPointer);
    return {};
}

ClickResult SliderTo(Slider* slider, float value, const std::string& name) {
    Vector2 point;
    // A null slider goes in as a null object and comes back as Missing, so the lines below run
    // only with a real one.
    ClickResult r = Reach(slider ? slider->gameObject() : nullptr, point);
    if (!r.ok()) return Named(r, name);
    if (!slider->IsInteractable()) return {ClickError::NotInteractable, name + " is not interactable"};
    // No drag is simulated, so the result does not depend on track pixels; listeners are told if
    // the value changes.
    slider->SetValue(value);
    return {};
}

}  // namespace

// Looks at the hierarchy only: an object that is covered or off the screen still counts as shown.
bool IsShown(const GameObject* object) {
    return object && !object->IsDestroyed() && HiddenReason(const_cast<GameObject*>(object)).empty();
}

ClickResult CheckReach(GameObject* object) {
    Vector2 point;
    return Named(Reach(object, point), Describe(object));
}

bool IsReachable(GameObject* object) {
    Vector2 point;
    return Reach(object, point).ok();
}

bool IsReachable(Component* control) { return control && IsReachable(control->gameObject()); }

bool IsInteractable(GameObject* object) {
    if (!object) return false;
    const Selectable* s = object->GetComponent<Selectable>();
    // An object without a Selectable has nothing to disable it, so it passes.
    return !s || s->IsInteractable();
}

ClickResult Click(GameObject* object) { return ClickAt(object, Describe(object)); }
ClickResult Click(Component* control) { return Click(control ? control->gameObject() : nullptr); }
ClickResult Click(std::string_view path) { return ClickAt(FindControl(path), std::string(path)); }

ClickResult SetSlider(Slider* slider, float value) {
    return SliderTo(slider, value, Describe(slider ? slider->gameObject() : nullptr));
}

ClickResult SetSlider(std::string_view path, float value) {
    GameObject* go = FindControl(path);
    Slider* s = go ? go->GetComponent<Slider>() : nullptr;
    // An object that was not found goes on to SliderTo instead, which reports it as not found.
    if (go && !s) return {ClickError::Missing, std::string(path) + " is not a slider"};
    return SliderTo(s, value, std::string(path));
}

void SetClickHook(std::function<void(Component*)> hook) {
    if (UISystem* ui = UISystem::Current()) ui->clickHook = std::move(hook);
}

void NotifyClicked(Component* control) {
    UISystem* ui = UISystem::Current();
    if (!ui || !ui->clickHook) return;
    auto hook = ui->clickHook;  // the hook may replace itself
    hook(control);
}

}  // namespace gw::ui
