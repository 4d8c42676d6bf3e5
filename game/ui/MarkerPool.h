#pragma once
// Hands out task markers and takes them back. Markers are never destroyed: released ones are
// hidden and handed out again first-in, first-out; a new one is made from the template only
// when every marker is in use.
#include <deque>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Rect.h"
#include "game/core/SceneSingleton.h"
#include "game/ui/TaskMarker.h"

namespace gw {

class RectTransform;

class MarkerPool final : public Component, public SceneSingleton<MarkerPool> {
    GW_COMPONENT(MarkerPool)
public:
    // Scene settings.
    /// The prefab a new marker is made from (a TaskMarker at its root).
    std::string markerTemplate = "prefabs/TaskMarker.json";
    /// Where new markers go; the pool's own object when not set.
    Ref<RectTransform> parent;

    void Visit(FieldVisitor& v) override;
    void Update() override;

    /// A marker pointing at `target` (null when none can be made), named "Target_" + name.
    TaskMarker* Acquire(Transform* target);
    void Release(TaskMarker* marker);

    /// While a screen in the world has the view (the evacuation's sorting screen), the day's
    /// markers wait hidden: nothing there is walked to.
    void SetHeldBack(bool heldBack) { heldBack_ = heldBack; }
    /// So they do while a window is open (the tablet, a shop window, the night's preparation,
    /// the report, the pause menu or the settings): the markers lie under its backdrop, where
    /// they would only show through faintly. The tutorial's pointer is no window.
    bool HeldBack() const { return heldBack_ || windowOpen_; }

    int FreeCount() const { return static_cast<int>(free_.size()); }
    int MadeCount() const { return made_; }

private:
    std::deque<Ref<TaskMarker>> free_;
    int made_ = 0;
    bool heldBack_ = false;
    bool windowOpen_ = false;
    std::vector<ui::Rect> windowControls_;  // kept: asked every frame
};

}  // namespace gw
