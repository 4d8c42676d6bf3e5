/*
 * Builds the scene's navigation mesh on waking, with settings copied from the component's fields.
 * After a successful build with the cache on, it deletes the cache files left by other builds.
 */
#include "game/world/NavMeshBaker.h"

#include <filesystem>
#include <string>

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
    // Set before Build so that the build can use the cache; an empty path is passed when caching
    // is off.
    nav.SetCacheDirectory(useCache ? Paths::CacheDir() / "navcache" : std::filesystem::path());
    if (!nav.Build(Settings())) {
        LogError("the base has no navigation mesh: survivors will not walk");
        return false;
    }
    // Reached only after a successful build, so a failed one leaves the older files in place.
    if (useCache) ForgetOtherMeshes(nav);
    return true;
}

void NavMeshBaker::ForgetOtherMeshes(const NavMesh& nav) {
    // A changed base makes a new cache file; the old ones would only pile up.
    const std::filesystem::path keep = nav.CacheFileFor(nav.buildKey());
    // With an error code, a directory that cannot be opened gives an empty loop instead of an
    // exception.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(nav.cacheDirectory(), ec)) {
        const std::string name = entry.path().filename().string();
        // Only names with this prefix and extension are removed; other files in the directory
        // stay.
        if (entry.path() != keep && name.rfind("navmesh-", 0) == 0 &&
            entry.path().extension() == ".bin")
            std::filesystem::remove(entry.path(), ec);
    }
}

void NavMeshBaker::Awake() {
    Bake();
}

}  // namespace gw
