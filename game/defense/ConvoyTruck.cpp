/*
 * Drives a truck through a list of points, one step per frame, in a coroutine. PlaceAt has to come
 * before FollowPath, which measures the route from where the truck stands and then starts
 * PathRoutine; that routine feeds the distance and arrival flag Progress reads. Trucks share the
 * director's pause flag: the leader raises it at the halt point, and a truck between points waits
 * while it is set.
 */
#include "game/defense/ConvoyTruck.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/defense/AttackDirector.h"

namespace gw {

void ConvoyTruck::Visit(FieldVisitor& v) {
    GW_FIELD(v, speed);
    GW_FIELD(v, isLeader);
    GW_FIELD(v, attackPoints);
}

void ConvoyTruck::PlaceAt(Transform* posTrans) {
    if (posTrans) transform()->SetPositionAndRotation(posTrans->position(), posTrans->rotation());
}

void ConvoyTruck::FollowPath(const std::vector<Ref<Transform>>& path) {
    pathLength_ = 0.f;
    travelled_ = 0.f;
    arrived_ = false;
    Vector3 from = transform()->position();
    // Points that no longer resolve are skipped here and in PathRoutine, so the length matches the
    // route driven.
    for (const Ref<Transform>& r : path)
        if (Transform* p = r.Get()) {
            pathLength_ += math::Distance(from, p->position());
            from = p->position();
        }
    StartRoutine(PathRoutine(path));
}

Transform* ConvoyTruck::RandomAttackPoint() const {
    std::vector<Transform*> live;
    for (const Ref<Transform>& r : attackPoints)
        if (Transform* t = r.Get()) live.push_back(t);
    if (live.empty()) return transform();
    return live[Random::Range(0, static_cast<int>(live.size()))];
}

float ConvoyTruck::Progress() const {
    // A point counts as reached up to one stride early, so travelled_ can end short of
    // pathLength_; the flag makes the end exactly 1.
    if (arrived_) return 1.f;
    return pathLength_ > 0.f ? math::Clamp01(travelled_ / pathLength_) : 0.f;
}

// Takes the path by value because the coroutine outlives the call that started it.
Routine ConvoyTruck::PathRoutine(std::vector<Ref<Transform>> path) {
    for (std::size_t index = 0; index < path.size(); ++index) {
        while (true) {
            Transform* point = path[index].Get();
            if (!point) break;
            AttackDirector* director = AttackDirector::Existing();
            const float stride = Time::fixedDeltaTime() * speed;
            const Vector3 here = transform()->position();
            const Vector3 there = point->position();
            // Testing the distance first prevents overshooting and keeps normalize from getting a
            // zero vector. At speed 5 and a 0.02 s step, the reach is 0.1.
            if (math::Distance(here, there) <= stride) {
                if (isLeader && director && static_cast<int>(index) == director->haltPointIndex)
                    director->SetPaused(true);
                break;
            }
            if (director && director->Paused()) {
                co_await NextFrame();
                continue;
            }
            const Vector3 dir = glm::normalize(there - here);
            transform()->SetPosition(here + dir * stride);
            travelled_ += stride;
            // A vertical step has no heading, so the truck keeps its rotation.
            if (glm::length(Vector3(dir.x, 0.f, dir.z)) > 1e-4f)
                transform()->SetRotation(glm::slerp(
                    transform()->rotation(), math::LookRotation(Vector3(dir.x, 0.f, dir.z)),
                    math::Clamp01(Time::fixedDeltaTime() * kTurnRate)));
            co_await NextFrame();
        }
    }
    arrived_ = true;
    if (isLeader)
        if (AttackDirector* director = AttackDirector::Existing()) director->OnConvoyArrived();
}

GW_REGISTER_COMPONENT(ConvoyTruck);

}  // namespace gw
