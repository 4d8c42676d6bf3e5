/*
 * Swaps the shader in place on the materials that the scene's mesh renderers share, so no renderer
 * needs a new material.
 */
#include "game/core/ShaderDowngrade.h"

#include <set>

#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "game/core/QualitySetup.h"

namespace gw {

void ShaderDowngrade::Start() {
    timer_ = DelayTimer::Register(
        1.f,
        [this] {
            // Checked when the timer fires, so a quality level chosen during that second still
            // counts.
            if (Renderer::Get().deviceInfo().isMobilePlatform && QualitySetup::CurrentLevel() == 0)
                Downgrade();
        },
        {}, false, false, this);
}

int ShaderDowngrade::Downgrade() {
    std::vector<MeshRenderer*> renderers;
    SceneManager::FindObjectsOfType(renderers, true);
    std::set<Material*> done;
    for (MeshRenderer* r : renderers) {
        for (auto& material : r->sharedMaterials) {
            if (!material || material->shader() != shaders::kLit) continue;
            // Renderers may share a material; the set lets each be changed and counted once.
            if (!done.insert(material.get()).second) continue;
            material->SetShader(cheapShader);
            material->DisableKeyword("_NORMALMAP");
        }
    }
    return static_cast<int>(done.size());
}

GW_REGISTER_COMPONENT(ShaderDowngrade);

}  // namespace gw
