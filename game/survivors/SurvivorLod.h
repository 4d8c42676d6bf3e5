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
    /// Edge of the grid cube whose vertices the far mesh joins into one, per metre away
    /// (never below clusterMin): a few pixels at 720p.
    float clusterPerMetre = 0.006f;
    float clusterMin = 0.06f;
    /// The grid of the shadow's stand-in while the pieces are shown.
    float shadowClusterSize = 0.09f;
    /// Pieces too small to see far away (eyes, brows, lids, glasses): hidden, not merged.
    std::vector<Ref<GameObject>> detailPieces;

    void Visit(FieldVisitor& v) override;
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

    bool IsMerged() const { return merged_; }
    /// The merged mesh's renderer (null until first merged).
    MeshRenderer* MergedRenderer() const { return mergedRenderer_.Get(); }

private:
    bool MayMerge() const;
    void Rebuild(bool far);
    /// Back to the pieces; with `ownShadows` they cast their own shadows again.
    void Split(bool ownShadows);
    std::shared_ptr<Mesh> BuildMerged(const std::vector<MeshRenderer*>& pieces, float cell) const;
    static std::shared_ptr<Mesh> Simplified(const Mesh& mesh, float cell);

    Ref<MeshRenderer> mergedRenderer_;
    std::vector<Ref<MeshRenderer>> hidden_;
    bool merged_ = false;
    float distance_ = 0.f;  // from the main camera, last frame; huge while it may not merge
    inline static std::vector<SurvivorLod*> all_;
    float mergedAt_ = 0.f;
    Vector3 positionAtMerge_{0.f};
};

}  // namespace gw
