#pragma once
// Draws a shared mesh with one material per sub-mesh slot. The engine draws every enabled
// renderer on an active object through each camera whose culling mask holds its layer.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace gw {

class MeshRenderer : public Component {
    GW_COMPONENT(MeshRenderer)
public:
    /// The geometry, shared between renderers (edits show on all of them).
    std::shared_ptr<Mesh> mesh;
    /// Materials as assigned, possibly shared with other renderers. Material i draws the
    /// mesh's sub-mesh i; materials past the last sub-mesh draw that sub-mesh again (an extra
    /// pass). An empty list draws with a default white lit material.
    std::vector<std::shared_ptr<Material>> sharedMaterials;

    bool castShadows = true;
    bool receiveShadows = true;
    /// Drawn into the sun's shadow map only, never seen: a cheap stand-in casting the shadow
    /// of a detailed model whose own pieces cast none.
    bool shadowOnly = false;
    /// Scene-file shorthand: a primitive name ("Box", "Sphere", …) made into `mesh` when the
    /// component wakes with no mesh, coloured `color` through a lit material.
    std::string primitive;
    Color color = Color::White();

    /// This renderer's own materials: the first call replaces every shared material with a
    /// private copy (so edits touch this renderer only), later calls return the same copies.
    std::vector<std::shared_ptr<Material>>& materials();
    /// Replaces the material array (the given materials become this renderer's own).
    void SetMaterials(std::vector<std::shared_ptr<Material>> list);
    /// materials()[0], made if the list is empty.
    Material& material();
    /// sharedMaterials[0] or null.
    std::shared_ptr<Material> sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> m);

    // Blend-shape weights, 0..100, indexed like the mesh's blend shapes.
    void SetBlendShapeWeight(int index, float weight);
    float GetBlendShapeWeight(int index) const;
    /// The mesh as drawn: blended when any weight is non-zero, else `mesh` itself.
    std::shared_ptr<Mesh> DrawnMesh() const;

    /// How far the reveal effect has dissolved this renderer, 0 (solid) .. 1 (gone).
    float dissolve = 0.f;

    /// World-space box around the drawn mesh.
    Bounds worldBounds() const;

    void Awake() override;
    void Visit(FieldVisitor& v) override;

private:
    bool ownsMaterials_ = false;
    std::vector<float> weights_;
    mutable std::shared_ptr<Mesh> blended_;
    mutable std::uint64_t blendedFor_ = 0;  // mesh version the blended copy was made from
    mutable const Mesh* blendedSource_ = nullptr;
    mutable bool blendedDirty_ = true;
};

/// A character part's renderer: the same drawing, a separate type so content can tell the
/// deformable parts (fatness weights) from plain props.
class SkinnedMeshRenderer final : public MeshRenderer {
    GW_COMPONENT(SkinnedMeshRenderer)
};

}  // namespace gw
