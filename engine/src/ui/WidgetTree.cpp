#include "engine/ui/WidgetTree.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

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

/// The root canvases as last found, and the hierarchy they were found in.
struct RootCanvasCache {
    std::uint64_t generation = 0;
    const Scene* scenes[2] = {nullptr, nullptr};
    std::vector<Canvas*> canvases;
    /// Every enabled layout group under them, parents before children.
    std::vector<LayoutGroup*> layoutGroups;
    bool layoutGroupsFound = false;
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

/// What a subtree inherits from above.
struct Inherited {
    Frame frame;
    float alpha = 1.f;
    bool interactable = true;
    bool blocks = true;
    int depth = 0;
};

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
    explicit Collector(std::vector<WidgetView>& out) : out_(out) {}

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

private:
    void Walk(Canvas* canvas, GameObject* go, Inherited in, bool isUnitTop) {
        if (go->IsDestroyed() || !go->activeSelf()) return;
        if (const CanvasGroup* g = go->GetComponent<CanvasGroup>(); g && g->enabled()) {
            if (g->alpha <= 0.f) return;
            in.alpha *= g->alpha;
            in.interactable = in.interactable && g->interactable;
            in.blocks = in.blocks && g->blocksRaycasts;
        }
        WidgetView v;
        v.object = go;
        v.canvas = canvas;
        v.rectTransform = go->GetComponent<RectTransform>();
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
        v.graphic = go->GetComponent<Graphic>();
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
    // Kept between runs so steady frames do not allocate.
    static thread_local std::vector<Unit> units_;
};

thread_local std::vector<Unit> Collector::units_;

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

void CollectWidgets(std::vector<WidgetView>& out) {
    out.clear();
    RebuildLayouts();
    Collector(out).Run();
}

void RebuildLayouts() {
    const std::vector<Canvas*>& roots = CurrentRootCanvases();
    RootCanvasCache& cache = TheRootCanvasCache();
    if (!cache.layoutGroupsFound) {
        for (Canvas* c : roots) FindLayoutGroups(c->gameObject(), cache.layoutGroups);
        cache.layoutGroupsFound = true;
    }
    // A rebuild moves rects only; it changes nothing the list was found from.
    for (LayoutGroup* g : cache.layoutGroups) g->Rebuild();
}

void CollectCanvases(std::vector<Canvas*>& out) {
    RootCanvases(out);
    // Stable insertion sort: a handful of canvases, and no scratch buffer to allocate.
    for (std::size_t i = 1; i < out.size(); ++i)
        for (std::size_t j = i; j > 0 && out[j - 1]->sortOrder > out[j]->sortOrder; --j)
            std::swap(out[j - 1], out[j]);
}

}  // namespace gw::ui
