// What the camera can see of a survivor's marks, from the meshes the renderer draws: a survivor
// in a long-sleeved shirt and trousers with a mark on the forehead, one on the chest under the
// shirt and one on the back, looked at from in front at the desk's distance and from far off,
// with and without the reveal lamp's dissolve.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Camera.h"
#include "engine/render/RevealController.h"
#include "game/inspection/MarkSight.h"
#include "game/survivors/SurvivorContent.h"
#include "tests/game/survivors/SurvivorFixture.h"

namespace gw::testing {
namespace {

constexpr int kForehead = 12, kChest = 0, kBack = 9;

MarkRecord MarkAt(MarkKind kind, BodySlot slot, int placement) {
    MarkRecord m;
    m.kind = kind;
    m.slot = slot;
    m.placement = placement;
    // The middle of the placement's play, as a roll would centre it.
    for (const ScarData& scar : SurvivorContent::ScarDefinitions())
        if (scar.kind == kind && placement < static_cast<int>(scar.placements.size())) {
            const ScarPlacement& p = scar.placements[placement];
            m.offset = {(p.xRange.x + p.xRange.y) * 0.5f, (p.yRange.x + p.yRange.y) * 0.5f};
        }
    return m;
}

class MarkSightTest : public SurvivorFixture {
protected:
    void SetUp() override {
        SurvivorFixture::SetUp();
        reveal = CreateObject("RevealEffect")->AddComponent<RevealController>();
        spawner->dissolveController = Ref<RevealController>(reveal);
        camera = CreateObject("Eye")->AddComponent<Camera>();
        camera->fieldOfView = 45.f;
    }

    /// A man in a long-sleeved shirt and trousers, marked on the forehead (possible MarkB),
    /// the chest (possible MarkA) and the back (definite MarkB), facing +z.
    Survivor* Marked() {
        Survivor* s = spawner->CreateSurvivorOfSex(Sex::Male);
        if (!s) return nullptr;
        SurvivorSaveRecord r;
        r.sex = static_cast<int>(Sex::Male);
        r.profile.firstName = "Seen";
        r.profile.age = 40;
        r.hairColour = r.beardColour = {0.3f, 0.2f, 0.1f, 1.f};
        r.position = Vector3(0);
        r.rotation = Quaternion(1, 0, 0, 0);
        r.bedIndex = -1;
        r.fatness = 40;
        // Body, head, short hair, long-sleeved shirt, long trousers.
        for (auto [slot, variant] : {std::pair{0, 0}, {1, 0}, {2, 0}, {4, 1}, {5, 0}})
            r.bodyParts.push_back({slot, variant, {0}});
        r.possibleInfectorEvidence = {{PossibleInfectorSymptom::MarkB,
                                       MarkAt(MarkKind::PossibleMarkB, BodySlot::Head, kForehead)},
                                      {PossibleInfectorSymptom::MarkA,
                                       MarkAt(MarkKind::PossibleMarkA, BodySlot::Body, kChest)}};
        r.definiteInfectorEvidence = {{DefiniteInfectorSymptom::MarkB,
                                       MarkAt(MarkKind::DefiniteMarkB, BodySlot::Body, kBack)}};
        s->Restore(r);
        EXPECT_TRUE(RunUntil([s] { return s->isRestored; }, 3.f));
        Run(0.2f);
        return s;
    }

    /// Stands the camera `distance` metres in front of the survivor at eye height, looking at it.
    void ViewFrom(float distance) {
        camera->transform()->SetPosition({0.f, 1.5f, distance});
        camera->transform()->SetRotation(glm::angleAxis(glm::pi<float>(), Vector3(0, 1, 0)));
    }

    const MarkSighting* Find(const std::vector<MarkSighting>& marks, int placement) {
        for (const MarkSighting& m : marks)
            if (m.placement == placement) return &m;
        return nullptr;
    }

    RevealController* reveal = nullptr;
    Camera* camera = nullptr;
};

TEST_F(MarkSightTest, SeesWhatFacesTheCameraUncoveredAndLargeEnough) {
    Survivor* s = Marked();
    ASSERT_NE(s, nullptr);
    struct Case {
        const char* name;
        float distance;
        bool lamp;
        int placement;
        bool visible;
        const char* reason;
    };
    const Case cases[] = {
        {"forehead across the desk", 1.6f, false, kForehead, true, ""},
        {"forehead from the far end of the yard", 60.f, false, kForehead, false, "too small"},
        {"chest under the shirt", 1.6f, false, kChest, false, "covered"},
        {"chest with the shirt dissolved by the lamp", 1.6f, true, kChest, true, ""},
        {"back seen from the front", 1.6f, false, kBack, false, "facing away"},
        {"back seen from the front with the lamp", 1.6f, true, kBack, false, "facing away"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reveal->SetState(c.lamp ? 1 : 0);
        Run(0.6f);
        ViewFrom(c.distance);
        const auto marks = MarkSight::Marks(*s, *camera);
        ASSERT_EQ(marks.size(), 3u);
        const MarkSighting* m = Find(marks, c.placement);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->visible, c.visible) << m->reason << ", " << m->pixels << " px";
        EXPECT_EQ(m->reason, c.reason);
        if (std::string(c.reason) == "covered") {
            EXPECT_EQ(m->coveredBy, "Shirt1");
        }
        if (c.visible) {
            EXPECT_GE(m->pixels, MarkSight::kMinPixels);
        }
    }
    // The categories are the checklist's: possible MarkB on the face, definite MarkB behind.
    const auto marks = MarkSight::Marks(*s, *camera);
    EXPECT_EQ(Find(marks, kForehead)->category, 1);
    EXPECT_EQ(Find(marks, kForehead)->value, static_cast<int>(PossibleInfectorSymptom::MarkB));
    EXPECT_EQ(Find(marks, kBack)->category, 2);
}

TEST_F(MarkSightTest, SeesTheBackWhenTheSurvivorTurnsAround) {
    Survivor* s = Marked();
    ASSERT_NE(s, nullptr);
    reveal->SetState(1);
    Run(0.6f);
    ViewFrom(1.6f);
    s->transform()->SetRotation(glm::angleAxis(glm::pi<float>(), Vector3(0, 1, 0)));
    const auto marks = MarkSight::Marks(*s, *camera);
    const MarkSighting* back = Find(marks, kBack);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->visible) << back->reason;
    EXPECT_FALSE(Find(marks, kForehead)->visible);
}

}  // namespace
}  // namespace gw::testing
