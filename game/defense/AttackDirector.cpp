/*
 * Runs the two kinds of defense night, the gate attack and the convoy escort, from set-up to
 * victory or defeat. Both starts stop old routines, clear old zombies, reset the shared state in
 * BeginDefense and then hand over to coroutines that spawn at intervals. Zombies stay in zombies_
 * by key from Register until they are killed, unregistered or cleared, and only listed ones count
 * as kills. The gate night is won by reaching the kill target, the escort by OnConvoyArrived; the
 * base's broken events lead to Lose. Each ending clears active_, which keeps late kills and
 * arrivals from counting.
 */
#include "game/defense/AttackDirector.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/base/BaseManager.h"
#include "game/days/DayManager.h"
#include "game/defense/ConvoyTruck.h"
#include "game/defense/DefeatPanel.h"
#include "game/defense/VictoryPanel.h"
#include "game/defense/Zombie.h"
#include "game/player/PlayerController.h"

namespace gw {

void AttackDirector::Visit(FieldVisitor& v) {
    GW_FIELD(v, gatePoint);
    GW_FIELD(v, gateSpread);
    GW_FIELD(v, gateSpawnPoints);
    GW_FIELD(v, convoySpawnPoints);
    GW_FIELD(v, convoyStart);
    GW_FIELD(v, droneStart);
    GW_FIELD(v, escortStart);
    GW_FIELD(v, escortVehicle);
    GW_FIELD(v, escortSeat);
    GW_FIELD(v, convoyPath);
    GW_FIELD(v, escortPath);
    GW_FIELD(v, escortSpeed);
    GW_FIELD(v, zombieTemplates);
    GW_FIELD(v, truckTemplate);
    GW_FIELD(v, gateZombieCount);
    GW_FIELD(v, gateZombiesPerNight);
    GW_FIELD(v, convoyZombieCount);
    GW_FIELD(v, haltPointIndex);
}

bool AttackDirector::Validate(std::string& error) const {
    const auto live = [](const std::vector<Ref<Transform>>& list) {
        return std::any_of(list.begin(), list.end(),
                           [](const Ref<Transform>& r) { return r.Get(); });
    };
    // Only the first problem found is reported. The drone start and the escort's start, vehicle,
    // seat and path are not required here, because the code that uses them copes with their
    // absence.
    if (zombieTemplates.empty())
        error = "zombieTemplates is empty";
    else if (!live(gateSpawnPoints))
        error = "gateSpawnPoints is empty";
    else if (!live(convoySpawnPoints))
        error = "convoySpawnPoints is empty";
    else if (!live(convoyPath))
        error = "convoyPath is empty";
    else if (truckTemplate.empty())
        error = "truckTemplate is empty";
    else if (!gatePoint.Get())
        error = "gatePoint is not set";
    else
        return true;
    error = "AttackDirector: " + error;
    return false;
}

void AttackDirector::Awake() {
    overlapBuffer_.assign(kOverlapCapacity, nullptr);
    // Zombie bodies are only ever found by queries (bullet rays, blast and lure overlaps,
    // which go by their masks): the crowd keeps them apart and on the mesh, so they touch
    // nothing. A crowd of 300 at the gate would otherwise be a contact pair each with the
    // ground and with one another every physics step.
    for (int layer = 0; layer < 32; ++layer)
        Physics::IgnoreLayerCollision(Zombie::kZombieLayer, layer);
    std::string error;
    // A bad set-up is only logged here; each start checks again and then ends the night instead of
    // spawning.
    if (!Validate(error)) LogError(error);
    LogPathLengths();
}

float AttackDirector::DifficultyForDay(int day) {
    // Up to day 10 the factor is 1; each day after adds 0.01, so day 30 gives 1.2.
    return day <= 10 ? 1.f : 1.f + static_cast<float>(day - 10) * 0.01f;
}

int AttackDirector::KillTarget() const {
    return mode_ == DefenseMode::GateDefense ? gateTarget_ : 0;
}

int AttackDirector::GateZombiesForDay(int day) const {
    // Gate nights fall on days 3, 7, 11 and so on, and the integer division counts the earlier
    // ones. With a base of 20 and 10 more per night, day 3 gives 20 and day 11 gives 20 + 10 * 2 =
    // 40.
    const int nightsBefore = day >= 3 ? (day - 3) / 4 : 0;
    // At least one, because the target is compared only when a zombie dies: a target of 0 could
    // not be met without a kill.
    return std::max(1, gateZombieCount + gateZombiesPerNight * nightsBefore);
}

void AttackDirector::BeginDefense() {
    const DayManager* days = DayManager::Existing();
    difficulty_ = DifficultyForDay(days ? days->Day() : 1);
    outcome_.clear();
    spawned_ = 0;
    active_ = true;
}

// ---- gate ----

void AttackDirector::StartGateDefense() {
    // Routines stop before the zombies are destroyed, so an old spawner cannot add to the cleared
    // list.
    StopAllRoutines();
    DestroyAllZombies();
    BeginDefense();
    killCount_ = 0;
    mode_ = DefenseMode::GateDefense;
    {
        const DayManager* days = DayManager::Existing();
        gateTarget_ = GateZombiesForDay(days ? days->Day() : 3);
    }
    WatchBase();
    if (auto* base = BaseManager::Existing()) base->ResetGateHealth();
    if (PlayerController* player = PlayerController::Existing()) {
        player->EnterDefenseView(true);
        if (Transform* start = droneStart.Get())
            player->transform()->SetPositionAndRotation(start->position(), start->rotation());
        if (Transform* holder = player->CameraHolder())
            holder->SetLocalEulerAngles(Vector3(kGateViewPitch, 0.f, 0.f));
    }
    std::string error;
    if (!Validate(error)) {
        // A night that cannot be fought must still end.
        LogError(error);
        active_ = false;
        outcome_ = "victory";
        if (auto* panel = VictoryPanel::Instance()) panel->Show(true);
        return;
    }
    StartRoutine(GateSpawner());
}

Routine AttackDirector::GateSpawner() {
    for (int i = 0; i < gateTarget_; ++i) {
        SpawnGateZombie();
        co_await WaitSeconds(kSpawnInterval);
    }
}

Zombie* AttackDirector::SpawnZombie() {
    if (zombieTemplates.empty()) return nullptr;
    // The upper bound of Range must be exclusive, since the result is used directly as an index.
    const std::string& path =
        zombieTemplates[Random::Range(0, static_cast<int>(zombieTemplates.size()))];
    // Kept under the director: a crowd of zombies adds no root objects to the scene.
    GameObject* go = Instantiate(path, transform());
    Zombie* zombie = go ? go->GetComponent<Zombie>() : nullptr;
    if (!zombie) {
        LogError("AttackDirector: template " + path + " makes no zombie");
        if (go) Destroy(go);
        return nullptr;
    }
    zombie->damage = difficulty_;
    return zombie;
}

namespace {

Transform* RandomPoint(const std::vector<Ref<Transform>>& list) {
    // Dead references are sorted out before the draw, so the draw cannot land on one.
    std::vector<Transform*> live;
    for (const Ref<Transform>& r : list)
        if (Transform* t = r.Get()) live.push_back(t);
    if (live.empty()) return nullptr;
    return live[Random::Range(0, static_cast<int>(live.size()))];
}

}  // namespace

void AttackDirector::SpawnGateZombie() {
    Transform* spawn = RandomPoint(gateSpawnPoints);
    Transform* gate = gatePoint.Get();
    if (!spawn || !gate) return;
    Zombie* zombie = SpawnZombie();
    if (!zombie) return;
    zombie->Warp(spawn->position());
    zombie->mode = ZombieMode::GateAttack;
    // The goal is shifted along the gate's right axis so that the crowd spreads out: a gateSpread
    // of -4 to 4 aims up to 4 units to either side of the gate point.
    zombie->WalkTo(gate->position() + gate->right() * Random::Range(gateSpread.x, gateSpread.y));
    Register(zombie);
    ++spawned_;
}

// ---- convoy ----

void AttackDirector::StartConvoyEscort() {
    StopAllRoutines();
    DestroyAllZombies();
    DestroyAllTrucks();
    BeginDefense();
    mode_ = DefenseMode::ConvoyEscort;
    // The convoy counts no kills: the last gate night's count must not show as this night's.
    killCount_ = 0;
    // Ends a halt left over from an earlier escort; it runs on a timer, not a routine, so
    // StopAllRoutines does not end it.
    SetPaused(false);
    WatchBase();
    if (auto* base = BaseManager::Existing()) base->ResetConvoyHealth();
    Transform* vehicle = escortVehicle.Get();
    if (Transform* start = escortStart.Get(); vehicle && start)
        vehicle->SetPositionAndRotation(start->position(), start->rotation());
    if (PlayerController* player = PlayerController::Existing()) {
        player->EnterDefenseView(false);
        if (Transform* seat = escortSeat.Get()) {
            player->transform()->SetParent(seat, false);
            player->transform()->SetLocalPosition(Vector3(0));
            player->transform()->SetLocalRotation(Quaternion(1, 0, 0, 0));
        }
        // The view starts on the road ahead and the trucks below, not on the sky.
        if (Transform* holder = player->CameraHolder())
            holder->SetLocalEulerAngles(Vector3(kEscortViewPitch, 0.f, 0.f));
    }
    std::string error;
    if (!Validate(error)) {
        LogError(error);
        active_ = false;
        // The player may already be seated at this point and must be let go before the night ends.
        ReleaseSeat();
        outcome_ = "victory";
        if (auto* panel = VictoryPanel::Instance()) panel->Show(true);
        return;
    }
    StartRoutine(ConvoyRoutine());
}

Routine AttackDirector::ConvoyRoutine() {
    for (int i = 0; i < kTruckCount; ++i) {
        GameObject* go = Instantiate(truckTemplate);
        ConvoyTruck* truck = go ? go->GetComponent<ConvoyTruck>() : nullptr;
        if (!truck) {
            LogError("AttackDirector: truckTemplate " + truckTemplate + " makes no truck");
            if (go) Destroy(go);
            co_return;
        }
        truck->isLeader = i == 0;
        truck->PlaceAt(convoyStart.Get());
        truck->FollowPath(convoyPath);
        trucks_.emplace_back(truck);
        // The chased truck must be in trucks_ before the wave begins, because SpawnConvoyZombie
        // looks it up there by index. The routine ends at the first truck that fails, so index i
        // is always truck i.
        if (i == kChasedTruck) {
            StartConvoyWave();
            StartEscortPath();
        }
        co_await WaitSeconds(kTruckInterval);
    }
}

void AttackDirector::StartConvoyWave() {
    StartRoutine(ConvoyWave());
}

Routine AttackDirector::ConvoyWave() {
    co_await WaitSeconds(kSpawnInterval);
    for (int i = 0; i < convoyZombieCount; ++i) {
        SpawnConvoyZombie();
        co_await WaitSeconds(kSpawnInterval);
    }
}

void AttackDirector::SpawnConvoyZombie() {
    Transform* spawn = RandomPoint(convoySpawnPoints);
    // The size is checked before the lookup, and a truck that has been destroyed gives null;
    // either way no zombie is made.
    ConvoyTruck* chased =
        static_cast<int>(trucks_.size()) > kChasedTruck ? trucks_[kChasedTruck].Get() : nullptr;
    if (!spawn || !chased) return;
    Zombie* zombie = SpawnZombie();
    if (!zombie) return;
    zombie->Warp(spawn->position());
    zombie->mode = ZombieMode::ConvoyChase;
    zombie->target = Ref<Transform>(chased->RandomAttackPoint());
    Register(zombie);
    ++spawned_;
}

void AttackDirector::StartEscortPath() {
    StartRoutine(EscortRoutine());
}

Routine AttackDirector::EscortRoutine() {
    for (const Ref<Transform>& r : escortPath) {
        while (true) {
            // Looked up again on each pass, as either object may be destroyed while the routine
            // waits; the point is then skipped.
            Transform* vehicle = escortVehicle.Get();
            Transform* point = r.Get();
            if (!vehicle || !point) break;
            const float stride = Time::fixedDeltaTime() * escortSpeed * kEscortSpeedFactor;
            const Vector3 here = vehicle->position();
            const Vector3 there = point->position();
            // Being within one stride counts as arrived. With a stride of 0.2, a point 0.15 away
            // is done; stepping on would overshoot it, and a distance of 0 would leave no
            // direction to normalize.
            if (math::Distance(here, there) <= stride) break;
            if (paused_) {
                co_await NextFrame();
                continue;
            }
            const Vector3 dir = glm::normalize(there - here);
            vehicle->SetPosition(here + dir * stride);
            // Each pass turns the vehicle by a fraction of the angle still left, which eases the
            // turn; the clamp keeps it from turning past the target.
            vehicle->SetRotation(
                glm::slerp(vehicle->rotation(), math::LookRotation(dir),
                           math::Clamp01(Time::fixedDeltaTime() * kEscortTurnRate)));
            co_await NextFrame();
        }
    }
}

void AttackDirector::SetPaused(bool value) {
    paused_ = value;
    // A pending timer is dropped first, so a second halt lasts its full kHaltTime instead of being
    // cut short by the first one's end.
    DelayTimer::Cancel(haltTimer_);
    haltTimer_ = 0;
    if (!value) return;
    Ref<AttackDirector> self(this);
    haltTimer_ = DelayTimer::Register(
        kHaltTime,
        [self] {
            if (AttackDirector* d = self.Get()) d->paused_ = false;
        },
        {}, false, false, this);
}

void AttackDirector::OnConvoyArrived() {
    // AbortConvoy clears active_, so a second arrival or one after a defeat is ignored here.
    if (!active_ || mode_ != DefenseMode::ConvoyEscort) return;
    AbortConvoy();
    outcome_ = "victory";
    if (auto* panel = VictoryPanel::Instance()) panel->Show(true);
}

// ---- zombies ----

void AttackDirector::Register(Zombie* zombie) {
    if (!zombie) return;
    // A key of 0 marks a zombie that has never been listed. One already on the list is left alone;
    // one that was taken off returns under its old key.
    if (zombie->key != 0 && zombies_.count(zombie->key)) return;
    if (zombie->key == 0) zombie->key = nextKey_++;
    zombies_[zombie->key] = Ref<Zombie>(zombie);
}

void AttackDirector::Unregister(Zombie* zombie) {
    if (!zombie || zombie->key == 0) return;
    auto it = zombies_.find(zombie->key);
    if (it != zombies_.end() && it->second.Get() == zombie) zombies_.erase(it);
}

void AttackDirector::OnZombieKilled(Zombie* zombie) {
    if (!zombie || zombie->key == 0) return;
    auto it = zombies_.find(zombie->key);
    // Only a zombie of this defense counts: one that is not (or no longer) on the list
    // never brings the victory closer.
    if (it == zombies_.end() || it->second.Get() != zombie) return;
    // Taken off the list before counting, so a second report of the same death finds nothing. On
    // the convoy night it is removed but not counted.
    zombies_.erase(it);
    if (mode_ != DefenseMode::GateDefense || !active_) return;
    ++killCount_;
    if (killCount_ >= gateTarget_) {
        active_ = false;
        StopAllRoutines();
        outcome_ = "victory";
        if (auto* panel = VictoryPanel::Instance()) panel->Show(true);
    }
}

std::vector<Zombie*> AttackDirector::ZombiesInRadius(const Vector3& pos, float radius,
                                                     int maxCount) {
    std::vector<Zombie*> out;
    if (overlapBuffer_.size() < kOverlapCapacity) overlapBuffer_.assign(kOverlapCapacity, nullptr);
    const int found = Physics::OverlapSphere(pos, radius, overlapBuffer_.data(), kOverlapCapacity,
                                             kZombieMask, QueryTriggers::Collide);
    // The limit applies to the colliders examined, before the checks below, so the result can be
    // shorter; a negative limit gives an empty list.
    const int take = std::max(0, std::min(maxCount, found));
    for (int i = 0; i < take; ++i) {
        Collider* c = overlapBuffer_[i];
        if (!c || c->IsDestroyed() || !c->gameObject()) continue;
        Zombie* z = c->gameObject()->GetComponentInParent<Zombie>();
        if (!z || z->IsDying()) continue;
        // The sphere finds colliders, but the zombie's own position must lie inside: with a radius
        // of 5, one standing 5.2 away whose collider reaches in is left out.
        if (math::Distance(z->transform()->position(), pos) < radius) out.push_back(z);
    }
    return out;
}

std::vector<Zombie*> AttackDirector::LiveZombies() const {
    std::vector<Zombie*> out;
    // Dying zombies can still be in the map, so they are filtered out here as well as destroyed
    // ones.
    for (const auto& [key, ref] : zombies_)
        if (Zombie* z = ref.Get(); z && !z->IsDying()) out.push_back(z);
    return out;
}

int AttackDirector::ZombieCount() const {
    return static_cast<int>(LiveZombies().size());
}

// ---- ends ----

void AttackDirector::DestroyAllZombies() {
    for (const auto& [key, ref] : zombies_)
        if (Zombie* z = ref.Get()) Destroy(z->gameObject());
    zombies_.clear();
}

void AttackDirector::DestroyAllTrucks() {
    for (const Ref<ConvoyTruck>& r : trucks_)
        if (ConvoyTruck* t = r.Get()) Destroy(t->gameObject());
    trucks_.clear();
}

void AttackDirector::ReleaseSeat() {
    // Acts only on a player that sits on the seat. The test for a parent comes first because no
    // parent and an unset seat are both null and would match.
    if (PlayerController* player = PlayerController::Existing())
        if (player->transform()->parent() && player->transform()->parent() == escortSeat.Get())
            player->transform()->SetParent(nullptr, true);
}

void AttackDirector::WatchBase() {
    BaseManager* base = BaseManager::Existing();
    // One subscription per base, however many nights start; a second would run Lose twice for one
    // break.
    if (!base || watchedBase_.Get() == base) return;
    watchedBase_ = Ref<BaseManager>(base);
    base->GateBroken.AddListener(this, [this] { Lose(false); });
    base->ConvoyBroken.AddListener(this, [this] { Lose(true); });
}

void AttackDirector::Lose(bool convoy) {
    if (convoy)
        AbortConvoy();
    else
        StopDefense();
    SetOutcome("defeat");
    if (auto* panel = DefeatPanel::Instance()) panel->Show(true);
}

void AttackDirector::AbortConvoy() {
    StopAllRoutines();
    active_ = false;
    SetPaused(false);
    ReleaseSeat();
    DestroyAllZombies();
    DestroyAllTrucks();
}

void AttackDirector::StopDefense() {
    StopAllRoutines();
    active_ = false;
    DestroyAllZombies();
}

void AttackDirector::LogPathLengths() const {
    const auto length = [](Transform* from, const std::vector<Ref<Transform>>& path) {
        float total = 0.f;
        if (!from) return total;
        // Each leg runs from the last point that resolved, so a dead one is skipped: from 0
        // through 3 to 7 adds 3 + 4 = 7.
        Vector3 at = from->position();
        for (const Ref<Transform>& r : path)
            if (Transform* p = r.Get()) {
                total += math::Distance(at, p->position());
                at = p->position();
            }
        return total;
    };
    Log("DroneLen " + std::to_string(length(escortStart.Get(), escortPath)) + "\t\t TruckLen " +
        std::to_string(length(convoyStart.Get(), convoyPath)));
}

GW_REGISTER_COMPONENT(AttackDirector);

}  // namespace gw
