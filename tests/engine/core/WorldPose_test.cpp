// A transform keeps its world pose between questions; whatever moves it or anything above it
// must make the next answer the new pose. Each case moves one part of a small hierarchy after
// every pose below it has been asked for (so a kept answer would be a stale one) and compares
// the leaf's pose with one worked out from the local poses.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

using namespace gw;

namespace {

struct Rig {
    Transform* root;
    Transform* arm;
    Transform* hand;
    Transform* other;  // a second root the hand may move to
};

/// The world matrix from the local poses alone.
Matrix4 FromLocals(const Transform* t) {
    Matrix4 local = glm::translate(Matrix4(1.f), t->localPosition()) *
                    glm::mat4_cast(t->localRotation()) * glm::scale(Matrix4(1.f), t->localScale());
    return t->parent() ? FromLocals(t->parent()) * local : local;
}

Quaternion RotationFromLocals(const Transform* t) {
    return t->parent() ? RotationFromLocals(t->parent()) * t->localRotation() : t->localRotation();
}

Vector3 ScaleFromLocals(const Transform* t) {
    return t->parent() ? ScaleFromLocals(t->parent()) * t->localScale() : t->localScale();
}

void AskEverything(const Rig& r) {
    for (const Transform* t : {r.root, r.arm, r.hand, r.other}) {
        (void)t->localToWorldMatrix();
        (void)t->rotation();
        (void)t->lossyScale();
        (void)t->position();
    }
}

void ExpectNear(const Vector3& a, const Vector3& b, const std::string& what) {
    EXPECT_NEAR(glm::distance(a, b), 0.f, 1e-4f) << what << ": " << a.x << "," << a.y << "," << a.z
                                                 << " vs " << b.x << "," << b.y << "," << b.z;
}

TEST(WorldPose, FollowsEveryKindOfMove) {
    struct Case {
        const char* name;
        std::function<void(Rig&)> move;
    };
    const std::vector<Case> cases = {
        {"root moved",
         [](Rig& r) {
             r.root->SetLocalPosition({3, -1, 2});
         }},
        {"root turned",
         [](Rig& r) {
             r.root->SetLocalEulerAngles({0, 90, 0});
         }},
        {"root scaled",
         [](Rig& r) {
             r.root->SetLocalScale({2, 1, 0.5f});
         }},
        {"arm turned in world space",
         [](Rig& r) {
             r.arm->SetRotation(math::Euler({30, 0, 10}));
         }},
        {"arm placed in world space",
         [](Rig& r) {
             r.arm->SetPosition({-4, 0, 1});
         }},
        {"arm rotated by steps",
         [](Rig& r) {
             r.arm->Rotate({0, 0, 45});
         }},
        {"arm translated",
         [](Rig& r) {
             r.arm->Translate({1, 0, 0});
         }},
        {"hand moved to another root, world pose kept",
         [](Rig& r) { r.hand->SetParent(r.other, true); }},
        {"hand moved to another root, local pose kept",
         [](Rig& r) { r.hand->SetParent(r.other, false); }},
        {"hand unparented", [](Rig& r) { r.hand->SetParent(nullptr, false); }},
        {"hand looks at a point",
         [](Rig& r) {
             r.hand->LookAt({5, 5, 5});
         }},
        {"root moved twice",
         [](Rig& r) {
             r.root->SetLocalPosition({1, 1, 1});
             r.root->SetLocalPosition({-2, 0, 7});
         }},
    };
    for (const Case& c : cases) {
        Engine engine;
        Rig r{CreateObject("Root")->transform(), nullptr, nullptr,
              CreateObject("Other")->transform()};
        r.arm = CreateObject("Arm", r.root)->transform();
        r.hand = CreateObject("Hand", r.arm)->transform();
        r.root->SetLocalPosition({1, 2, 3});
        r.root->SetLocalEulerAngles({0, 30, 0});
        r.arm->SetLocalPosition({0, 1, 0});
        r.arm->SetLocalScale({1.5f, 1.5f, 1.5f});
        r.hand->SetLocalPosition({0.5f, 0, 0.25f});
        r.other->SetLocalPosition({-3, 0, 0});
        r.other->SetLocalEulerAngles({0, 0, 60});
        AskEverything(r);
        // The leaf's world pose before the move, for the moves that promise to keep it.
        const Vector3 before = r.hand->position();
        c.move(r);
        const Matrix4 expected = FromLocals(r.hand);
        ExpectNear(r.hand->position(), Vector3(expected[3]), c.name);
        ExpectNear(r.hand->TransformPoint({1, 0, 0}), Vector3(expected * Vector4(1, 0, 0, 1)),
                   c.name);
        const Quaternion q = glm::normalize(RotationFromLocals(r.hand));
        EXPECT_NEAR(std::fabs(glm::dot(r.hand->rotation(), q)), 1.f, 1e-5f) << c.name;
        ExpectNear(r.hand->lossyScale(), ScaleFromLocals(r.hand), c.name);
        if (std::string(c.name).find("world pose kept") != std::string::npos)
            ExpectNear(r.hand->position(), before, std::string(c.name) + " (kept)");
    }
}

// A new child under an object whose pose was already asked for starts from its parent's
// current pose, and a child created before the parent moved sees the move.
TEST(WorldPose, NewChildrenAndLaterMovesOfTheParent) {
    Engine engine;
    Transform* parent = CreateObject("Parent")->transform();
    parent->SetLocalPosition({10, 0, 0});
    ExpectNear(parent->position(), {10, 0, 0}, "parent");
    Transform* child = CreateObject("Child", parent)->transform();
    child->SetLocalPosition({0, 1, 0});
    ExpectNear(child->position(), {10, 1, 0}, "new child");
    parent->SetLocalPosition({0, 0, 5});
    ExpectNear(child->position(), {0, 1, 5}, "child after the parent moved");
    Transform* grandchild = CreateObject("Grandchild", child)->transform();
    ExpectNear(grandchild->position(), {0, 1, 5}, "grandchild");
    parent->SetLocalScale(Vector3(2));
    ExpectNear(grandchild->lossyScale(), Vector3(2), "grandchild scale");
    ExpectNear(child->position(), {0, 2, 5}, "child after the parent grew");
}

}  // namespace
