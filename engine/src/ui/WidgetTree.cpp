#include "engine/ui/WidgetTree.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace gw::ui {

bool WidgetView::Contains(const Vector2& p) const {
    if (std::fabs(glm::determinant(localToScreen)) < 1e-12f) return false;
    Vector2 l = Apply(glm::inverse(localToScreen), p);
    return l.x >= localRect.xMin() && l.x <= localRect.xMax() && l.y >= localRect.yMin() &&
           l.y <= localRect.yMax();
}

namespace {

Canvas* EnabledCanvas(GameObject* go) {
    Canvas* c = go->GetComponent<Canvas>();
    return c && c->enabled() ? c : nullptr;
}

/// Root canvases of a subtree (not descending into a canvas), in scene order.
void FindRootCanvases(GameObject* go, std::vector<Canvas*>& out) {
    if (go->IsDestroyed() || !go->activeSelf()) return;
    if (Canvas* c = EnabledCanvas(go)) {
        out.push_back(c);
        return;
    }
    for (Transform* child : go->transform()->children()) FindRootCanvases(child->gameObject(), out);
}

struct LayoutRectInputs {
    Vector2 anchorMin, anchorMax, anchoredPosition, sizeDelta, pivot;
};
static_assert(sizeof(LayoutRectInputs) == 10 * sizeof(float), "compared bit for bit");
struct LayoutElementInputs {
    bool ignoreLayout;
    float preferredWidth, preferredHeight;
    bool operator==(const LayoutElementInputs&) const = default;
};
struct LayoutCanvasInputs {
    Vector2 referenceResolution;
    float matchWidthOrHeight;
    bool fitScreen;
    bool operator==(const LayoutCanvasInputs&) const = default;
};

/// The root canvases as last found, and the hierarchy they were found in.
struct RootCanvasCache {
    std::uint64_t generation = 0;
    const Scene* scenes[2] = {nullptr, nullptr};
    std::vector<Canvas*> canvases;
    /// Every enabled layout group under them, parents before children.
    std::vector<LayoutGroup*> layoutGroups;
    bool layoutGroupsFound = false;
    /// What the groups arrange from besides the hierarchy: the rects of each group, of its
    /// parents up to the top and of its children, the children's layout elements and the
    /// canvases above; with the groups' settings and the screen, read back after the last
    /// rebuild. Arranging again from the same places every child where it already is.
    std::vector<const RectTransform*> layoutRects;
    std::vector<const LayoutElement*> layoutElements;
    std::vector<const Canvas*> layoutCanvases;
    std::vector<LayoutRectInputs> layoutRectInputs;
    std::vector<LayoutElementInputs> layoutElementInputs;
    std::vector<LayoutCanvasInputs> layoutCanvasInputs;
    std::vector<float> layoutSettings;
    Vector2 layoutScreen{0};
    float layoutInterfaceScale = 0.f;
    bool layoutInputsRead = false;
};
RootCanvasCache& TheRootCanvasCache() {
    static thread_local RootCanvasCache cache;
    return cache;
}

/// Root canvases in scene order (not yet by sort order). Found again only after the hierarchy
/// changed: hit tests, layouts and drawing ask several times a frame.
const std::vector<Canvas*>& CurrentRootCanvases() {
    RootCanvasCache& cache = TheRootCanvasCache();
    const Scene* scenes[2] = {SceneManager::GetActiveScene(), SceneManager::PersistentScene()};
    if (cache.generation == HierarchyGeneration() && cache.scenes[0] == scenes[0] &&
        cache.scenes[1] == scenes[1])
        return cache.canvases;
    cache.canvases.clear();
    cache.layoutGroups.clear();
    cache.layoutGroupsFound = false;
    cache.layoutRects.clear();
    cache.layoutElements.clear();
    cache.layoutCanvases.clear();
    cache.layoutInputsRead = false;
    static thread_local std::vector<GameObject*> roots;
    for (const Scene* scene : scenes) {
        if (!scene) continue;
        roots.clear();
        scene->GetRootObjects(roots);
        for (GameObject* r : roots) FindRootCanvases(r, cache.canvases);
    }
    cache.generation = HierarchyGeneration();
    cache.scenes[0] = scenes[0];
    cache.scenes[1] = scenes[1];
    return cache.canvases;
}

void RootCanvases(std::vector<Canvas*>& out) {
    const std::vector<Canvas*>& found = CurrentRootCanvases();
    out.assign(found.begin(), found.end());
}

/// What a widget's place and hit state are made from besides the hierarchy (whose changes
/// HierarchyGeneration tells): its rect, its transform's scale and turn, its group, its
/// graphic's hit flag and, on a canvas, the canvas's order and scale.
struct WidgetInputs {
    Vector2 anchorMin{0}, anchorMax{0}, anchoredPosition{0}, sizeDelta{0}, pivot{0};
    Vector3 scale{0};
    Quaternion rotation{1, 0, 0, 0};
    float groupAlpha = 0.f;
    bool groupInteractable = false, groupBlocks = false, raycastTarget = false;
    bool overrideSorting = false;
    int sortOrder = 0;
    // What a canvas's scale is made from besides the screen (the cache keeps that).
    Vector2 referenceResolution{0};
    float matchWidthOrHeight = 0.f;
    bool fitScreen = false;
    bool operator==(const WidgetInputs&) const = default;
};

/// What a subtree inherits from above.
struct Inherited {
    Frame frame;
    float alpha = 1.f;
    bool interactable = true;
    bool blocks = true;
    int depth = 0;
};

/// One object the last walk passed through, with its parts as found then (they stay while
/// the hierarchy holds still), and where its subtree's walk began and what it gave: a change
/// below an unchanged parent is walked again from there alone.
struct WidgetCheck {
    const Transform* transform = nullptr;
    const RectTransform* rect = nullptr;
    const CanvasGroup* group = nullptr;
    const Graphic* graphic = nullptr;
    const Canvas* canvas = nullptr;
    WidgetInputs inputs;
    Canvas* unitCanvas = nullptr;  // the canvas its widgets sort with
    Inherited in;                  // what its walk was handed
    bool isUnitTop = false;
    std::size_t checkEnd = 0;              // one past its subtree's checks
    std::size_t viewBegin = 0, viewEnd = 0;  // its subtree's views

    WidgetInputs Read() const {
        WidgetInputs in;
        if (rect) {
            in.anchorMin = rect->anchorMin;
            in.anchorMax = rect->anchorMax;
            in.anchoredPosition = rect->anchoredPosition;
            in.sizeDelta = rect->sizeDelta;
            in.pivot = rect->pivot;
        }
        in.scale = transform->localScale();
        in.rotation = transform->localRotation();
        if (group) {
            in.groupAlpha = group->alpha;
            in.groupInteractable = group->interactable;
            in.groupBlocks = group->blocksRaycasts;
        }
        in.raycastTarget = graphic && graphic->raycastTarget;  // enabled: the hierarchy's
        if (canvas) {
            in.overrideSorting = canvas->overrideSorting;
            in.sortOrder = canvas->sortOrder;
            in.referenceResolution = canvas->referenceResolution;
            in.matchWidthOrHeight = canvas->matchWidthOrHeight;
            in.fitScreen = canvas->fitScreen;
        }
        return in;
    }
};

/// The last walk's widgets and what they were made from: hit tests, focus moves and drawing
/// ask several times a frame, mostly with nothing changed in between.
struct WidgetCache {
    bool filled = false;
    std::uint64_t generation = 0;
    const Scene* scenes[2] = {nullptr, nullptr};
    Vector2 screen{0};
    float interfaceScale = 0.f;
    std::vector<WidgetView> views;
    std::vector<WidgetCheck> checks;

    // False when the last walk put units out of the order they were walked in: the views of
    // a subtree then no longer lie where its walk put them.
    bool patchable = false;

    /// The hierarchy, the screen and the scenes are as at the last walk.
    bool Current() const {
        return filled && generation == HierarchyGeneration() && screen == Screen::size() &&
               interfaceScale == Screen::interfaceScale() &&
               scenes[0] == SceneManager::GetActiveScene() &&
               scenes[1] == SceneManager::PersistentScene();
    }
    /// The first check from `from` on whose inputs changed (checks.size(): none).
    std::size_t FirstChanged(std::size_t from) const {
        for (std::size_t i = from; i < checks.size(); ++i)
            if (!(checks[i].Read() == checks[i].inputs)) return i;
        return checks.size();
    }
    void Stamp() {
        filled = true;
        generation = HierarchyGeneration();
        scenes[0] = SceneManager::GetActiveScene();
        scenes[1] = SceneManager::PersistentScene();
        screen = Screen::size();
        interfaceScale = Screen::interfaceScale();
    }
};
WidgetCache& TheWidgetCache() {
    static thread_local WidgetCache cache;
    return cache;
}

struct Unit {
    Canvas* canvas;
    GameObject* top;
    Inherited state;
    int sortOrder;
    int sequence;
    std::size_t begin = 0, end = 0;
};

class Collector {
public:
    Collector(std::vector<WidgetView>& out, std::vector<WidgetCheck>& checks)
        : out_(out), checks_(checks) {}

    void Run() {
        static thread_local std::vector<Canvas*> roots;
        RootCanvases(roots);
        units_.clear();
        // Stable insertion sort by sort order (few canvases, and no allocation).
        for (std::size_t i = 1; i < roots.size(); ++i)
            for (std::size_t j = i; j > 0 && roots[j - 1]->sortOrder > roots[j]->sortOrder; --j)
                std::swap(roots[j - 1], roots[j]);
        for (Canvas* c : roots) {
            Inherited top;
            top.frame = CanvasFrame(*c);
            units_.push_back(
                {c, c->gameObject(), top, c->sortOrder, static_cast<int>(units_.size())});
        }
        // Units found while walking (nested canvases that sort themselves) are appended.
        for (std::size_t i = 0; i < units_.size(); ++i) {
            units_[i].begin = out_.size();
            Unit u = units_[i];
            Walk(u.canvas, u.top, u.state, /*isUnitTop=*/true);
            units_[i].end = out_.size();
        }
        Order();
    }
    /// Whether the last Run moved units out of the order they were walked in.
    bool Reordered() const { return reordered_; }

    void Walk(Canvas* canvas, GameObject* go, Inherited in, bool isUnitTop) {
        if (go->IsDestroyed() || !go->activeSelf()) return;
        const std::size_t index = checks_.size();
        WidgetCheck check;
        check.transform = go->transform();
        check.rect = go->GetComponent<RectTransform>();
        if (const CanvasGroup* g = go->GetComponent<CanvasGroup>(); g && g->enabled())
            check.group = g;
        check.graphic = go->GetComponent<Graphic>();
        check.canvas = EnabledCanvas(go);
        check.inputs = check.Read();
        check.unitCanvas = canvas;
        check.in = in;
        check.isUnitTop = isUnitTop;
        check.viewBegin = out_.size();
        checks_.push_back(check);
        WalkBelow(index, canvas, go, in, isUnitTop);
        checks_[index].checkEnd = checks_.size();
        checks_[index].viewEnd = out_.size();
    }

    /// Walks one object's subtree again, as the last walk did, into this collector's lists.
    /// False when it found a canvas that sorts itself (the subtree must be walked whole).
    bool Rewalk(const WidgetCheck& from) {
        const std::size_t units = units_.size();
        Walk(from.unitCanvas, from.transform->gameObject(), from.in, from.isUnitTop);
        const bool plain = units_.size() == units;
        units_.resize(units);
        return plain;
    }

private:
    void WalkBelow(std::size_t index, Canvas* canvas, GameObject* go, Inherited in,
                   bool isUnitTop) {
        // Read before the children are walked (their checks may move the list).
        const WidgetCheck& check = checks_[index];
        if (const CanvasGroup* g = check.group) {
            if (g->alpha <= 0.f) return;
            in.alpha *= g->alpha;
            in.interactable = in.interactable && g->interactable;
            in.blocks = in.blocks && g->blocksRaycasts;
        }
        WidgetView v;
        v.object = go;
        v.canvas = canvas;
        v.rectTransform = const_cast<RectTransform*>(check.rect);
        if (!(isUnitTop && canvas->gameObject() == go && canvas->isRootCanvas()) && v.rectTransform)
            in.frame = ChildFrame(in.frame, *v.rectTransform);
        v.localToScreen = in.frame.toScreen;
        v.localRect = in.frame.rect;
        const Rect& r = v.localRect;
        v.corners = {Apply(v.localToScreen, {r.xMin(), r.yMin()}),
                     Apply(v.localToScreen, {r.xMin(), r.yMax()}),
                     Apply(v.localToScreen, {r.xMax(), r.yMax()}),
                     Apply(v.localToScreen, {r.xMax(), r.yMin()})};
        Vector2 lo = v.corners[0], hi = v.corners[0];
        for (const Vector2& p : v.corners) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        v.screenRect = Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
        v.pixelScale = std::sqrt(std::fabs(glm::determinant(glm::mat2(v.localToScreen))));
        v.alpha = in.alpha;
        v.groupsInteractable = in.interactable;
        v.groupsBlockRaycasts = in.blocks;
        v.graphic = const_cast<Graphic*>(check.graphic);
        v.raycastTarget =
            v.graphic && v.graphic->enabled() && v.graphic->raycastTarget && in.blocks;
        v.depth = in.depth;
        out_.push_back(v);

        Inherited child = in;
        child.depth = in.depth + 1;
        for (Transform* t : go->transform()->children()) {
            GameObject* c = t->gameObject();
            if (Canvas* nested = EnabledCanvas(c); nested && nested->overrideSorting) {
                if (c->IsDestroyed() || !c->activeSelf()) continue;
                units_.push_back(
                    {nested, c, child, nested->sortOrder, static_cast<int>(units_.size())});
                continue;
            }
            Walk(canvas, c, child, false);
        }
    }

    /// Units in sort order (stable), each unit's widgets kept together.
    void Order() {
        bool sorted =
            std::is_sorted(units_.begin(), units_.end(),
                           [](const Unit& a, const Unit& b) { return a.sortOrder < b.sortOrder; });
        // Units were walked in discovery order; widgets are contiguous per unit in that order.
        bool contiguous = true;
        for (std::size_t i = 1; i < units_.size(); ++i)
            if (units_[i].begin != units_[i - 1].end) contiguous = false;
        if (sorted && contiguous) return;
        reordered_ = true;
        std::vector<Unit> order = units_;
        std::stable_sort(order.begin(), order.end(),
                         [](const Unit& a, const Unit& b) { return a.sortOrder < b.sortOrder; });
        std::vector<WidgetView> result;
        result.reserve(out_.size());
        for (const Unit& u : order)
            result.insert(result.end(), out_.begin() + static_cast<std::ptrdiff_t>(u.begin),
                          out_.begin() + static_cast<std::ptrdiff_t>(u.end));
        out_.swap(result);
    }

    std::vector<WidgetView>& out_;
    std::vector<WidgetCheck>& checks_;
    bool reordered_ = false;
    // Kept between runs so steady frames do not allocate.
    static thread_local std::vector<Unit> units_;
};

thread_local std::vector<Unit> Collector::units_;

/// Notes where a group's arrangement comes from (see RootCanvasCache).
void NoteLayoutSources(const LayoutGroup& group, RootCanvasCache& cache) {
    for (const Transform* t = group.transform(); t; t = t->parent()) {
        const GameObject* go = t->gameObject();
        if (const RectTransform* rt = go->GetComponent<RectTransform>())
            cache.layoutRects.push_back(rt);
        if (const Canvas* c = go->GetComponent<Canvas>()) cache.layoutCanvases.push_back(c);
    }
    for (const Transform* t : group.transform()->children()) {
        const GameObject* go = t->gameObject();
        if (const RectTransform* rt = go->GetComponent<RectTransform>())
            cache.layoutRects.push_back(rt);
        if (const LayoutElement* e = go->GetComponent<LayoutElement>())
            cache.layoutElements.push_back(e);
    }
}

LayoutRectInputs ReadRect(const RectTransform& r) {
    return {r.anchorMin, r.anchorMax, r.anchoredPosition, r.sizeDelta, r.pivot};
}
LayoutElementInputs ReadElement(const LayoutElement& e) {
    return {e.ignoreLayout, e.preferredWidth, e.preferredHeight};
}
LayoutCanvasInputs ReadCanvas(const Canvas& c) {
    return {c.referenceResolution, c.matchWidthOrHeight, c.fitScreen};
}
void ReadSettings(const RootCanvasCache& cache, std::vector<float>& out) {
    out.clear();
    for (const LayoutGroup* g : cache.layoutGroups) g->ReadSettings(out);
}

/// Whether everything the groups arrange from is as it was after the last rebuild (exact
/// comparison).
bool LayoutInputsHold(const RootCanvasCache& cache) {
    if (!cache.layoutInputsRead || cache.layoutScreen != Screen::size() ||
        cache.layoutInterfaceScale != Screen::interfaceScale())
        return false;
    // Rects bit for bit (they are most of the list): the same bits arrange the same way.
    for (std::size_t i = 0; i < cache.layoutRects.size(); ++i) {
        const LayoutRectInputs now = ReadRect(*cache.layoutRects[i]);
        if (std::memcmp(&now, &cache.layoutRectInputs[i], sizeof now) != 0) return false;
    }
    for (std::size_t i = 0; i < cache.layoutElements.size(); ++i)
        if (!(ReadElement(*cache.layoutElements[i]) == cache.layoutElementInputs[i])) return false;
    for (std::size_t i = 0; i < cache.layoutCanvases.size(); ++i)
        if (!(ReadCanvas(*cache.layoutCanvases[i]) == cache.layoutCanvasInputs[i])) return false;
    static thread_local std::vector<float> settings;
    ReadSettings(cache, settings);
    if (settings.size() != cache.layoutSettings.size()) return false;
    for (std::size_t i = 0; i < settings.size(); ++i)
        if (!(settings[i] == cache.layoutSettings[i])) return false;
    return true;
}

void StampLayoutInputs(RootCanvasCache& cache) {
    cache.layoutScreen = Screen::size();
    cache.layoutInterfaceScale = Screen::interfaceScale();
    cache.layoutRectInputs.clear();
    for (const RectTransform* r : cache.layoutRects) cache.layoutRectInputs.push_back(ReadRect(*r));
    cache.layoutElementInputs.clear();
    for (const LayoutElement* e : cache.layoutElements)
        cache.layoutElementInputs.push_back(ReadElement(*e));
    cache.layoutCanvasInputs.clear();
    for (const Canvas* c : cache.layoutCanvases) cache.layoutCanvasInputs.push_back(ReadCanvas(*c));
    ReadSettings(cache, cache.layoutSettings);
    cache.layoutInputsRead = true;
}

/// Each source once (groups share their parents), in a fixed order.
template <class T>
void Deduplicate(std::vector<T>& list) {
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
}

void FindLayoutGroups(GameObject* go, std::vector<LayoutGroup*>& out) {
    if (go->IsDestroyed() || !go->activeSelf()) return;
    for (std::size_t i = 0; i < go->components().size(); ++i) {
        Component* c = go->components()[i].get();
        if (c->IsDestroyed() || !c->enabled()) continue;
        if (auto* g = detail::ComponentCast<LayoutGroup>(c)) out.push_back(g);
    }
    for (Transform* t : go->transform()->children()) FindLayoutGroups(t->gameObject(), out);
}

}  // namespace

/// Walks again only the subtrees whose top changed, from the first changed check on, each
/// from what its walk was handed last time (its parents are unchanged: they come first). False
/// when that cannot stand for a whole walk: a canvas changed, or a subtree came out with other
/// objects (a group faded to nothing or back) or with a canvas that sorts itself.
bool PatchWidgets(WidgetCache& cache, std::size_t i) {
    static thread_local std::vector<WidgetView> views;
    static thread_local std::vector<WidgetCheck> checks;
    while (i < cache.checks.size()) {
        const WidgetCheck& top = cache.checks[i];
        if (top.canvas) return false;
        views.clear();
        checks.clear();
        if (!Collector(views, checks).Rewalk(top)) return false;
        const std::size_t end = top.checkEnd, viewBegin = top.viewBegin;
        if (checks.size() != end - i || views.size() != top.viewEnd - viewBegin) return false;
        for (std::size_t k = 0; k < checks.size(); ++k)
            if (checks[k].transform != cache.checks[i + k].transform) return false;
        for (std::size_t k = 0; k < views.size(); ++k)
            if (views[k].object != cache.views[viewBegin + k].object) return false;
        for (std::size_t k = 0; k < checks.size(); ++k) {
            WidgetCheck c = checks[k];
            c.checkEnd += i;
            c.viewBegin += viewBegin;
            c.viewEnd += viewBegin;
            cache.checks[i + k] = c;
        }
        std::copy(views.begin(), views.end(),
                  cache.views.begin() + static_cast<std::ptrdiff_t>(viewBegin));
        i = cache.FirstChanged(end);
    }
    return true;
}

const std::vector<WidgetView>& CurrentWidgets() {
    RebuildLayouts();
    WidgetCache& cache = TheWidgetCache();
    if (cache.Current()) {
        const std::size_t changed = cache.FirstChanged(0);
        if (changed == cache.checks.size()) return cache.views;
        if (cache.patchable && PatchWidgets(cache, changed)) return cache.views;
    }
    cache.views.clear();
    cache.checks.clear();
    Collector collector(cache.views, cache.checks);
    collector.Run();
    cache.patchable = !collector.Reordered();
    cache.Stamp();
    return cache.views;
}

void CollectWidgets(std::vector<WidgetView>& out) {
    const std::vector<WidgetView>& views = CurrentWidgets();
    out.assign(views.begin(), views.end());
}

void RebuildLayouts() {
    const std::vector<Canvas*>& roots = CurrentRootCanvases();
    RootCanvasCache& cache = TheRootCanvasCache();
    if (!cache.layoutGroupsFound) {
        for (Canvas* c : roots) FindLayoutGroups(c->gameObject(), cache.layoutGroups);
        for (const LayoutGroup* g : cache.layoutGroups) NoteLayoutSources(*g, cache);
        Deduplicate(cache.layoutRects);
        Deduplicate(cache.layoutElements);
        Deduplicate(cache.layoutCanvases);
        cache.layoutGroupsFound = true;
    }
    // Nothing a group arranges from changed since the last rebuild: every child is in place.
    if (LayoutInputsHold(cache)) return;
    // A rebuild moves rects only; it changes nothing the list was found from.
    for (LayoutGroup* g : cache.layoutGroups) g->Rebuild();
    StampLayoutInputs(cache);
}

void CollectCanvases(std::vector<Canvas*>& out) {
    RootCanvases(out);
    // Stable insertion sort: a handful of canvases, and no scratch buffer to allocate.
    for (std::size_t i = 1; i < out.size(); ++i)
        for (std::size_t j = i; j > 0 && out[j - 1]->sortOrder > out[j]->sortOrder; --j)
            std::swap(out[j - 1], out[j]);
}

}  // namespace gw::ui
