#include "game/inspection/ToolAim.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/survivors/Survivor.h"

namespace gw {

namespace {

std::function<bool(Ray&)>& ViewSource() {
    static std::function<bool(Ray&)> source;
    return source;
}

}  // namespace

bool ToolAim::ViewRay(Ray& out) {
    if (const auto& source = ViewSource()) return source(out);
    Camera* camera = Camera::main();
    if (!camera) return false;
    Transform* view = camera->transform();
    out = Ray(view->position(), view->forward());
    return true;
}

void ToolAim::SetViewSource(std::function<bool(Ray&)> source) {
    ViewSource() = std::move(source);
}

bool ToolAim::Cast(float distance, std::uint32_t layers, RaycastHit& hit) {
    Ray ray;
    if (!ViewRay(ray)) return false;
    return Physics::Raycast(ray.origin, ray.direction, distance, hit, layers);
}

Survivor* ToolAim::AimedSurvivor(float distance, std::uint32_t layers) {
    RaycastHit hit;
    if (!Cast(distance, layers, hit)) return nullptr;
    return hit.collider ? hit.collider->gameObject()->GetComponentInParent<Survivor>() : nullptr;
}

}  // namespace gw
