#pragma once
// A hostile walker of the night. It walks the navigation mesh to a point (the gate, a lure)
// or chases a moving target (a truck's attack point), and its attack's blow damages the gate
// or the convoy. It has no health: any hit that reaches it kills it at once.
#include "engine/core/GameObject.h"

namespace gw {

class Animator;
class NavMeshAgent;

enum class ZombieMode {
    Idle = 0,
    GateAttack = 1,
    Lured = 2,
    ConvoyChase = 3,
};

class Zombie final : public Component {
    GW_COMPONENT(Zombie)
public:
    /// The physics layer of zombie colliders (what explosions and lures look for).
    static constexpr int kZombieLayer = 11;
    /// Turning towards the walking direction, per second.
    static constexpr float kTurnRate = 5.f;
    /// A convoy blow counts this much more than a gate blow.
    static constexpr float kConvoyDamageScale = 1.2f;

    // Scene settings.
    Ref<NavMeshAgent> agent;
    Ref<Animator> animator;

    // Written by the director and the lure.
    float damage = 1.f;
    Ref<Transform> target;
    ZombieMode mode = ZombieMode::Idle;

    void Visit(FieldVisitor& v) override;
    void Awake() override;
    void Update() override;

    /// Places the zombie at `pos` with a random size (1 to 1.5), agent back on, no avoidance.
    void Warp(const Vector3& pos);
    /// Walks to a fixed point and attacks there.
    void WalkTo(const Vector3& point);
    /// The blow of the attack: damages the gate or the convoy by mode.
    void AttackHit();
    /// Killed by a hit: the death sound, the director told, the object destroyed. A second
    /// call (a blast that found the zombie through several colliders) does nothing.
    void Die();
    bool IsDying() const { return dying_; }
    /// Standing at its point and attacking (the attack animation runs).
    bool Striking() const;

    /// The director's key of this zombie (0 until registered).
    int key = 0;

private:
    Routine WalkRoutine(Vector3 point);
    RoutineId walk_ = 0;
    bool dying_ = false;
};

}  // namespace gw
