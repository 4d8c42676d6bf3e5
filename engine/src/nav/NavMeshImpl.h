#pragma once
// Detour state behind NavMesh, shared by NavMesh.cpp and NavMeshAgent.cpp.
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <filesystem>
#include <vector>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"

namespace gw {

struct NavMesh::Impl {
    ~Impl();

    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtCrowd* crowd = nullptr;
    dtQueryFilter filter;

    NavMeshBuildSettings settings;
    std::uint64_t key = 0;
    BuildSource source = BuildSource::None;
    int polyCount = 0;
    std::filesystem::path cacheDir;
    int maxAgents = 512;
    float placementExtents[3] = {2.f, 1.5f, 2.f};  // how far the crowd looks to place an agent
    std::vector<NavMeshAgent*> agents;             // every enabled agent, in the crowd or waiting
    std::vector<Scene*> sourceScenes;              // scenes whose geometry the mesh was built from
    std::vector<const NavMeshAgent*> arrived;      // this frame's arrived agents (scratch)

    // Scratch for path queries, so planning allocates nothing.
    static constexpr int kMaxPath = 255;  // the crowd's corridor holds fewer than 256 polygons
    static constexpr int kMaxStraight = 256;
    dtPolyRef path[kMaxPath + 1];
    float straight[kMaxStraight * 3];
    unsigned char straightFlags[kMaxStraight];
    dtPolyRef straightRefs[kMaxStraight];

    /// How far a destination or query point may lie from the mesh and still snap onto it.
    static constexpr float kSnapExtents[3] = {8.f, 4.f, 8.f};

    void FreeMesh();
    bool Snap(const Vector3& point, const float* halfExtents, dtPolyRef& ref,
              Vector3& onMesh) const;
    /// Length of the straight path along `polys` from `from` to `to`.
    float StraightPathLength(const Vector3& from, const Vector3& to, const dtPolyRef* polys,
                             int count);
};

/// The NavMesh side of NavMeshAgent (the agent's private state lives in the agent).
struct NavAgentOps {
    /// A holdPlace agent standing still on its way to let someone pass.
    static bool GivingWay(const NavMeshAgent& agent);
    static dtCrowdAgentParams ParamsFor(const NavMeshAgent& agent, float effectiveSpeed);
    /// Adds the agent to the crowd at its transform's position. With `keepDestination` a
    /// destination it had is planned again on the new mesh.
    static void Join(NavMesh::Impl& nav, NavMeshAgent& agent, bool keepDestination);
    static void Leave(NavMesh::Impl& nav, NavMeshAgent& agent);
    /// Re-adds the agent at `position` (snapped by the crowd).
    static void Place(NavMesh::Impl& nav, NavMeshAgent& agent, const Vector3& position,
                      bool keepDestination);
    static bool Plan(NavMesh::Impl& nav, NavMeshAgent& agent, dtPolyRef targetRef,
                     const Vector3& target);
    /// Plans the way to the asked destination afresh; without one the agent stands.
    static void Replan(NavMesh::Impl& nav, NavMeshAgent& agent);
    static void BeforeUpdate(NavMesh::Impl& nav, NavMeshAgent& agent);
    static void AfterUpdate(NavMesh::Impl& nav, NavMeshAgent& agent, float deltaTime);
    static void ClearPath(NavMeshAgent& agent);
    /// Brakes the crowd agent to a standstill and drops its move target.
    static void Halt(NavMesh::Impl& nav, int crowdIndex);
    /// A standing holdPlace agent: stands still on its place, or steps back onto it.
    static void Hold(NavMesh::Impl& nav, const NavMeshAgent& agent);
    /// The nearest other agent touching the agent from the direction `ahead` (null when
    /// none); `standing` tells whether it stands still (arrived, giving way or idle).
    static const NavMeshAgent* InTheWay(const NavMesh::Impl& nav, const NavMeshAgent& agent,
                                        const Vector3& ahead, bool& standing);
    /// Whether someone walking (not giving way) touches the agent.
    static bool WalkerNear(const NavMesh::Impl& nav, const NavMeshAgent& agent);
    /// Of two held up by each other, whether `agent` gives way: when it is clearly the nearer
    /// its goal (it has the less to lose waiting, and someone passing through is not kept
    /// from its own way). Two with about as far to go step aside instead.
    static bool GivesWay(const NavMeshAgent& agent, const NavMeshAgent& other);
    /// A walking holdPlace agent held up face to face gives way (stands aside as a post the
    /// other walks round) or steps aside, then goes on.
    static void Untangle(NavMesh::Impl& nav, NavMeshAgent& agent, const dtCrowdAgent& crowdAgent,
                         float deltaTime);
    /// True when the agent is pressed against an agent that already arrived at the same goal
    /// and stands nearer to it: the goal is taken, so this one has arrived as well.
    static bool BlockedByArrived(NavMesh::Impl& nav, const NavMeshAgent& agent);
    /// The service is going away first: forget it.
    static void Detach(NavMeshAgent& agent);
};

}  // namespace gw
