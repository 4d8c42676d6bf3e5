// Task markers: where they stand on screen, and the pool that hands them out.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/MarkerPool.h"
#include "game/ui/TaskMarker.h"
#include "tests/game/ui/UiFixture.h"

using namespace gw;

namespace {

// Checks where a task marker is placed on screen and how the pool hands markers out. The first
// test feeds TaskMarker::Placement plain viewport points, with no scene needed. The others use a
// fixture with a camera and a loaded pool: they acquire markers for target transforms, step
// frames, and read the marker's position, alpha and name.
constexpr float W = 1000.f, H = 600.f;

TEST(MarkerPlacementTest, EdgeRules) {
    struct Case {
        const char* what;
        // Viewport coordinates: 0 to 1 across the view with the centre at 0.5, and a negative z
        // for a point behind the camera.
        Vector3 view;
        // The expected position is measured from the centre of the area, so x runs from -W/2 to
        // W/2 and y from -H/2 to H/2.
        Vector2 expect;
    };
    // Off screen, the axis with the larger offset is pinned to its edge and the other is scaled by
    // the ratio of the two. For {1.3, 0.6} the offsets are 0.8 and 0.1, giving x = 500 and y = 0.1
    // / 0.8 * 300 = 37.5.
    const Case cases[] = {
        {"in view, centre area: proportional point", {0.7f, 0.4f, 5.f}, {0.2f * W, -0.1f * H}},
        {"in view at the centre", {0.5f, 0.5f, 5.f}, {0, 0}},
        {"off the right side only", {1.3f, 0.6f, 5.f}, {0.5f * W, (0.1f / 0.8f) * 0.5f * H}},
        {"off the top only", {0.6f, 1.5f, 5.f}, {(0.1f / 1.f) * 0.5f * W, 0.5f * H}},
        {"off both, more to the left", {-1.0f, 1.2f, 5.f}, {-0.5f * W, (0.7f / 1.5f) * 0.5f * H}},
        {"off both, more below", {0.9f, -1.5f, 5.f}, {(0.4f / 2.f) * 0.5f * W, -0.5f * H}},
        // Behind the camera the point is mirrored: a target behind and slightly to the right
        // projects slightly left of centre, and the marker goes to the right edge.
        {"behind, slightly right", {0.45f, 0.49f, -3.f}, {0.5f * W, (0.01f / 0.05f) * 0.5f * H}},
        {"behind, slightly left and low", {0.6f, 0.52f, -3.f}, {-0.5f * W, -(0.02f / 0.1f) * 0.5f * H}},
        {"behind, more below than aside", {0.48f, 0.6f, -3.f}, {(0.02f / 0.1f) * 0.5f * W, -0.5f * H}},
        {"exactly behind: bottom middle, no NaN", {0.5f, 0.5f, -3.f}, {0, -0.5f * H}},
    };
    for (const Case& c : cases) {
        Vector2 p = TaskMarker::Placement(c.view, W, H);
        // Dead centre behind the camera makes both offsets zero, where a ratio of the two would be
        // 0 / 0.
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << c.what;
        EXPECT_NEAR(p.x, c.expect.x, 0.5f) << c.what;
        EXPECT_NEAR(p.y, c.expect.y, 0.5f) << c.what;
        EXPECT_LE(std::fabs(p.x), 0.5f * W + 0.01f) << c.what;
        EXPECT_LE(std::fabs(p.y), 0.5f * H + 0.01f) << c.what;
    }
}

class MarkerPoolTest : public gw::testing::UiFixture {
protected:
    // The base SetUp runs first, since the objects and the layout are created through the fixture.
    void SetUp() override {
        UiFixture::SetUp();
        GameObject* cam = CreateObject("MainCamera");
        cam->tag = "MainCamera";
        camera = cam->AddComponent<Camera>();
        Load("MarkerPool.json");
        pool = MarkerPool::Instance();
        Frame();
    }
    // The name matters to callers: the pool builds the marker's name from it, as in Target_Bed.
    Transform* Target(const char* name, const Vector3& at) {
        GameObject* go = CreateObject(name);
        go->transform()->SetPosition(at);
        return go->transform();
    }
    Camera* camera = nullptr;
    MarkerPool* pool = nullptr;
};

TEST_F(MarkerPoolTest, AMarkerBehindTheCameraSitsOnASideEdge) {
    // The camera looks along +z; the target is behind it and a little to its right.
    Transform* target = Target("Crate", {0, 0, 0});
    target->SetPosition(camera->transform()->position() + camera->transform()->right() * 0.6f -
                        camera->transform()->forward() * 8.f);
    TaskMarker* marker = pool->Acquire(target);
    ASSERT_NE(marker, nullptr);
    Frame();
    const Vector2 at = marker->markerRect->anchoredPosition;
    // The sideways offset outweighs the vertical one, so x reaches half the usable width while y
    // stays short of its edge.
    EXPECT_NEAR(at.x, 0.5f * marker->usableWidth, 0.5f);
    EXPECT_LT(std::fabs(at.y), 0.5f * marker->usableHeight);
    EXPECT_FLOAT_EQ(marker->group->alpha, 1.f);

    // In front and in view: over the target.
    target->SetPosition(camera->transform()->position() + camera->transform()->forward() * 10.f);
    Frame();
    EXPECT_NEAR(marker->markerRect->anchoredPosition.x, 0.f, 0.5f);
    EXPECT_NEAR(marker->markerRect->anchoredPosition.y, 0.f, 0.5f);
}

TEST_F(MarkerPoolTest, UsableAreaIsTheCanvasLessTheMargin) {
    TaskMarker* marker = pool->Acquire(Target("A", {0, 0, 5}));
    ASSERT_NE(marker, nullptr);
    // 1920 - 105 = 1815 and 1080 - 105 = 975, so a marker's position stays within 907.5 and 487.5
    // of the centre.
    EXPECT_FLOAT_EQ(marker->usableWidth, 1920.f - 105.f);
    EXPECT_FLOAT_EQ(marker->usableHeight, 1080.f - 105.f);
}

TEST_F(MarkerPoolTest, ReleasedMarkersAreHiddenAndReusedFirstInFirstOut) {
    TaskMarker* a = pool->Acquire(Target("Bed", {0, 0, 5}));
    TaskMarker* b = pool->Acquire(Target("Shelf", {1, 0, 5}));
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->gameObject()->name, "Target_Bed");
    EXPECT_EQ(pool->MadeCount(), 2);
    pool->Release(a);
    pool->Release(b);
    pool->Release(b);  // twice: still handed out only once
    Frame();
    EXPECT_FALSE(a->IsActive());
    EXPECT_FLOAT_EQ(a->group->alpha, 0.f);
    EXPECT_EQ(pool->FreeCount(), 2);
    TaskMarker* c = pool->Acquire(Target("Gate", {0, 1, 5}));
    TaskMarker* d = pool->Acquire(Target("Desk", {0, 2, 5}));
    // The first marker released comes back first; a last-in, first-out pool would return b here.
    EXPECT_EQ(c, a);
    EXPECT_EQ(d, b);
    EXPECT_EQ(c->gameObject()->name, "Target_Gate");
    EXPECT_TRUE(c->IsActive());
    EXPECT_EQ(pool->MadeCount(), 2);  // no growth while markers were free
    // Both free markers are in use again, so this call has to make a third. Had the double release
    // queued b twice, it would return b and the count would stay at 2.
    TaskMarker* e = pool->Acquire(Target("Truck", {0, 3, 5}));
    EXPECT_NE(e, nullptr);
    EXPECT_EQ(pool->MadeCount(), 3);
}

TEST_F(MarkerPoolTest, AMarkerWhoseTargetIsGoneStaysPut) {
    Transform* target = Target("Crate", {0, 0, 5});
    TaskMarker* marker = pool->Acquire(target);
    Frame();
    Destroy(target->gameObject());
    // The marker is not released, so it goes through these frames with its target destroyed and
    // must report a null target.
    Frame();
    Frame();
    EXPECT_EQ(marker->Target(), nullptr);
}

}  // namespace
