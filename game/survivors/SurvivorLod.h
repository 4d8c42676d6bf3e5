#pragma once
// A far survivor drawn as one mesh. A body is some twenty pieces (skin, face, hair, each
// layer of clothing, sleeves and legs), each a draw call of its own; a full block or a crowd
// at the gate would be over a thousand. Beyond `farDistance` from the main camera, and for
// all but the `maxDetailed` nearest, the pieces are merged, in their current pose and with
// their pictures baked into vertex colours, into one simplified mesh drawn in one call; the
// pieces come back as the camera nears. Near ones draw their pieces, and a coarser merged
// mesh casts their shadow (one shadow draw instead of twenty). A moving body is merged again
// every `refreshTime` seconds, so walkers still walk. Bodies being built or photographed
// stay in pieces with their own shadows.
//
// Far bodies are merged from coarse copies of their pieces (the body builder hands one over
// for every mesh it makes: the same shapes with fewer sides), and the far bodies standing
// near one another are drawn together: a SurvivorCrowd joins them, by patch of ground, into
// one mesh each, so a full block is a handful of draws instead of eighty.
#include <map>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

namespace gw {

class SurvivorLod final : public Component {
    GW_COMPONENT(SurvivorLod)
public:
    float farDistance = 11.f;
    /// At most this many bodies nearer than farDistance keep their pieces (the nearest);
    /// the rest of a crowd is merged even close by.
    int maxDetailed = 6;
    float shadowDistance = 12.f;
    float refreshTime = 0.3f;
    /// The far mesh's vertices closer than this per metre away are joined (at 60 degrees
    /// and 720 lines, 0.006 a metre is about 3.5 pixels wherever the body stands).
    float farWeldPerMetre = 0.006f;
    /// The grid of the shadow's stand-in while the pieces are shown, and its growth per
    /// metre away.
    float shadowClusterSize = 0.15f;
    float clusterPerMetre = 0.006f;
    /// Pieces too small to see far away (eyes, brows, lids, glasses): hidden, not merged.
    std::vector<Ref<GameObject>> detailPieces;

    void Visit(FieldVisitor& v) override;
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

    bool IsMerged() const { return merged_; }
    /// Drawn as part of a crowd's patch rather than by its own merged renderer.
    bool IsBatched() const { return merged_ && batchedVersion_ == mergeVersion_; }
    /// The coarse copy of `detailed` to merge far bodies from (none: the detailed mesh).
    static void SetFarMesh(const Mesh& detailed, std::shared_ptr<Mesh> far);
    static std::shared_ptr<Mesh> FarMeshOf(const Mesh* detailed);
    /// The merged mesh's renderer (null until first merged).
    MeshRenderer* MergedRenderer() const { return mergedRenderer_.Get(); }

private:
    friend class SurvivorCrowd;
    bool MayMerge() const;
    void Rebuild(bool far);
    /// Back to the pieces; with `ownShadows` they cast their own shadows again.
    void Split(bool ownShadows);
    std::shared_ptr<Mesh> BuildMerged(const std::vector<MeshRenderer*>& pieces, float cell,
                                      bool far) const;
    static std::shared_ptr<Mesh> Simplified(const Mesh& mesh, float cell);

    Ref<MeshRenderer> mergedRenderer_;
    std::vector<Ref<MeshRenderer>> hidden_;
    bool merged_ = false;
    float distance_ = 0.f;  // from the main camera, last frame; huge while it may not merge
    inline static std::vector<SurvivorLod*> all_;
    float mergedAt_ = 0.f;
    Vector3 positionAtMerge_{0.f};
    int mergeVersion_ = 0;     // counts the far merges
    int batchedVersion_ = -1;  // the merge a crowd patch last took in
    inline static std::map<const Mesh*, std::shared_ptr<Mesh>> farMeshes_;
};

/// Draws the merged far bodies in patches of ground, one mesh a patch, rebuilt when one of
/// its bodies is merged anew, joins or leaves. Made by the first far body of a scene.
class SurvivorCrowd final : public Component {
    GW_COMPONENT(SurvivorCrowd)
public:
    /// The patches' edge, metres.
    float patchSize = 8.f;

    void LateUpdate() override;
    void OnDestroy() override;

    /// The scene's crowd, made when first asked for.
    static SurvivorCrowd* Get();
    /// How many patches were drawn last frame (for tests and the bench).
    int patchesDrawn() const { return drawn_; }
    /// The triangles of the patches drawn last frame.
    long long trianglesDrawn() const { return triangles_; }

private:
    struct Patch {
        Ref<MeshRenderer> renderer;
        Ref<MeshRenderer> shadow;  // a coarse stand-in casting the patch's shadow
        std::vector<std::pair<const SurvivorLod*, int>> members;  // body, merge taken in
        bool used = false;
    };
    std::map<long long, Patch> patches_;
    int drawn_ = 0;
    long long triangles_ = 0;
    inline static Ref<SurvivorCrowd> current_;
};

}  // namespace gw
