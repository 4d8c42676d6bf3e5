// Components found by an interface they implement beside Component: the same answers the
// first time and every time after, wherever the interface sits in the class.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

using namespace gw;

namespace {

struct Named {
    virtual ~Named() = default;
    virtual std::string Who() const = 0;
};
struct Padding {
    virtual ~Padding() = default;
    double room[3] = {1, 2, 3};
};

// The interface after the component part, after some other base, and first.
class Late : public Component, public Named {
    GW_COMPONENT(Late)
public:
    std::string Who() const override { return "late"; }
};
class Behind : public Padding, public Component, public Named {
    GW_COMPONENT(Behind)
public:
    std::string Who() const override { return "behind"; }
};
class First : public Named, public Component {
    GW_COMPONENT(First)
public:
    std::string Who() const override { return "first"; }
};
class Plain : public Component {
    GW_COMPONENT(Plain)
};

TEST(InterfaceLookup, EveryClassAnswersAsItselfEveryTime) {
    Engine engine;
    std::vector<GameObject*> objects;
    for (int i = 0; i < 2; ++i) {  // two of each: the second is answered from what the first taught
        GameObject* go = CreateObject("Thing" + std::to_string(i));
        go->AddComponent<Plain>();
        go->AddComponent<Behind>();
        go->AddComponent<Late>();
        go->AddComponent<First>();
        objects.push_back(go);
    }
    engine.Step(1.f / 60.f);
    for (int round = 0; round < 2; ++round) {
        for (GameObject* go : objects) {
            std::vector<Named*> all;
            go->GetComponents(all);
            std::vector<std::string> who;
            for (Named* n : all) who.push_back(n->Who());
            EXPECT_EQ(who, (std::vector<std::string>{"behind", "late", "first"})) << go->name;
            EXPECT_EQ(dynamic_cast<Component*>(all[0]), go->GetComponent<Behind>());
            EXPECT_EQ(all[1], static_cast<Named*>(go->GetComponent<Late>()));
        }
        std::vector<Named*> everywhere;
        SceneManager::FindObjectsOfType(everywhere);
        EXPECT_EQ(everywhere.size(), 6u);
        EXPECT_EQ(objects[0]->GetComponent<Named>()->Who(), "behind");
    }
}

}  // namespace
