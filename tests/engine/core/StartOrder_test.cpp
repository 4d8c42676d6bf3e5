// When Start runs: once, before the component's first Update, in the order components were
// made, also for components that wait many quiet frames on an inactive object or disabled,
// and for those a Start itself makes, activates or enables.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

using namespace gw;

namespace {

std::vector<std::string>* gLog = nullptr;

class Starter : public Component {
    GW_COMPONENT(Starter)
public:
    std::string tagName = "s";
    std::function<void()> onStart;
    void Start() override {
        Say("Start");
        if (onStart) onStart();
    }
    void Update() override { Say("Update"); }

private:
    void Say(const char* what) {
        if (gLog) gLog->push_back(tagName + ":" + what);
    }
};

struct StartOrderTest : ::testing::Test {
    Engine engine;
    std::vector<std::string> log;
    void SetUp() override { gLog = &log; }
    void TearDown() override { gLog = nullptr; }

    Starter* Make(const char* tag, bool active = true) {
        GameObject* go = CreateObject(tag);
        go->SetActive(active);
        Starter* s = go->AddComponent<Starter>();
        s->tagName = tag;
        return s;
    }
    std::vector<std::string> Frame() {
        log.clear();
        engine.Step(0.01f);
        return log;
    }
};

using Log = std::vector<std::string>;

}  // namespace

TEST_F(StartOrderTest, WaitingComponentsStartWhenReadyAfterQuietFrames) {
    Starter* sleeping = Make("sleeping", false);
    Starter* disabled = Make("disabled");
    disabled->SetEnabled(false);
    EXPECT_EQ(Frame(), Log{});
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Frame(), Log{}) << "quiet frame " << i;

    sleeping->gameObject()->SetActive(true);
    EXPECT_EQ(Frame(), (Log{"sleeping:Start", "sleeping:Update"}));
    EXPECT_EQ(Frame(), Log{"sleeping:Update"}) << "Start runs once";
    disabled->SetEnabled(true);
    EXPECT_EQ(Frame(), (Log{"disabled:Start", "sleeping:Update", "disabled:Update"}));
}

TEST_F(StartOrderTest, WhatAStartReadiesStartsInCreationOrder) {
    Starter* earlier = Make("earlier", false);
    Starter* first = Make("first");
    Starter* later = Make("later", false);
    Starter* made = nullptr;
    first->onStart = [&] {
        earlier->gameObject()->SetActive(true);
        later->gameObject()->SetActive(true);
        made = Make("made");
    };
    // One made after `first` is still ahead in this frame's pass; the one made before it,
    // and the one made by it, wait for the next frame.
    EXPECT_EQ(Frame(), (Log{"first:Start", "later:Start", "first:Update", "later:Update"}));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(Frame(), (Log{"earlier:Start", "made:Start", "earlier:Update", "first:Update",
                            "later:Update", "made:Update"}));
}

TEST_F(StartOrderTest, DestroyedBeforeStartingNeverStarts) {
    Starter* sleeping = Make("sleeping", false);
    Starter* other = Make("other", false);
    EXPECT_EQ(Frame(), Log{});
    Destroy(sleeping->gameObject());
    EXPECT_EQ(Frame(), Log{});
    other->gameObject()->SetActive(true);
    EXPECT_EQ(Frame(), (Log{"other:Start", "other:Update"}));
}
