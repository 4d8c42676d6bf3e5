#pragma once
// The night's director: it runs the gate defense (zombies walk from the spawn points to the
// gate while the player flies the drone) and the convoy escort (five trucks leave the north
// gate, zombies chase the third, the player rides the escort drone), spawns and tracks the
// zombies, moves the escort drone and decides the gate's victory.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/DelayTimer.h"
#include "engine/core/GameObject.h"
#include "game/core/SceneSingleton.h"
#include "game/defense/DefenseMode.h"

namespace gw {

class BaseManager;
class Collider;
class ConvoyTruck;
class Zombie;

class AttackDirector final : public Component, public SceneSingleton<AttackDirector> {
    GW_COMPONENT(AttackDirector)
public:
    static constexpr float kSpawnInterval = 0.2f;
    static constexpr float kTruckInterval = 2.f;
    static constexpr int kTruckCount = 5;
    /// The truck the convoy's zombies chase (the third).
    static constexpr int kChasedTruck = 2;
    static constexpr float kHaltTime = 20.f;
    static constexpr float kEscortSpeedFactor = 0.95f;
    static constexpr float kEscortTurnRate = 0.5f;
    static constexpr int kOverlapCapacity = 32;
    /// Degrees the escort view starts looking down.
    static constexpr float kEscortViewPitch = 30.f;
    /// The gate drone starts looking down on the fields the zombies come from, not level over
    /// them into the sky.
    static constexpr float kGateViewPitch = 20.f;
    static constexpr std::uint32_t kZombieMask = 1u << 11;

    // Scene settings.
    Ref<Transform> gatePoint;
    /// Sideways offset range along the gate point's right axis.
    Vector2 gateSpread{-4.f, 4.f};
    std::vector<Ref<Transform>> gateSpawnPoints;
    std::vector<Ref<Transform>> convoySpawnPoints;
    Ref<Transform> convoyStart;
    Ref<Transform> droneStart;
    Ref<Transform> escortStart;
    Ref<Transform> escortVehicle;
    Ref<Transform> escortSeat;
    std::vector<Ref<Transform>> convoyPath;
    std::vector<Ref<Transform>> escortPath;
    float escortSpeed = 5.f;
    std::vector<std::string> zombieTemplates;
    std::string truckTemplate;
    int gateZombieCount = 20;
    /// More gate zombies on each attack night after the first (days 7, 11, …).
    int gateZombiesPerNight = 0;
    int convoyZombieCount = 20;
    int haltPointIndex = 3;

    void Visit(FieldVisitor& v) override;
    /// The lists a night cannot do without: a scene lacking them does not load.
    bool Validate(std::string& error) const;
    void Awake() override;

    // ---- starts (from the preparation screen) ----
    void StartGateDefense();
    void StartConvoyEscort();
    void StartConvoyWave();
    void StartEscortPath();

    // ---- zombies ----
    /// A zombie died: it leaves the list; at the gate a registered one counts as a kill.
    void OnZombieKilled(Zombie* zombie);
    /// Live zombies near `pos` on the zombie layer: at most min(maxCount, 32) colliders are
    /// looked at, and a zombie with several colliders may come more than once.
    std::vector<Zombie*> ZombiesInRadius(const Vector3& pos, float radius, int maxCount);
    void Register(Zombie* zombie);
    void Unregister(Zombie* zombie);
    /// The live zombies, in spawn order.
    std::vector<Zombie*> LiveZombies() const;
    int ZombieCount() const;

    // ---- ends ----
    void DestroyAllZombies();
    void DestroyAllTrucks();
    /// Stops the routines, releases the player's seat, removes zombies and trucks.
    void AbortConvoy();
    /// Stops the routines and removes the zombies.
    void StopDefense();
    /// The leader truck reached the end of its path.
    void OnConvoyArrived();

    // ---- state ----
    bool Paused() const { return paused_; }
    /// True halts the convoy; the halt lifts itself after 20 s.
    void SetPaused(bool value);
    DefenseMode Mode() const { return mode_; }
    /// A defense runs (started, not yet won, lost or aborted).
    bool Active() const { return active_; }
    int KillCount() const { return killCount_; }
    int SpawnedCount() const { return spawned_; }
    int KillTarget() const;
    /// Zombies a gate defense on `day` spawns (and must kill).
    int GateZombiesForDay(int day) const;
    float Difficulty() const { return difficulty_; }
    /// "victory", "defeat" or "" while a defense runs or none has run.
    const std::string& Outcome() const { return outcome_; }
    void SetOutcome(std::string outcome) { outcome_ = std::move(outcome); }
    const std::vector<Ref<ConvoyTruck>>& Trucks() const { return trucks_; }

    /// 1 up to day 10, then one hundredth more per day.
    static float DifficultyForDay(int day);

private:
    /// Loses the night when the base's gate (or the convoy) breaks: the defense stops, the
    /// defeat panel shows. Listened to from the first night this director runs.
    void WatchBase();
    void Lose(bool convoy);
    Ref<BaseManager> watchedBase_;
    void BeginDefense();
    void SpawnGateZombie();
    void SpawnConvoyZombie();
    Zombie* SpawnZombie();
    Routine GateSpawner();
    Routine ConvoyRoutine();
    Routine ConvoyWave();
    Routine EscortRoutine();
    void ReleaseSeat();
    void LogPathLengths() const;

    std::map<int, Ref<Zombie>> zombies_;
    std::vector<Ref<ConvoyTruck>> trucks_;
    std::vector<Collider*> overlapBuffer_;
    int nextKey_ = 1;
    int killCount_ = 0;
    int gateTarget_ = 0;
    int spawned_ = 0;
    float difficulty_ = 1.f;
    DefenseMode mode_ = DefenseMode::GateDefense;
    bool paused_ = false;
    bool active_ = false;
    std::string outcome_;
    TimerHandle haltTimer_ = 0;
};

}  // namespace gw
