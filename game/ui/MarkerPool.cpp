/*
 * Lends out task markers and takes them back for reuse. Acquire hands out the marker that has been
 * free longest and instantiates the template only when no live one is left; Release hides a marker
 * and queues it at the back. Update compares the markers made with those free, to skip the search
 * for window controls while none is out.
 */
#include "game/ui/MarkerPool.h"

#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/ScreenRoom.h"
#include "game/ui/TutorialPointer.h"

namespace gw {

void MarkerPool::Visit(FieldVisitor& v) {
    GW_FIELD(v, markerTemplate);
    GW_FIELD(v, parent);
}

void MarkerPool::Update() {
    // Only while a marker is out: a window with a control shown on it is open.
    windowOpen_ = false;
    // With 3 made and 3 free none is out; with 3 made and 1 free the search runs.
    if (made_ <= FreeCount()) return;
    const TutorialPointer* pointer = TutorialPointer::Existing();
    const Canvas* pointerCanvas = pointer ? pointer->GetComponent<Canvas>() : nullptr;
    windowControls_.clear();
    screenroom::CollectKeepClear(windowControls_, screenroom::kWindowLayer,
                                 std::numeric_limits<int>::max(), pointerCanvas);
    windowOpen_ = !windowControls_.empty();
}

TaskMarker* MarkerPool::Acquire(Transform* target) {
    TaskMarker* marker = nullptr;
    // A free marker may have been destroyed meanwhile; its empty reference is dropped and the next
    // one tried.
    while (!marker && !free_.empty()) {
        marker = free_.front().Get();
        free_.pop_front();
    }
    if (!marker) {
        Transform* under = parent ? parent->transform() : transform();
        GameObject* made = Instantiate(markerTemplate, under);
        marker = made ? made->GetComponent<TaskMarker>() : nullptr;
        if (!marker) {
            LogError("MarkerPool: the template " + markerTemplate + " gives no TaskMarker");
            // An object without a TaskMarker is destroyed and not counted in made_, which would
            // otherwise make a marker seem to be out for good.
            if (made) Destroy(made);
            return nullptr;
        }
        ++made_;
    }
    marker->gameObject()->name = "Target_" + (target ? target->gameObject()->name : std::string());
    marker->SetActive(true);
    marker->SetTarget(target);
    return marker;
}

void MarkerPool::Release(TaskMarker* marker) {
    if (!marker) return;
    marker->SetActive(false);
    for (const Ref<TaskMarker>& held : free_)
        if (held.Get() == marker) return;  // released twice: hand it out only once
    free_.emplace_back(marker);
}

GW_REGISTER_COMPONENT(MarkerPool);

}  // namespace gw
