/*
 * Steps the engine by hand and checks what comes due with its clock: delayed calls, routines and
 * tweens, and also the seeded random numbers. A test makes an Engine, registers work, steps frames
 * of a fixed length and then reads the counters, logs or transforms which that work changed.
 * Creating objects, timers and tweens names no engine, so the tests that do it have one alive
 * first. Times are checked a little before and a little after they fall due, since work can only
 * happen on a frame.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/DelayTimer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"

using namespace gw;

namespace {

// Adding 0.5 before the cast rounds to the nearest frame count, because a float quotient such as
// 0.3 / 0.01 may fall just under 30 and would be cut to 29. Less than half a frame steps nothing.
// The seconds are those fed to the engine, before any time scale.
void StepSeconds(Engine& e, float seconds, float dt = 0.01f) {
    int frames = static_cast<int>(seconds / dt + 0.5f);
    for (int i = 0; i < frames; ++i) e.Step(dt);
}

// Passes through each kind of wait and logs a word after it, so the last entry tells which wait
// the routine is held in.
class Walker : public Component {
    GW_COMPONENT(Walker)
public:
    std::vector<std::string> log;
    bool gate = false;
    Routine Walk() {
        log.push_back("begin");
        co_await NextFrame();
        log.push_back("frame");
        co_await WaitSeconds(0.5f);
        log.push_back("waited");
        // The predicate holds the component's pointer, not a copy of the flag, so a later change
        // of gate is seen. The component must therefore outlive the wait.
        co_await WaitUntil([this] { return gate; });
        log.push_back("gate");
        // Awaiting another routine holds this one until the inner one has finished, which is why
        // "inner" comes before "end".
        co_await Inner();
        log.push_back("end");
    }
    Routine Inner() {
        co_await WaitSeconds(0.1f);
        log.push_back("inner");
    }
};

}  // namespace

// The first call is due at 0.5 s but cancelled at 0.3 s, where the second is registered and so
// falls due at 0.8 s. At 0.6 s neither may have run, though the first would have without the
// cancel; at 0.85 s only the second has.
TEST(DelayTimerTest, RunsOnceAfterItsTimeAndCancelReplaces) {
    Engine engine;
    int fired = 0, replaced = 0;
    TimerHandle first = DelayTimer::Register(0.5f, [&] { ++fired; });
    StepSeconds(engine, 0.3f);
    // A pending call that would be replaced is cancelled first.
    DelayTimer::Cancel(first);
    DelayTimer::Register(0.5f, [&] { ++replaced; });
    StepSeconds(engine, 0.3f);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(replaced, 0);
    StepSeconds(engine, 0.25f);
    EXPECT_EQ(replaced, 1);
    // Long enough for four more calls if the timer repeated every 0.5 s.
    StepSeconds(engine, 2.f);
    EXPECT_EQ(replaced, 1) << "one-shot";
    // The handle of a cancelled timer can still be asked about; it just answers that nothing is
    // pending.
    EXPECT_FALSE(DelayTimer::IsPending(first));
}

TEST(DelayTimerTest, FollowsScaledTimeAndDiesWithOwner) {
    Engine engine;
    int scaled = 0, owned = 0;
    Time::SetTimeScale(0.5f);
    DelayTimer::Register(1.f, [&] { ++scaled; });
    // At half speed 1.5 s of frames is 0.75 s of scaled time, short of the 1 s delay. The next 0.6
    // s brings it to 1.05 s, and the call runs.
    StepSeconds(engine, 1.5f);
    EXPECT_EQ(scaled, 0);
    StepSeconds(engine, 0.6f);
    EXPECT_EQ(scaled, 1);
    Time::SetTimeScale(1.f);

    GameObject* go = CreateObject("Owner");
    // The last argument ties the call to an object. The 0.5 s stepped below goes well past the 0.2
    // s delay, so only the owner's destruction can keep the count at 0.
    DelayTimer::Register(
        0.2f, [&] { ++owned; }, {}, false, false, go);
    Destroy(go);
    StepSeconds(engine, 0.5f);
    EXPECT_EQ(owned, 0);
}

TEST(RoutineTest, WaitsForFramesSecondsConditionsAndNestedRoutines) {
    Engine engine;
    Walker* w = CreateObject("W")->AddComponent<Walker>();
    // Starting runs the body up to its first wait before returning, so "begin" is logged without a
    // frame. The id is never 0 for a started routine and is what StopRoutine and IsRoutineRunning
    // take.
    RoutineId id = w->StartRoutine(w->Walk());
    EXPECT_NE(id, 0u);
    EXPECT_EQ(w->log, (std::vector<std::string>{"begin"})) << "starts at once";
    engine.Step(0.01f);
    EXPECT_EQ(w->log.back(), "frame");
    // The half second counts from the frame that logged "frame": 0.45 s is too short, and 0.1 s
    // more makes 0.55 s.
    StepSeconds(engine, 0.45f);
    EXPECT_EQ(w->log.back(), "frame");
    StepSeconds(engine, 0.1f);
    EXPECT_EQ(w->log.back(), "waited");
    // A whole second with the gate shut shows that only the condition, not time, ends this wait.
    StepSeconds(engine, 1.f);
    EXPECT_EQ(w->log.back(), "waited");
    w->gate = true;
    engine.Step(0.01f);
    EXPECT_EQ(w->log.back(), "gate");
    StepSeconds(engine, 0.2f);
    EXPECT_EQ(w->log,
              (std::vector<std::string>{"begin", "frame", "waited", "gate", "inner", "end"}));
    EXPECT_FALSE(w->IsRoutineRunning(id));
}

// Covers three ways to end a waiting routine: stopping it by id, destroying its object and
// deactivating its object. Each has logged "begin" on starting, so a size of 1 means it got no
// further. The log of b is not read, because it went with its object.
TEST(RoutineTest, StoppedOrOrphanedRoutinesNeverResume) {
    Engine engine;
    Walker* a = CreateObject("A")->AddComponent<Walker>();
    Walker* b = CreateObject("B")->AddComponent<Walker>();
    Walker* c = CreateObject("C")->AddComponent<Walker>();
    RoutineId ida = a->StartRoutine(a->Walk());
    b->StartRoutine(b->Walk());
    c->StartRoutine(c->Walk());
    a->StopRoutine(ida);
    Destroy(b->gameObject());
    c->gameObject()->SetActive(false);
    engine.Step(0.01f);
    StepSeconds(engine, 1.f);
    EXPECT_EQ(a->log.size(), 1u);
    EXPECT_EQ(c->log.size(), 1u);
}

TEST(TweenTest, EasesEndExactlyAndStartAtZero) {
    for (Ease e : {Ease::Linear, Ease::InSine, Ease::OutSine, Ease::InOutSine, Ease::InQuad,
                   Ease::OutQuad, Ease::InOutQuad, Ease::OutBack}) {
        EXPECT_NEAR(EaseValue(e, 0.f), 0.f, 1e-6) << static_cast<int>(e);
        EXPECT_NEAR(EaseValue(e, 1.f), 1.f, 1e-6) << static_cast<int>(e);
    }
    // OutQuad at half time is 1 - (1 - 0.5)^2 = 0.75, and InSine is 1 - cos(0.5 * pi / 2), about
    // 0.293. Unlike the end points, these tell the curves apart from a straight line.
    EXPECT_NEAR(EaseValue(Ease::OutQuad, 0.5f), 0.75f, 1e-6);
    EXPECT_NEAR(EaseValue(Ease::InSine, 0.5f), 1 - std::cos(math::kPi / 4), 1e-6);
}

TEST(TweenTest, MovesWithDelayAndCompletesInOrder) {
    Engine engine;
    GameObject* go = CreateObject("A");
    std::vector<int> order;
    tween::Move(go->transform(), {10, 0, 0}, 1.f).SetEase(Ease::Linear).OnComplete([&] {
        order.push_back(2);
    });
    tween::Move(go->transform(), {10, 0, 0}, 0.5f).SetDelay(0.f).OnComplete([&] {
        order.push_back(1);
    });
    StepSeconds(engine, 0.6f);
    EXPECT_EQ(order, (std::vector<int>{1}));
    StepSeconds(engine, 0.5f);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_FLOAT_EQ(go->transform()->position().x, 10.f);

    GameObject* d = CreateObject("Delayed");
    // After 0.9 s the tween is still inside its 1 s delay and must not have touched the transform.
    // Killing it with completion then has to reach the target from a tween that never began.
    auto h = tween::LocalMove(d->transform(), {0, 5, 0}, 1.f).SetDelay(1.f);
    StepSeconds(engine, 0.9f);
    EXPECT_FLOAT_EQ(d->transform()->localPosition().y, 0.f);
    h.Kill(true);
    EXPECT_FLOAT_EQ(d->transform()->localPosition().y, 5.f)
        << "kill with complete jumps to the end";
}

// The target goes 0.1 s into a 0.5 s tween. The tween must end without its callback, and the
// handle stays usable: asking for completion afterwards must not run the callback late.
TEST(TweenTest, TweenOnDestroyedTargetEndsQuietly) {
    Engine engine;
    GameObject* go = CreateObject("A");
    bool completed = false;
    auto h = tween::Scale(go->transform(), {2, 2, 2}, 0.5f).OnComplete([&] { completed = true; });
    engine.Step(0.1f);
    Destroy(go);
    StepSeconds(engine, 1.f);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(h.IsActive());
    h.Kill(true);  // harmless
    EXPECT_FALSE(completed);
}

TEST(TweenTest, JumpLandsOnTarget) {
    Engine engine;
    GameObject* go = CreateObject("A");
    float highest = 0;
    tween::Jump(go->transform(), {4, 0, 0}, 1.f, 2, 1.f).SetEase(Ease::Linear);
    // The 110 frames make 1.1 s, just past the end of the jump. Height is sampled once a frame and
    // can miss the very top, hence the wide tolerance for the peak, while the landing has to match
    // the target.
    for (int i = 0; i < 110; ++i) {
        engine.Step(0.01f);
        highest = std::max(highest, go->transform()->position().y);
    }
    EXPECT_NEAR(highest, 1.f, 0.05f);
    EXPECT_FLOAT_EQ(go->transform()->position().y, 0.f);
    EXPECT_FLOAT_EQ(go->transform()->position().x, 4.f);
}

// Each transform tween starts from the value its transform has when the tween starts (after
// its delay, not when it was made), is half-way at half time and ends exactly on its target, in
// world or local space as named. The child sits under a moved and turned parent so the two differ.
TEST(TweenTest, TransformTweensRunFromTheirStartToTheirTarget) {
    // start makes the tween and read fetches the value it drives, in the same space. Turns are
    // read as degrees about y, so that every case can be compared as one vector.
    struct Case {
        const char* name;
        std::function<TweenHandle(Transform*)> start;
        std::function<Vector3(Transform*)> read;
        Vector3 half, end;
    };
    const Quaternion quarter = glm::angleAxis(glm::radians(90.f), Vector3(0, 1, 0));
    // glm::angle gives the size of the turn whatever its axis, which is the yaw here because these
    // cases turn about y alone.
    const auto yaw = [](const Quaternion& q) { return Vector3(0, glm::degrees(glm::angle(q)), 0); };
    const std::vector<Case> cases = {
        {"Move",
         [](Transform* t) {
             // From x = 3 to 9, half-way is 3 + 6 / 2 = 6.
             return tween::Move(t, {9, 0, 0}, 1.f);
         },
         [](Transform* t) { return t->position(); },
         {6, 0, 0},
         {9, 0, 0}},
        {"LocalMove",
         [](Transform* t) {
             // The parent stands at (1, 2, 3), so a mix-up with world space would show up as an
             // offset.
             return tween::LocalMove(t, {0, 4, 0}, 1.f);
         },
         [](Transform* t) { return t->localPosition(); },
         {0, 2, 0},
         {0, 4, 0}},
        {"Rotate",
         [&](Transform* t) { return tween::Rotate(t, quarter, 1.f); },
         [&](Transform* t) { return yaw(t->rotation()); },
         {0, 45, 0},
         {0, 90, 0}},
        {"LocalRotate",
         [&](Transform* t) { return tween::LocalRotate(t, quarter, 1.f); },
         [&](Transform* t) { return yaw(t->localRotation()); },
         {0, 45, 0},
         {0, 90, 0}},
        {"LocalEulerRotate",
         [](Transform* t) {
             return tween::LocalEulerRotate(t, {0, 60, 0}, 1.f);
         },
         [](Transform* t) { return t->localEulerAngles(); },
         {0, 30, 0},
         {0, 60, 0}},
        {"Scale",
         [](Transform* t) {
             return tween::Scale(t, {3, 3, 3}, 1.f);
         },
         [](Transform* t) { return t->localScale(); },
         {2, 2, 2},
         {3, 3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        GameObject* parent = CreateObject("Parent");
        parent->transform()->SetPosition({1, 2, 3});
        GameObject* child = CreateObject("Child");
        // Passing false keeps the local pose, so the child starts at local zero, which is the
        // parent's position in the world.
        child->transform()->SetParent(parent->transform(), false);
        Transform* t = child->transform();
        // World moves start from x = 3, and a world turn from no turn at all.
        if (std::string(c.name) == "Move") t->SetPosition({3, 0, 0});
        if (std::string(c.name) == "Rotate")
            parent->transform()->SetRotation(Quaternion(1, 0, 0, 0));
        c.start(t).SetEase(Ease::Linear).SetDelay(0.5f);
        // Made, not yet started: where it starts from may still change.
        if (std::string(c.name) == "Scale") t->SetLocalScale({1, 1, 1});
        // 0.5 s of delay and 0.5 s of the 1 s run. The timing has to be exact to the frame: one
        // frame more would turn the 90 degree cases by a further 0.9 degrees, far beyond the 0.05
        // allowed.
        StepSeconds(engine, 1.0f);
        const Vector3 half = c.read(t);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(half[i], c.half[i], 0.05f) << "half-way, axis " << i;
        // Reaches 1.6 s, past the end at 1.5 s.
        StepSeconds(engine, 0.6f);
        const Vector3 end = c.read(t);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(end[i], c.end[i], 1e-3f) << "at the end, axis " << i;
    }
}

// Neither tween here gets past its delay: the jump is killed 0.1 s into 2 s, the turn before a
// single frame. Completion must still put the target's values in place and run the callback, both
// through a handle and through KillAll on the transform.
TEST(TweenTest, KilledWithCompletionBeforeItStartedItLandsOnItsTarget) {
    Engine engine;
    GameObject* go = CreateObject("A");
    go->transform()->SetPosition({1, 0, 0});
    bool completed = false;
    auto h = tween::Jump(go->transform(), {5, 0, 0}, 2.f, 1, 1.f).SetDelay(2.f).OnComplete([&] {
        completed = true;
    });
    engine.Step(0.1f);
    h.Kill(true);
    EXPECT_TRUE(completed);
    EXPECT_FLOAT_EQ(go->transform()->position().x, 5.f);
    EXPECT_FLOAT_EQ(go->transform()->position().y, 0.f) << "landed, not in mid-hop";
    tween::Rotate(go->transform(), glm::angleAxis(1.f, Vector3(0, 0, 1)), 1.f).SetDelay(1.f);
    tween::KillAll(go->transform(), true);
    EXPECT_NEAR(glm::angle(go->transform()->rotation()), 1.f, 1e-4f);
}

TEST(RandomTest, SeedReproducesAndRangesHoldTheirBounds) {
    std::vector<int> first, second;
    // Each pass makes a new engine with the same seed, so the second list must repeat the first
    // draw for draw.
    for (auto* out : {&first, &second}) {
        Engine engine(EngineConfig{.seed = 42});
        for (int i = 0; i < 100; ++i) out->push_back(Random::Range(0, 5));
    }
    EXPECT_EQ(first, second);
    Engine engine;
    bool sawMax = false;
    // Integers leave out the upper bound, floats may reach it. With 2000 draws from 3, 4 and 5, a
    // missing 5 means the range is cut short and not bad luck.
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(3, 6);
        EXPECT_GE(v, 3);
        EXPECT_LT(v, 6);
        sawMax = sawMax || v == 5;
        float f = Random::Range(1.f, 2.f);
        EXPECT_GE(f, 1.f);
        EXPECT_LE(f, 2.f);
    }
    EXPECT_TRUE(sawMax);
    EXPECT_EQ(Random::Range(4, 4), 4);
}

namespace {
// Counts the objects alive. Copies and moves add one too, since a moved-from object is still
// destroyed later. A leak leaves the count above 0 and a double destruction takes it below.
struct LiveCount {
    static inline int live = 0;
    LiveCount() { ++live; }
    LiveCount(const LiveCount&) { ++live; }
    LiveCount(LiveCount&&) noexcept { ++live; }
    ~LiveCount() { --live; }
};

class Gatekeeper : public Component {
    GW_COMPONENT(Gatekeeper)
public:
    bool open = false;
    Routine Wait() {
        LiveCount held;
        for (int i = 0; i < 3; ++i) {
            // The capture is by value, so each predicate carries its own counted copy of held, and
            // any copy made of the predicate adds one more.
            auto isOpen = [held, this] { return open; };  // named: see Routine.h
            co_await WaitUntil(isOpen);
        }
    }
};
}  // namespace

TEST(RoutineTest, WaitUntilKeepsItsPredicateAliveExactlyOnce) {
    LiveCount::live = 0;
    {
        // The engine lives in its own block, so the last check runs after its teardown and would
        // catch a capture released a second time there.
        Engine engine;
        Gatekeeper* g = CreateObject("G")->AddComponent<Gatekeeper>();
        g->StartRoutine(g->Wait());
        engine.Step(0.01f);
        EXPECT_GT(LiveCount::live, 0) << "the waiting predicate holds its captures";
        g->open = true;
        // Three passes of the loop remain to be let through; a fourth frame is to spare.
        for (int i = 0; i < 4; ++i) engine.Step(0.01f);
        EXPECT_EQ(LiveCount::live, 0) << "every capture released once the routine ended";
    }
    EXPECT_EQ(LiveCount::live, 0);
}
