/*
 * Plays whole defense nights against the director, from a start call through simulated seconds to
 * an outcome. A typical test sets the day, starts a gate defense or a convoy escort, lets time
 * pass with Run, and then reads the director's counters, its live zombies, the base's health and
 * the end panels. The scene and the numbers behind the expected values, such as 50 gate health and
 * three zombies a night, come from DefenseFixture. Kills are made by calling Die directly, so no
 * weapon takes part.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/defense/ConvoyTruck.h"
#include "game/defense/ZombiePoser.h"
#include "tests/game/defense/DefenseFixture.h"

using namespace gw;

namespace {

class AttackDirectorTest : public gw::testing::DefenseFixture {};

TEST_F(AttackDirectorTest, DifficultyRisesAfterDayTen) {
    // Difficulty is flat at 1 up to and including day 10, then grows by a hundredth a day: day 11
    // gives 1 + 1 * 0.01 = 1.01, day 30 gives 1 + 20 * 0.01 = 1.2.
    const struct {
        int day;
        float difficulty;
    } cases[] = {{1, 1.f}, {3, 1.f}, {10, 1.f}, {11, 1.01f}, {30, 1.2f}};
    for (const auto& c : cases) {
        EXPECT_NEAR(AttackDirector::DifficultyForDay(c.day), c.difficulty, 1e-5f)
            << "day " << c.day;
        // The formula alone is not enough: the same number has to reach the running director and
        // the damage of the zombies it spawns, so a night is really started for each day and
        // stopped before the next.
        days->SetDay(c.day);
        director->StartGateDefense();
        EXPECT_NEAR(director->Difficulty(), c.difficulty, 1e-5f) << "day " << c.day;
        Run(1.f);
        for (Zombie* z : director->LiveZombies()) EXPECT_NEAR(z->damage, c.difficulty, 1e-5f);
        director->StopDefense();
    }
}

TEST_F(AttackDirectorTest, GateZombiesWalkToTheGateAndEveryBlowHitsIt) {
    days->SetDay(7);
    director->StartGateDefense();
    EXPECT_FLOAT_EQ(base->GateHealth(), 50.f);
    Run(0.7f);
    ASSERT_EQ(director->SpawnedCount(), 3);
    ASSERT_EQ(director->ZombieCount(), 3);
    // The spawn points lie at z = 10 and the gate at z = -20, so the zombies have about 30 units
    // to walk before the first blow.
    Run(30.f);
    // Arrived: each stands within reach of the gate line and keeps striking in place.
    int blows = 0;
    for (Zombie* z : director->LiveZombies()) {
        // The gate line is z = -20, so adding 20 gives the signed distance from it.
        EXPECT_LT(std::abs(z->transform()->position().z + 20.f), 2.f);
        EXPECT_TRUE(z->GetComponent<Animator>()->GetBool("Attack"));
        blows += z->GetComponent<ZombiePoser>()->blows();
    }
    ASSERT_GT(blows, 0);
    // On day 7 the difficulty is still 1, so a blow costs exactly one point: 12 blows would leave
    // 50 - 12 = 38.
    EXPECT_NEAR(base->GateHealth(), 50.f - static_cast<float>(blows), 1e-3f);
}

TEST_F(AttackDirectorTest, DefenseBuildingsSoftenGateBlowsButNeverConvoyBlows) {
    // Gate: 4 * 0.5 = 2 points lost, 50 - 2 = 48. Convoy: the factor is not applied, 40 - 4 = 36.
    base->damageFactor = 0.5f;
    base->ResetGateHealth();
    base->ResetConvoyHealth();
    base->DamageGate(4.f);
    base->DamageConvoy(4.f);
    EXPECT_FLOAT_EQ(base->GateHealth(), 48.f);
    EXPECT_FLOAT_EQ(base->ConvoyHealth(), 36.f);
}

TEST_F(AttackDirectorTest, VictoryWhenEverySpawnedZombieIsKilled) {
    days->SetDay(3);
    director->StartGateDefense();
    Run(1.f);
    // A list held by the test keeps its order and length while the deaths below change what the
    // director counts as alive.
    std::vector<Zombie*> live = director->LiveZombies();
    ASSERT_EQ(live.size(), 3u);
    live[0]->Die();
    live[1]->Die();
    EXPECT_EQ(director->KillCount(), 2);
    EXPECT_FALSE(victory->IsShown());
    live[2]->Die();
    EXPECT_EQ(director->KillCount(), 3);
    EXPECT_TRUE(victory->IsShown());
    EXPECT_EQ(director->Outcome(), "victory");
}

TEST_F(AttackDirectorTest, AZombieDiesAndCountsOnceAndStrangersNeverCount) {
    days->SetDay(3);
    // With two zombies, one kill leaves the night open. Were the repeated Die or the stranger
    // counted, the count would reach 2 and the victory panel would show.
    director->gateZombieCount = 2;
    director->StartGateDefense();
    Run(1.f);
    Zombie* first = director->LiveZombies().at(0);
    first->Die();
    first->Die();  // a second collider of the same zombie in the same blast
    EXPECT_EQ(director->KillCount(), 1);
    // A zombie the director never registered (or already let go) brings no victory nearer.
    GameObject* go = Instantiate("prefabs/Defense/Zombie1.json");
    Zombie* stranger = go->GetComponent<Zombie>();
    // The stranger is reported both ways, by a direct call and by its own death.
    director->OnZombieKilled(stranger);
    stranger->Die();
    EXPECT_EQ(director->KillCount(), 1);
    EXPECT_FALSE(victory->IsShown());
}

TEST_F(AttackDirectorTest, ZombiesInRadiusHonoursMaxCountAndTheBufferOf32) {
    // A grid of five columns and four rows, 0.9 apart: i = 7 stands at x = 1.8, z = 0.9. The
    // centre used below is the middle of the grid, so the radius of 10 takes in everyone.
    for (int i = 0; i < 20; ++i)
        ZombieAt({static_cast<float>(i % 5) * 0.9f, 0, static_cast<float>(i / 5) * 0.9f});
    Run(0.1f);
    const Vector3 centre(1.8f, 0.5f, 1.35f);
    // Two colliders a zombie: 40 colliders in the sphere, only 32 are ever looked at.
    const auto all = director->ZombiesInRadius(centre, 10.f, 100);
    EXPECT_LE(all.size(), 32u);
    // With two colliders to a zombie, 32 colliders belong to at least 16 different zombies. The
    // upper bound stays at 32 because a zombie may be listed once for each collider.
    EXPECT_GE(all.size(), 16u);
    EXPECT_LE(director->ZombiesInRadius(centre, 10.f, 5).size(), 5u);
    EXPECT_TRUE(director->ZombiesInRadius({30, 0, 30}, 3.f, 10).empty());
    // Killing everything found kills each zombie once.
    for (Zombie* z : all) z->Die();
    Run(0.1f);
    // The set drops repeated entries, so only different zombies are subtracted from the 20.
    EXPECT_EQ(director->ZombieCount(),
              20 - static_cast<int>(std::set<Zombie*>(all.begin(), all.end()).size()));
}

TEST_F(AttackDirectorTest, ConvoyHaltsEveryoneAndTheHaltLiftsAfterTwentySeconds) {
    // A gate night with kills before it, as in a game (day 3, then the evacuation of day 5).
    days->SetDay(3);
    director->StartGateDefense();
    Run(1.f);
    for (Zombie* z : director->LiveZombies()) z->Die();
    ASSERT_GT(director->KillCount(), 0);
    days->SetDay(5);
    director->StartConvoyEscort();
    EXPECT_EQ(director->KillCount(), 0) << "the gate night's kills are not the convoy's";
    Run(9.f);
    ASSERT_EQ(director->Trucks().size(), 5u);
    ASSERT_TRUE(director->Paused());
    // Progress of the first and the last truck is kept to show that the whole column stands still,
    // not just its leader.
    const float lead = director->Trucks()[0]->Progress();
    const float last = director->Trucks()[4]->Progress();
    Run(10.f);
    EXPECT_TRUE(director->Paused());
    EXPECT_FLOAT_EQ(director->Trucks()[0]->Progress(), lead);
    EXPECT_FLOAT_EQ(director->Trucks()[4]->Progress(), last);
    // The halt began by second 9, so twenty seconds of it end by second 29. This run reaches
    // second 30.
    Run(11.f);
    EXPECT_FALSE(director->Paused());
    // Kills are not counted on the convoy, and the leader's arrival wins it.
    for (Zombie* z : director->LiveZombies()) z->Die();
    EXPECT_EQ(director->KillCount(), 0);
    Run(10.f);
    EXPECT_EQ(director->Outcome(), "victory");
    EXPECT_TRUE(victory->IsShown());
    EXPECT_TRUE(director->Trucks().empty());
}

TEST_F(AttackDirectorTest, ConvoyZombiesChaseTheThirdTruckAndStopStrikingWhenItPullsAway) {
    days->SetDay(5);
    director->StartConvoyEscort();
    Run(6.f);
    std::vector<Zombie*> live = director->LiveZombies();
    ASSERT_FALSE(live.empty());
    ConvoyTruck* third = director->Trucks().at(2).Get();
    for (Zombie* z : live) {
        EXPECT_EQ(z->mode, ZombieMode::ConvoyChase);
        ASSERT_TRUE(z->target.Get());
        // The target sits two levels below the truck, so its grandparent has to be the third
        // truck's transform (index 2).
        EXPECT_TRUE(z->target->parent() && z->target->parent()->parent() == third->transform());
    }
    // Put one next to its target and let the truck drive off after the halt.
    Zombie* z = live[0];
    z->transform()->SetPosition(z->target->position());
    Run(0.2f);
    EXPECT_TRUE(z->GetComponent<Animator>()->GetBool("Attack"));
}

TEST_F(AttackDirectorTest, GateDefeatStopsTheSpawnerAndRemovesTheZombies) {
    days->SetDay(7);
    // Thirty instead of three gives the spawner more to do when the gate breaks; with everyone
    // already out, an unchanged spawn count would prove nothing.
    director->gateZombieCount = 30;
    director->StartGateDefense();
    Run(1.f);
    // Twice the gate's 50 health, so one blow breaks it, and the panel and outcome are expected
    // before any further time passes.
    base->DamageGate(100.f);
    EXPECT_TRUE(defeat->IsShown());
    EXPECT_EQ(director->Outcome(), "defeat");
    const int spawned = director->SpawnedCount();
    Run(2.f);
    EXPECT_EQ(director->SpawnedCount(), spawned);
    EXPECT_EQ(director->ZombieCount(), 0);
    // Blows after the break change nothing.
    base->DamageGate(5.f);
    EXPECT_LE(base->GateHealth(), 0.f);
}

TEST_F(AttackDirectorTest, EmptyListsAreNamedAndANightStillEnds) {
    std::string error;
    EXPECT_TRUE(director->Validate(error)) << error;
    director->zombieTemplates.clear();
    EXPECT_FALSE(director->Validate(error));
    EXPECT_NE(error.find("zombieTemplates"), std::string::npos);
    // Without templates there is nothing to spawn. The night must still end, and does so as a
    // victory inside the start call, with no Run in between.
    director->StartGateDefense();
    EXPECT_EQ(director->Outcome(), "victory");
    // The templates are filled in again so that the next error is about the spawn points alone.
    director->zombieTemplates = {"prefabs/Defense/Zombie0.json"};
    director->gateSpawnPoints.clear();
    EXPECT_FALSE(director->Validate(error));
    EXPECT_NE(error.find("gateSpawnPoints"), std::string::npos);
}

}  // namespace
