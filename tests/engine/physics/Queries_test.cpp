/*
 * Casts rays and spheres and collects overlaps in small scenes whose surfaces lie at known
 * distances, so the expected values can be worked out by hand. The fixture's row of walls serves
 * the cast tests; the others build their own objects to check buffer limits, destroyed and
 * inactive objects, and ignored layer pairs. Many queries run right after the objects are created,
 * with no step in between, so a new collider must be visible to them at once.
 */
#include "PhysicsFixture.h"

namespace gw::test {
namespace {

// Three walls across a ray along +x: near on layer 3, a trigger on layer 3 nearer still,
// far on layer 5.
struct QueryTest : PhysicsTest {
    GameObject* sensor = nullptr;
    GameObject* nearWall = nullptr;
    GameObject* farWall = nullptr;
    void SetUp() override {
        // Each wall is 0.2 thick, so a ray from the origin along +x meets their faces at x = 1.9,
        // 3.9 and 7.9. The distances expected below come from these.
        sensor = Box("Sensor", {2, 0, 0}, {0.2f, 4, 4}, 3);
        sensor->GetComponent<BoxCollider>()->SetIsTrigger(true);
        nearWall = Box("Near", {4, 0, 0}, {0.2f, 4, 4}, 3);
        farWall = Box("Far", {8, 0, 0}, {0.2f, 4, 4}, 5);
    }
};

TEST_F(QueryTest, RaycastReportsNearestHitWithPointNormalDistance) {
    RaycastHit hit;
    // The direction has length 2, yet the distance comes back in world units: 3.9, not 1.95. The
    // sensor's face at 1.9 is passed over because triggers are ignored by default.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {2, 0, 0}, 100, hit));  // direction need not be unit
    EXPECT_EQ(hit.collider->gameObject(), nearWall);
    EXPECT_NEAR(hit.distance, 3.9f, 1e-3f);
    EXPECT_NEAR(hit.point.x, 3.9f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1.f, 1e-4f);
    EXPECT_EQ(hit.transform(), nearWall->transform());
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 3.8f, hit)) << "beyond maxDistance";
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, 100, hit)) << "no direction";
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, Physics::kInfinity, hit));
}

TEST_F(QueryTest, LayerMasksIncludeAndExclude) {
    struct Case {
        std::uint32_t mask;
        QueryTriggers triggers;
        const char* expected;  // nullptr: no hit
    };
    // The sensor and Near share layer 3, so leaving that layer out uncovers Far even when triggers
    // count. With layer 3 in the mask, the trigger setting decides between the sensor and Near.
    const Case cases[] = {
        {kAllLayers, QueryTriggers::Ignore, "Near"},
        {kAllLayers, QueryTriggers::Collide, "Sensor"},
        {LayerMask::Of(5), QueryTriggers::Ignore, "Far"},
        {LayerMask::Of(3) | LayerMask::Of(5), QueryTriggers::Ignore, "Near"},
        {LayerMask::Of(7), QueryTriggers::Collide, nullptr},
        {~LayerMask::Of(3), QueryTriggers::Collide, "Far"},
        {LayerMask::kNothing, QueryTriggers::Collide, nullptr},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        bool found = Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100, hit, c.mask, c.triggers);
        std::string name = found ? hit.collider->gameObject()->name : "";
        EXPECT_EQ(name, c.expected ? c.expected : "") << "mask " << c.mask;
        // The sphere cast obeys the same rules.
        found = Physics::SphereCast({0, 0, 0}, 0.3f, {1, 0, 0}, 100, hit, c.mask, c.triggers);
        name = found ? hit.collider->gameObject()->name : "";
        EXPECT_EQ(name, c.expected ? c.expected : "") << "sphere, mask " << c.mask;
    }
}

TEST_F(QueryTest, LayerChangesAtRunTimeAreSeen) {
    nearWall->layer = 6;
    Step();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100, hit, LayerMask::Of(5)));
    EXPECT_EQ(hit.collider->gameObject(), farWall);
    // This query depends on the new layer: with Near still on layer 3, the mask would match
    // nothing.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100, hit, LayerMask::Of(6)));
    EXPECT_EQ(hit.collider->gameObject(), nearWall);
}

TEST_F(QueryTest, RaycastAllSortsAndKeepsTheNearestThatFit) {
    RaycastHit hits[2];
    // Three colliders lie on the ray but only two fit. The nearest two must be kept, at 1.9 and
    // 3.9, whatever order they are found in, and the count is what was written.
    int n =
        Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 100, hits, 2, kAllLayers, QueryTriggers::Collide);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(hits[0].collider->gameObject(), sensor);
    EXPECT_EQ(hits[1].collider->gameObject(), nearWall);
    RaycastHit all[8];
    n = Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 100, all, 8);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(all[0].collider->gameObject(), nearWall);
    EXPECT_EQ(all[1].collider->gameObject(), farWall);
    EXPECT_LT(all[0].distance, all[1].distance);
}

TEST_F(QueryTest, SphereCastTravelDistance) {
    RaycastHit hit;
    // The distance is how far the centre travels, 3.9 - 0.5 = 3.4, while the point lies on the
    // wall itself.
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.5f, {1, 0, 0}, 100, hit));
    EXPECT_EQ(hit.collider->gameObject(), nearWall);
    EXPECT_NEAR(hit.distance, 3.4f, 0.01f);  // the sphere's surface meets the wall face at 3.9
    EXPECT_NEAR(hit.point.x, 3.9f, 0.01f);
    EXPECT_NEAR(hit.normal.x, -1.f, 1e-3f);
    // A sphere passing beside the ray's line still hits what a ray would miss.
    GameObject* post = Box("Post", {1, 0, 0.7f}, {0.2f, 4, 0.2f});
    // The post's near side is at z = 0.7 - 0.1 = 0.6: within the sphere's 0.7 radius, but clear of
    // a ray at z = 0.
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.7f, {1, 0, 0}, 100, hit));
    EXPECT_EQ(hit.collider->gameObject(), post);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100, hit));
    EXPECT_EQ(hit.collider->gameObject(), nearWall);
}

TEST_F(PhysicsTest, OverlapSphereNeverWritesPastTheBuffer) {
    for (int i = 0; i < 10; ++i) {
        GameObject* z = CreateObject("Zombie" + std::to_string(i));
        z->layer = 11;
        z->transform()->SetPosition(
            {static_cast<float>(i % 5) * 0.6f, 0, static_cast<float>(i / 5) * 0.6f});
        z->AddComponent<CapsuleCollider>()->SetRadius(0.25f);
    }
    Box("Crate", {1, 0, 0.3f}, {0.3f, 0.3f, 0.3f}, 0);

    // A marker that is compared but never dereferenced. The buffer has six slots and the query is
    // told of four, so the last two reveal a write past the limit.
    Collider* sentinel = reinterpret_cast<Collider*>(0x1);
    Collider* buffer[6];
    std::fill(std::begin(buffer), std::end(buffer), sentinel);
    int n = Physics::OverlapSphere({1.2f, 0, 0.3f}, 5.f, buffer, 4, LayerMask::Of(11));
    EXPECT_EQ(n, 4);
    EXPECT_EQ(buffer[4], sentinel);
    EXPECT_EQ(buffer[5], sentinel);

    Collider* all[32] = {};
    n = Physics::OverlapSphere({1.2f, 0, 0.3f}, 5.f, all, 32, LayerMask::Of(11));
    ASSERT_EQ(n, 10);
    // Sorting brings equal pointers together, so std::unique returns the end only if no collider
    // was reported twice.
    std::vector<Collider*> unique(all, all + n);
    std::sort(unique.begin(), unique.end());
    EXPECT_EQ(std::unique(unique.begin(), unique.end()), unique.end()) << "each collider once";
    for (int i = 0; i < n; ++i) EXPECT_EQ(all[i]->gameObject()->layer, 11);

    EXPECT_EQ(Physics::OverlapSphere({1.2f, 0, 0.3f}, 5.f, all, 32), 11) << "with the crate";
    EXPECT_EQ(Physics::OverlapSphere({50, 0, 0}, 1.f, all, 32), 0);
    // Without a buffer, or with no room in it, the answer is 0 and not the number of matches.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.f, nullptr, 32), 0);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.f, all, 0), 0);
    // Touching is not enough reach: a sphere just short of the first capsule finds nothing.
    EXPECT_FALSE(Physics::CheckSphere({-0.5f, 0, 0}, 0.2f));
    // The first capsule's surface is 0.5 - 0.25 = 0.25 from this centre: a radius of 0.2 falls
    // short and 0.3 reaches.
    EXPECT_TRUE(Physics::CheckSphere({-0.5f, 0, 0}, 0.3f));
    EXPECT_FALSE(Physics::CheckSphere({-0.5f, 0, 0}, 0.3f, LayerMask::Of(0)));
}

TEST_F(PhysicsTest, QueriesSkipDestroyedAndInactiveColliders) {
    GameObject* wall = Box("Wall", {3, 0, 0}, {0.2f, 4, 4});
    GameObject* far = Box("Far", {6, 0, 0}, {0.2f, 4, 4});
    RaycastHit hit;
    Destroy(wall);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100, hit));
    EXPECT_EQ(hit.collider->gameObject(), far) << "gone for queries as soon as Destroy is called";
    far->SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100, hit));
}

TEST_F(PhysicsTest, IgnoredLayerPairsDoNotCollide) {
    Ground(9);
    GameObject* ghost = DynamicBox("Ghost", {0, 2, 0}, 1.f, 8);
    GameObject* crate = DynamicBox("Crate", {3, 2, 0}, 1.f, 0);
    Physics::IgnoreLayerCollision(8, 9);
    // Set as (8, 9) and read as (9, 8): the order of the pair doesn't matter.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    Run(1.5f);
    // Below -2 the ghost's top is under -1.5, past the slab's underside at -1. The crate on layer
    // 0 is the control: it rests with its centre at 0.5.
    EXPECT_LT(Y(ghost), -2.f) << "fell through the ground";
    EXPECT_NEAR(Y(crate), 0.5f, 0.03f);
    // Queries go by their masks, not the matrix.
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10, hit, LayerMask::Of(9)));
    Physics::IgnoreLayerCollision(8, 9, false);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 9));
}

}  // namespace
}  // namespace gw::test
