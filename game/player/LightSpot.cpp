/*
 * Feeds a material from a target Transform: colour and falloff go in once in Awake, position and
 * radius from Update, which does nothing while there is no material or target.
 */
#include "game/player/LightSpot.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace gw {

void LightSpot::Visit(FieldVisitor& v) {
    GW_FIELD(v, target);
    GW_FIELD(v, radius);
    GW_FIELD(v, falloff);
    GW_FIELD(v, colour);
    GW_FIELD(v, minInterval);
}

void LightSpot::Awake() {
    MeshRenderer* renderer = GetComponent<MeshRenderer>();
    if (!renderer) return;
    renderer->material();  // makes the renderer's own copy
    material_ = renderer->materials()[0];
    material_->SetColor("_LightColor", colour);
    material_->SetFloat("_LightFalloff", falloff);
}

void LightSpot::Update() {
    const Transform* t = target.Get();
    if (!material_ || !t) return;
    const float now = Time::time();
    // Only a send moves lastTime_, so a change after a quiet spell goes out at once.
    if (now - lastTime_ < minInterval) return;
    const Vector3 p = t->position();
    const Vector3 d = p - lastPosition_;
    // Squared length: 1e-10 means a move of 0.00001. Until sent_ is set, a target at the origin
    // counts as moved too.
    const bool moved = !sent_ || glm::dot(d, d) >= 1e-10f;
    if (!moved && std::fabs(radius - lastRadius_) <= 0.01f) return;
    material_->SetVector("_LightPosition", Vector4(p, 0.f));
    material_->SetFloat("_LightRadius", radius);
    lastTime_ = now;
    lastPosition_ = p;
    lastRadius_ = radius;
    sent_ = true;
}

// The copy belongs to the renderer; this only lets go of it.
void LightSpot::OnDestroy() {
    material_.reset();
}

GW_REGISTER_COMPONENT(LightSpot);

}  // namespace gw
