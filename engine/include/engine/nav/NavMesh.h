#pragma once
// The navigation mesh of the loaded scenes and the crowd that walks on it.
//
//     auto& nav = Engine::Current().Service<NavMesh>();
//     nav.SetCacheDirectory(dataDir / "navcache");   // optional
//     nav.Build(settings);                            // from every NavMeshSource
//     agent->SetDestination(point);                   // NavMeshAgent walks there
//
// The mesh is built with Recast from the triangles of the scene's NavMeshSource objects
// (walkable floors and ramps; obstacles are cut out) and queried with Detour. Agents move
// with DetourCrowd, once per frame before components' Update, on scaled game time.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/nav/NavMeshGeometry.h"

namespace gw {

class NavMeshAgent;
class Scene;

/// Recast build parameters. Everything here (and the geometry) goes into the cache key.
struct NavMeshBuildSettings {
    /// Clearance kept from walls and obstacles, metres.
    float agentRadius = 0.5f;
    /// Minimum headroom a walkable surface needs, metres.
    float agentHeight = 2.0f;
    /// Highest step an agent walks up, metres.
    float agentClimb = 0.4f;
    /// Steepest walkable slope, degrees.
    float agentMaxSlope = 45.f;
    /// Voxel size across and up, metres. Smaller is more exact and slower to build.
    float cellSize = 0.2f;
    float cellHeight = 0.1f;
    /// Walkable islands smaller than this (square metres) are dropped.
    float minRegionArea = 1.f;
    /// Regions smaller than this (square metres) are merged into their neighbours.
    float mergeRegionArea = 8.f;
    /// Longest polygon edge along the mesh border, metres.
    float maxEdgeLength = 12.f;
};

/// Result of a query on the mesh.
struct NavMeshHit {
    bool hit = false;
    Vector3 position{0};
    /// SamplePosition: distance from the query point. Raycast: distance travelled.
    float distance = 0;
};

enum class NavMeshPathStatus {
    Complete = 0,  ///< reaches the requested point
    Partial = 1,   ///< the point is unreachable; the path ends at the closest reachable point
    Invalid = 2,   ///< no path (no mesh, or an end is off the mesh)
};

struct NavMeshPath {
    NavMeshPathStatus status = NavMeshPathStatus::Invalid;
    /// Start, the turning points, and the end of the path.
    std::vector<Vector3> corners;
    float Length() const;
};

class NavMesh final : public EngineSystem {
public:
    enum class BuildSource { None, Built, Cache };

    NavMesh();
    ~NavMesh() override;
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    /// Builds from every active, enabled NavMeshSource of the loaded scenes. False (and the
    /// mesh is cleared) when there is nothing walkable or the build fails; the reason is logged.
    bool Build(const NavMeshBuildSettings& settings = {});
    /// Builds from given world-space geometry (tests, generated levels).
    bool BuildFromGeometry(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings = {});
    /// Builds from walkable world-space triangles (3 indices each).
    bool BuildFromTriangles(const std::vector<Vector3>& vertices, const std::vector<int>& indices,
                            const NavMeshBuildSettings& settings = {});
    /// Drops the mesh. Agents stay registered and rejoin the next mesh at their positions.
    void Clear();

    bool isBuilt() const;
    const NavMeshBuildSettings& settings() const;
    int polygonCount() const;

    /// Where built meshes are kept (created when needed). Empty: no cache.
    void SetCacheDirectory(std::filesystem::path directory);
    const std::filesystem::path& cacheDirectory() const;
    /// Whether the last successful build came from the cache or from Recast.
    BuildSource lastBuildSource() const;
    /// Hash of the geometry and settings of the current mesh (0 when none).
    std::uint64_t buildKey() const;
    /// The cache file a build with this key reads and writes.
    std::filesystem::path CacheFileFor(std::uint64_t key) const;
    static std::uint64_t ComputeBuildKey(const NavMeshGeometry& geometry,
                                         const NavMeshBuildSettings& settings);

    /// Closest point on the mesh within `maxDistance` of `point`.
    bool SamplePosition(const Vector3& point, float maxDistance, NavMeshHit& hit) const;
    /// Path between two points, each snapped onto the mesh (within a few metres).
    bool CalculatePath(const Vector3& from, const Vector3& to, NavMeshPath& path) const;
    /// Walks a straight line along the mesh surface from `from` towards `to`. True when it
    /// is blocked by the mesh edge; `hit.position` is where it stopped either way.
    bool Raycast(const Vector3& from, const Vector3& to, NavMeshHit& hit) const;

    /// Crowd capacity (default 512); applies from the next build.
    void SetMaxAgents(int count);
    int maxAgents() const;
    /// Enabled agents, on the mesh or waiting for one.
    int agentCount() const;
    /// Agents currently walking in the crowd.
    int crowdAgentCount() const;

    void OnFrameStart(float deltaTime) override;
    void OnSceneUnloading(Scene& scene) override;

    struct Impl;

private:
    friend class NavMeshAgent;
    bool Install(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings);
    void Register(NavMeshAgent* agent);
    void Unregister(NavMeshAgent* agent);
    std::unique_ptr<Impl> impl_;
};

}  // namespace gw
