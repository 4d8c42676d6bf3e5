#pragma once
// A character that walks on the navigation mesh. It joins the NavMesh crowd while enabled
// and drives its object's transform every frame (before components' Update): position from
// the crowd, rotation turned towards its velocity at `angularSpeed`.
//
// Paths are planned at once: after SetDestination returns true, hasPath, destination and
// remainingDistance are already valid (pathPending is always false). A destination off the
// mesh snaps to the nearest polygon; an unreachable one makes the agent walk to the closest
// reachable point, which `destination` then reports.
//
// An agent arrives, and brakes to a stop, when its remaining distance is within
// `stoppingDistance`, or when it has been held up for a moment against an agent that already
// arrived at the same destination and stands nearer to it (a crowd settles round its goal
// instead of pushing forever).
//
// An agent with holdPlace is one of a crowd of people each walking to a place of its own
// (resting places in rows, places in a pen). Standing where it arrived it takes up only
// `standingRadius`, so the others walk past it without shoving it, and it keeps to its place:
// pushed off, it steps back. Arrived within the stopping distance, it steps on onto its goal.
// Two of them held up by each other on their way sort it out as people do: the one with
// clearly less of its way left steps out of the other's line and waits till it has gone by;
// two with about as far to go, or one held up by someone standing dead ahead, step out to the
// side with more room (exactly face to face, each to its own right) and go on.
//
// Disabling the agent (or deactivating its object) takes it out of the crowd and leaves the
// transform where it is; enabling it puts it back at the transform's position, standing, with
// no path. Moving the transform of an enabled agent from outside places it there (as Warp
// does, but the destination is kept).
#include "engine/core/GameObject.h"
#include "engine/nav/NavMesh.h"

namespace gw {

class NavMeshAgent final : public Component {
    GW_COMPONENT(NavMeshAgent)
public:
    ~NavMeshAgent() override;

    // Settings; changes apply from the next frame.
    /// Top speed, metres per second.
    float speed = 3.5f;
    /// Metres per second squared, speeding up and braking.
    float acceleration = 8.f;
    /// Degrees per second the transform turns towards the velocity.
    float angularSpeed = 120.f;
    /// The agent stops this far (along the path) from its destination.
    float stoppingDistance = 0.f;
    float radius = 0.5f;
    float height = 2.f;
    /// Steer around other agents and walls ahead of time. Off, the agent walks its path and
    /// is only kept from overlapping others.
    bool obstacleAvoidance = true;
    /// 0 (cheapest) .. 3 (best) when obstacleAvoidance is on.
    int avoidanceQuality = 2;
    /// Whether the agent writes its position / rotation into the transform. With
    /// updatePosition off the agent walks on (see nextPosition) and the transform is left to
    /// others; switched back on, the transform moves to the agent.
    bool updatePosition = true;
    bool updateRotation = true;
    /// Holds the place it arrived at (see above).
    bool holdPlace = false;
    /// With holdPlace: the radius it takes up while standing on its place.
    float standingRadius = 0.05f;

    /// Plans a path to `target` (snapped onto the mesh). False, and the agent keeps what it
    /// was doing, when the agent is disabled or off the mesh or no mesh lies near `target`.
    /// An agent that has arrived stays arrived when re-aimed within its radius of where it
    /// arrived (or within its stopping distance of where it stands).
    bool SetDestination(const Vector3& target);
    /// Where the agent is heading: the snapped target, or the closest reachable point when the
    /// target is unreachable. The agent's position when it has no path.
    Vector3 destination() const;
    bool hasPath() const { return hasPath_; }
    bool pathPending() const { return false; }
    NavMeshPathStatus pathStatus() const;
    /// Distance along the path to the destination (0 without a path).
    float remainingDistance() const { return hasPath_ ? remaining_ : 0.f; }
    /// True once the agent arrived (see above), until it is sent somewhere else.
    bool hasArrived() const { return arrived_; }
    /// With holdPlace: arrived, but still stepping onto its place (or back onto it).
    bool isSteppingOnPlace() const;
    /// Drops the path; the agent brakes and stands.
    void ResetPath();

    /// Stops along the path (braking) and resumes it later.
    bool isStopped() const { return stopped_; }
    void SetStopped(bool value);
    void Stop() { SetStopped(true); }
    void Resume() { SetStopped(false); }

    Vector3 velocity() const { return velocity_; }
    /// The velocity the agent is steering for, before acceleration limits.
    Vector3 desiredVelocity() const { return desiredVelocity_; }
    /// The simulated position (the transform's too while updatePosition is on).
    Vector3 nextPosition() const;
    bool isOnNavMesh() const;

    /// Places the agent at the point of the mesh nearest `position` and drops its path.
    /// False (nothing moves) when no mesh lies near. A disabled agent only moves its transform.
    bool Warp(const Vector3& position);

    void Visit(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavMesh;
    friend struct NavAgentOps;

    struct AppliedParams {
        float speed = -1, acceleration = -1, radius = -1, height = -1;
        bool obstacleAvoidance = false;
        int avoidanceQuality = -1;
        bool standing = false;
        bool givingWay = false;
        bool operator==(const AppliedParams&) const = default;
    };

    NavMesh* nav_ = nullptr;
    int slot_ = -1;        // index in the NavMesh's agent list
    int crowdIndex_ = -1;  // DetourCrowd slot, -1 while not in the crowd
    AppliedParams applied_;

    bool hasDestination_ = false;  // a destination was set (kept across stops and rebuilds)
    bool hasPath_ = false;
    bool partial_ = false;
    bool arrived_ = false;
    bool stopped_ = false;
    Vector3 requested_{0};  // snapped destination as asked for
    Vector3 target_{0};     // where the path actually ends
    Vector3 arrivedAt_{0};  // the destination when the agent arrived
    float remaining_ = 0;
    float blockedTime_ = 0;  // how long it has been held up by arrived agents
    Vector3 holdAt_{0};      // holdPlace: the place it keeps to while it stands
    float stuckTime_ = 0;    // holdPlace: how long it has been held up face to face
    float sidestepFor_ = 0;  // holdPlace: how much longer it steps aside
    Vector3 sidestep_{0};
    float giveWayFor_ = 0;   // holdPlace: how much longer it stands still for a passer-by
    float giveWayStep_ = 0;  // holdPlace, giving way: how much longer it steps aside first
    float clearFor_ = 0;     // holdPlace, giving way: how long nobody has touched it
    Vector3 velocity_{0};
    Vector3 desiredVelocity_{0};
    Vector3 simPosition_{0};
    Vector3 written_{0};  // what the agent last wrote into the transform
    bool hasWritten_ = false;
    bool warnedFull_ = false;
};

}  // namespace gw
