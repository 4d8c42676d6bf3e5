#pragma once
// Builds the navigation mesh of the game scene from its NavMeshSource floors and obstacles
// when the scene wakes, so survivors can walk before the first of them is made. Built meshes
// are kept in the cache dir ("navcache") and read back on the next start of an unchanged base.
#include "engine/core/GameObject.h"
#include "engine/nav/NavMesh.h"

namespace gw {

class NavMeshBaker final : public Component {
    GW_COMPONENT(NavMeshBaker)
public:
    float agentRadius = 0.4f;
    float agentHeight = 1.9f;
    float agentClimb = 0.3f;
    float agentMaxSlope = 40.f;
    float cellSize = 0.15f;
    float cellHeight = 0.1f;
    /// Keep built meshes in the data dir.
    bool useCache = true;

    void Visit(FieldVisitor& v) override;
    void Awake() override;

    NavMeshBuildSettings Settings() const;
    /// Builds now; false (and logged by the mesh) when nothing walkable was found. Cached
    /// meshes of other bases (an older layout) are removed from the cache.
    bool Bake();

private:
    static void ForgetOtherMeshes(const NavMesh& nav);
};

}  // namespace gw
