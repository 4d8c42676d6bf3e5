/*
 * Supplies the view ray from an installed source, or from the main camera when there is none.
 */
#include "game/player/AimView.h"

#include "engine/render/Camera.h"

namespace gw {

namespace {

std::function<bool(Ray&)>& Source() {
    static std::function<bool(Ray&)> source;
    return source;
}

}  // namespace

bool AimView::ViewRay(Ray& out) {
    // An installed source has the last word: if it returns false, the camera is not tried.
    if (const auto& source = Source()) return source(out);
    Camera* camera = Camera::main();
    if (!camera) return false;
    Transform* view = camera->transform();
    out = Ray(view->position(), view->forward());
    return true;
}

void AimView::SetSource(std::function<bool(Ray&)> source) {
    Source() = std::move(source);
}

}  // namespace gw
