// The on-screen touch kit on a desktop: hidden with no touch screen, back with the first finger.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"
#include "game/ui/TouchKit.h"
#include "tests/game/ui/UiFixture.h"

using namespace gw;

namespace {

class TouchKitTest : public gw::testing::UiFixture {
protected:
    // The input state is global and outlives the fixture. Fingers are released and the touch
    // screen is marked present again, so the next test does not inherit a desktop without touch.
    void TearDown() override {
        input::ReleaseAll();
        input::SetTouchScreenPresent(true);
        UiFixture::TearDown();
    }
};

TEST_F(TouchKitTest, EveryHudHidesItsStandInsUntilAFingerArrives) {
    struct Case {
        const char* layout;
        std::size_t holders;
    };
    for (const Case& c : {Case{"CheckpointHud.json", 6}, Case{"DefenseHud.json", 4},
                          Case{"DrivingPanel.json", 1}}) {
        SCOPED_TRACE(c.layout);
        // Set on each pass, before loading, because the previous pass ended with a finger that put
        // the touch screen in use.
        input::SetTouchScreenPresent(false);
        GameObject* root = Load(c.layout);
        ASSERT_NE(root, nullptr);
        auto* kit = root->GetComponent<TouchKit>();
        ASSERT_NE(kit, nullptr);
        // The exact count keeps the loops below from passing on an empty or shortened list.
        ASSERT_EQ(kit->touchOnly.size(), c.holders);
        Frame();
        for (const Ref<GameObject>& holder : kit->touchOnly) {
            ASSERT_TRUE(holder.Get()) << "a listed holder is missing from the layout";
            EXPECT_FALSE(holder->activeSelf()) << holder->name;
        }
        // The panel itself (and what has no key, like the interact prompt) stays.
        EXPECT_TRUE(root->activeInHierarchy());

        // The finger is down and up again before the frame runs, so a brief tap must be enough,
        // and the controls must stay after it lifts.
        input::FingerDown(0, Vector2(5, 5));
        input::FingerUp(0, Vector2(5, 5));
        Frame();
        EXPECT_TRUE(Input::touchScreenInUse());
        for (const Ref<GameObject>& holder : kit->touchOnly)
            EXPECT_TRUE(holder->activeSelf()) << holder->name;
        // Removes this HUD and runs a frame before the next layout loads.
        gw::Destroy(root);
        Frame();
    }
}

TEST_F(TouchKitTest, HeadlessAndTouchScreensKeepTheKit) {
    // No finger touches here: a present touch screen is enough to keep the controls shown.
    input::SetTouchScreenPresent(true);
    GameObject* root = Load("CheckpointHud.json");
    Frame();
    for (const Ref<GameObject>& holder : root->GetComponent<TouchKit>()->touchOnly)
        EXPECT_TRUE(holder->activeSelf());
}

}  // namespace
