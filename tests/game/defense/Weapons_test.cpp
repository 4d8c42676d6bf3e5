/*
 * Fires the weapon and projectile prefabs in the defense scene and checks what they leave behind:
 * ammunition, pooled objects and dead zombies. Guns are worked with UseStart and UseEnd, like a
 * trigger pressed and let go. Projectiles come from the effect pool and are placed and aimed
 * before Launch sends them off. Reloads, spin, fuses and lifetimes advance through Run, so each
 * check holds for a known number of simulated seconds.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/defense/ExplosiveProjectile.h"
#include "game/defense/MagazineGun.h"
#include "game/defense/Projectile.h"
#include "game/defense/RotaryGun.h"
#include "tests/game/defense/DefenseFixture.h"

using namespace gw;

namespace {

class WeaponsTest : public gw::testing::DefenseFixture {
protected:
    // Makes a gun from its prefab, 5 units above the floor, and records each ammunition count it
    // reports. Returns null when the prefab or the component is missing, so callers assert on the
    // result. The callback writes into this fixture's members.
    template <class T>
    T* Weapon(const char* prefab) {
        GameObject* go = Instantiate(prefab);
        T* gun = go ? go->GetComponent<T>() : nullptr;
        if (gun) {
            gun->transform()->SetPosition({0, 5, 0});
            gun->ammoChanged = [this](int, int current, int maximum) {
                shown.push_back(current);
                shownMax = maximum;
            };
        }
        return gun;
    }
    std::vector<int> shown;
    int shownMax = 0;
};

TEST_F(WeaponsTest, MagazineReloadsAtOnceAfterItsLastRound) {
    auto* rifle = Weapon<MagazineGun>("prefabs/Defense/Rifle.json");
    ASSERT_TRUE(rifle);
    Run(0.5f);
    for (int i = 0; i < rifle->magazineSize; ++i) {
        ASSERT_TRUE(rifle->CanUse()) << "shot " << i;
        rifle->UseStart();
        rifle->UseEnd();
        // A little longer than the firing interval, so that the gun is ready again when the next
        // round of the loop asks CanUse.
        Run(rifle->fireInterval + 0.02f);
    }
    EXPECT_EQ(rifle->ammo, 0);
    EXPECT_TRUE(rifle->reloading);
    EXPECT_FALSE(rifle->CanUse());
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), 0);
    // The reload started with the last shot and the loop's final wait already used up part of it,
    // so a full reload time from here is sure to pass its end.
    Run(rifle->reloadTime);
    EXPECT_FALSE(rifle->reloading);
    EXPECT_EQ(rifle->ammo, 8);
    EXPECT_EQ(shown.back(), 8);
    EXPECT_EQ(shownMax, 8);
    // The reload button reloads at any count.
    rifle->UseStart();
    // One shot has gone, so this reload starts from a magazine that is neither full nor empty.
    rifle->Reload();
    EXPECT_TRUE(rifle->reloading);
}

TEST_F(WeaponsTest, ReleasingTheRotaryGunDuringSpinUpCancelsItAndItRunsDownAtTheSameRate) {
    auto* rotary = Weapon<RotaryGun>("prefabs/Defense/RotaryGun.json");
    ASSERT_TRUE(rotary);
    Run(0.5f);
    rotary->gameObject()->SetActive(true);  // in the hand: registering put it away
    rotary->UseStart();
    EXPECT_TRUE(rotary->SpinUpPending());
    Run(0.25f);
    const float spun = rotary->spin;
    // Spin grows evenly, so a quarter of a second gives a quarter of the acceleration. The
    // tolerance equals 0.05 seconds of spin-up, which leaves room for whole frames.
    EXPECT_NEAR(spun, rotary->spinAcceleration * 0.25f, rotary->spinAcceleration * 0.05f);
    rotary->UseEnd();
    EXPECT_FALSE(rotary->SpinUpPending());
    EXPECT_FALSE(rotary->spinningUp);
    EXPECT_FALSE(rotary->triggerHeld);
    Run(0.1f);
    // From 0.25 of the acceleration, a tenth of a second takes off 0.1 and leaves about 0.15. The
    // next second is more than enough for the rest, and the spin has to stop at exactly 0 rather
    // than go below it.
    EXPECT_NEAR(rotary->spin, spun - rotary->spinAcceleration * 0.1f,
                rotary->spinAcceleration * 0.03f);
    Run(1.f);
    EXPECT_FLOAT_EQ(rotary->spin, 0.f);
    // The cancelled spin-up must not have fired a single round.
    EXPECT_EQ(rotary->ammo, 100);
}

TEST_F(WeaponsTest, HeldAgainAtFullSpinTheRotaryGunFires) {
    auto* rotary = Weapon<RotaryGun>("prefabs/Defense/RotaryGun.json");
    ASSERT_TRUE(rotary);
    Run(0.5f);
    rotary->gameObject()->SetActive(true);  // in the hand: registering put it away
    rotary->UseStart();
    Run(1.5f);
    ASSERT_TRUE(rotary->spunUp);
    rotary->UseEnd();
    // No time passes between release and press, so the barrels are still at full spin. Firing has
    // to start from there, without another climb to full speed to set it off.
    rotary->UseStart();  // pressed again before the barrels ran down
    Run(0.5f);
    EXPECT_LT(rotary->ammo, 100);
}

TEST_F(WeaponsTest, AProjectileThatLeavesTheMapGoesBackToItsPoolAfterTwentySeconds) {
    Projectile* p = pool->GetProjectile(0, "prefabs/Defense/Bullet.json");
    ASSERT_TRUE(p);
    // Without gravity the bullet keeps rising and meets nothing, so only its lifetime can bring it
    // back.
    p->gravity = 0.f;
    // The bullet looks straight up, so the up hint has to be another axis: a hint parallel to the
    // view direction defines no rotation.
    p->transform()->SetPositionAndRotation({0, 10, 0}, math::LookRotation({0, 1, 0}, {0, 0, 1}));
    p->Launch(30.f);
    Run(19.f);
    EXPECT_TRUE(p->flying);
    EXPECT_EQ(pool->IdleProjectiles(0), 0);
    // 19 + 1.6 = 20.6 seconds, just past the limit of twenty.
    Run(1.6f);
    EXPECT_FALSE(p->flying);
    EXPECT_EQ(pool->IdleProjectiles(0), 1);
    EXPECT_FALSE(p->gameObject()->activeSelf());
    // The pool hands the same one out again.
    EXPECT_EQ(pool->GetProjectile(0, "prefabs/Defense/Bullet.json"), p);
}

TEST_F(WeaponsTest, ABulletKillsTheZombieItHitsAndMarksTheGroundElsewhere) {
    Zombie* z = ZombieAt({0, 0, 10});
    ASSERT_TRUE(z);
    Run(0.1f);
    Projectile* p = pool->GetProjectile(0, "prefabs/Defense/Bullet.json");
    p->transform()->SetPositionAndRotation({0, 1, 0}, math::LookRotation({0, 0, 1}));
    p->Launch(100.f);
    // Ten units at a speed of 100 take 0.1 seconds, so the hit falls well inside this run.
    Run(0.3f);
    EXPECT_TRUE(z->IsDying());
    // It falls in its blood: the flesh mark lies flat where it stood, wide enough for the drone.
    Transform* blood = nullptr;
    for (int i = 0; i < pool->transform()->childCount(); ++i) {
        Transform* c = pool->transform()->GetChild(i);
        // The name is compared by its beginning only, so anything appended to it does no harm.
        // Inactive children are skipped because they are idle in the pool.
        if (c->gameObject()->activeSelf() && c->gameObject()->name.rfind("Impact5", 0) == 0)
            blood = c;
    }
    ASSERT_TRUE(blood);
    EXPECT_NEAR(blood->position().x, 0.f, 0.05f);
    EXPECT_NEAR(blood->position().z, 10.f, 0.05f);
    EXPECT_LT(blood->position().y, 0.1f);
    // The mark faces along its forward axis, so a forward that points up means it lies flat on the
    // ground.
    EXPECT_GT(blood->forward().y, 0.99f);
    EXPECT_GE(blood->localScale().x, 3.f);
    Projectile* q = pool->GetProjectile(0, "prefabs/Defense/Bullet.json");
    // From x = 5 and height 3, aimed down and slightly forward, the shot meets the floor near z =
    // 0.6, far from the zombie at z = 10.
    q->transform()->SetPositionAndRotation({5, 3, 0}, math::LookRotation({0, -1, 0.2f}));
    q->Launch(80.f);
    Run(0.3f);
    EXPECT_FALSE(q->flying);
    Run(5.2f);
    EXPECT_EQ(pool->IdleImpacts(3), 1);  // the floor has no material: dirt
    EXPECT_EQ(pool->IdleImpacts(5), 1);  // the blood is gone too
}

TEST_F(WeaponsTest, AnImpactThatWentWithItsTargetIsSkipped) {
    GameObject* crate = CreateObject("Crate");
    crate->transform()->SetPosition({0, 0.5f, 4});
    auto* box = crate->AddComponent<BoxCollider>();
    box->SetMaterial("Wood");
    Run(0.1f);
    Projectile* p = pool->GetProjectile(0, "prefabs/Defense/Bullet.json");
    p->transform()->SetPositionAndRotation({0, 0.5f, 0}, math::LookRotation({0, 0, 1}));
    p->Launch(100.f);
    Run(0.2f);
    Destroy(crate);  // the impact on it goes too
    // Long enough for the mark's time to run out. The pool must then pass over the destroyed
    // object instead of counting it as idle.
    Run(6.f);
    EXPECT_EQ(pool->IdleImpacts(1), 0);
    // With nothing idle on this surface, the pool has to hand out a live object and not the one
    // that went with the crate.
    GameObject* fresh = pool->GetImpact(1);
    ASSERT_TRUE(fresh);
    EXPECT_FALSE(fresh->IsDestroyed());
}

TEST_F(WeaponsTest, AnExplosionKillsAtMostItsTargets) {
    // Four columns 0.8 apart, from x = 0 to 2.4 and z = 10 to 12.4; the shell comes down in the
    // middle, at 1.2 and 11.2.
    for (int i = 0; i < 14; ++i)
        ZombieAt({static_cast<float>(i % 4) * 0.8f, 0, 10.f + static_cast<float>(i / 4) * 0.8f});
    Run(0.1f);
    Projectile* p = pool->GetProjectile(1, "prefabs/Defense/LauncherShell.json");
    ASSERT_TRUE(dynamic_cast<ExplosiveProjectile*>(p));
    p->transform()->SetPositionAndRotation({1.2f, 6, 11.2f},
                                           math::LookRotation({0, -1, 0}, {0, 0, 1}));
    p->Launch(40.f);
    Run(0.5f);
    const int left = director->ZombieCount();
    // A blast takes ten at most, so at least 14 - 10 = 4 remain; the check after it makes sure
    // that somebody was hit.
    EXPECT_GE(left, 14 - 10);
    EXPECT_LT(left, 14);
}

TEST_F(WeaponsTest, LuredZombiesWalkToTheLureAndOnlyThoseStillNearDieInTheBlast) {
    // The lure lands at the origin, so the three stand 3, 7 and 20 units from it: the first two
    // are drawn in, the third is out of reach.
    Zombie* nearOne = ZombieAt({3, 0, 0}, ZombieMode::GateAttack);
    Zombie* farOne = ZombieAt({0, 0, 7}, ZombieMode::GateAttack);
    Zombie* outside = ZombieAt({20, 0, 0}, ZombieMode::GateAttack);
    Run(0.1f);
    Projectile* p = pool->GetProjectile(5, "prefabs/Defense/LureShell.json");
    auto* lure = dynamic_cast<LureProjectile*>(p);
    ASSERT_TRUE(lure);
    p->transform()->SetPositionAndRotation({0, 6, 0}, math::LookRotation({0, -1, 0}, {0, 0, 1}));
    p->Launch(40.f);
    Run(0.3f);
    EXPECT_EQ(nearOne->mode, ZombieMode::Lured);
    EXPECT_EQ(farOne->mode, ZombieMode::Lured);
    EXPECT_EQ(outside->mode, ZombieMode::GateAttack);
    // A lured zombie does no harm.
    base->ResetGateHealth();
    nearOne->AttackHit();
    EXPECT_FLOAT_EQ(base->GateHealth(), 50.f);
    // One of them is dragged away before the fuse burns down.
    farOne->GetComponent<NavMeshAgent>()->SetEnabled(false);
    farOne->transform()->SetPosition({0, 0, 9});
    // The fuse has been burning since the landing within the 0.3 seconds above, so a whole fuse
    // time from here is sure to reach the blast.
    Run(lure->fuseTime);
    // Either state will do, because the body may already have been removed by the time of the
    // check.
    EXPECT_TRUE(nearOne->IsDestroyed() || nearOne->IsDying());
    EXPECT_FALSE(farOne->IsDying());
    EXPECT_FALSE(outside->IsDying());
}

}  // namespace
