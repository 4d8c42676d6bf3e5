/*
 * Makes a scene's ambient, fog and sky settings available to the Renderer by registering on wake,
 * and exposes them to field visitors.
 */
#include "engine/render/SceneEnvironment.h"

#include "engine/render/Renderer.h"

namespace gw {

GW_REGISTER_COMPONENT(SceneEnvironment);

void SceneEnvironment::Awake() {
    Renderer::Get().Register(this);
}

void SceneEnvironment::Visit(FieldVisitor& v) {
    // The values sit inside the settings struct, so each is visited under an explicit name.
    auto& s = settings;
    ::gw::Visit(v, "ambientColor", s.ambientColor);
    ::gw::Visit(v, "fog", s.fog);
    ::gw::Visit(v, "fogMode", s.fogMode);
    ::gw::Visit(v, "fogColor", s.fogColor);
    ::gw::Visit(v, "fogStartDistance", s.fogStartDistance);
    ::gw::Visit(v, "fogEndDistance", s.fogEndDistance);
    ::gw::Visit(v, "fogDensity", s.fogDensity);
    ::gw::Visit(v, "skyHorizonColor", s.skyHorizonColor);
    ::gw::Visit(v, "skyZenithColor", s.skyZenithColor);
}

}  // namespace gw
