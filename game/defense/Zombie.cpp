/*
 * Drives one zombie from placement to death. Fixed points are reached by a routine that WalkTo
 * starts and that ends with the attack flag set; a moving target is followed by Update, which sets
 * the same flag anew each frame by distance. AttackHit, called at the moment of the blow, turns
 * the attack into damage by mode. Die sets dying_, after which Update and AttackHit do nothing.
 */
#include "game/defense/Zombie.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/base/BaseManager.h"
#include "game/core/AudioManager.h"
#include "game/defense/AttackDirector.h"
#include "game/defense/EffectPool.h"

namespace gw {

namespace {

const int kSpeedParam = Animator::StringToHash("Speed");
const int kAttackParam = Animator::StringToHash("Attack");

constexpr float kMinScale = 1.f;
constexpr float kMaxScale = 1.5f;
constexpr float kDeathSoundDistance = 100.f;

}  // namespace

void Zombie::Visit(FieldVisitor& v) {
    GW_FIELD(v, agent);
    GW_FIELD(v, animator);
}

void Zombie::Awake() {
    if (!agent.Get()) agent = GetComponent<NavMeshAgent>();
    if (!animator.Get()) animator = GetComponent<Animator>();
}

void Zombie::Warp(const Vector3& pos) {
    NavMeshAgent* a = agent.Get();
    // The position is written while the agent is off, so the two do not both set it.
    if (a) a->SetEnabled(false);
    transform()->SetPosition(pos);
    const float s = Random::Range(kMinScale, kMaxScale);
    transform()->SetLocalScale(Vector3(s));
    if (a) {
        a->SetEnabled(true);
        a->obstacleAvoidance = false;
    }
}

void Zombie::WalkTo(const Vector3& point) {
    // A new order replaces the old one: two routines at once would steer the same agent to
    // different points.
    if (walk_) StopRoutine(walk_);
    walk_ = StartRoutine(WalkRoutine(point));
}

Routine Zombie::WalkRoutine(Vector3 point) {
    NavMeshAgent* a = agent.Get();
    if (Animator* anim = animator.Get()) {
        anim->SetFloat(kSpeedParam, 1.f);
        anim->SetBool(kAttackParam, false);
    }
    if (a) a->SetDestination(point);
    while (true) {
        // Fetched again after each wait, since the agent can go away between frames; the walk then
        // ends without an attack.
        a = agent.Get();
        if (!a) co_return;
        // A zombie held up behind others that already stand at the gate strikes from
        // there; it would otherwise press on for ever.
        const float distance = math::Distance(transform()->position(), a->destination());
        if (distance <= a->stoppingDistance || a->hasArrived()) {
            if (Animator* anim = animator.Get()) {
                anim->SetFloat(kSpeedParam, 0.f);
                anim->SetBool(kAttackParam, true);
            }
            co_return;
        }
        const Vector3 v = a->velocity();
        // Height is dropped so the body stays upright on slopes, and a near-zero velocity is
        // skipped because it gives no direction to look in.
        if (glm::length(Vector3(v.x, 0.f, v.z)) > 1e-4f) {
            const Quaternion look = math::LookRotation(Vector3(v.x, 0.f, v.z));
            transform()->SetRotation(glm::slerp(transform()->rotation(), look,
                                                math::Clamp01(Time::deltaTime() * kTurnRate)));
        }
        co_await NextFrame();
    }
}

void Zombie::Update() {
    if (mode != ZombieMode::ConvoyChase || dying_) return;
    Transform* t = target.Get();
    NavMeshAgent* a = agent.Get();
    if (!t || !a) return;
    a->SetDestination(t->position());
    const Vector3 here = transform()->position();
    const Vector3 there = t->position();
    // Measured on the ground plane: a target 3 up and 1 ahead counts as 1 away.
    const bool close =
        glm::length(Vector3(there.x - here.x, 0.f, there.z - here.z)) <= a->stoppingDistance;
    if (Animator* anim = animator.Get()) {
        anim->SetFloat(kSpeedParam, 1.f);
        anim->SetBool(kAttackParam, close);
    }
    const Vector3 v = a->velocity();
    // Within reach the zombie faces its target, on the way it faces where the agent is moving. A
    // frame of 0.05 s makes 0.05 * 5 = a quarter of the remaining turn.
    const Vector3 face = close ? there - here : v;
    if (glm::length(Vector3(face.x, 0.f, face.z)) > 1e-4f)
        transform()->SetRotation(glm::slerp(transform()->rotation(),
                                            math::LookRotation(Vector3(face.x, 0.f, face.z)),
                                            math::Clamp01(Time::deltaTime() * kTurnRate)));
}

bool Zombie::Striking() const {
    const Animator* anim = animator.Get();
    return anim && anim->GetBool(kAttackParam);
}

void Zombie::AttackHit() {
    if (dying_) return;
    BaseManager* base = BaseManager::Existing();
    if (!base) return;
    // Idle and Lured zombies do no damage even when the blow lands. With damage 10 a convoy blow
    // costs 12, a gate blow 10.
    if (mode == ZombieMode::ConvoyChase)
        base->DamageConvoy(damage * kConvoyDamageScale);
    else if (mode == ZombieMode::GateAttack)
        base->DamageGate(damage);
}

void Zombie::Die() {
    if (dying_ || IsDestroyed() || !gameObject() || gameObject()->IsDestroyed()) return;
    // Set before the calls below, so a call that leads back here is stopped by the test above.
    dying_ = true;
    if (auto* audio = AudioManager::Existing())
        audio->PlayAt("ZombieBekill", transform()->position(), kDeathSoundDistance, 1.f, false);
    if (auto* pool = EffectPool::Existing()) pool->SpawnBlood(transform()->position());
    if (auto* director = AttackDirector::Existing()) director->OnZombieKilled(this);
    Destroy(gameObject());
}

GW_REGISTER_COMPONENT(Zombie);

}  // namespace gw
