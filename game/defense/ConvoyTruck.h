#pragma once
// One truck of the evacuation convoy: it drives along the convoy path, waits while the
// convoy is halted, and the leader halts the convoy at the director's halt point and ends
// the escort in victory at the end of the path. Zombies aim at its attack points.
#include <vector>

#include "engine/core/GameObject.h"

namespace gw {

class ConvoyTruck final : public Component {
    GW_COMPONENT(ConvoyTruck)
public:
    /// Turning towards the driving direction, per second (times the physics step).
    static constexpr float kTurnRate = 3.f;

    // Scene settings.
    float speed = 5.f;
    bool isLeader = false;
    std::vector<Ref<Transform>> attackPoints;

    void Visit(FieldVisitor& v) override;

    /// Copies a transform's position and rotation.
    void PlaceAt(Transform* posTrans);
    /// Starts driving along the points.
    void FollowPath(const std::vector<Ref<Transform>>& path);
    /// A random attack point (the truck itself when it has none).
    Transform* RandomAttackPoint() const;
    /// How far along its path the truck is, 0 .. 1.
    float Progress() const;
    bool Arrived() const { return arrived_; }

private:
    Routine PathRoutine(std::vector<Ref<Transform>> path);
    float pathLength_ = 0.f;
    float travelled_ = 0.f;
    bool arrived_ = false;
};

}  // namespace gw
