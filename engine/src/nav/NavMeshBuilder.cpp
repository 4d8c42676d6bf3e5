/*
 * Turns a triangle soup and a set of agent settings into one serialized, single-tile Detour
 * navigation mesh. Settings are first forced into usable ranges, then valid triangles are sorted
 * into walkable and obstacle lists. Recast carries them through heightfield, compact heightfield,
 * regions, contours, polygons and detail mesh, each stage reading the results of earlier ones, so
 * the order is fixed. Detour finally packs the polygons into a byte buffer for the caller. No
 * state outlives a call, and a failing stage ends the build with a message.
 */
#include "NavMeshBuilder.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace gw::nav {

namespace {

// Fixed parts of the build; they are part of the cache format version, not of the settings.
constexpr float kMaxSimplificationError = 1.3f;  // cells
// Detour accepts no more than six vertices per polygon, so a larger value would make the final
// packing step fail.
constexpr int kVertsPerPoly = 6;
constexpr float kDetailSampleDistance = 6.f;  // cells
constexpr float kDetailSampleMaxError = 1.f;  // cells
// A solo mesh this large would take gigabytes; refuse rather than exhaust memory.
constexpr long long kMaxCells = 4096ll * 4096ll;

// Recast objects must go back through their own free functions rather than delete. With one
// overload per type, a single deleter serves them all, and each early return in the build releases
// whatever was allocated so far.
struct RecastFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastFree>;

float Positive(float v, float fallback, float minimum) {
    if (!std::isfinite(v)) return fallback;
    return std::max(v, minimum);
}

}  // namespace

// Non-finite fields take the default-constructed value and finite ones are raised to their
// minimum. The minimum of 0.01 for both cell dimensions keeps the divisions in BuildMeshData away
// from zero. Slope also has an upper bound, so 120 degrees becomes 89.9.
NavMeshBuildSettings Sanitized(const NavMeshBuildSettings& in) {
    const NavMeshBuildSettings d;
    NavMeshBuildSettings s;
    s.agentRadius = Positive(in.agentRadius, d.agentRadius, 0.f);
    s.agentHeight = Positive(in.agentHeight, d.agentHeight, 0.05f);
    s.agentClimb = Positive(in.agentClimb, d.agentClimb, 0.f);
    s.agentMaxSlope = std::clamp(Positive(in.agentMaxSlope, d.agentMaxSlope, 0.f), 0.f, 89.9f);
    s.cellSize = Positive(in.cellSize, d.cellSize, 0.01f);
    s.cellHeight = Positive(in.cellHeight, d.cellHeight, 0.01f);
    s.minRegionArea = Positive(in.minRegionArea, d.minRegionArea, 0.f);
    s.mergeRegionArea = Positive(in.mergeRegionArea, d.mergeRegionArea, 0.f);
    s.maxEdgeLength = Positive(in.maxEdgeLength, d.maxEdgeLength, 0.f);
    return s;
}

// Returns true with the packed tile in meshData. On false, meshData is empty and error holds the
// reason; on success error is left as it was passed in.
bool BuildMeshData(const NavMeshGeometry& geometry, const NavMeshBuildSettings& raw,
                   std::vector<unsigned char>& meshData, std::string& error) {
    meshData.clear();
    const NavMeshBuildSettings s = Sanitized(raw);

    // Split triangles: walkable ones are rasterised first, obstacles over them afterwards,
    // so an obstacle's solid always wins where the two overlap.
    std::vector<int> walkTris, obstacleTris;
    float bmin[3] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                     std::numeric_limits<float>::max()};
    float bmax[3] = {-bmin[0], -bmin[1], -bmin[2]};
    const int vertexCount = static_cast<int>(geometry.vertices.size());
    // Stops at whichever runs out first, kinds or complete index triples: two kinds with five
    // indices yield one triangle.
    for (std::size_t t = 0; t < geometry.kinds.size() && 3 * t + 2 < geometry.indices.size(); ++t) {
        const int* tri = &geometry.indices[3 * t];
        // A triangle with a bad index is dropped whole. Later steps index the vertices from both
        // lists without checking again.
        if (std::min({tri[0], tri[1], tri[2]}) < 0 || std::max({tri[0], tri[1], tri[2]}) >= vertexCount)
            continue;
        const bool obstacle = geometry.kinds[t] == NavMeshSourceKind::Obstacle;
        auto& list = obstacle ? obstacleTris : walkTris;
        list.insert(list.end(), tri, tri + 3);
        // Only walkable triangles size the grid, so an obstacle far from any floor does not
        // enlarge it.
        if (obstacle) continue;
        for (int k = 0; k < 3; ++k) {
            const Vector3& v = geometry.vertices[tri[k]];
            bmin[0] = std::min(bmin[0], v.x), bmax[0] = std::max(bmax[0], v.x);
            bmin[1] = std::min(bmin[1], v.y), bmax[1] = std::max(bmax[1], v.y);
            bmin[2] = std::min(bmin[2], v.z), bmax[2] = std::max(bmax[2], v.z);
        }
    }
    // Must come before the bounds are used: with no walkable triangle they are still inverted.
    if (walkTris.empty()) {
        error = "no walkable geometry";
        return false;
    }
    // Recast rounds a surface up to the next cell boundary. Starting the grid half a cell below
    // the lowest floor and lowering the result by half a cell puts that floor exactly where it
    // is and every other surface within half a cell of its height.
    const float lift = 0.5f * s.cellHeight;
    // With cell height 0.2 and the lowest floor at 0, the grid starts at -0.1 and that floor
    // rounds up to the boundary at 0.1. The same 0.1 is taken off again before packing.
    bmin[1] -= lift;
    // Headroom above the highest floor, so that obstacles hanging low over it still fall inside
    // the grid.
    bmax[1] += s.agentHeight + s.cellHeight;

    rcConfig cfg;
    std::memset(&cfg, 0, sizeof(cfg));
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Height and radius round up and climb rounds down, so rounding never lets an agent through
    // where it would not fit. With cells 0.5 wide and 0.25 high, height 2 gives 8, climb 0.4 gives
    // 1 and radius 0.6 gives 2.
    cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(s.agentHeight / cfg.ch)));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / cfg.cs);
    cfg.maxSimplificationError = kMaxSimplificationError;
    // Areas become cell counts, hence the squared cell size: an area of 2 with 0.5 cells is 8
    // cells.
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = static_cast<int>(s.mergeRegionArea / (cfg.cs * cfg.cs));
    cfg.maxVertsPerPoly = kVertsPerPoly;
    // Unlike the cell counts above, these two are world lengths; 0.5 cells put the samples 3 units
    // apart.
    cfg.detailSampleDist = cfg.cs * kDetailSampleDistance;
    cfg.detailSampleMaxError = cfg.ch * kDetailSampleMaxError;
    rcVcopy(cfg.bmin, bmin);
    rcVcopy(cfg.bmax, bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // An area narrower than about half a cell rounds to zero cells and is refused too. The product
    // is widened before multiplying so that it cannot overflow an int.
    if (cfg.width < 1 || cfg.height < 1 ||
        static_cast<long long>(cfg.width) * cfg.height > kMaxCells) {
        error = "walkable area of " + std::to_string(cfg.width) + "x" + std::to_string(cfg.height) +
                " cells is out of range; raise the cell size";
        return false;
    }
    // Span heights are stored in 13 bits.
    if ((bmax[1] - bmin[1]) / cfg.ch >= float(RC_SPAN_MAX_HEIGHT)) {
        // The extent tested includes the lift and the headroom. At a cell height of 0.2 the limit
        // is 1638.2 units.
        error = "geometry too tall for the cell height";
        return false;
    }

    rcContext ctx(false);
    // Recast reads the vertices as one packed float array, which the assertion below guards. There
    // is a first element, since a walkable triangle passed the index check.
    const float* verts = &geometry.vertices[0].x;
    static_assert(sizeof(Vector3) == 3 * sizeof(float));

    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                       cfg.cs, cfg.ch)) {
        error = "out of memory for the heightfield";
        return false;
    }
    {
        const int walkCount = static_cast<int>(walkTris.size() / 3);
        // Marking only sets triangles within the slope limit. Steeper ones keep area 0, which is
        // unwalkable, but are still rasterised as solid.
        std::vector<unsigned char> areas(walkCount, 0);
        rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, vertexCount, walkTris.data(),
                                walkCount, areas.data());
        if (!rcRasterizeTriangles(&ctx, verts, vertexCount, walkTris.data(), areas.data(), walkCount,
                                  *solid, cfg.walkableClimb)) {
            error = "rasterising walkable triangles failed";
            return false;
        }
        const int obstacleCount = static_cast<int>(obstacleTris.size() / 3);
        if (obstacleCount > 0) {
            std::vector<unsigned char> none(obstacleCount, RC_NULL_AREA);
            // No merge threshold: an obstacle's top never takes a floor's walkable flag.
            if (!rcRasterizeTriangles(&ctx, verts, vertexCount, obstacleTris.data(), none.data(),
                                      obstacleCount, *solid, 0)) {
                error = "rasterising obstacles failed";
                return false;
            }
        }
    }
    // This filter can make an unwalkable span walkable if it lies within climb height above a
    // walkable one, so it runs before the two that take walkability away.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
        error = "building the compact heightfield failed";
        return false;
    }
    // The compact heightfield holds its own data, so the solid one is released early to lower peak
    // memory.
    solid.reset();
    // The solid alone does not do for low obstacles: Recast lets agents step onto anything
    // within climb height. Clear every walkable span over an obstacle's footprint (each face's
    // projection, so any shape works), from just below it to just above.
    for (std::size_t t = 0; t + 2 < obstacleTris.size(); t += 3) {
        float tri[9];
        float lo = std::numeric_limits<float>::max(), hi = -lo;
        for (int k = 0; k < 3; ++k) {
            const Vector3& v = geometry.vertices[obstacleTris[t + k]];
            tri[3 * k] = v.x, tri[3 * k + 1] = v.y, tri[3 * k + 2] = v.z;
            lo = std::min(lo, v.y), hi = std::max(hi, v.y);
        }
        // Twice the signed area of the triangle seen from above: corners (0,0), (2,0) and (0,3) in
        // x and z give 6. The sign depends on winding, hence the absolute value.
        const float area2 = (tri[3] - tri[0]) * (tri[8] - tri[2]) - (tri[6] - tri[0]) * (tri[5] - tri[2]);
        if (std::fabs(area2) < 1e-6f) continue;  // a vertical face covers no ground
        // The band is taken per face. With climb 0.4 and cell height 0.2, a flat face at height 3
        // clears from 2.4 to 3.6, leaving a floor at 0 beneath it walkable.
        rcMarkConvexPolyArea(&ctx, tri, 3, lo - s.agentClimb - cfg.ch, hi + s.agentClimb + cfg.ch,
                             RC_NULL_AREA, *chf);
    }
    // Erosion follows the clearing above so that the agent's radius is kept from obstacles as well
    // as from walls and edges. Regions need the distance field, and the border size is 0 because
    // this single tile has no neighbours.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        error = "building regions failed";
        return false;
    }
    RecastPtr<rcContourSet> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
        error = "building contours failed";
        return false;
    }
    RecastPtr<rcPolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *pmesh)) {
        error = "building polygons failed";
        return false;
    }
    RecastPtr<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist,
                                         cfg.detailSampleMaxError, *dmesh)) {
        error = "building the detail mesh failed";
        return false;
    }
    // Recast can succeed with an empty mesh, so this case needs its own test.
    if (pmesh->npolys == 0) {
        error = "nothing walkable remains (surfaces too small, too steep or too low for the agent)";
        return false;
    }
    // Every walkable polygon passes the default query filter.
    for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? 1 : 0;

    dtNavMeshCreateParams params;
    // Zeroing also leaves the off-mesh connection count at 0, so none are read.
    std::memset(&params, 0, sizeof(params));
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // Detour takes these in world units, so the settings are used here rather than the rounded
    // cell counts.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    // Polygon vertices are stored as cell offsets from bmin, so moving the bounds moves them all.
    // Detail vertices are world positions and have to be lowered one by one.
    params.bmin[1] -= lift;
    params.bmax[1] -= lift;
    for (int i = 0; i < dmesh->nverts; ++i) dmesh->verts[3 * i + 1] -= lift;
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        error = "Detour refused the polygon mesh (too many vertices?)";
        return false;
    }
    // Detour allocated the buffer, so it is copied for the caller and then released with Detour's
    // own free function.
    meshData.assign(data, data + dataSize);
    dtFree(data);
    return true;
}

}  // namespace gw::nav
