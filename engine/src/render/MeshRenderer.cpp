/*
 * Keeps a mesh renderer's materials and blend shape weights and works out which mesh and bounds it
 * has. Waking fills in a mesh from the named primitive if none was set, then registers with the
 * Renderer, which collects it later. Materials stay shared until code asks for editable ones, and
 * the blended mesh is rebuilt lazily from the weights.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/Renderer.h"

namespace gw {

GW_REGISTER_COMPONENT(MeshRenderer);
GW_REGISTER_COMPONENT(SkinnedMeshRenderer);

void MeshRenderer::Awake() {
    if (!mesh && !primitive.empty()) {
        mesh = Mesh::Primitive(primitive);
        if (sharedMaterials.empty()) sharedMaterials.push_back(Material::Colored(color));
    }
    Renderer::Get().Register(this);
}

void MeshRenderer::Visit(FieldVisitor& v) {
    GW_FIELD(v, primitive);
    GW_FIELD(v, color);
    GW_FIELD(v, castShadows);
    GW_FIELD(v, receiveShadows);
    GW_FIELD(v, shadowOnly);
}

std::vector<std::shared_ptr<Material>>& MeshRenderer::materials() {
    // Copy on first access: each slot is cloned once, so edits don't reach other users of the same
    // material. Empty slots get a new material.
    if (!ownsMaterials_) {
        for (auto& m : sharedMaterials) m = m ? m->Clone() : Material::Create();
        ownsMaterials_ = true;
    }
    return sharedMaterials;
}

void MeshRenderer::SetMaterials(std::vector<std::shared_ptr<Material>> list) {
    sharedMaterials = std::move(list);
    // The given list counts as already owned, so materials() hands back these same objects without
    // cloning them.
    ownsMaterials_ = true;
}

Material& MeshRenderer::material() {
    auto& list = materials();
    if (list.empty()) list.push_back(Material::Create());
    if (!list[0]) list[0] = Material::Create();
    return *list[0];
}

std::shared_ptr<Material> MeshRenderer::sharedMaterial() const {
    return sharedMaterials.empty() ? nullptr : sharedMaterials[0];
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (sharedMaterials.empty())
        sharedMaterials.push_back(std::move(m));
    else
        sharedMaterials[0] = std::move(m);
    // Clearing the flag makes the next materials() call clone the whole list again, not just slot
    // 0.
    ownsMaterials_ = false;
}

void MeshRenderer::SetBlendShapeWeight(int index, float weight) {
    if (index < 0) return;
    // Setting index 3 on an empty list grows it to four weights, the skipped ones at 0.
    if (static_cast<std::size_t>(index) >= weights_.size()) weights_.resize(index + 1, 0.f);
    if (weights_[index] == weight) return;
    weights_[index] = weight;
    blendedDirty_ = true;
}

float MeshRenderer::GetBlendShapeWeight(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= weights_.size()) return 0.f;
    return weights_[index];
}

std::shared_ptr<Mesh> MeshRenderer::DrawnMesh() const {
    if (!mesh || mesh->blendShapeCount() == 0) return mesh;
    bool any = false;
    for (float w : weights_) any |= (w != 0.f);
    if (!any) return mesh;
    // The cached blend holds until a weight changes, another mesh is assigned or the mesh's
    // version moves on.
    if (blendedDirty_ || !blended_ || blendedSource_ != mesh.get() ||
        blendedFor_ != mesh->version()) {
        blended_ = mesh->Blended(weights_);
        blendedSource_ = mesh.get();
        blendedFor_ = mesh->version();
        blendedDirty_ = false;
    }
    return blended_;
}

Bounds MeshRenderer::worldBounds() const {
    auto m = DrawnMesh();
    if (!m) return {transform()->position(), Vector3(0)};
    return m->bounds().Transformed(transform()->localToWorldMatrix());
}

}  // namespace gw
