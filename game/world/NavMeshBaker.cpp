#include "game/world/NavMeshBaker.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/Paths.h"

namespace gw {

GW_REGISTER_COMPONENT(NavMeshBaker);

void NavMeshBaker::Visit(FieldVisitor& v) {
    GW_FIELD(v, agentRadius);
    GW_FIELD(v, agentHeight);
    GW_FIELD(v, agentClimb);
    GW_FIELD(v, agentMaxSlope);
    GW_FIELD(v, cellSize);
    GW_FIELD(v, cellHeight);
    GW_FIELD(v, useCache);
}

NavMeshBuildSettings NavMeshBaker::Settings() const {
    NavMeshBuildSettings s;
    s.agentRadius = agentRadius;
    s.agentHeight = agentHeight;
    s.agentClimb = agentClimb;
    s.agentMaxSlope = agentMaxSlope;
    s.cellSize = cellSize;
    s.cellHeight = cellHeight;
    return s;
}

bool NavMeshBaker::Bake() {
    NavMesh& nav = Engine::Current().Service<NavMesh>();
    nav.SetCacheDirectory(useCache ? Paths::DataDir() / "navcache" : std::filesystem::path());
    if (!nav.Build(Settings())) {
        LogError("the base has no navigation mesh: survivors will not walk");
        return false;
    }
    return true;
}

void NavMeshBaker::Awake() { Bake(); }

}  // namespace gw
