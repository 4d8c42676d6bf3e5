// Every walk ends on the walker's own place: survivors sent together into a small quarantine
// pen and onto resting places a metre apart, and two crowds of residents crossing the block's
// rows of places, all get there by walking and stay there, however they jostle; a survivor
// restored while it was still walking into the pen walks on and settles.
#include <cmath>
#include <string>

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
        block->restingPlaces.clear();
        block->placeTaken.clear();
        for (int i = 0; i < 8; ++i)
            block->restingPlaces.push_back(Ref<Transform>(
                Point("Crowded" + std::to_string(i),
                      {10.f + static_cast<float>(i % 4), 0, 7.f + static_cast<float>(i / 4)})));
    }
};

/// Where a survivor stands against its resting place: "" when it is on it, else what is wrong.
std::string OffItsPlace(const BaseResidents& base, const Survivor& s, float tolerance) {
    if (s.bedIndex < 0) return s.FullName() + " has no resting place";
    const Vector3 at = s.transform()->position();
    const Vector3 place = base.restingPlaces[s.bedIndex]->position();
    const float off = std::hypot(at.x - place.x, at.z - place.z);
    if (off <= tolerance) return "";
    return s.FullName() + " stands " + std::to_string(off) + " m off its place (" +
           std::to_string(at.x) + "," + std::to_string(at.z) + " for " + std::to_string(place.x) +
           "," + std::to_string(place.z) + ")";
}

// On its place means within this of it: a walk ends within the stopping distance (0.1 m) and
// the survivor then steps onto the place itself; a third of a body's width is already plainly
// beside it.
constexpr float kOnPlace = 0.15f;

class CrowdWalks : public SurvivorWalks, public ::testing::WithParamInterface<std::uint64_t> {};

// Four survivors into the pen (whose places lie within a 2 m x 4 m patch) and eight onto the
// neighbouring resting places, all sent at once from a huddle some metres away: within 20 s
// every one stands on its own place, no walk is still going and none had to be put there.
TEST_P(CrowdWalks, APenAndRestingPlacesSentAtOnceAllSettleWithinTwentySeconds) {
    StartEngine(GetParam());
    CrowdedRestingPlaces();
    std::vector<Survivor*> pen, blockBound;
    for (int i = 0; i < 12; ++i) {
        Survivor* s = Make(
            {9.f + 0.8f * static_cast<float>(i % 4), 0, 3.f + 0.8f * static_cast<float>(i / 4)});
        ASSERT_NE(s, nullptr);
        (i < 4 ? pen : blockBound).push_back(s);
    }
    for (Survivor* s : pen) s->SendToQuarantine();
    for (Survivor* s : blockBound) s->SendToBlock();
    auto settled = [&] {
        for (Survivor* s : pen)
            if (!s->isSettledInQuarantine || s->WalkingFor() > 0.f) return false;
        for (Survivor* s : blockBound)
            if (s->WalkingFor() > 0.f || !OffItsPlace(*block, *s, kOnPlace).empty()) return false;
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
        // Each on a place of its own: nobody stands on another's.
        for (Survivor* other : pen) {
            if (other == s) continue;
            EXPECT_GT(math::Distance(at, other->transform()->position()), 0.6f)
                << s->FullName() << " and " << other->FullName();
        }
    }
    for (Survivor* s : blockBound) EXPECT_EQ(OffItsPlace(*block, *s, kOnPlace), "");
    EXPECT_EQ(spawner->placedWalks, 0) << "walks that had to be ended by putting them there";
}

// Many seeds: the jams show on few of them (two people face to face between the rows, one
// walking straight at someone standing).
INSTANTIATE_TEST_SUITE_P(Seeds, CrowdWalks, ::testing::Range<std::uint64_t>(1, 161));

// The block's resting places as the base lays them out: rows of twelve 0.9 m apart, each row
// 1.05 m behind the last and shifted 0.3 m, eight rows. A crowd of residents sent at once from
// the yard to random places among them, then a second crowd through the first: every one gets
// to its own place by walking (none has to be put there) within 30 s, and the residents
// already standing are still on their places once the others have passed.
class YardWalks : public SurvivorWalks, public ::testing::WithParamInterface<std::uint64_t> {};

TEST_P(YardWalks, TwoCrowdsOfResidentsWalkThroughEachOtherToTheirPlaces) {
    StartEngine(GetParam());
    block->restingPlaces.clear();
    block->placeTaken.clear();
    for (int row = 0; row < 8; ++row)
        for (int i = 0; i < 12; ++i)
            block->restingPlaces.push_back(Ref<Transform>(
                Point("Place" + std::to_string(row * 12 + i),
                      {-16.3f + 0.9f * static_cast<float>(i) + (row % 2 ? 0.3f : 0.f), 0,
                       3.7f + 1.05f * static_cast<float>(row)})));
    std::vector<Survivor*> everyone;
    auto sendWave = [&](int count, const Vector3& from) {
        std::vector<Survivor*> wave;
        for (int i = 0; i < count; ++i) {
            Survivor* s = Make(from + Vector3(0.8f * static_cast<float>(i % 5), 0,
                                              0.8f * static_cast<float>(i / 5)));
            if (s) wave.push_back(s);
        }
        for (Survivor* s : wave) s->SendToBlock();
        everyone.insert(everyone.end(), wave.begin(), wave.end());
    };
    auto onTheirPlaces = [&] {
        for (Survivor* s : everyone)
            if (s->WalkingFor() > 0.f || !OffItsPlace(*block, *s, kOnPlace).empty()) return false;
        return true;
    };
    sendWave(15, {-12, 0, -4});
    EXPECT_TRUE(RunUntil(onTheirPlaces, 30.f)) << "first crowd";
    const std::size_t first = everyone.size();
    sendWave(15, {-12, 0, 16});
    EXPECT_TRUE(RunUntil(onTheirPlaces, 30.f)) << "second crowd, through the first";
    Run(2.f);  // standing a while longer changes nothing
    for (std::size_t i = 0; i < everyone.size(); ++i)
        EXPECT_EQ(OffItsPlace(*block, *everyone[i], kOnPlace), "")
            << (i < first ? "first crowd" : "second crowd");
    EXPECT_EQ(spawner->placedWalks, 0) << "walks that had to be ended by putting them there";
    EXPECT_LT(spawner->longestWalk, 30.f);
}

INSTANTIATE_TEST_SUITE_P(Seeds, YardWalks, ::testing::Range<std::uint64_t>(1, 11));

// A save caught a survivor on its way into the pen (settledInQuarantine false, standing
// outside it): restored, it walks on, settles and counts its quarantine days again.
TEST_F(SurvivorWalks, AnUnsettledSurvivorRestoredWalksOnAndSettles) {
    Survivor* s = Make({4, 0, 2});
    ASSERT_NE(s, nullptr);
    block->AdmitToQuarantine(s);
    SurvivorSaveRecord record = s->CreateSaveRecord();
    record.settledInQuarantine = false;
    record.position = {6, 0, 3};
    Destroy(s->gameObject());
    block->quarantined.clear();
    Run(0.1f);

    Survivor* restored = spawner->CreateSurvivorOfSex(Sex::Male);
    ASSERT_NE(restored, nullptr);
    block->AdmitToQuarantine(restored);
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
