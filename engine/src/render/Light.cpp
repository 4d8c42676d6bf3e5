#include "engine/render/Light.h"

#include "engine/render/Renderer.h"

namespace gw {

GW_REGISTER_COMPONENT(Light);

Vector3 Light::direction() const {
    return transform()->forward();
}

void Light::Awake() {
    Renderer::Get().Register(this);
}

void Light::Visit(FieldVisitor& v) {
    // "type" names the component itself in scene files.
    ::gw::Visit(v, "lightType", type);
    GW_FIELD(v, color);
    GW_FIELD(v, intensity);
    GW_FIELD(v, range);
    GW_FIELD(v, spotAngle);
    GW_FIELD(v, shadows);
    GW_FIELD(v, cullingMask);
}

}  // namespace gw
