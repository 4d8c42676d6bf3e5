/*
 * Moves the view through this object's children in order, holding each for holdTime. After the
 * last child it starts again if `loop` is set, and otherwise stays there.
 */
#include "game/world/ViewpointTour.h"

#include "engine/core/Time.h"

namespace gw {

GW_REGISTER_COMPONENT(ViewpointTour);

void ViewpointTour::Visit(FieldVisitor& v) {
    GW_FIELD(v, view);
    GW_FIELD(v, holdTime);
    GW_FIELD(v, loop);
}

void ViewpointTour::Start() {
    Show(0);
}

void ViewpointTour::Update() {
    if (index_ < 0 || Time::time() - shownAt_ < holdTime) return;
    const int count = transform()->childCount();
    if (index_ + 1 < count)
        Show(index_ + 1);
    else if (loop)
        Show(0);
}

void ViewpointTour::Show(int index) {
    Transform* viewTransform = view.Get();
    // Returning here leaves index_ and shownAt_ as they were, so they keep describing the last
    // point shown.
    if (!viewTransform || index >= transform()->childCount()) return;
    Transform* point = transform()->GetChild(index);
    viewTransform->SetPositionAndRotation(point->position(), point->rotation());
    index_ = index;
    shownAt_ = Time::time();
}

}  // namespace gw
