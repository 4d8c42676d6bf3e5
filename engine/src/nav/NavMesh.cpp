/*
 * Builds a Detour navigation mesh from scene sources or plain triangles, answers point, path and
 * ray queries on it, and steps registered agents through a Detour crowd. Each build ends in
 * Install(), which takes the agents out of the crowd, frees the old mesh, gets the data from the
 * cache or the builder, and joins the agents again. Agents stay registered while there is no mesh.
 * Path queries and raycasts write to buffers shared in Impl, so even the const ones must not run
 * at the same time.
 */
#include "engine/nav/NavMesh.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <cstring>

#include "NavMeshBuilder.h"
#include "NavMeshCache.h"
#include "NavMeshImpl.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"

namespace gw {

namespace {

// Bump when the build pipeline changes so old cache files stop matching.
constexpr std::uint32_t kBuildVersion = 1;
// Limits the nodes one search may use. When they run out, Detour returns the best path so far,
// which CalculatePath reports as Partial.
constexpr int kQueryNodes = 4096;

void ConfigureAvoidance(dtCrowd& crowd) {
    // Four qualities, cheapest first; the agent picks one with avoidanceQuality.
    dtObstacleAvoidanceParams params;
    // Starts from Detour's own values, so the fields not set below keep their defaults.
    std::memcpy(&params, crowd.getObstacleAvoidanceParams(0), sizeof(params));
    // Each row holds divisions, rings and depth; larger numbers test more velocities per agent and
    // cost more.
    const unsigned char levels[4][3] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
    for (int i = 0; i < 4; ++i) {
        params.velBias = 0.5f;
        params.adaptiveDivs = levels[i][0];
        params.adaptiveRings = levels[i][1];
        params.adaptiveDepth = levels[i][2];
        crowd.setObstacleAvoidanceParams(i, &params);
    }
}

}  // namespace

// A path with fewer than two corners has length 0; starting at 1 also avoids an index below zero.
float NavMeshPath::Length() const {
    float length = 0;
    for (std::size_t i = 1; i < corners.size(); ++i) length += glm::length(corners[i] - corners[i - 1]);
    return length;
}

// ---- Impl ----

NavMesh::Impl::~Impl() { FreeMesh(); }

// The crowd and the query point into the mesh, so they go before it. Detour's free functions
// accept null, which lets Install() call this on a half-made set. The agent list, cache folder and
// settings stay; agents must have left the crowd beforehand.
void NavMesh::Impl::FreeMesh() {
    dtFreeCrowd(crowd);
    crowd = nullptr;
    dtFreeNavMeshQuery(query);
    query = nullptr;
    dtFreeNavMesh(mesh);
    mesh = nullptr;
    polyCount = 0;
    key = 0;
    source = BuildSource::None;
    sourceScenes.clear();
}

// Finds the closest polygon within a box around the point, halfExtents being half its size on each
// axis. Passing &point.x relies on Vector3 holding three floats in a row.
bool NavMesh::Impl::Snap(const Vector3& point, const float* halfExtents, dtPolyRef& ref,
                         Vector3& onMesh) const {
    ref = 0;
    if (!query) return false;
    float nearest[3];
    // Detour reports success even when the box holds no polygon; a zero reference is the only sign
    // of that.
    if (dtStatusFailed(query->findNearestPoly(&point.x, halfExtents, &filter, &ref, nearest)) || !ref)
        return false;
    onMesh = Vector3(nearest[0], nearest[1], nearest[2]);
    return true;
}

// Measures the walk through a given list of polygons, or the direct distance when there is none or
// Detour fails. It overwrites the shared corner buffers, so corners from an earlier query must be
// copied out first.
float NavMesh::Impl::StraightPathLength(const Vector3& from, const Vector3& to,
                                        const dtPolyRef* polys, int count) {
    int n = 0;
    if (!query || count <= 0 ||
        dtStatusFailed(query->findStraightPath(&from.x, &to.x, polys, count, straight, straightFlags,
                                               straightRefs, &n, kMaxStraight, 0)) ||
        n == 0)
        return glm::length(to - from);
    // Adds up the legs between corners: from (0,0,0) by way of (3,0,0) to (3,0,4) gives 3 + 4 = 7,
    // where the direct distance is 5.
    float length = 0;
    Vector3 prev = from;
    for (int i = 0; i < n; ++i) {
        const Vector3 c(straight[3 * i], straight[3 * i + 1], straight[3 * i + 2]);
        length += glm::length(c - prev);
        prev = c;
    }
    // A path with more turns than the buffer holds: the rest as the crow flies.
    if (!(straightFlags[n - 1] & DT_STRAIGHTPATH_END)) length += glm::length(to - prev);
    return length;
}

// ---- NavMesh ----

NavMesh::NavMesh() : impl_(std::make_unique<Impl>()) {}

// The list holds bare pointers to agents it does not own, so each is detached while Impl still
// exists.
NavMesh::~NavMesh() {
    for (NavMeshAgent* agent : impl_->agents) NavAgentOps::Detach(*agent);
    impl_->agents.clear();
}

// Equal input gives an equal key, which names the cache file. Settings are hashed in their
// sanitized form, so raw values that sanitize alike share one file. Changing the order of the
// hashed fields changes the keys and makes existing files miss.
std::uint64_t NavMesh::ComputeBuildKey(const NavMeshGeometry& geometry,
                                       const NavMeshBuildSettings& raw) {
    const NavMeshBuildSettings s = nav::Sanitized(raw);
    nav::Hasher h;
    h.Value(kBuildVersion);
    h.Value(DT_NAVMESH_VERSION);
    // Detour can be built with 32-bit or 64-bit polygon references, and tile data made with one
    // does not fit the other.
    h.Value(static_cast<std::uint32_t>(sizeof(dtPolyRef)));
    for (float f : {s.agentRadius, s.agentHeight, s.agentClimb, s.agentMaxSlope, s.cellSize,
                    s.cellHeight, s.minRegionArea, s.mergeRegionArea, s.maxEdgeLength})
        h.Value(f);
    // The count goes in before the data, so moving bytes between vertices and indices cannot give
    // the same input to the hash.
    h.Value(static_cast<std::uint64_t>(geometry.vertices.size()));
    if (!geometry.vertices.empty())
        h.Bytes(geometry.vertices.data(), geometry.vertices.size() * sizeof(Vector3));
    h.Value(static_cast<std::uint64_t>(geometry.indices.size()));
    if (!geometry.indices.empty()) h.Bytes(geometry.indices.data(), geometry.indices.size() * sizeof(int));
    for (NavMeshSourceKind kind : geometry.kinds) h.Value(static_cast<std::uint8_t>(kind));
    return h.value();
}

// An empty result means caching is off. Key 255 gives navmesh-00000000000000ff.bin, 28 characters,
// well within the buffer.
std::filesystem::path NavMesh::CacheFileFor(std::uint64_t key) const {
    if (impl_->cacheDir.empty()) return {};
    char name[40];
    std::snprintf(name, sizeof(name), "navmesh-%016llx.bin", static_cast<unsigned long long>(key));
    return impl_->cacheDir / name;
}

bool NavMesh::Build(const NavMeshBuildSettings& settings) {
    std::vector<NavMeshSource*> sources;
    SceneManager::FindObjectsOfType(sources);
    NavMeshGeometry geometry;
    std::vector<Scene*> scenes;
    for (NavMeshSource* source : sources) {
        // Disabled sources add neither geometry nor their scene, so unloading that scene leaves
        // the mesh alone.
        if (!source->isActiveAndEnabled()) continue;
        source->AppendTo(geometry);
        Scene* scene = source->gameObject()->scene();
        if (std::find(scenes.begin(), scenes.end(), scene) == scenes.end()) scenes.push_back(scene);
    }
    if (!Install(geometry, settings)) return false;
    // Set only after Install(), whose FreeMesh() clears this list.
    impl_->sourceScenes = std::move(scenes);
    return true;
}

// Records no scene, so the mesh stays until Clear() or the next build, whichever scenes are
// unloaded.
bool NavMesh::BuildFromGeometry(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings) {
    return Install(geometry, settings);
}

bool NavMesh::BuildFromTriangles(const std::vector<Vector3>& vertices, const std::vector<int>& indices,
                                 const NavMeshBuildSettings& settings) {
    NavMeshGeometry geometry;
    geometry.AddTriangles(vertices, indices, NavMeshSourceKind::Walkable);
    return Install(geometry, settings);
}

// The old mesh goes before the new one is tried, so a failure at any step leaves no mesh, with the
// agents still registered but out of the crowd.
bool NavMesh::Install(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings) {
    Impl& im = *impl_;
    // Agents must leave while the old crowd still exists.
    for (NavMeshAgent* agent : im.agents) NavAgentOps::Leave(im, *agent);
    im.FreeMesh();

    const std::uint64_t key = ComputeBuildKey(geometry, settings);
    const std::filesystem::path cacheFile = CacheFileFor(key);
    std::vector<unsigned char> data;
    BuildSource source = BuildSource::Built;
    std::string error;
    if (!cacheFile.empty()) {
        // Empty data with an error means a file that cannot be used; empty data without one leads
        // to a build with no log line.
        data = nav::ReadCacheFile(cacheFile, key, error);
        if (!data.empty())
            source = BuildSource::Cache;
        else if (!error.empty())
            Log("navmesh: ignoring cache " + cacheFile.string() + " (" + error + "), rebuilding");
    }
    if (data.empty()) {
        if (!nav::BuildMeshData(geometry, settings, data, error)) {
            LogError("navmesh: build failed: " + error);
            return false;
        }
        // A failed store is only logged: the data in memory is complete, and the next run builds
        // it again.
        if (!cacheFile.empty() && !nav::WriteCacheFile(cacheFile, key, data, error))
            LogError("navmesh: cannot store cache: " + error);
    }

    // Detour frees the tile data itself (DT_TILE_FREE_DATA), so it must come from dtAlloc.
    auto* tile = static_cast<unsigned char*>(dtAlloc(data.size(), DT_ALLOC_PERM));
    im.mesh = dtAllocNavMesh();
    im.query = dtAllocNavMeshQuery();
    im.crowd = dtAllocCrowd();
    // All four allocations are tested together, since dtFree and FreeMesh() cope with those that
    // are null.
    if (!tile || !im.mesh || !im.query || !im.crowd) {
        dtFree(tile);
        im.FreeMesh();
        LogError("navmesh: out of memory");
        return false;
    }
    std::memcpy(tile, data.data(), data.size());
    if (dtStatusFailed(im.mesh->init(tile, static_cast<int>(data.size()), DT_TILE_FREE_DATA))) {
        dtFree(tile);  // not taken over on failure
        im.FreeMesh();
        LogError("navmesh: Detour rejected the mesh data");
        return false;
    }
    const NavMeshBuildSettings s = nav::Sanitized(settings);
    // The crowd sizes its neighbour grid by this radius (cells of three radii). Small cells
    // keep a packed crowd's neighbour queries under their 32-agent cap. Agents are placed by
    // NavMesh itself (placementExtents), so the crowd's own placement range does not matter.
    const float maxAgentRadius = std::max(0.1f, s.agentRadius);
    if (dtStatusFailed(im.query->init(im.mesh, kQueryNodes)) ||
        !im.crowd->init(im.maxAgents, maxAgentRadius, im.mesh)) {
        im.FreeMesh();
        LogError("navmesh: cannot set up queries or the crowd");
        return false;
    }
    ConfigureAvoidance(*im.crowd);

    // The const pointer is needed: Detour's public getTile is the const overload, and the other
    // one is private.
    const dtNavMesh* mesh = im.mesh;
    const dtMeshTile* tile0 = mesh->getTile(0);
    // The mesh was initialised from a single tile, so tile 0 holds every polygon.
    im.polyCount = tile0 && tile0->header ? tile0->header->polyCount : 0;
    im.settings = s;
    im.key = key;
    im.source = source;
    // Comes last, when query, crowd and settings are ready. The flag is true here and false for an
    // agent that has just registered.
    for (NavMeshAgent* agent : im.agents) NavAgentOps::Join(im, *agent, true);
    return true;
}

// The agents stay in the list, so the next successful build joins them again.
void NavMesh::Clear() {
    for (NavMeshAgent* agent : impl_->agents) NavAgentOps::Leave(*impl_, *agent);
    impl_->FreeMesh();
}

bool NavMesh::isBuilt() const { return impl_->mesh != nullptr; }
const NavMeshBuildSettings& NavMesh::settings() const { return impl_->settings; }
int NavMesh::polygonCount() const { return impl_->polyCount; }

void NavMesh::SetCacheDirectory(std::filesystem::path directory) { impl_->cacheDir = std::move(directory); }
const std::filesystem::path& NavMesh::cacheDirectory() const { return impl_->cacheDir; }
NavMesh::BuildSource NavMesh::lastBuildSource() const { return impl_->source; }
std::uint64_t NavMesh::buildKey() const { return impl_->key; }

// Gives the closest mesh point within maxDistance. On failure hit is left in its default state.
bool NavMesh::SamplePosition(const Vector3& point, float maxDistance, NavMeshHit& hit) const {
    hit = {};
    // Written as a negation so that NaN is refused along with negative distances.
    if (!impl_->query || !(maxDistance >= 0.f)) return false;
    const float ext[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref;
    Vector3 onMesh;
    if (!impl_->Snap(point, ext, ref, onMesh)) return false;
    const float distance = glm::length(onMesh - point);
    // The search box reaches further at its corners than maxDistance: with a limit of 1, a point
    // 0.9 away on both x and z lies in the box but about 1.27 away, and is refused.
    if (distance > maxDistance) return false;
    hit.hit = true;
    hit.position = onMesh;
    hit.distance = distance;
    return true;
}

// Moves both ends onto the mesh, finds the row of polygons between them, then pulls it tight into
// corners. Any failure returns false with status Invalid and no corners.
bool NavMesh::CalculatePath(const Vector3& from, const Vector3& to, NavMeshPath& path) const {
    path.status = NavMeshPathStatus::Invalid;
    path.corners.clear();
    Impl& im = *impl_;
    dtPolyRef startRef, endRef;
    Vector3 start, end;
    if (!im.Snap(from, Impl::kSnapExtents, startRef, start) || !im.Snap(to, Impl::kSnapExtents, endRef, end))
        return false;
    int count = 0;
    const dtStatus status =
        im.query->findPath(startRef, endRef, &start.x, &end.x, &im.filter, im.path, &count, Impl::kMaxPath);
    if (dtStatusFailed(status) || count == 0) return false;
    Vector3 reach = end;
    // The list ends in another polygon when the goal is not connected, the search ran out of
    // nodes, or the path buffer was full.
    const bool partial = im.path[count - 1] != endRef;
    if (partial) {
        float closest[3];
        // A partial path aims for the point of its last polygon that lies closest to the goal.
        if (dtStatusFailed(im.query->closestPointOnPoly(im.path[count - 1], &end.x, closest, nullptr)))
            return false;
        reach = Vector3(closest[0], closest[1], closest[2]);
    }
    int n = 0;
    if (dtStatusFailed(im.query->findStraightPath(&start.x, &reach.x, im.path, count, im.straight,
                                                  im.straightFlags, im.straightRefs, &n,
                                                  Impl::kMaxStraight, 0)))
        return false;
    path.corners.reserve(n);
    for (int i = 0; i < n; ++i)
        path.corners.emplace_back(im.straight[3 * i], im.straight[3 * i + 1], im.straight[3 * i + 2]);
    path.status = partial ? NavMeshPathStatus::Partial : NavMeshPathStatus::Complete;
    return true;
}

// True means the ray met an edge of the mesh. False covers both a clear ray and a failed query;
// for a clear ray, hit.position holds the end point, while a failure leaves hit at its defaults.
bool NavMesh::Raycast(const Vector3& from, const Vector3& to, NavMeshHit& hit) const {
    hit = {};
    Impl& im = *impl_;
    dtPolyRef startRef;
    Vector3 start;
    const float ext[3] = {0.5f, 2.f, 0.5f};
    if (!im.Snap(from, ext, startRef, start)) return false;
    float t = 0, normal[3];
    int visited = 0;
    if (dtStatusFailed(im.query->raycast(startRef, &start.x, &to.x, &im.filter, &t, normal, im.path,
                                         &visited, Impl::kMaxPath)))
        return false;
    // Detour sets t to a huge value when the ray reaches its end, hence the test here and the min
    // below. A ray from x = 0 to x = 10 with t = 0.4 stops at x = 4.
    const bool blocked = t <= 1.f;
    Vector3 end = start + (to - start) * std::min(t, 1.f);
    // The ray runs in the ground plane; put the end point back on the surface it reached.
    if (visited > 0) {
        float h = 0;
        if (dtStatusSucceed(im.query->getPolyHeight(im.path[visited - 1], &end.x, &h))) end.y = h;
    }
    hit.hit = blocked;
    hit.position = end;
    hit.distance = glm::length(end - start);
    return blocked;
}

// The crowd gets its size in Install(), so a new limit counts from the next build. The count is
// held to 1..4096: 0 becomes 1.
void NavMesh::SetMaxAgents(int count) { impl_->maxAgents = std::clamp(count, 1, 4096); }
int NavMesh::maxAgents() const { return impl_->maxAgents; }
int NavMesh::agentCount() const { return static_cast<int>(impl_->agents.size()); }
// A crowd index below zero marks an agent that is registered but not in the crowd, so this can be
// lower than agentCount().
int NavMesh::crowdAgentCount() const {
    int n = 0;
    for (NavMeshAgent* agent : impl_->agents) n += agent->crowdIndex_ >= 0 ? 1 : 0;
    return n;
}

// slot_ is the agent's index in the list and negative while unregistered, which makes a second
// call do nothing.
void NavMesh::Register(NavMeshAgent* agent) {
    Impl& im = *impl_;
    if (agent->slot_ >= 0) return;
    if (im.agents.capacity() < static_cast<std::size_t>(im.maxAgents)) im.agents.reserve(im.maxAgents);
    agent->slot_ = static_cast<int>(im.agents.size());
    im.agents.push_back(agent);
    // Grown here along with the agent list, so that collecting arrivals during a frame does not
    // allocate.
    if (im.arrived.capacity() < im.agents.capacity()) im.arrived.reserve(im.agents.capacity());
    NavAgentOps::Join(im, *agent, false);
}

// Removes in constant time by moving the last agent into the gap: with A, B, C in slots 0, 1, 2,
// removing A puts C in slot 0 and leaves B alone. List order is therefore not stable.
void NavMesh::Unregister(NavMeshAgent* agent) {
    Impl& im = *impl_;
    const int slot = agent->slot_;
    // Comparing the pointer as well stops an agent registered with another NavMesh from removing a
    // stranger in the same slot.
    if (slot < 0 || slot >= static_cast<int>(im.agents.size()) || im.agents[slot] != agent) return;
    NavAgentOps::Leave(im, *agent);
    im.agents[slot] = im.agents.back();
    im.agents[slot]->slot_ = slot;
    im.agents.pop_back();
    // Must follow the swap: when the agent is itself the last one, the swap has just written its
    // old slot back.
    agent->slot_ = -1;
}

// Runs one crowd step between two rounds over the agents; each round finishes for all agents
// before the next stage starts.
void NavMesh::OnFrameStart(float deltaTime) {
    Impl& im = *impl_;
    // A paused game (time scale 0) holds every agent where it is.
    if (!im.crowd || !(deltaTime > 0.f)) return;
    for (NavMeshAgent* agent : im.agents) NavAgentOps::BeforeUpdate(im, *agent);
    im.crowd->update(deltaTime, nullptr);
    // Collected before the AfterUpdate round, so the list shows who had arrived when the crowd
    // step ended.
    im.arrived.clear();
    for (NavMeshAgent* agent : im.agents)
        if (agent->arrived_ && agent->hasPath_ && agent->crowdIndex_ >= 0) im.arrived.push_back(agent);
    for (NavMeshAgent* agent : im.agents) NavAgentOps::AfterUpdate(im, *agent, deltaTime);
}

// The mesh is one piece, so losing any one of its source scenes clears all of it, including the
// parts from other scenes.
void NavMesh::OnSceneUnloading(Scene& scene) {
    auto& scenes = impl_->sourceScenes;
    if (std::find(scenes.begin(), scenes.end(), &scene) != scenes.end()) Clear();
}

}  // namespace gw
