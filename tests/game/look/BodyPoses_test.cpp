// Survivors' bodies in every pose the game puts them in, in the real GameScene (headless):
// clothing that covers the skin standing still keeps covering it walking, seated, with the
// hands up and turned; residents at the block's first row sit down on the bench behind them
// and stand up to leave; whoever is led to the liquidation point raises the hands.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/io/Localization.h"
#include "engine/io/Paths.h"
#include "engine/io/Preferences.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Ray.h"
#include "engine/ui/UI.h"
#include "game/core/GameUtils.h"
#include "game/core/SceneLoader.h"
#include "game/survivors/PartPieces.h"
#include "game/survivors/PoseSpot.h"
#include "game/survivors/Survivor.h"
#include "game/survivors/SurvivorAnimParams.h"
#include "game/survivors/SurvivorPoser.h"
#include "game/survivors/SurvivorSpawner.h"
#include "tests/game/core/FrameFixture.h"

namespace gw::testing {
namespace {

/// One outfit: variants of Body, Head, Hair, Beard, Clothing1..3, Accessory (-1: none).
struct Outfit {
    const char* name;
    Sex sex;
    std::array<int, kBodySlotCount> parts;
    /// A skirt: the legs below it are bare, and a stride or a seat shows the thighs.
    bool skirt = false;
};

bool IsLeg(const std::string& piece) {
    return piece.rfind("Leg", 0) == 0 || piece.rfind("Shin", 0) == 0;
}

const Outfit kOutfits[] = {
    {"man, tee, trousers, boots", Sex::Male, {0, 0, 0, -1, 0, 0, 0, -1}},
    {"sturdy man, long sleeves, work trousers, vest", Sex::Male, {1, 1, 1, 0, 1, 2, 1, -1}},
    {"man, tank top, shorts", Sex::Male, {1, 0, 0, -1, 2, 1, -1, -1}},
    {"woman, long sleeves, trousers", Sex::Female, {0, 0, 1, -1, 1, 0, -1, -1}},
    {"sturdy woman, tee, shorts, vest", Sex::Female, {1, 1, 2, -1, 0, 1, 1, -1}},
    {"woman, tee, skirt", Sex::Female, {0, 1, 0, -1, 0, 2, -1, -1}, true},
};

/// A renderer's mesh as drawn now, in the world.
struct Piece {
    std::shared_ptr<Mesh> mesh;
    Matrix4 toWorld{1.f}, toLocal{1.f};
};

Piece Drawn(const MeshRenderer& r) {
    Piece p;
    p.mesh = r.DrawnMesh();
    p.toWorld = r.transform()->localToWorldMatrix();
    p.toLocal = glm::inverse(p.toWorld);
    return p;
}

/// The renderers of a chosen part: its own and its pieces'.
std::vector<MeshRenderer*> PartRenderers(Survivor& s, BodySlot slot) {
    std::vector<MeshRenderer*> out;
    BodyPart* part = s.ChosenPart(slot);
    if (!part || !part->RendererObject()) return out;
    GameObject* go = part->RendererObject();
    if (auto* r = go->GetComponent<MeshRenderer>()) out.push_back(r);
    if (auto* pieces = go->GetComponent<PartPieces>())
        for (const Ref<GameObject>& p : pieces->pieces)
            if (GameObject* g = p.Get())
                if (auto* r = g->GetComponent<MeshRenderer>()) out.push_back(r);
    return out;
}

/// Every skin vertex of the body, in a fixed order, in the world as posed now; `names`
/// receives the piece each belongs to.
std::vector<Vector3> SkinPoints(Survivor& s, std::vector<std::string>* names = nullptr) {
    std::vector<Vector3> out;
    for (MeshRenderer* r : PartRenderers(s, BodySlot::Body)) {
        const Piece p = Drawn(*r);
        for (const Vector3& v : p.mesh->vertices()) {
            out.push_back(Vector3(p.toWorld * Vector4(v, 1)));
            if (names) names->push_back(r->gameObject()->name);
        }
    }
    return out;
}

/// Which skin points are wrapped in clothing: every way out of the point meets cloth (a gap
/// lets some way out through). An arm counts only its own sleeve: a hand resting inside a
/// wide top is not dressed, and shows when the arm moves.
std::vector<bool> Covered(Survivor& s, const std::vector<Vector3>& points,
                          const std::vector<std::string>& names) {
    std::vector<Piece> cloth;
    std::vector<std::string> clothNames;
    for (BodySlot slot : {BodySlot::Clothing1, BodySlot::Clothing2, BodySlot::Clothing3})
        for (MeshRenderer* r : PartRenderers(s, slot))
            if (r->isActiveAndEnabled()) {
                cloth.push_back(Drawn(*r));
                clothNames.push_back(r->gameObject()->name);
            }
    std::vector<Vector3> ways;
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y)
            for (int z = -1; z <= 1; ++z)
                // A little off the axes, so no way runs along a ring or a seam.
                if (x || y || z)
                    ways.push_back(glm::normalize(Vector3(x + 0.031f, y + 0.017f, z + 0.023f)));
    std::vector<bool> out(points.size(), false);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const bool arm = names[i].rfind("Arm", 0) == 0;
        const std::string sleeve = arm ? "Sleeve" + names[i].substr(3, 1) : "";
        bool all = true;
        for (const Vector3& way : ways) {
            bool met = false;
            for (std::size_t k = 0; k < cloth.size(); ++k) {
                if (arm && clothNames[k] != sleeve) continue;
                const Piece& c = cloth[k];
                const Vector3 o = Vector3(c.toLocal * Vector4(points[i], 1));
                const Vector3 a = Vector3(c.toLocal * Vector4(points[i] + way, 1));
                float d = 0;
                if (c.mesh->Raycast(Ray(o, a - o), d) && d < 2.f) {
                    met = true;
                    break;
                }
            }
            if (!met) {
                all = false;
                break;
            }
        }
        out[i] = all;
    }
    return out;
}

class BodyPoses : public FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        SceneManager::LoadScene("BootScene");
        ASSERT_TRUE(Until([] { return InScene("MainMenuScene"); }, 2.f));
        Step();
        ASSERT_TRUE(ui::Click("MainMenu/newGameButton").ok());
        ASSERT_TRUE(Until([] { return InScene("GameScene"); }, 3.f));
        ASSERT_TRUE(Until([] { return !SceneLoader::Instance()->IsShown(); }, 2.f));
    }

    static bool InScene(const char* name) { return SceneManager::GetActiveScene()->name() == name; }
    void Step() { engine->Step(1 / 60.f); }
    bool Until(const std::function<bool()>& done, float seconds) {
        for (float t = 0; t <= seconds; t += 1 / 60.f) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    void Wait(float seconds) {
        for (float t = 0; t < seconds; t += 1 / 60.f) Step();
    }

    /// A survivor of `outfit` rebuilt from a record, standing at `at`.
    Survivor* Make(const Outfit& outfit, const Vector3& at, float fatness = 40) {
        Survivor* s = SurvivorSpawner::Instance()->CreateSurvivorOfSex(outfit.sex);
        if (!s) return nullptr;
        SurvivorSaveRecord r;
        r.sex = static_cast<int>(outfit.sex);
        r.profile.firstName = "Pose";
        r.profile.age = 40;
        r.position = at;
        r.rotation = Quaternion(1, 0, 0, 0);
        r.bedIndex = -1;
        r.fatness = fatness;
        for (int slot = 0; slot < kBodySlotCount; ++slot)
            if (outfit.parts[slot] >= 0) r.bodyParts.push_back({slot, outfit.parts[slot], {0}});
        s->Restore(r);
        EXPECT_TRUE(Until([s] { return s->isRestored; }, 3.f));
        return s;
    }
};

// The yard north of the desk, clear of every seat and wall.
const Vector3 kOpenYard{6.f, 0.f, 0.f};

TEST_F(BodyPoses, ClothingThatCoversTheSkinStandingKeepsCoveringItInEveryPose) {
    struct Pose {
        const char* name;
        std::function<void(Animator&)> take;
        float hold;
    };
    using namespace survivor_anim;
    const Pose poses[] = {
        {"walking, left foot forward", [](Animator& a) { a.SetFloat(kSpeed, 1.f); }, 0.9f},
        {"walking, right foot forward", [](Animator& a) { a.SetFloat(kSpeed, 1.f); }, 0.3f},
        {"seated", [](Animator& a) { a.SetBool(kSit, true); }, 1.5f},
        {"hands up", [](Animator& a) { a.SetBool(kHandsUp, true); }, 1.5f},
        {"seated, hands up",
         [](Animator& a) {
             a.SetBool(kSit, true);
             a.SetBool(kHandsUp, true);
         },
         1.5f},
        {"turned, attacking",
         [](Animator& a) {
             a.SetBool(kZombie, true);
             a.SetTrigger(kAttack);
         },
         0.3f},
        {"sad", [](Animator& a) { a.SetBool(kSad, true); }, 1.5f},
    };
    for (const Outfit& outfit : kOutfits)
        for (float fatness : {0.f, 100.f}) {
            SCOPED_TRACE(std::string(outfit.name) + ", fatness " + std::to_string(int(fatness)));
            Survivor* s = Make(outfit, kOpenYard, fatness);
            ASSERT_NE(s, nullptr);
            auto* animator = s->GetComponent<Animator>();
            ASSERT_NE(animator, nullptr);
            Wait(1.f);
            std::vector<std::string> names;
            const std::vector<bool> standing = Covered(*s, SkinPoints(*s, &names), names);
            const auto covered = std::count(standing.begin(), standing.end(), true);
            // The clothes really cover: much of the skin is under them standing, even in a
            // tank top and shorts.
            EXPECT_GT(covered, static_cast<long>(standing.size()) / 5) << "of " << standing.size();
            for (const Pose& pose : poses) {
                SCOPED_TRACE(pose.name);
                pose.take(*animator);
                Wait(pose.hold);
                names.clear();
                const std::vector<Vector3> points = SkinPoints(*s, &names);
                const std::vector<bool> now = Covered(*s, points, names);
                ASSERT_EQ(now.size(), standing.size());
                int opened = 0;
                std::string where;
                const Transform* hipsBone = s->transform()->Find("Skeleton/Hips");
                const Vector3 root = hipsBone ? hipsBone->position() : s->transform()->position();
                for (std::size_t i = 0; i < now.size(); ++i)
                    if (standing[i] && !now[i] && !(outfit.skirt && IsLeg(names[i]))) {
                        if (++opened <= 4) {
                            char line[120];
                            std::snprintf(line, sizeof line, " %s (%.2f %.2f %.2f)",
                                          names[i].c_str(), points[i].x - root.x,
                                          points[i].y - root.y, points[i].z - root.z);
                            where += line;
                        }
                    }
                EXPECT_EQ(opened, 0) << "GAP " << outfit.name << " fat " << fatness << " / "
                                     << pose.name << ":" << where;
                // Back to standing still.
                animator->SetFloat(kSpeed, 0.f);
                animator->SetBool(kSit, false);
                animator->SetBool(kHandsUp, false);
                animator->SetBool(kZombie, false);
                animator->SetBool(kSad, false);
                Wait(1.5f);
            }
            Destroy(s->gameObject());
            Step();
        }
}

TEST_F(BodyPoses, ABareTorsoHasNoSkinCoveredWhileAShirtAndTrousersCoverTheTrunk) {
    // The check itself: with no clothes nothing is covered; dressed, the trunk is.
    Outfit bare = kOutfits[0];
    bare.parts[4] = bare.parts[5] = bare.parts[6] = -1;
    Survivor* s = Make(bare, kOpenYard);
    ASSERT_NE(s, nullptr);
    Wait(0.5f);
    std::vector<std::string> names;
    const std::vector<Vector3> skin = SkinPoints(*s, &names);
    const std::vector<bool> none = Covered(*s, skin, names);
    EXPECT_EQ(std::count(none.begin(), none.end(), true), 0);
    Destroy(s->gameObject());
    Step();

    s = Make(kOutfits[3], kOpenYard);  // long sleeves and trousers
    ASSERT_NE(s, nullptr);
    Wait(0.5f);
    const Transform* hips = s->transform()->Find("Skeleton/Hips");
    ASSERT_NE(hips, nullptr);
    names.clear();
    const std::vector<Vector3> points = SkinPoints(*s, &names);
    const std::vector<bool> dressed = Covered(*s, points, names);
    int trunk = 0, bare_ = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const float y = points[i].y - hips->position().y;
        // From the knees to the chest, hands aside.
        if (y < -0.6f || y > 0.45f || names[i].rfind("Arm", 0) == 0) continue;
        ++trunk;
        if (!dressed[i]) ++bare_;
    }
    EXPECT_GT(trunk, 200);
    std::string where;
    for (std::size_t i = 0; i < points.size() && where.size() < 200; ++i) {
        const float y = points[i].y - hips->position().y;
        if (y < -0.6f || y > 0.45f || names[i].rfind("Arm", 0) == 0 || dressed[i]) continue;
        where += " " + names[i] + "@" + std::to_string(y);
    }
    EXPECT_EQ(bare_, 0) << "of " << trunk
                        << " skin points between the knees and the chest:" << where;
}

TEST_F(BodyPoses, AResidentSitsOnTheBenchBehindItsPlaceAndStandsUpToLeave) {
    GameObject* placeObject = SceneManager::Find("World/Block/RestingPlaces/Place3");
    Transform* place = placeObject ? placeObject->transform() : nullptr;
    ASSERT_NE(place, nullptr);
    Survivor* s = Make(kOutfits[0], place->position());
    ASSERT_NE(s, nullptr);
    auto* poser = s->GetComponent<SurvivorPoser>();
    ASSERT_NE(poser, nullptr);
    Wait(2.5f);
    EXPECT_GT(poser->seated(), 0.95f);
    ASSERT_NE(poser->spot(), nullptr);
    const PoseSpot& seat = *poser->spot();
    EXPECT_EQ(seat.kind, PoseSpot::Seat);
    // The hips over the seat, the body facing into the block (the seat's forward).
    const Transform* hips = s->transform()->Find("Skeleton/Hips");
    ASSERT_NE(hips, nullptr);
    Vector3 off = hips->position() - seat.transform()->position();
    EXPECT_NEAR(off.x, 0.f, 0.05f);
    EXPECT_NEAR(off.z, 0.f, 0.05f);
    EXPECT_NEAR(hips->position().y, seat.hipHeight, 0.03f);
    EXPECT_GT(glm::dot(hips->forward(), seat.transform()->forward()), 0.95f);
    // The feet on the ground, not in it or hanging.
    float sole = 1e9f;
    for (const Vector3& p : SkinPoints(*s)) sole = std::min(sole, p.y);
    EXPECT_NEAR(sole, 0.f, 0.05f);
    // Nobody else may take the seat while it is held.
    const Vector3 seatAt = seat.transform()->position();
    int someoneElse = 0;
    EXPECT_EQ(PoseSpot::Nearest(seatAt, &someoneElse), nullptr);

    // Walking off: up at once, and the seat is free for the next.
    s->GetComponent<Animator>()->SetFloat(survivor_anim::kSpeed, 1.f);
    Wait(1.f);
    EXPECT_LT(poser->seated(), 0.05f);
    EXPECT_EQ(poser->spot(), nullptr);
    EXPECT_NEAR(hips->position().y, 0.95f, 0.06f);
    EXPECT_NE(PoseSpot::Nearest(seatAt, &someoneElse), nullptr);
}

TEST_F(BodyPoses, ASeatedSkirtLiesOverTheThighsToTheKnees) {
    // Standing, a skirt covers the thighs' tops; seated, they come forward and the skirt goes
    // with them instead of letting them out through its front.
    for (float fatness : {0.f, 100.f}) {
        SCOPED_TRACE("fatness " + std::to_string(int(fatness)));
        Survivor* s = Make(kOutfits[5], kOpenYard, fatness);
        ASSERT_NE(s, nullptr);
        s->GetComponent<Animator>()->SetBool(survivor_anim::kSit, true);
        Wait(1.5f);
        std::vector<std::string> names;
        const std::vector<Vector3> points = SkinPoints(*s, &names);
        const std::vector<bool> covered = Covered(*s, points, names);
        const Transform* hipL = s->transform()->Find("Skeleton/Hips/HipL");
        const Transform* hipR = s->transform()->Find("Skeleton/Hips/HipR");
        ASSERT_TRUE(hipL && hipR);
        int upper = 0, under = 0;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const Transform* hip = names[i] == "LegL" ? hipL : names[i] == "LegR" ? hipR : nullptr;
            if (!hip || glm::distance(points[i], hip->position()) > 0.38f) continue;
            ++upper;
            under += covered[i];
        }
        ASSERT_GT(upper, 20);
        EXPECT_EQ(under, upper);
        Destroy(s->gameObject());
        Step();
    }
}

TEST_F(BodyPoses, ASurvivorAtTheLiquidationPointRaisesTheHands) {
    Transform* point = SurvivorSpawner::Instance()->LiquidationPoint();
    ASSERT_NE(point, nullptr);
    Survivor* s = Make(kOutfits[1], point->position() + Vector3(0.3f, 0, 0.2f));
    ASSERT_NE(s, nullptr);
    Wait(2.f);
    auto* poser = s->GetComponent<SurvivorPoser>();
    EXPECT_GT(poser->handsRaised(), 0.95f);
    EXPECT_LT(poser->seated(), 0.05f);
    // Both hands above the head.
    const Transform* head = s->transform()->Find("Skeleton/Hips/Spine/Chest/Neck/HeadBone");
    ASSERT_NE(head, nullptr);
    for (const char* arm :
         {"Skeleton/Hips/Spine/Chest/ShoulderL", "Skeleton/Hips/Spine/Chest/ShoulderR"}) {
        const Transform* shoulder = s->transform()->Find(arm);
        ASSERT_NE(shoulder, nullptr);
        const Vector3 hand = shoulder->TransformPoint({0, -0.6f, 0});
        EXPECT_GT(hand.y, head->position().y + 0.1f) << arm;
    }
    // Standing still in the yard, the same survivor lowers them.
    s->transform()->SetPosition(kOpenYard);
    Wait(1.5f);
    EXPECT_LT(poser->handsRaised(), 0.05f);
}

}  // namespace
}  // namespace gw::testing
