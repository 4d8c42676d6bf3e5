/*
 * Exercises the widget helpers end to end on small trees built in code: path lookup, toggles,
 * sliders, fades and the widget walk. Each test builds its tree through the fixture, acts on it by
 * calls, simulated clicks or pointer moves, and then reads back component state. Listeners write
 * into locals captured by reference, so the tests can check which events were raised as well as
 * the final values. Where a result depends on time or a refresh, Frame() is called before the
 * check.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiFixture.h"
#include "engine/core/Scene.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UI.h"
#include "engine/ui/UITween.h"
#include "engine/ui/WidgetTree.h"

using namespace gw;
using gw::testing::UiTest;

TEST_F(UiTest, PathsResolveFieldNamesListsAndIndices) {
    // DailyReportScreen/panel/footer/continueButton, two kinds of lists, and a persistent menu.
    GameObject* report = Widget("DailyReportScreen", 0, 0, 1920, 1080);
    // The button sits two levels below the screen, under panel and footer. The table reaches it
    // both by its full path and by screen and name alone, so a path may leave out the levels
    // between.
    GameObject* footer = Widget("footer", Widget("panel", report->transform(), 0, 0, 10, 10)->transform(), 0, 0, 10, 10);
    GameObject* cont = Widget("continueButton", footer->transform(), 0, 0, 10, 10);
    GameObject* rows = Widget("expenseRows", report->transform(), 0, 0, 10, 10);
    std::vector<GameObject*> row;
    for (int i = 0; i < 3; ++i) {
        row.push_back(Widget("row", rows->transform(), 0, 0, 10, 10));
        // The text is the only child of its row, which is why the table can fetch the expected
        // object with GetChild(0).
        Widget("amountText", row.back()->transform(), 0, 0, 10, 10);
    }
    row[1]->SetActive(false);  // inactive elements still count
    GameObject* page = Widget("InspectionPage", 0, 0, 10, 10);
    std::vector<GameObject*> verdicts;
    // The second kind of list: siblings that share a name, with no container around them. The
    // index after the name picks among them, so 0 to 2 resolve and 3 gives null.
    for (int i = 0; i < 3; ++i) verdicts.push_back(Widget("verdictButtons", page->transform(), 0, 0, 10, 10));
    // A name that occurs once still acts as a list of one: index 0 is the object itself and index
    // 1 is null.
    GameObject* single = Widget("lonelyList", page->transform(), 0, 0, 10, 10);
    GameObject* menu = CreateObject("SettingsMenu");
    GameObject* music = CreateObject("musicSlider", menu->transform());
    SceneManager::DontDestroyOnLoad(menu);

    struct Case {
        const char* path;
        GameObject* expected;
    } cases[] = {
        {"DailyReportScreen/continueButton", cont},
        {"/DailyReportScreen/panel/footer/continueButton", cont},
        {"DailyReportScreen/expenseRows/0/amountText", row[0]->transform()->GetChild(0)->gameObject()},
        {"DailyReportScreen/expenseRows/2/amountText", row[2]->transform()->GetChild(0)->gameObject()},
        {"DailyReportScreen/expenseRows/1", row[1]},
        {"InspectionPage/verdictButtons/0", verdicts[0]},
        {"InspectionPage/verdictButtons/2", verdicts[2]},
        {"InspectionPage/verdictButtons/3", nullptr},
        {"InspectionPage/lonelyList/0", single},
        {"InspectionPage/lonelyList/1", nullptr},
        {"SettingsMenu/musicSlider", music},
        {"DailyReportScreen/noSuchField", nullptr},
        {"NoSuchScreen/continueButton", nullptr},
        {"DailyReportScreen/expenseRows/-1", nullptr},
        {"", nullptr},
    };
    // Failed lookups must give null, including the empty path, a negative index and a missing
    // root. Printing the path shows which row of the table failed.
    for (const auto& c : cases) EXPECT_EQ(ui::FindControl(c.path), c.expected) << c.path;
}

TEST_F(UiTest, TogglesRaiseTheirValueAndKeepTheirGroupExclusive) {
    GameObject* tabs = Widget("tabs", 0, 0, 1920, 200);
    ToggleGroup* group = tabs->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    // One event list per toggle, in the order raised. The listeners hold a reference to this
    // vector but copy i, since the loop variable is gone by the time they run.
    std::vector<std::vector<bool>> events(3);
    GameObject* marks[3];
    for (int i = 0; i < 3; ++i) {
        GameObject* go = Widget("tab", tabs->transform(), 300.f * static_cast<float>(i), 0, 200, 100);
        go->AddComponent<Image>();
        marks[i] = Widget("check", go->transform(), 0, 0, 50, 50);
        Toggle* t = go->AddComponent<Toggle>();
        t->checkmark = Ref<Graphic>(marks[i]->AddComponent<Image>());
        t->SetGroup(group);
        t->onValueChanged.AddListener([&events, i](bool on) { events[static_cast<std::size_t>(i)].push_back(on); });
        toggles.push_back(t);
    }
    // Sets the starting state silently, so the lists stay empty and the events checked later come
    // from the clicks. The checkmarks must still follow.
    toggles[0]->SetIsOnWithoutNotify(true);
    Frame();
    EXPECT_TRUE(events[0].empty());
    EXPECT_TRUE(marks[0]->GetComponent<Image>()->enabled());
    EXPECT_FALSE(marks[1]->GetComponent<Image>()->enabled());

    // One click changes two toggles: tab 1 goes on and the group turns tab 0 off. Each reports its
    // own change once, so tab 0 gets a single false and tab 1 a single true.
    ASSERT_TRUE(ui::Click("tabs/1").ok());
    EXPECT_EQ(events[0], std::vector<bool>{false});
    EXPECT_EQ(events[1], std::vector<bool>{true});
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_TRUE(marks[1]->GetComponent<Image>()->enabled());

    // Clicking the tab that is on keeps it on and raises nothing.
    int hooks = 0;
    // The hook counts clicks apart from value changes, which shows that a click on the tab already
    // on is delivered even though no value event follows.
    ui::SetClickHook([&](Component*) { ++hooks; });
    ASSERT_TRUE(ui::Click("tabs/1").ok());
    EXPECT_TRUE(toggles[1]->isOn());
    EXPECT_EQ(events[1].size(), 1u);
    EXPECT_EQ(hooks, 1) << "still a click";

    // With switching off allowed it goes off.
    group->allowSwitchOff = true;
    ASSERT_TRUE(ui::Click("tabs/1").ok());
    EXPECT_FALSE(toggles[1]->isOn());
    EXPECT_EQ(events[1], (std::vector<bool>{true, false}));

    // A loose toggle just flips.
    toggles[2]->SetGroup(nullptr);
    toggles[0]->SetIsOn(true);
    ASSERT_TRUE(ui::Click("tabs/2").ok());
    EXPECT_TRUE(toggles[0]->isOn()) << "no longer in the group";
    EXPECT_TRUE(toggles[2]->isOn());
}

TEST_F(UiTest, SlidersCleanTheirValueAndFollowThePointer) {
    GameObject* go = Widget("volume", 100, 100, 400, 40);
    go->AddComponent<Image>();
    GameObject* fillArea = ui::CreateWidget("fillArea", go->transform());
    // The fill area covers the whole track, so the fill's anchors read directly as a fraction of
    // the slider's width.
    fillArea->GetComponent<RectTransform>()->Stretch();
    GameObject* fill = ui::CreateWidget("fill", fillArea->transform());
    Slider* s = go->AddComponent<Slider>();
    s->fillRect = Ref<RectTransform>(fill->GetComponent<RectTransform>());
    s->minValue = 0;
    s->maxValue = 10;
    s->wholeNumbers = true;
    std::vector<float> seen;
    s->onValueChanged.AddListener([&](float v) { seen.push_back(v); });

    // Values are rounded and clamped before they are compared with the current one: 3.4 becomes 3
    // and 42 becomes 10. The following 10 equals what is stored, so it succeeds without an event
    // and the list holds just 3 and 10.
    ASSERT_TRUE(ui::SetSlider("volume", 3.4f).ok());
    EXPECT_FLOAT_EQ(s->value(), 3.f);
    ASSERT_TRUE(ui::SetSlider(s, 42.f).ok());
    EXPECT_FLOAT_EQ(s->value(), 10.f);
    ASSERT_TRUE(ui::SetSlider(s, 10.f).ok());
    EXPECT_EQ(seen, (std::vector<float>{3.f, 10.f})) << "no event when nothing changed";
    // The silent setter skips the listeners but still moves the fill: 5 on a range of 0 to 10 puts
    // the right anchor at 0.5.
    s->SetValueWithoutNotify(5.f);
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_FLOAT_EQ(fill->GetComponent<RectTransform>()->anchorMax.x, 0.5f) << "fill follows the value";

    // Pressing at a quarter of the track and dragging to three quarters.
    ui::PointerDown(Vector2(200, 120));
    EXPECT_FLOAT_EQ(s->value(), 3.f);  // 2.5, rounded
    ui::PointerMove(Vector2(400, 130));
    EXPECT_FLOAT_EQ(s->value(), 8.f);  // 7.5, rounded
    // This point lies well outside the widget, yet the slider keeps following because the press
    // began on it. The drag lasts until PointerUp.
    ui::PointerMove(Vector2(900, 130));
    EXPECT_FLOAT_EQ(s->value(), 10.f) << "past the end clamps";
    ui::PointerUp(Vector2(900, 130));
    EXPECT_EQ(ui::SetSlider("nothing", 1.f).error, ui::ClickError::Missing);
    // The object exists but has no Slider, and that gives the same error as a name that finds
    // nothing.
    EXPECT_EQ(ui::SetSlider("volume/fillArea", 1.f).error, ui::ClickError::Missing) << "not a slider";
}

TEST_F(UiTest, FadeTweensAGroupAndEndsQuietlyWithIt) {
    CanvasGroup* g = Widget("panel", 0, 0, 10, 10)->AddComponent<CanvasGroup>();
    g->alpha = 0.f;
    bool done = false;
    // Linear easing makes alpha proportional to time, so the halfway check is valid. Half of 0.5
    // seconds in 15 frames means about 1/60 second a frame, and the tolerance of 0.04 leaves room
    // for one frame's step of 1/30.
    tween::Fade(g, 1.f, 0.5f).SetEase(Ease::Linear).OnComplete([&] { done = true; });
    for (int i = 0; i < 15; ++i) Frame();
    EXPECT_NEAR(g->alpha, 0.5f, 0.04f);
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_FLOAT_EQ(g->alpha, 1.f);
    EXPECT_TRUE(done);

    bool second = false;
    tween::Fade(g, 0.f, 0.5f).OnComplete([&] { second = true; });
    Frame();
    // Destroys the target while the fade is running. The 40 frames that follow exceed the 30 or so
    // it needed, so a completion call would have shown up by then.
    Destroy(g->gameObject());
    for (int i = 0; i < 40; ++i) Frame();
    EXPECT_FALSE(second);
}

TEST_F(UiTest, WidgetWalkGivesDrawOrderGeometryAndAlpha) {
    GameObject* panel = Widget("panel", 100, 100, 400, 300);
    panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
    GameObject* inner = Widget("inner", panel->transform(), 10, 10, 50, 50);
    inner->AddComponent<CanvasGroup>()->alpha = 0.5f;
    inner->AddComponent<Text>()->text = "<color=red>hi</color>";
    GameObject* gone = Widget("gone", panel->transform(), 0, 0, 10, 10);
    // Zero alpha drops this widget and everything below it from the walk, so neither it nor its
    // child is in the expected list.
    gone->AddComponent<CanvasGroup>()->alpha = 0.f;
    Widget("child", gone->transform(), 0, 0, 10, 10);
    GameObject* after = Widget("after", 0, 0, 10, 10);

    std::vector<ui::WidgetView> views;
    ui::CollectWidgets(views);
    std::vector<GameObject*> objects;
    for (const auto& v : views) objects.push_back(v.object);
    EXPECT_EQ(objects, (std::vector<GameObject*>{canvas->gameObject(), panel, inner, after}));
    // Index 2 is the inner widget. Its alpha is the product of both groups, 0.5 * 0.5 = 0.25, and
    // its position adds the parent's offset to its own, 100 + 10 = 110.
    const ui::WidgetView& v = views[2];
    EXPECT_FLOAT_EQ(v.alpha, 0.25f);
    EXPECT_NEAR(v.screenRect.x, 110, 0.01f);
    EXPECT_NEAR(v.screenRect.y, 110, 0.01f);
    EXPECT_EQ(v.depth, 2);
    EXPECT_TRUE(v.raycastTarget);
    EXPECT_NE(dynamic_cast<Text*>(v.graphic), nullptr);
}
