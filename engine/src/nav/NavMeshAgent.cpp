#include "engine/nav/NavMeshAgent.h"

#include <DetourCommon.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "NavMeshImpl.h"
#include "engine/core/Log.h"

namespace gw {

GW_REGISTER_COMPONENT(NavMeshAgent);

namespace {

// Arrival needs some slack: the crowd approaches its goal ever more slowly.
constexpr float kArriveTolerance = 0.05f;
// Slowest approach while braking towards the stopping distance, so the agent still gets there.
constexpr float kMinApproachSpeed = 0.2f;
// Below this horizontal speed the agent keeps its facing.
constexpr float kTurnSpeedThreshold = 0.05f;
// A new destination this close to the current one slides the path's end instead of replanning.
constexpr float kRetargetDistance = 1.5f;
// How far apart (as a share of the two radii) an agent counts as pressed against an arrived
// one: obstacle avoidance keeps agents that cannot pass a little short of touching.
constexpr float kContactSlack = 0.5f;
// Held up that long (pressed against an arrived agent and barely moving), an agent has arrived.
constexpr float kBlockedTime = 0.25f;
constexpr float kBlockedSpeedShare = 0.5f;
// holdPlace: a standing agent looks for others only this near, so the crowd's collisions move
// the ones walking past it rather than it. Off its place by more than kHoldSlack it steps back,
// at most at kReturnSpeedShare of its speed and slowing as it comes near (kReturnRate per
// second of the way left).
constexpr float kStandingQueryRange = 0.05f;
constexpr float kHoldSlack = 0.02f;
// Within this of its place it counts as standing on it.
constexpr float kSteppedOn = 0.05f;
constexpr float kReturnSpeedShare = 0.5f;
constexpr float kReturnRate = 3.f;
// The most the crowd's end-of-path slowdown is taken back (see EffectiveSpeed).
constexpr float kMaxSpeedUp = 3.f;
// holdPlace: held up that long (slower than kStuckSpeedShare of its speed) face to face with
// someone walking, an agent steps aside for kSidestepTime at kSidestepSpeedShare of its speed.
constexpr float kStuckSpeedShare = 0.25f;
constexpr float kStuckTime = 0.75f;
constexpr float kSidestepTime = 0.6f;
constexpr float kSidestepSpeedShare = 0.5f;
// holdPlace: of two held up by each other that long, the one that gives way steps out of the
// other's line (for kSidestepTime), then stands still until nobody walking has touched it for
// kClearTime, kGiveWayTime at most all told.
constexpr float kGiveWayAfter = 0.3f;
constexpr float kGiveWayTime = 2.f;
constexpr float kClearTime = 0.3f;
// The one with at least this much less of its way left gives way (see GivesWay).
constexpr float kGiveWayMargin = 1.f;

Vector3 V(const float* p) {
    return Vector3(p[0], p[1], p[2]);
}
float Distance2D(const Vector3& a, const Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    const float d = std::min(1.f, std::fabs(glm::dot(from, to)));
    const float angle = 2.f * std::acos(d) * math::kRad2Deg;
    if (angle <= maxDegrees || angle < 1e-4f) return to;
    return glm::normalize(glm::slerp(from, to, maxDegrees / angle));
}

float ArriveDistance(const NavMeshAgent& a) {
    return std::max(a.stoppingDistance, kArriveTolerance);
}

float BrakingDistance(float speed, float acceleration) {
    return acceleration > 0.f ? speed * speed / (2.f * acceleration) : 0.f;
}

bool Standing(const NavMeshAgent& a) {
    return a.holdPlace && a.hasPath() && a.hasArrived();
}

}  // namespace

// ---- crowd plumbing ----

bool NavAgentOps::GivingWay(const NavMeshAgent& a) {
    return a.holdPlace && a.hasPath_ && !a.arrived_ && a.giveWayFor_ > 0.f && a.giveWayStep_ <= 0.f;
}

dtCrowdAgentParams NavAgentOps::ParamsFor(const NavMeshAgent& a, float effectiveSpeed) {
    dtCrowdAgentParams p{};
    p.radius = std::max(a.radius, 0.01f);
    p.height = std::max(a.height, 0.05f);
    p.maxAcceleration = std::max(a.acceleration, 0.f);
    p.maxSpeed = std::max(effectiveSpeed, 0.f);
    // The crowd looks at no more than 32 agents in this range (then keeps the nearest six):
    // kept short, packed crowds still see the neighbours they actually touch.
    p.collisionQueryRange = p.radius * 3.f;
    p.pathOptimizationRange = p.radius * 30.f;
    p.separationWeight = 2.f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (a.obstacleAvoidance) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = static_cast<unsigned char>(std::clamp(a.avoidanceQuality, 0, 3));
    p.queryFilterType = 0;
    if (Standing(a)) {
        // On its place: a small footprint that steers round nobody and is shoved by nobody
        // passing (it sees no neighbours); it only steps back onto its place (Hold).
        p.radius = std::clamp(a.standingRadius, 0.01f, p.radius);
        p.collisionQueryRange = kStandingQueryRange;
        p.updateFlags = 0;
    } else if (GivingWay(a)) {
        // Letting someone pass: it stands still, neither steering nor shoved out of the way
        // (that would only walk it ahead of the other).
        p.collisionQueryRange = kStandingQueryRange;
        p.updateFlags = 0;
    }
    return p;
}

namespace {

/// Top speed for this frame: the set speed, lowered so the agent can brake to a stop by the
/// time it reaches its stopping distance.
float EffectiveSpeed(const NavMeshAgent& a, bool moving, float remaining) {
    float v = std::max(a.speed, 0.f);
    if (moving && a.acceleration > 0.f) {
        const float room = std::max(remaining - a.stoppingDistance, 0.f);
        v = std::min(v, std::sqrt(2.f * a.acceleration * room) + kMinApproachSpeed);
    }
    if (moving && a.holdPlace) {
        // The crowd slows every agent within two radii of its path's end in proportion to
        // the way left; braking is already in v, so that slowdown is taken back out: people
        // walk up to their places instead of creeping the last steps (and holding up others).
        const float slowDown = 2.f * std::max(a.radius, 0.01f);
        if (remaining < slowDown)
            v = std::min(v * slowDown / std::max(remaining, 0.01f),
                         kMaxSpeedUp * std::max(a.speed, 0.f));
    }
    return v;
}

}  // namespace

void NavAgentOps::Join(NavMesh::Impl& nav, NavMeshAgent& a, bool keepDestination) {
    a.crowdIndex_ = -1;
    a.velocity_ = a.desiredVelocity_ = Vector3(0);
    if (!keepDestination) ClearPath(a);
    if (!nav.crowd) return;
    const Vector3 position = a.transform()->position();
    const float speed = EffectiveSpeed(a, false, 0.f);
    const dtCrowdAgentParams params = ParamsFor(a, speed);
    dtPolyRef ref;
    Vector3 placed = position;
    if (!nav.Snap(position, nav.placementExtents, ref, placed)) placed = position;
    const int index = nav.crowd->addAgent(&placed.x, &params);
    if (index < 0) {
        if (!a.warnedFull_)
            LogError("navmesh: crowd is full (" + std::to_string(nav.maxAgents) + " agents); " +
                     a.gameObject()->name + " waits for a free place");
        a.warnedFull_ = true;
        return;
    }
    a.warnedFull_ = false;
    a.crowdIndex_ = index;
    a.applied_ = {speed,       a.acceleration,      a.radius,
                  a.height,    a.obstacleAvoidance, a.avoidanceQuality,
                  Standing(a), GivingWay(a)};
    const dtCrowdAgent* ag = nav.crowd->getAgent(index);
    const bool onMesh = ag->state != DT_CROWDAGENT_STATE_INVALID;
    a.simPosition_ = onMesh ? V(ag->npos) : position;
    if (onMesh && a.updatePosition) a.transform()->SetPosition(a.simPosition_);
    a.written_ = a.updatePosition ? a.transform()->position() : position;
    a.hasWritten_ = true;

    if (!keepDestination || !a.hasDestination_) return;
    Vector3 target;
    if (onMesh && nav.Snap(a.requested_, NavMesh::Impl::kSnapExtents, ref, target) &&
        Plan(nav, a, ref, target))
        return;
    ClearPath(a);
}

void NavAgentOps::Leave(NavMesh::Impl& nav, NavMeshAgent& a) {
    if (a.crowdIndex_ >= 0 && nav.crowd) nav.crowd->removeAgent(a.crowdIndex_);
    a.crowdIndex_ = -1;
    a.velocity_ = a.desiredVelocity_ = Vector3(0);
}

void NavAgentOps::Place(NavMesh::Impl& nav, NavMeshAgent& a, const Vector3& position,
                        bool keepDestination) {
    if (a.crowdIndex_ >= 0 && nav.crowd) nav.crowd->removeAgent(a.crowdIndex_);
    a.crowdIndex_ = -1;
    // Join reads the transform; put it where the agent goes first.
    a.transform()->SetPosition(position);
    if (!keepDestination || !a.arrived_) {
        Join(nav, a, keepDestination);
        return;
    }
    // An agent that already arrived stays arrived where it was put.
    const bool hasDestination = a.hasDestination_, hasPath = a.hasPath_, partial = a.partial_;
    const Vector3 requested = a.requested_, target = a.target_;
    Join(nav, a, false);
    a.hasDestination_ = hasDestination;
    a.hasPath_ = hasPath;
    a.partial_ = partial;
    a.arrived_ = true;
    a.requested_ = requested;
    a.target_ = target;
    a.holdAt_ = a.simPosition_;
    a.remaining_ = glm::length(target - a.simPosition_);
}

void NavAgentOps::Halt(NavMesh::Impl& nav, int crowdIndex) {
    // A zero velocity request rather than resetMoveTarget: the crowd leaves the desired velocity
    // of a target-less agent as it was, so the agent would keep creeping along.
    const float zero[3] = {0, 0, 0};
    nav.crowd->requestMoveVelocity(crowdIndex, zero);
}

void NavAgentOps::ClearPath(NavMeshAgent& a) {
    a.hasDestination_ = a.hasPath_ = a.partial_ = a.arrived_ = false;
    a.stuckTime_ = a.sidestepFor_ = a.giveWayFor_ = a.giveWayStep_ = 0;
    a.remaining_ = 0;
}

void NavAgentOps::Detach(NavMeshAgent& a) {
    a.nav_ = nullptr;
    a.slot_ = a.crowdIndex_ = -1;
    a.velocity_ = a.desiredVelocity_ = Vector3(0);
}

bool NavAgentOps::Plan(NavMesh::Impl& nav, NavMeshAgent& a, dtPolyRef targetRef,
                       const Vector3& target) {
    if (a.crowdIndex_ < 0 || !nav.crowd) return false;
    dtCrowdAgent* ag = nav.crowd->getEditableAgent(a.crowdIndex_);
    if (!ag->active || ag->state != DT_CROWDAGENT_STATE_WALKING) return false;
    const Vector3 start = V(ag->npos);
    int count = 0;
    const dtStatus status =
        nav.query->findPath(ag->corridor.getFirstPoly(), targetRef, ag->npos, &target.x,
                            &nav.filter, nav.path, &count, NavMesh::Impl::kMaxPath);
    if (dtStatusFailed(status) || count == 0) return false;
    // The search may stop short for want of room rather than of a way: then the crowd finishes
    // the plan on its own as the agent walks (it replans towards targetRef).
    const bool cutShort =
        dtStatusDetail(status, DT_BUFFER_TOO_SMALL) || dtStatusDetail(status, DT_OUT_OF_NODES);
    const bool partial = nav.path[count - 1] != targetRef;
    Vector3 end = target;
    if (partial) {
        float closest[3];
        if (dtStatusFailed(
                nav.query->closestPointOnPoly(nav.path[count - 1], &target.x, closest, nullptr)))
            return false;
        end = V(closest);
    }

    // Hand the finished plan to the crowd the way its own path queue does when a search
    // completes, so the agent steers along it from this frame on.
    ag->corridor.setCorridor(&end.x, nav.path, count);
    ag->boundary.reset();
    ag->targetPathqRef = DT_PATHQ_INVALID;
    ag->targetReplan = false;
    ag->targetReplanTime = 0;
    ag->topologyOptTime = 0;
    ag->ncorners = 0;
    ag->partial = partial;
    if (partial && cutShort) {
        ag->targetRef = targetRef;
        dtVcopy(ag->targetPos, &target.x);
        a.target_ = target;
        a.partial_ = false;
    } else {
        ag->targetRef = nav.path[count - 1];
        dtVcopy(ag->targetPos, &end.x);
        a.target_ = end;
        a.partial_ = partial;
    }
    ag->targetState = DT_CROWDAGENT_TARGET_VALID;
    a.hasPath_ = true;
    a.arrived_ = false;
    a.blockedTime_ = 0;
    a.stuckTime_ = a.sidestepFor_ = a.giveWayFor_ = a.giveWayStep_ = 0;
    a.remaining_ = nav.StraightPathLength(start, end, nav.path, count);
    if (partial && cutShort) a.remaining_ += glm::length(target - end);
    if (a.stopped_) NavAgentOps::Halt(nav, a.crowdIndex_);
    return true;
}

void NavAgentOps::BeforeUpdate(NavMesh::Impl& nav, NavMeshAgent& a) {
    if (a.crowdIndex_ < 0) {
        // Still waiting for room in a full crowd.
        if (a.isActiveAndEnabled()) Join(nav, a, true);
        if (a.crowdIndex_ < 0) return;
    }
    // Moved from outside (a script set the transform): take the agent there.
    if (a.updatePosition && a.hasWritten_ &&
        glm::length(a.transform()->position() - a.written_) > 1e-3f) {
        Place(nav, a, a.transform()->position(), true);
        if (a.crowdIndex_ < 0) return;
    }
    const bool moving = a.hasPath_ && !a.arrived_ && !a.stopped_;
    const float speed = EffectiveSpeed(a, moving, a.remaining_);
    const NavMeshAgent::AppliedParams now{speed,       a.acceleration,      a.radius,
                                          a.height,    a.obstacleAvoidance, a.avoidanceQuality,
                                          Standing(a), GivingWay(a)};
    if (!(now == a.applied_)) {
        const dtCrowdAgentParams params = ParamsFor(a, speed);
        nav.crowd->updateAgentParameters(a.crowdIndex_, &params);
        a.applied_ = now;
    }
}

namespace {

/// Remaining path length from the crowd's corner list; exact whenever the path's end is among
/// the corners, which it always is close to the goal. Farther out the rest is measured along
/// the corridor when the estimate comes near the stopping range.
float RemainingDistance(NavMesh::Impl& nav, NavMeshAgent& a, const dtCrowdAgent& ag,
                        const Vector3& target) {
    const Vector3 pos = V(ag.npos);
    if (ag.ncorners == 0) return glm::length(target - pos);
    float length = 0;
    Vector3 prev = pos;
    for (int i = 0; i < ag.ncorners; ++i) {
        const Vector3 c = V(&ag.cornerVerts[3 * i]);
        length += glm::length(c - prev);
        prev = c;
    }
    if (ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END) return length;
    length += glm::length(target - prev);
    const float nearRange = a.stoppingDistance + BrakingDistance(a.speed, a.acceleration) + 1.f;
    if (length <= nearRange)
        length =
            nav.StraightPathLength(pos, target, ag.corridor.getPath(), ag.corridor.getPathCount());
    return length;
}

}  // namespace

void NavAgentOps::Hold(NavMesh::Impl& nav, const NavMeshAgent& a) {
    const Vector3 back(a.holdAt_.x - a.simPosition_.x, 0.f, a.holdAt_.z - a.simPosition_.z);
    const float off = glm::length(back);
    if (off <= kHoldSlack) {
        Halt(nav, a.crowdIndex_);
        return;
    }
    const float v = std::min(kReturnSpeedShare * std::max(a.speed, 0.f), kReturnRate * off);
    const Vector3 velocity = back * (v / off);
    nav.crowd->requestMoveVelocity(a.crowdIndex_, &velocity.x);
}

const NavMeshAgent* NavAgentOps::InTheWay(const NavMesh::Impl& nav, const NavMeshAgent& a,
                                          const Vector3& ahead, bool& standing) {
    const float ownRadius = std::max(a.radius, 0.01f);
    const NavMeshAgent* nearest = nullptr;
    float nearestDistance = 0.f;
    for (const NavMeshAgent* other : nav.agents) {
        if (other == &a || other->crowdIndex_ < 0) continue;
        const Vector3 to(other->simPosition_.x - a.simPosition_.x, 0.f,
                         other->simPosition_.z - a.simPosition_.z);
        const bool still = !other->hasPath_ || other->arrived_ || GivingWay(*other);
        const float otherRadius = Standing(*other) ? std::clamp(other->standingRadius, 0.01f,
                                                                std::max(other->radius, 0.01f))
                                                   : std::max(other->radius, 0.01f);
        const float reach = ownRadius + otherRadius;
        const float distance = glm::length(to);
        if (distance > reach * (1.f + kContactSlack) + 0.02f || glm::dot(to, ahead) <= 0.f)
            continue;
        if (!nearest || distance < nearestDistance) {
            nearest = other;
            nearestDistance = distance;
            standing = still;
        }
    }
    return nearest;
}

bool NavAgentOps::WalkerNear(const NavMesh::Impl& nav, const NavMeshAgent& a) {
    const float ownRadius = std::max(a.radius, 0.01f);
    for (const NavMeshAgent* other : nav.agents) {
        if (other == &a || other->crowdIndex_ < 0 || !other->hasPath_ || other->arrived_ ||
            GivingWay(*other))
            continue;
        const float reach = ownRadius + std::max(other->radius, 0.01f);
        if (Distance2D(a.simPosition_, other->simPosition_) <=
            reach * (1.f + kContactSlack) + 0.02f)
            return true;
    }
    return false;
}

bool NavAgentOps::GivesWay(const NavMeshAgent& a, const NavMeshAgent& other) {
    if (other.giveWayFor_ > 0.f) return false;  // one standing aside is enough
    return a.remaining_ + kGiveWayMargin < other.remaining_;
}

void NavAgentOps::Replan(NavMesh::Impl& nav, NavMeshAgent& a) {
    dtPolyRef ref;
    Vector3 target;
    if (!nav.Snap(a.requested_, NavMesh::Impl::kSnapExtents, ref, target) ||
        !Plan(nav, a, ref, target)) {
        ClearPath(a);
        Halt(nav, a.crowdIndex_);
    }
}

void NavAgentOps::Untangle(NavMesh::Impl& nav, NavMeshAgent& a, const dtCrowdAgent& ag,
                           float deltaTime) {
    const float speed = std::max(a.speed, 0.f);
    if (a.giveWayFor_ > 0.f) {
        a.giveWayFor_ -= deltaTime;
        if (a.giveWayStep_ > 0.f) {
            // First out of the other's way, then standing still till it has gone by.
            a.giveWayStep_ -= deltaTime;
            nav.crowd->requestMoveVelocity(a.crowdIndex_, &a.sidestep_.x);
            return;
        }
        a.clearFor_ = WalkerNear(nav, a) ? 0.f : a.clearFor_ + deltaTime;
        if (a.clearFor_ >= kClearTime || a.giveWayFor_ <= 0.f) {
            // The other has gone by (or is not getting by): on along a fresh plan.
            a.giveWayFor_ = 0.f;
            Replan(nav, a);
        } else {
            Halt(nav, a.crowdIndex_);
        }
        return;
    }
    if (a.sidestepFor_ > 0.f) {
        a.sidestepFor_ -= deltaTime;
        if (a.sidestepFor_ > 0.f) {
            nav.crowd->requestMoveVelocity(a.crowdIndex_, &a.sidestep_.x);
            return;
        }
        // Stepped aside: on along a fresh plan.
        Replan(nav, a);
        return;
    }
    Vector3 ahead(0.f);
    if (ag.ncorners > 0)
        ahead = Vector3(ag.cornerVerts[0] - ag.npos[0], 0.f, ag.cornerVerts[2] - ag.npos[2]);
    if (glm::length(ahead) <= 1e-3f) {
        a.stuckTime_ = 0.f;
        return;
    }
    ahead = glm::normalize(ahead);
    // Held up means not getting on along its way: being walked backwards by someone coming
    // the other way is no headway either, however fast it goes.
    const bool slow = glm::dot(a.velocity_, ahead) < kStuckSpeedShare * speed;
    bool standing = false;
    const NavMeshAgent* other = slow ? InTheWay(nav, a, ahead, standing) : nullptr;
    a.stuckTime_ = other ? a.stuckTime_ + deltaTime : 0.f;
    if (other && !standing && a.stuckTime_ >= kGiveWayAfter && GivesWay(a, *other)) {
        // Out of the other's line: to the side of it the agent already stands on.
        Vector3 line(other->velocity_.x, 0.f, other->velocity_.z);
        if (glm::length(line) < 0.1f) line = -ahead;
        line = glm::normalize(line);
        Vector3 side(-line.z, 0.f, line.x);
        const Vector3 from(a.simPosition_.x - other->simPosition_.x, 0.f,
                           a.simPosition_.z - other->simPosition_.z);
        if (glm::dot(from, side) < 0.f) side = -side;
        a.stuckTime_ = 0.f;
        a.giveWayFor_ = kGiveWayTime;
        a.giveWayStep_ = kSidestepTime;
        a.clearFor_ = 0.f;
        a.sidestep_ = side * (kSidestepSpeedShare * speed);
        nav.crowd->requestMoveVelocity(a.crowdIndex_, &a.sidestep_.x);
        return;
    }
    if (a.stuckTime_ < kStuckTime) return;
    // Still held up (face to face with someone walking the other way, or with someone standing
    // dead ahead, where the crowd's steering stalls): it steps out to the side the other
    // leaves the more room on, and goes on past. Two walkers exactly face to face each step to
    // their own right.
    a.stuckTime_ = 0.f;
    a.sidestepFor_ = kSidestepTime;
    Vector3 side(-ahead.z, 0.f, ahead.x);
    const Vector3 to(other->simPosition_.x - a.simPosition_.x, 0.f,
                     other->simPosition_.z - a.simPosition_.z);
    if (glm::dot(to, side) > 0.f) side = -side;
    a.sidestep_ = side * (kSidestepSpeedShare * speed);
    nav.crowd->requestMoveVelocity(a.crowdIndex_, &a.sidestep_.x);
}

bool NavAgentOps::BlockedByArrived(NavMesh::Impl& nav, const NavMeshAgent& a) {
    // Every arrived agent counts, not only the crowd's few nearest neighbours: in a dense
    // crowd those are the other agents still pushing.
    const Vector3 pos = a.simPosition_;
    const float ownDistance = Distance2D(pos, a.target_);
    const float ownRadius = std::max(a.radius, 0.01f);
    for (const NavMeshAgent* other : nav.arrived) {
        if (other == &a) continue;
        const float reach = ownRadius + std::max(other->radius, 0.01f);
        if (glm::length(other->target_ - a.target_) > reach) continue;
        if (Distance2D(pos, other->simPosition_) > reach * (1.f + kContactSlack) + 0.02f) continue;
        if (Distance2D(other->simPosition_, a.target_) >= ownDistance) continue;
        return true;
    }
    return false;
}

void NavAgentOps::AfterUpdate(NavMesh::Impl& nav, NavMeshAgent& a, float deltaTime) {
    if (a.crowdIndex_ < 0) return;
    const dtCrowdAgent* ag = nav.crowd->getAgent(a.crowdIndex_);
    if (ag->state == DT_CROWDAGENT_STATE_INVALID) {
        a.velocity_ = a.desiredVelocity_ = Vector3(0);
        return;
    }
    a.simPosition_ = V(ag->npos);
    a.velocity_ = V(ag->vel);
    a.desiredVelocity_ = V(ag->dvel);

    if (a.hasPath_ && !a.arrived_ && !a.stopped_ &&
        (ag->targetState == DT_CROWDAGENT_TARGET_NONE ||
         ag->targetState == DT_CROWDAGENT_TARGET_FAILED)) {
        // The crowd gave up on the path (its replanning failed): plan afresh, or stand.
        Replan(nav, a);
    }
    if (a.hasPath_ && !a.arrived_ && !a.stopped_) {
        a.remaining_ = RemainingDistance(nav, a, *ag, a.target_);
        const bool slow =
            glm::length(a.velocity_) < kBlockedSpeedShare * std::max(a.speed, 0.f) + 1e-3f;
        a.blockedTime_ = slow && BlockedByArrived(nav, a) ? a.blockedTime_ + deltaTime : 0.f;
        if (a.holdPlace) Untangle(nav, a, *ag, deltaTime);
        const bool reached = a.hasPath_ && a.remaining_ <= ArriveDistance(a);
        if (reached || (a.hasPath_ && a.blockedTime_ >= kBlockedTime)) {
            a.sidestepFor_ = a.stuckTime_ = 0.f;
            a.arrived_ = true;
            a.arrivedAt_ = a.target_;
            // Its own goal it steps onto; stopped short by another at the same goal, it keeps
            // where it stands.
            a.holdAt_ = reached ? a.target_ : a.simPosition_;
            nav.arrived.push_back(&a);
            NavAgentOps::Halt(nav, a.crowdIndex_);
        }
    } else if (a.hasPath_ && a.arrived_) {
        a.remaining_ = glm::length(a.target_ - a.simPosition_);
        if (a.holdPlace && !a.stopped_) Hold(nav, a);
    }

    Transform* t = a.transform();
    if (a.updatePosition) {
        t->SetPosition(a.simPosition_);
        a.written_ = t->position();
        a.hasWritten_ = true;
    } else {
        // Not synced: when updatePosition comes back on, the transform jumps to the agent.
        a.hasWritten_ = false;
    }
    if (a.updateRotation) {
        const Vector3 flat(a.velocity_.x, 0.f, a.velocity_.z);
        if (glm::length(flat) > kTurnSpeedThreshold) {
            const Quaternion goal = math::LookRotation(glm::normalize(flat));
            t->SetRotation(
                RotateTowards(t->rotation(), goal, std::max(a.angularSpeed, 0.f) * deltaTime));
        }
    }
}

// ---- NavMeshAgent ----

NavMeshAgent::~NavMeshAgent() {
    if (nav_) nav_->Unregister(this);
}

void NavMeshAgent::OnEnable() {
    if (!Engine::HasCurrent()) return;
    nav_ = &Engine::Current().Service<NavMesh>();
    nav_->Register(this);
}

void NavMeshAgent::OnDisable() {
    if (nav_) nav_->Unregister(this);
    nav_ = nullptr;
    NavAgentOps::ClearPath(*this);
    velocity_ = desiredVelocity_ = Vector3(0);
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
    if (!nav_ || crowdIndex_ < 0) return false;
    NavMesh::Impl& nav = *nav_->impl_;
    dtCrowdAgent* ag = nav.crowd->getEditableAgent(crowdIndex_);
    if (ag->state != DT_CROWDAGENT_STATE_WALKING) return false;
    dtPolyRef ref;
    Vector3 onMesh;
    if (!nav.Snap(target, NavMesh::Impl::kSnapExtents, ref, onMesh)) return false;

    // Re-aiming at (nearly) the goal it already reached keeps an arrived agent standing: a
    // crowd chasing a target that barely moves stays settled round it.
    if (hasPath_ && arrived_ && !stopped_ &&
        (Distance2D(onMesh, arrivedAt_) <= std::max(radius, 0.01f) ||
         glm::length(onMesh - simPosition_) <= ArriveDistance(*this))) {
        if (Distance2D(holdAt_, target_) < 1e-3f) holdAt_ = onMesh;
        requested_ = target_ = onMesh;
        hasDestination_ = true;
        remaining_ = glm::length(onMesh - simPosition_);
        return true;
    }
    // A goal that moves a little (a chased target) slides the end of the current path.
    if (hasPath_ && !arrived_ && !stopped_ && !partial_ &&
        ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
        ag->targetRef == ag->corridor.getLastPoly() &&
        glm::length(onMesh - target_) < kRetargetDistance &&
        ag->corridor.moveTargetPosition(&onMesh.x, nav.query, &nav.filter)) {
        const Vector3 moved = V(ag->corridor.getTarget());
        if (Distance2D(moved, onMesh) < 0.01f) {
            ag->targetRef = ag->corridor.getLastPoly();
            dtVcopy(ag->targetPos, &onMesh.x);
            requested_ = target_ = onMesh;
            hasDestination_ = true;
            remaining_ = nav.StraightPathLength(V(ag->npos), onMesh, ag->corridor.getPath(),
                                                ag->corridor.getPathCount());
            return true;
        }
    }
    const bool hadDestination = hasDestination_;
    const Vector3 previous = requested_;
    requested_ = onMesh;
    hasDestination_ = true;
    if (NavAgentOps::Plan(nav, *this, ref, onMesh)) return true;
    hasDestination_ = hadDestination;
    requested_ = previous;
    return false;
}

bool NavMeshAgent::isSteppingOnPlace() const {
    if (!holdPlace || !hasPath_ || !arrived_ || stopped_ || crowdIndex_ < 0) return false;
    return Distance2D(holdAt_, simPosition_) > kSteppedOn;
}

Vector3 NavMeshAgent::destination() const {
    if (hasPath_) return target_;
    if (hasDestination_) return requested_;
    return nextPosition();
}

NavMeshPathStatus NavMeshAgent::pathStatus() const {
    if (!hasPath_) return NavMeshPathStatus::Invalid;
    return partial_ ? NavMeshPathStatus::Partial : NavMeshPathStatus::Complete;
}

void NavMeshAgent::ResetPath() {
    NavAgentOps::ClearPath(*this);
    if (nav_ && crowdIndex_ >= 0) NavAgentOps::Halt(*nav_->impl_, crowdIndex_);
}

void NavMeshAgent::SetStopped(bool value) {
    if (stopped_ == value) return;
    stopped_ = value;
    if (!nav_ || crowdIndex_ < 0) return;
    NavMesh::Impl& nav = *nav_->impl_;
    if (value) {
        NavAgentOps::Halt(nav, crowdIndex_);
        return;
    }
    if (!hasDestination_ || arrived_) return;
    dtPolyRef ref;
    Vector3 onMesh;
    if (!nav.Snap(requested_, NavMesh::Impl::kSnapExtents, ref, onMesh) ||
        !NavAgentOps::Plan(nav, *this, ref, onMesh))
        NavAgentOps::ClearPath(*this);
}

Vector3 NavMeshAgent::nextPosition() const {
    if (crowdIndex_ >= 0) return simPosition_;
    return transform() ? transform()->position() : Vector3(0);
}

bool NavMeshAgent::isOnNavMesh() const {
    if (!nav_ || crowdIndex_ < 0) return false;
    return nav_->impl_->crowd->getAgent(crowdIndex_)->state != DT_CROWDAGENT_STATE_INVALID;
}

bool NavMeshAgent::Warp(const Vector3& position) {
    if (!nav_ || crowdIndex_ < 0) {
        if (isActiveAndEnabled() && nav_ && nav_->isBuilt()) {
            // In a crowd that is full: it cannot stand anywhere yet.
            return false;
        }
        transform()->SetPosition(position);
        return true;
    }
    NavMesh::Impl& nav = *nav_->impl_;
    dtPolyRef ref;
    Vector3 onMesh;
    if (!nav.Snap(position, nav.placementExtents, ref, onMesh)) return false;
    NavAgentOps::ClearPath(*this);
    NavAgentOps::Place(nav, *this, onMesh, false);
    return crowdIndex_ >= 0;
}

void NavMeshAgent::Visit(FieldVisitor& v) {
    GW_FIELD(v, speed);
    GW_FIELD(v, acceleration);
    GW_FIELD(v, angularSpeed);
    GW_FIELD(v, stoppingDistance);
    GW_FIELD(v, radius);
    GW_FIELD(v, height);
    GW_FIELD(v, obstacleAvoidance);
    GW_FIELD(v, avoidanceQuality);
    GW_FIELD(v, updatePosition);
    GW_FIELD(v, updateRotation);
    GW_FIELD(v, holdPlace);
    GW_FIELD(v, standingRadius);
}

}  // namespace gw
