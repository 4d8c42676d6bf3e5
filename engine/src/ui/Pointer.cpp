/*
 * Routes presses, moves and releases of the mouse and of fingers to handler components.
 * PointerDown finds the topmost graphic hit, climbs to the nearest object with a handler and
 * records that object's handlers as the pointer's trackers; PointerMove sends them drags and may
 * add more; Finish sends the up and perhaps a click. The state is kept per pointer id in the
 * current UISystem. Handlers may change that state from inside a callback, so events are sent over
 * copied lists and Live checks each target again just before its call.
 */
#include "engine/ui/Pointer.h"

#include "UISystem.h"
#include "engine/ui/Graphic.h"

namespace gw::ui {

namespace {

PointerHandler* AsHandler(Component* c) { return c ? dynamic_cast<PointerHandler*>(c) : nullptr; }

/// A handler that may still receive events.
PointerHandler* Live(const Ref<Component>& ref) {
    Component* c = ref.Get();
    return c && c->isActiveAndEnabled() ? AsHandler(c) : nullptr;
}

/// Every enabled handler component of the object that took a pointer: like a message, a
/// pointer event goes to all of them (a HUD control can also be a movable one).
void HandlersOf(GameObject* go, std::vector<Ref<Component>>& out, bool swipeInOnly) {
    // Appends to the list without clearing it. The check here covers the component's own switch;
    // whether its object is active is checked by Live when the event is sent.
    if (!go) return;
    for (const auto& c : go->components()) {
        if (c->IsDestroyed() || !c->enabled()) continue;
        PointerHandler* h = AsHandler(c.get());
        if (h && (!swipeInOnly || h->AcceptsSwipeIn())) out.emplace_back(c.get());
    }
}

bool Tracks(const PointerState& st, const Component* c) {
    for (const auto& r : st.trackers)
        if (r.Get() == c) return true;
    return false;
}

PointerEvent MakeEvent(int id, const PointerState& st, const Vector2& delta) {
    PointerEvent e;
    e.pointerId = id;
    e.position = st.position;
    e.delta = delta;
    e.pressPosition = st.pressPosition;
    return e;
}

/// Ends a pointer: every tracker gets the up; the press handler also the click when
/// `allowClick` and the pointer was released over it.
void Finish(int id, bool allowClick) {
    UISystem* ui = UISystem::Current();
    if (!ui) return;
    auto it = ui->pointers.find(id);
    if (it == ui->pointers.end() || !it->second.down) return;
    // The state is copied and reset before any callback runs. A handler that releases all pointers
    // from its OnPointerUp then finds this one already up, and no tracker gets a second up.
    PointerState st = it->second;
    it->second.down = false;
    it->second.press.Reset();
    it->second.trackers.clear();
    // Looked up before the up events, since those handlers may hide or move widgets; the click
    // depends on what lay under the pointer at release.
    Component* upHandler = allowClick ? HandlerAt(st.position) : nullptr;
    PointerEvent e = MakeEvent(id, st, Vector2(0));
    for (const auto& t : st.trackers)
        if (PointerHandler* h = Live(t)) h->OnPointerUp(e);
    Component* press = st.press.Get();
    // Compares objects, not components, so it does not matter which of an object's handlers the
    // two lookups returned. The click goes to the pressed object's handlers; objects that joined
    // by a swipe get the up alone.
    if (allowClick && upHandler && press && upHandler->gameObject() == press->gameObject()) {
        std::vector<Ref<Component>> clicked;
        HandlersOf(press->gameObject(), clicked, false);
        for (const auto& c : clicked)
            if (PointerHandler* h = Live(c)) h->OnPointerClick(e);
    }
    // Fingers come and go; keep only the mouse's last position.
    if (id != kMousePointer) {
        // Searched again because a callback may have changed the map. An entry that a callback
        // pressed anew is kept.
        auto again = ui->pointers.find(id);
        if (again != ui->pointers.end() && !again->second.down) ui->pointers.erase(again);
    }
}

}  // namespace

// Walks the widget list from its end, so the first hit is the same graphic RaycastAt returns.
void RaycastAll(const Vector2& p, std::vector<Graphic*>& hits) {
    hits.clear();
    UISystem* ui = UISystem::Current();
    if (!ui) return;
    const std::vector<WidgetView>& widgets = CurrentWidgets();
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it)
        if (it->raycastTarget && it->Contains(p)) hits.push_back(it->graphic);
}

Graphic* RaycastAt(const Vector2& p) {
    UISystem* ui = UISystem::Current();
    if (!ui) return nullptr;
    const std::vector<WidgetView>& widgets = CurrentWidgets();
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it)
        if (it->raycastTarget && it->Contains(p)) return it->graphic;
    return nullptr;
}

// Starts at the object itself and climbs to the root. The first object with an enabled handler
// wins, so a label inside a button leads to the button.
Component* HandlerFor(GameObject* object) {
    if (!object) return nullptr;
    for (Transform* t = object->transform(); t; t = t->parent()) {
        for (const auto& c : t->gameObject()->components()) {
            if (c->IsDestroyed() || !c->enabled()) continue;
            if (AsHandler(c.get())) return c.get();
        }
    }
    return nullptr;
}

Component* HandlerAt(const Vector2& p) {
    Graphic* g = RaycastAt(p);
    return g ? HandlerFor(g->gameObject()) : nullptr;
}

bool PointerDown(const Vector2& p, int id) {
    UISystem* ui = UISystem::Current();
    if (!ui) return false;
    if (ui->pointers[id].down) Finish(id, false);  // a lost up: end the old press quietly
    Graphic* hit = RaycastAt(p);
    Component* handler = hit ? HandlerFor(hit->gameObject()) : nullptr;
    PointerState& st = ui->pointers[id];
    st.down = true;
    st.position = p;
    st.pressPosition = p;
    st.press = Ref<Component>(handler);
    st.trackers.clear();
    if (handler) HandlersOf(handler->gameObject(), st.trackers, false);
    PointerEvent e = MakeEvent(id, st, Vector2(0));
    // Iterates over a copy, because a handler may end this press and so clear the tracker list
    // during the loop.
    std::vector<Ref<Component>> targets = st.trackers;
    for (const auto& t : targets)
        if (PointerHandler* h = Live(t)) h->OnPointerDown(e);
    // True once any graphic is hit, even one without a handler, so a plain panel counts as taking
    // the press.
    return hit != nullptr;
}

void PointerMove(const Vector2& p, int id) {
    UISystem* ui = UISystem::Current();
    if (!ui) return;
    PointerState& st = ui->pointers[id];
    // The difference has to be taken before the stored position is overwritten. A pointer that is
    // not down just has its position recorded, which IsPointerOverUI reads.
    Vector2 delta = p - st.position;
    st.position = p;
    if (!st.down) return;

    // Swipe-in: handlers that accept pointers arriving from elsewhere take this one too.
    std::vector<Ref<Component>> swiped;
    if (Component* under = HandlerAt(p)) {
        std::vector<Ref<Component>> accepting;
        HandlersOf(under->gameObject(), accepting, true);
        PointerState& cur = ui->pointers[id];
        // A handler already held, by this pointer or another one, is left out so that it does not
        // get a second down.
        for (const auto& a : accepting)
            if (!Tracks(cur, a.Get()) && !IsHeldByPointer(a.Get())) swiped.push_back(a);
        // The newcomers become trackers before their callbacks run. If one of those ends the
        // pointer, they are already on the list that receives the up.
        cur.trackers.insert(cur.trackers.end(), swiped.begin(), swiped.end());
        PointerEvent e = MakeEvent(id, cur, Vector2(0));
        e.swipedIn = true;
        for (const auto& a : swiped)
            if (PointerHandler* h = Live(a)) h->OnPointerDown(e);
    }

    // The down callbacks above may have ended the pointer or erased its entry, so it is looked up
    // anew before the drags go out.
    auto it = ui->pointers.find(id);
    if (it == ui->pointers.end() || !it->second.down) return;
    std::vector<Ref<Component>> trackers = it->second.trackers;
    PointerEvent e = MakeEvent(id, it->second, delta);
    for (const auto& t : trackers) {
        bool justJoined = false;  // it just got its down at this point
        for (const auto& w : swiped) justJoined = justJoined || w.Get() == t.Get();
        if (justJoined) continue;
        if (PointerHandler* h = Live(t)) h->OnDrag(e);
    }
}

void PointerUp(const Vector2& p, int id) {
    UISystem* ui = UISystem::Current();
    if (!ui) return;
    auto it = ui->pointers.find(id);
    if (it == ui->pointers.end() || !it->second.down) return;
    // Brings the pointer to the release point first: trackers get a last drag, and Finish tests
    // for the click at the stored position, which is then p.
    if (p != it->second.position) PointerMove(p, id);
    Finish(id, true);
}

void ReleaseAllPointers() {
    UISystem* ui = UISystem::Current();
    if (!ui) return;
    // The ids are collected first, because Finish erases entries and runs callbacks that may alter
    // the map.
    std::vector<int> ids;
    for (auto& [id, st] : ui->pointers)
        if (st.down) ids.push_back(id);
    for (int id : ids) Finish(id, false);
}

bool IsPointerDown(int id) {
    UISystem* ui = UISystem::Current();
    if (!ui) return false;
    auto it = ui->pointers.find(id);
    return it != ui->pointers.end() && it->second.down;
}

// Uses the last recorded position whether or not the pointer is down. A finger's entry goes away
// on release, so a lifted finger gives false.
bool IsPointerOverUI(int id) {
    UISystem* ui = UISystem::Current();
    if (!ui) return false;
    auto it = ui->pointers.find(id);
    return it != ui->pointers.end() && RaycastAt(it->second.position) != nullptr;
}

bool IsHeldByPointer(const Component* handler) {
    UISystem* ui = UISystem::Current();
    if (!ui || !handler) return false;
    for (auto& [id, st] : ui->pointers)
        if (st.down && Tracks(st, handler)) return true;
    return false;
}

}  // namespace gw::ui
