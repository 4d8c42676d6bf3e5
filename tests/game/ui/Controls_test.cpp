// The direction arrow, the money label and the tutorial pointer.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameUtils.h"
#include "game/ui/DirectionArrow.h"
#include "game/ui/MoneyLabel.h"
#include "game/ui/TutorialPointer.h"
#include "tests/game/ui/UiFixture.h"

using namespace gw;

namespace {

TEST(DirectionArrowAngleTest, CounterClockwiseFromUp) {
    struct Case {
        Vector2 dir;
        float degrees;
    };
    for (const Case& c : {Case{{0, 1}, 0}, Case{{-1, 0}, 90}, Case{{1, 0}, -90}, Case{{0, -1}, 180},
                          Case{{1, 1}, -45}, Case{{-1, -1}, 135}}) {
        float a = DirectionArrow::AngleFromUp(c.dir);
        if (c.degrees == 180) a = std::fabs(a);
        EXPECT_NEAR(a, c.degrees, 1e-3f) << c.dir.x << "," << c.dir.y;
    }
}

class ArrowTest : public gw::testing::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        GameObject* root = ui::CreateWidget("Pad");
        root->AddComponent<Canvas>();
        group = root->AddComponent<CanvasGroup>();
        GameObject* pivot = ui::CreateWidget("arrowPivot", root->transform());
        arrow = root->AddComponent<DirectionArrow>();
        arrow->group = Ref<CanvasGroup>(group);
        arrow->arrow = Ref<GameObject>(pivot);
        arrow->arrowRect = Ref<RectTransform>(pivot->GetComponent<RectTransform>());
        pivot->SetActive(false);
    }
    bool ArrowShown() const { return arrow->arrow->activeSelf(); }
    float ArrowAngle() const { return arrow->arrow->transform()->localEulerAngles().z; }
    void Stick(float x, float y) {
        Input::Scripted().SetAxis("Horizontal", x);
        Input::Scripted().SetAxis("Vertical", y);
        Frame();
        Frame();
    }
    CanvasGroup* group = nullptr;
    DirectionArrow* arrow = nullptr;
};

TEST_F(ArrowTest, ShownOnlyBeyondNineTenths) {
    struct Case {
        Vector2 stick;
        bool shown;
    };
    for (const Case& c : {Case{{0, 0.9f}, false}, Case{{0.9f, 0}, false}, Case{{0, 0.91f}, true},
                          Case{{0.6f, 0.6f}, false}, Case{{0.7f, 0.7f}, true}, Case{{0, 0}, false}}) {
        Stick(c.stick.x, c.stick.y);
        EXPECT_EQ(ArrowShown(), c.shown) << c.stick.x << "," << c.stick.y;
    }
}

TEST_F(ArrowTest, PointsWhereTheStickPoints) {
    Stick(-1.f, 0.f);
    ASSERT_TRUE(ArrowShown());
    EXPECT_NEAR(ArrowAngle(), 90.f, 0.1f);
    Stick(0.f, 1.f);
    EXPECT_NEAR(ArrowAngle(), 0.f, 0.1f);
}

TEST_F(ArrowTest, AHiddenPadStopsReadingTheStick) {
    Stick(0.f, 1.f);
    ASSERT_TRUE(ArrowShown());
    group->SetShown(false);
    Stick(1.f, 0.f);
    // Input is kept from the last shown frame, so the arrow still points up.
    EXPECT_NEAR(ArrowAngle(), 0.f, 0.1f);
}

TEST(DirectionArrowExactTest, LengthExactlyNineTenthsIsHidden) {
    Engine engine;
    GameObject* root = CreateObject("Arrow");
    GameObject* pivot = CreateObject("pivot", root->transform());
    auto* arrow = root->AddComponent<DirectionArrow>();
    arrow->arrow = Ref<GameObject>(pivot);
    arrow->input = Vector2(0.f, 0.9f);
    arrow->LateUpdate();
    EXPECT_FALSE(pivot->activeSelf());
    arrow->input = Vector2(0.f, 0.9001f);
    arrow->LateUpdate();
    EXPECT_TRUE(pivot->activeSelf());
}

class MoneyLabelTest : public gw::testing::UiFixture {};

TEST_F(MoneyLabelTest, FollowsTheBalanceAndPopsOnAChange) {
    auto MakeLabel = [](const char* name) {
        GameObject* go = ui::CreateWidget(name);
        go->AddComponent<Canvas>();
        auto* text = go->AddComponent<Text>();
        go->AddComponent<MoneyLabel>()->text = Ref<Text>(text);
        return text;
    };
    data->SetMoney(1200);
    Text* hud = MakeLabel("HudMoney");
    Text* shop = MakeLabel("ShopMoney");
    Frame();
    EXPECT_EQ(hud->text, "<color=green>$1200</color>");
    EXPECT_FLOAT_EQ(hud->transform()->localScale().x, 1.f);  // no pop for the first showing
    data->SetMoney(-50);
    EXPECT_EQ(hud->text, "<color=red>-$50</color>");
    EXPECT_EQ(shop->text, hud->text);  // both labels follow the one callback
    Frame();
    EXPECT_GT(hud->transform()->localScale().x, 1.05f);
    Run(0.5f);
    EXPECT_NEAR(hud->transform()->localScale().x, 1.f, 1e-3f);
    Destroy(shop->gameObject());
    Frame();
    data->SetMoney(0);  // a destroyed label drops out quietly
    EXPECT_EQ(hud->text, "<color=grey>$0</color>");
}

class PointerTest : public gw::testing::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        Load("TutorialPointer.json");
        pointer = TutorialPointer::Instance();
        GameObject* screen = ui::CreateWidget("Screen");
        screen->AddComponent<Canvas>();
        GameObject* b = ui::CreateWidget("target", screen->transform());
        b->GetComponent<RectTransform>()->Place({0, 0}, {300, 200}, {120, 80});
        b->AddComponent<Image>();
        target = b->AddComponent<Button>();
        target->onClick.AddListener([this] { ++targetClicks; });
        Frame();
    }
    TutorialPointer* pointer = nullptr;
    Button* target = nullptr;
    int targetClicks = 0;
};

TEST_F(PointerTest, TheOverlayBlocksEverythingButThePointer) {
    ASSERT_TRUE(Click("Screen/target"));
    int actions = 0;
    pointer->PointAt([&] { ++actions; }, target->GetComponent<RectTransform>(), 140.f);
    EXPECT_TRUE(pointer->IsShown());
    EXPECT_FALSE(Click("Screen/target"));
    EXPECT_EQ(targetClicks, 1);
    // The ring sits over the target with the asked size.
    const Vector2 ring = pointer->pointerRect->GetWorldRect().center();
    const Vector2 over = target->GetComponent<RectTransform>()->GetWorldRect().center();
    EXPECT_NEAR(ring.x, over.x, 1.f);
    EXPECT_NEAR(ring.y, over.y, 1.f);
    EXPECT_EQ(pointer->pointerRect->sizeDelta, Vector2(140, 140));
    ASSERT_TRUE(Click("TutorialPointer/pointerButton"));
    EXPECT_EQ(actions, 1);
    EXPECT_FALSE(pointer->IsShown());
    EXPECT_FALSE(pointer->HasPendingAction());
    ASSERT_TRUE(Click("Screen/target"));
}

TEST_F(PointerTest, ANewPointReplacesThePendingAction) {
    int first = 0, second = 0;
    pointer->PointAt([&] { ++first; }, target->GetComponent<RectTransform>(), 100.f);
    pointer->PointAt([&] { ++second; }, target->GetComponent<RectTransform>(), 100.f);
    ASSERT_TRUE(Click("TutorialPointer/pointerButton"));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(PointerTest, AnActionMayPointAtTheNextControlAtOnce) {
    int second = 0;
    RectTransform* rect = target->GetComponent<RectTransform>();
    pointer->PointAt([&] { pointer->PointAt([&] { ++second; }, rect, 80.f); }, rect, 140.f);
    ASSERT_TRUE(Click("TutorialPointer/pointerButton"));
    EXPECT_TRUE(pointer->IsShown());  // the chain's next step is showing
    ASSERT_TRUE(Click("TutorialPointer/pointerButton"));
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(pointer->IsShown());
}

TEST_F(PointerTest, ThePointerPulsesWhileShown) {
    pointer->PointAt({}, target->GetComponent<RectTransform>(), 100.f);
    float lo = 10.f, hi = 0.f;
    for (int i = 0; i < 30; ++i) {
        Frame();
        const float s = pointer->pointerRect->transform()->localScale().x;
        lo = std::min(lo, s);
        hi = std::max(hi, s);
    }
    EXPECT_GT(hi - lo, 0.05f);
}

}  // namespace
