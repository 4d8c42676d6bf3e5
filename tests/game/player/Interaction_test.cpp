// The view ray and the interact button: what may be used, carrying a crate and dropping it.
#include "PlayerFixture.h"
#include "game/player/Interactable.h"

namespace gw::testing {
namespace {

/// Something usable that counts its uses.
class CountingUse final : public Component, public Interactable {
    GW_COMPONENT(CountingUse)
public:
    bool usable = true;
    int used = 0;
    std::string GetHint() override { return "Use it"; }
    bool CanInteract() override { return usable; }
    void Interact(Collider* collider) override {
        EXPECT_EQ(collider, nullptr) << "the view ray passes no collider";
        ++used;
    }
    bool IsEngaged() override { return false; }
    void Release(Collider*) override {}
};

class Interaction : public PlayerFixture {
protected:
    /// A usable box at eye height `distance` metres ahead; the collider sits on a child, so
    /// the interactable is found on a parent.
    CountingUse* Usable(const std::string& name, float distance) {
        GameObject* go = CreateObject(name);
        go->transform()->SetPosition({0, 1.9f, distance});
        auto* use = go->AddComponent<CountingUse>();
        GameObject* part = CreateObject(name + "Part", go->transform());
        part->AddComponent<BoxCollider>()->SetSize({0.4f, 0.4f, 0.2f});
        return use;
    }
    void PressInteract() {
        In().Press("interactButton");
        Frames(1);
    }
};

// Only an interactable in reach, not hidden behind something else, that agrees to be used
// is used; anything else hides the prompt and the press does nothing.
TEST_F(Interaction, OnlyAWillingInteractableInReachIsUsed) {
    Floor();
    SpawnPlayer();
    Settle();
    struct Case {
        const char* name;
        float distance;
        bool usable;
        bool wallInFront;
        bool seen, used;
    };
    const Case cases[] = {
        {"InReach", 2.f, true, false, true, true},
        {"TooFar", 3.4f, true, false, false, false},
        {"Refusing", 2.f, false, false, true, false},
        {"BehindAWall", 2.5f, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CountingUse* use = Usable(c.name, c.distance);
        use->usable = c.usable;
        GameObject* wall = c.wallInFront ? Block("Wall", {0, 1.5f, 1.5f}, {2, 3, 0.1f}) : nullptr;
        Frames(1);
        EXPECT_EQ(interactor->Aimed() == use, c.seen);
        PressInteract();
        EXPECT_EQ(use->used, c.used ? 1 : 0);
        Destroy(use->gameObject());
        if (wall) Destroy(wall);
        Frames(2);
    }
}

// Carried, a crate is pulled to the point in front of the view; let go it falls with the
// velocity it has at that moment, not put down anywhere.
TEST_F(Interaction, ADroppedCrateKeepsItsVelocity) {
    Floor();
    Block("Shelf", {0, 0.8f, 1.6f}, {1, 1.6f, 1});
    SpawnPlayer();
    Settle();
    SupplyItem* crate = Crate("Crate", {0, 1.86f, 1.6f});
    Run(0.5f);
    ASSERT_EQ(interactor->Aimed(), crate);
    ASSERT_TRUE(crate->CanInteract());
    PressInteract();
    ASSERT_EQ(interactor->Carried(), crate);
    EXPECT_FALSE(crate->free);
    EXPECT_FALSE(crate->CanInteract());

    // Turn to the left: the crate swings round in front of the view.
    In().SetAxis("Mouse X", -2.f);
    Run(0.5f);
    Transform* view = interactor->view.Get();
    const float distance = glm::length(Flat(crate->transform()->position() - view->position()));
    EXPECT_NEAR(distance, 1.6f, 0.25f);
    Frames(1);
    const Vector3 swing = crate->body->velocity();
    ASSERT_GT(glm::length(Flat(swing)), 1.f) << "moving with the view";

    PressInteract();
    EXPECT_EQ(interactor->Carried(), nullptr);
    EXPECT_TRUE(crate->free);
    const Vector3 released = crate->body->velocity();
    EXPECT_LT(glm::length(released - swing), 0.5f) << "let go as it was moving";
    const Vector3 at = crate->transform()->position();
    Frames(1);
    const Vector3 after = crate->body->velocity();
    EXPECT_NEAR(after.x, released.x, 0.02f);
    EXPECT_NEAR(after.z, released.z, 0.02f);
    EXPECT_NEAR(after.y, released.y - 9.81f * 0.02f, 0.05f);
    EXPECT_NEAR(glm::length(crate->transform()->position() - at), glm::length(released) * 0.02f,
                0.02f)
        << "it flies on from where it was";
    In().SetAxis("Mouse X", 0.f);
}

// While a crate is held the interact button only drops it: what the view meets is not used.
TEST_F(Interaction, CarryingUsesNothingElse) {
    Floor();
    SpawnPlayer();
    Settle();
    SupplyItem* crate = Crate("Crate", {0, 1.9f, 1.2f});
    crate->body->SetUseGravity(false);
    Frames(2);
    PressInteract();
    ASSERT_EQ(interactor->Carried(), crate);
    CountingUse* use = Usable("Switch", 2.5f);
    Frames(2);
    PressInteract();
    EXPECT_EQ(use->used, 0);
    EXPECT_EQ(interactor->Carried(), nullptr);
}

// A crate destroyed in the player's hands leaves them empty.
TEST_F(Interaction, ACrateDestroyedWhileCarriedEndsTheCarry) {
    Floor();
    SpawnPlayer();
    Settle();
    SupplyItem* crate = Crate("Crate", {0, 1.9f, 1.2f});
    crate->body->SetUseGravity(false);
    Frames(2);
    PressInteract();
    ASSERT_EQ(interactor->Carried(), crate);
    Destroy(crate->gameObject());
    Frames(2);
    EXPECT_EQ(interactor->Carried(), nullptr);
    CountingUse* use = Usable("Switch", 2.f);
    Frames(1);
    PressInteract();
    EXPECT_EQ(use->used, 1) << "looking again";
}

}  // namespace
}  // namespace gw::testing
