// Every walk ends: survivors sent together into a small quarantine pen and onto resting places
// a metre apart all get there and settle, however they jostle; a survivor restored while it
// was still walking into the pen walks on and settles.
#include "SurvivorFixture.h"
#include "engine/nav/NavMeshAgent.h"

namespace gw::testing {
namespace {

class SurvivorWalks : public SurvivorFixture {
protected:
    Survivor* Make(const Vector3& at) {
        SetDay(4);  // marks and colours, never a bag
        SurvivorProfile p;
        p.firstName = "Drew";
        p.age = 30;
        return Spawned(Random::Value() < 0.5f ? Sex::Male : Sex::Female, p, at);
    }

    /// Eight resting places a metre apart in two rows, beside the pen.
    void CrowdedRestingPlaces() {
        base->restingPlaces.clear();
        base->placeTaken.clear();
        for (int i = 0; i < 8; ++i)
            base->restingPlaces.push_back(Ref<Transform>(
                Point("Crowded" + std::to_string(i),
                      {10.f + static_cast<float>(i % 4), 0, 7.f + static_cast<float>(i / 4)})));
    }
};

// Four survivors into the pen (whose places lie within a 2 m x 4 m patch) and eight onto the
// neighbouring resting places, all sent at once from a huddle some metres away: within 20 s
// every one stands on its own place and no walk is still going. Thirty seeds.
TEST_F(SurvivorWalks, ACrowdSentToTheirPlacesAllSettleWithinTwentySeconds) {
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        StartEngine(seed);
        CrowdedRestingPlaces();
        std::vector<Survivor*> pen, block;
        for (int i = 0; i < 12; ++i) {
            Survivor* s = Make({9.f + 0.8f * static_cast<float>(i % 4), 0,
                                3.f + 0.8f * static_cast<float>(i / 4)});
            ASSERT_NE(s, nullptr);
            (i < 4 ? pen : block).push_back(s);
        }
        for (Survivor* s : pen) s->SendToQuarantine();
        for (Survivor* s : block) s->SendToBlock();
        auto settled = [&] {
            for (Survivor* s : pen)
                if (!s->isSettledInQuarantine || s->WalkingFor() > 0.f) return false;
            for (Survivor* s : block) {
                if (s->WalkingFor() > 0.f || s->bedIndex < 0) return false;
                const Vector3 place = base->restingPlaces[s->bedIndex]->position();
                if (math::Distance(s->transform()->position(), place) > 1.f) return false;
            }
            return true;
        };
        EXPECT_TRUE(RunUntil(settled, 20.f));
        for (Survivor* s : pen) {
            const Vector3 at = s->transform()->position();
            const NavMeshAgent* a = s->agent.Get();
            EXPECT_TRUE(s->isSettledInQuarantine)
                << s->FullName() << " at " << at.x << "," << at.z << " walking " << s->WalkingFor()
                << " path " << (a && a->hasPath()) << " arrived " << (a && a->hasArrived())
                << " enabled " << (a && a->isActiveAndEnabled());
        }
    }
}

// A save caught a survivor on its way into the pen (settledInQuarantine false, standing
// outside it): restored, it walks on, settles and counts its quarantine days again.
TEST_F(SurvivorWalks, AnUnsettledSurvivorRestoredWalksOnAndSettles) {
    Survivor* s = Make({4, 0, 2});
    ASSERT_NE(s, nullptr);
    base->AdmitToQuarantine(s);
    SurvivorSaveRecord record = s->CreateSaveRecord();
    record.settledInQuarantine = false;
    record.position = {6, 0, 3};
    Destroy(s->gameObject());
    base->quarantined.clear();
    Run(0.1f);

    Survivor* restored = spawner->CreateSurvivorOfSex(Sex::Male);
    ASSERT_NE(restored, nullptr);
    base->AdmitToQuarantine(restored);
    restored->Restore(record);
    ASSERT_TRUE(RunUntil([restored] { return restored->isRestored; }, 5.f));
    EXPECT_FALSE(restored->isSettledInQuarantine);
    ASSERT_TRUE(RunUntil([restored] { return restored->isSettledInQuarantine; }, 20.f));
    EXPECT_LT(
        math::Distance(restored->transform()->position(), spawner->QuarantineArea()->position()),
        2.6f);
    const int before = restored->quarantineDays;
    restored->AdvanceQuarantineDay();
    EXPECT_EQ(restored->quarantineDays, before + 1);
}

}  // namespace
}  // namespace gw::testing
