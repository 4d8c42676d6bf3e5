#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/defense/BlastEffect.h"
#include "game/defense/DefenseModel.h"
#include "tests/game/defense/DefenseFixture.h"

using namespace gw;

namespace {

class EffectsTest : public gw::testing::DefenseFixture {
protected:
    /// The balls the blast is drawn with: the core and the flame's puffs (unit spheres of
    /// radius 0.5 scaled by their transforms).
    struct Ball {
        Vector3 centre;
        float radius;
        bool core;
    };
    std::vector<Ball> Balls(BlastEffect& blast) {
        std::vector<Ball> out;
        Transform* core = blast.fireball.Get();
        out.push_back({core->position(), 0.5f * core->lossyScale().x, true});
        Transform* shell = blast.shell.Get();
        for (int i = 0; i < shell->childCount(); ++i) {
            Transform* puff = shell->GetChild(i);
            out.push_back({puff->position(), 0.5f * puff->lossyScale().x, false});
        }
        return out;
    }
    /// Of a grid of parallel rays towards the blast along `look` that pass through the core,
    /// the share that meet it before any puff: how much of the core is in sight.
    float CoreSeen(BlastEffect& blast, const Vector3& look) {
        const std::vector<Ball> balls = Balls(blast);
        const Vector3 centre = balls.front().centre;
        const Vector3 side = glm::normalize(
            glm::cross(look, std::fabs(look.y) > 0.9f ? Vector3(1, 0, 0) : Vector3(0, 1, 0)));
        const Vector3 up = glm::cross(side, look);
        const float reach = blast.size;
        int rays = 0, core = 0;
        for (int i = -20; i <= 20; ++i)
            for (int j = -20; j <= 20; ++j) {
                const Vector3 from = centre - look * (reach * 3.f) +
                                     side * (reach * static_cast<float>(i) / 20.f) +
                                     up * (reach * static_cast<float>(j) / 20.f);
                float nearest = 1e9f;
                bool coreFirst = false, throughCore = false;
                for (const Ball& b : balls) {
                    const Vector3 to = b.centre - from;
                    const float along = glm::dot(to, look);
                    const float miss = glm::length(to - look * along);
                    if (miss >= b.radius || along <= 0.f) continue;
                    throughCore |= b.core;
                    const float hit = along - std::sqrt(b.radius * b.radius - miss * miss);
                    if (hit < nearest) {
                        nearest = hit;
                        coreFirst = b.core;
                    }
                }
                rays += throughCore;
                core += coreFirst;
            }
        return rays ? static_cast<float>(core) / static_cast<float>(rays) : 0.f;
    }
    static float MeanSpread(BlastEffect& blast, Transform* parent) {
        float sum = 0.f;
        for (int i = 0; i < parent->childCount(); ++i)
            sum += glm::distance(parent->GetChild(i)->position(), blast.transform()->position());
        return sum / static_cast<float>(std::max(1, parent->childCount()));
    }
};

TEST_F(EffectsTest, ABlastShowsItsCoreThrowsOutFlameAndSparksAndIsGoneInThreeSeconds) {
    GameObject* go = Instantiate("prefabs/Defense/Explosion.json");
    ASSERT_TRUE(go);
    auto* blast = go->GetComponent<BlastEffect>();
    ASSERT_TRUE(blast && blast->fireball.Get() && blast->shell.Get() && blast->sparks.Get());
    ASSERT_GE(blast->shell->childCount(), 6);
    ASSERT_GE(blast->sparks->childCount(), 6);

    // Everything but the smoke keeps its colour in the drone's grey view.
    std::vector<MeshRenderer*> renderers;
    go->GetComponentsInChildren(renderers, true);
    for (MeshRenderer* r : renderers) {
        if (r->gameObject()->name == "Smoke") continue;
        ASSERT_TRUE(r->sharedMaterial()) << r->gameObject()->name;
        EXPECT_EQ(r->sharedMaterial()->GetFloat("_KeepColour"), 1.f) << r->gameObject()->name;
    }

    Run(blast->swellTime + 0.15f);
    // The core is not buried in the flame: seen from the drone above and from the road.
    for (const Vector3& look : {Vector3(0, -1, 0), Vector3(0, 0, 1), Vector3(0.7f, -0.7f, 0)}) {
        const float seen = CoreSeen(*blast, glm::normalize(look));
        EXPECT_GT(seen, 0.4f) << look.x << " " << look.y;
    }
    const float puffsEarly = MeanSpread(*blast, blast->shell.Get());
    const float sparksEarly = MeanSpread(*blast, blast->sparks.Get());
    Run(0.5f);
    EXPECT_GT(MeanSpread(*blast, blast->shell.Get()), puffsEarly * 1.3f);
    EXPECT_GT(MeanSpread(*blast, blast->sparks.Get()), sparksEarly * 1.5f);

    // Burnt out: the fire, the sparks and the smoke have shrunk to nothing.
    Run(3.f);
    for (MeshRenderer* r : renderers)
        EXPECT_LT(r->transform()->lossyScale().x, 0.01f) << r->gameObject()->name;

    // Used again, it starts over.
    go->SetActive(false);
    go->SetActive(true);
    Run(blast->swellTime + 0.05f);
    EXPECT_GT(blast->fireball->lossyScale().x, blast->size * 0.3f);
}

TEST(BloodPool, IsAFlatRoundPoolNotABox) {
    auto mesh = DefenseModel::Build("Impact5");
    ASSERT_TRUE(mesh);
    // It lies in its own x-y plane (z is the ground's normal) within a few millimetres, and
    // its outline is round: no corners sticking out as a square's would (1.41 of its side).
    float lowest = 1e9f, highest = -1e9f;
    constexpr int kBins = 12;
    std::vector<float> outline(kBins, 0.f);
    for (const Vector3& v : mesh->vertices()) {
        lowest = std::min(lowest, v.z);
        highest = std::max(highest, v.z);
        const float r = std::hypot(v.x, v.y);
        if (r > 0.155f) continue;  // the drops round it
        const float a = std::atan2(v.y, v.x) + math::kPi;
        const int bin = std::min(kBins - 1, static_cast<int>(a / (2.f * math::kPi) * kBins));
        outline[bin] = std::max(outline[bin], r);
    }
    EXPECT_LT(highest - lowest, 0.01f);
    const auto [small, large] = std::minmax_element(outline.begin(), outline.end());
    ASSERT_GT(*small, 0.f);
    EXPECT_LT(*large / *small, 1.3f);
    // Every face looks up, out of the ground.
    mesh->RecalculateNormals();
    for (const Vector3& n : mesh->normals()) EXPECT_GT(n.z, 0.99f);
}

}  // namespace
