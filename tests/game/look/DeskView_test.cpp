// What a player sees at the checkpoint desk, drawn by the real renderer (SDL's offscreen GL
// driver) in the real GameScene at 1280 x 720: a survivor at the check point, looked at from
// where the player stands behind the counter. Checks that a face is big enough to judge
// without the zoom and that every mark category stands out from the skin under it.
//
// With GW_GALLERY_DIR set, every case also saves its frame there (docs/gallery.sh).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/automation/Automation.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/io/Localization.h"
#include "engine/io/Paths.h"
#include "engine/io/Preferences.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/RevealController.h"
#include "engine/ui/UI.h"
#include "game/core/GameUtils.h"
#include "game/core/QualitySetup.h"
#include "game/core/SceneLoader.h"
#include "game/player/CameraRig.h"
#include "game/player/PlayerController.h"
#include "game/survivors/Survivor.h"
#include "game/survivors/SurvivorContent.h"
#include "game/survivors/SurvivorLod.h"
#include "game/survivors/SurvivorSpawner.h"
#include "tests/game/core/FrameFixture.h"
#include "tests/game/look/LookColour.h"

namespace gw::testing {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

/// One look to put at the desk.
struct LookCase {
    const char* name;
    Sex sex = Sex::Male;
    /// Variants of Body, Head, Hair, Beard, Clothing1..3, Accessory (-1: none).
    int parts[kBodySlotCount] = {0, 0, 0, -1, 0, 0, -1, -1};
    std::vector<NotInfectorEvidence> notInfector;
    std::vector<PossibleInfectorEvidence> possible;
    std::vector<DefiniteInfectorEvidence> definite;
    bool reveal = false;
};

LookCase Look(const char* name, Sex sex = Sex::Male) {
    LookCase look;
    look.name = name;
    look.sex = sex;
    return look;
}

MarkRecord FaceMark(MarkKind kind, int placement = 12) {
    MarkRecord m;
    m.kind = kind;
    m.slot = BodySlot::Head;
    m.placement = placement;
    // The middle of the placement's play, as a roll would centre it.
    for (const ScarData& scar : SurvivorContent::ScarDefinitions())
        if (scar.kind == kind && placement < static_cast<int>(scar.placements.size())) {
            const ScarPlacement& p = scar.placements[placement];
            m.offset = {(p.xRange.x + p.xRange.y) * 0.5f, (p.yRange.x + p.yRange.y) * 0.5f};
        }
    return m;
}

class DeskView : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir = FreshTestDir("look");
        Paths::SetDataDir(dataDir);
        Preferences::Reload();
        GameUtils::ForgetCachedSettings();
        GameUtils::SetInGameSession(false);
        Localization::Reload();
        if (!std::getenv("GW_XVFB_CHILD")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
        EngineConfig cfg;
        cfg.headless = false;
        cfg.seed = 5;
        engine = std::make_unique<Engine>(cfg);
        platform::WindowConfig wc;
        wc.width = kWidth;
        wc.height = kHeight;
        wc.vsync = false;
        wc.visible = false;
        std::string error;
        window = platform::Window::Open(wc, &error);
        ASSERT_NE(window, nullptr) << error;
        EnterGame();
    }
    void TearDown() override {
        window.reset();
        engine.reset();
        Preferences::Reload();
        Paths::SetDataDir({});
    }

    bool StepFrame() {
        engine->Step(1 / 60.f);
        window->Present();
        return true;
    }
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        for (float t = 0; t <= seconds; t += 1 / 60.f) {
            if (done()) return true;
            StepFrame();
        }
        return done();
    }
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += 1 / 60.f) StepFrame();
    }

    void EnterGame() {
        SceneManager::LoadScene("BootScene");
        ASSERT_TRUE(RunUntil(
            [] { return SceneManager::GetActiveScene()->name() == "MainMenuScene"; }, 2.f));
        StepFrame();
        ASSERT_TRUE(ui::Click("MainMenu/newGameButton").ok());
        ASSERT_TRUE(
            RunUntil([] { return SceneManager::GetActiveScene()->name() == "GameScene"; }, 3.f));
        ASSERT_TRUE(RunUntil([] { return !SceneLoader::Instance()->IsShown(); }, 2.f));
    }

    automation::Result Command(const char* word, const std::string& arg) {
        const automation::CommandFn* fn = automation::FindCommand(word);
        if (!fn) return automation::Result::Error(std::string("no command ") + word);
        automation::Context ctx;
        ctx.stepFrame = [this] { return StepFrame(); };
        return (*fn)(ctx, {arg});
    }

    /// Stands the player at the desk, facing the check point, as a player arriving there does.
    void StandAtDesk() {
        auto went = Command("goto", "CheckpointArea");
        ASSERT_TRUE(went.ok) << went.error;
        auto looked = Command("lookat", "World/SurvivorPoints/DeskView");
        ASSERT_TRUE(looked.ok) << looked.error;
        if (Camera* cam = Camera::main())
            std::fprintf(stderr, "desk camera at %.2f %.2f %.2f, field of view %.1f (%s)\n",
                         cam->transform()->position().x, cam->transform()->position().y,
                         cam->transform()->position().z, cam->fieldOfView,
                         went.value.dump().c_str());
    }

    /// A survivor rebuilt from a record at the check point, facing the desk.
    Survivor* Place(const LookCase& look) {
        SurvivorSpawner* spawner = SurvivorSpawner::Instance();
        Survivor* s = spawner->CreateSurvivorOfSex(look.sex);
        if (!s) return nullptr;
        SurvivorSaveRecord r;
        r.sex = static_cast<int>(look.sex);
        r.profile.firstName = "Look";
        r.profile.age = 35;
        r.hairColour = {0.28f, 0.18f, 0.1f, 1.f};
        r.beardColour = r.hairColour;
        Transform* check = spawner->mainCheckPoint.Get();
        r.position = check ? check->position() : Vector3(0.05f, 0, -13.f);
        r.rotation = Quaternion(1, 0, 0, 0);
        r.bedIndex = -1;
        r.fatness = 40;
        for (int slot = 0; slot < kBodySlotCount; ++slot)
            if (look.parts[slot] >= 0) r.bodyParts.push_back({slot, look.parts[slot], {0}});
        r.notInfectorEvidence = look.notInfector;
        r.possibleInfectorEvidence = look.possible;
        r.definiteInfectorEvidence = look.definite;
        s->Restore(r);
        EXPECT_TRUE(RunUntil([s] { return s->isRestored; }, 3.f));
        return s;
    }

    void Reveal(bool on) {
        if (RevealController* reveal = SurvivorSpawner::Instance()->dissolveController.Get())
            reveal->SetState(on ? 1 : 0);
        Run(0.6f);
    }

    std::shared_ptr<Texture2D> Shot(const std::string& name) {
        StepFrame();
        auto shot = Renderer::Get().CaptureScreen();
        if (const char* dir = std::getenv("GW_GALLERY_DIR")) {
            std::filesystem::create_directories(dir);
            shot->SavePng((std::filesystem::path(dir) / (name + ".png")).string());
        }
        return shot;
    }

    /// The screen box (top-left origin) of the pixels the part's renderers cover: the frame
    /// with the part against the frame without it.
    struct Box {
        int x0 = kWidth, y0 = kHeight, x1 = -1, y1 = -1;
        int width() const { return x1 - x0 + 1; }
        int height() const { return y1 - y0 + 1; }
    };
    Box Coverage(GameObject* part) {
        Time::SetTimeScale(0.f);  // held still between the two frames
        auto with = Shot("_with");
        part->SetActive(false);
        auto without = Shot("_without");
        part->SetActive(true);
        Time::SetTimeScale(1.f);
        Box b;
        for (int y = 0; y < kHeight; ++y)
            for (int x = kWidth / 6; x < kWidth * 5 / 6; ++x) {
                const Color a = TopLeftPixel(*with, x, y), c = TopLeftPixel(*without, x, y);
                if (std::fabs(a.r - c.r) + std::fabs(a.g - c.g) + std::fabs(a.b - c.b) < 0.06f)
                    continue;
                b.x0 = std::min(b.x0, x);
                b.y0 = std::min(b.y0, y);
                b.x1 = std::max(b.x1, x);
                b.y1 = std::max(b.y1, y);
            }
        return b;
    }

    std::filesystem::path dataDir;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<platform::Window> window;
};

TEST_F(DeskView, AFaceFillsEnoughOfTheFrameToJudgeWithoutZoom) {
    StandAtDesk();
    for (Sex sex : {Sex::Male, Sex::Female}) {
        LookCase look = Look(sex == Sex::Male ? "desk-male" : "desk-female", sex);
        Survivor* s = Place(look);
        ASSERT_NE(s, nullptr);
        Run(0.5f);
        Shot(look.name);
        BodyPart* head = s->ChosenPart(BodySlot::Head);
        ASSERT_NE(head, nullptr);
        const Box face = Coverage(head->RendererObject());
        SCOPED_TRACE(look.name);
        EXPECT_GE(face.height(), 120) << "face box " << face.width() << " x " << face.height();
        EXPECT_GE(face.width(), 90);
        // The face is in the frame, clear of the edges where the HUD sits.
        EXPECT_GT(face.x0, kWidth / 5);
        EXPECT_LT(face.x1, kWidth * 4 / 5);
        EXPECT_GT(face.y0, 40);
        Destroy(s->gameObject());
        Run(0.1f);
    }
}

TEST_F(DeskView, EveryMarkCategoryStandsOutFromTheSkinOnTheFace) {
    StandAtDesk();
    struct MarkCase {
        const char* name;
        MarkKind kind;
    };
    const MarkCase cases[] = {
        {"mark-not-infector-freckles", MarkKind::NotInfectorMarkB},
        {"mark-not-infector-scar", MarkKind::NotInfectorMarkC},
        {"mark-possible-rash", MarkKind::PossibleMarkB},
        {"mark-possible-scab", MarkKind::PossibleMarkD},
        {"mark-definite-bite", MarkKind::DefiniteMarkA},
        {"mark-definite-veins", MarkKind::DefiniteMarkC},
    };
    for (const MarkCase& c : cases) {
        SCOPED_TRACE(c.name);
        LookCase look = Look(c.name);
        const int category = static_cast<int>(c.kind) / 4;
        const int value = static_cast<int>(c.kind) % 4 + 2;  // MarkA .. MarkD
        if (category == 0)
            look.notInfector.push_back({NotInfectorSymptom(value), FaceMark(c.kind)});
        else if (category == 1)
            look.possible.push_back({PossibleInfectorSymptom(value), FaceMark(c.kind)});
        else
            look.definite.push_back({DefiniteInfectorSymptom(value), FaceMark(c.kind)});
        Survivor* s = Place(look);
        ASSERT_NE(s, nullptr);
        Run(0.5f);
        // Held still, the same face with and without its mark.
        Time::SetTimeScale(0.f);
        auto marked = Shot(c.name);
        Material* skinMaterial = s->ChosenPart(BodySlot::Head)->MarkMaterial();
        ASSERT_NE(skinMaterial, nullptr);
        skinMaterial->SetTexture("_MarkFace", nullptr);
        skinMaterial->SetTexture("_MarkFaceHalo", nullptr);
        auto skin = Shot("_bare");
        Time::SetTimeScale(1.f);
        int changed = 0;
        double sumDelta = 0, strongest = 0;
        for (int y = kHeight / 8; y < kHeight * 7 / 8; ++y)
            for (int x = kWidth / 4; x < kWidth * 3 / 4; ++x) {
                const double d = DeltaE76(TopLeftPixel(*marked, x, y), TopLeftPixel(*skin, x, y));
                if (d < 5) continue;
                ++changed;
                sumDelta += d;
                strongest = std::max(strongest, d);
            }
        EXPECT_GE(changed, 60) << "the mark covers too few pixels to see";
        EXPECT_GE(changed ? sumDelta / changed : 0, 15) << "the mark barely differs from skin";
        EXPECT_GE(strongest, 30);
        Destroy(s->gameObject());
        Run(0.1f);
    }
}

// The quality is switched while the survivor stands at the desk, as a player does in the
// settings: at every level a definite mark on the face stands out from the skin under it.
TEST_F(DeskView, AMarkOnTheFaceStandsOutAtEveryQualityLevel) {
    StandAtDesk();
    LookCase look = Look("quality-face");
    look.definite.push_back(
        {DefiniteInfectorSymptom(static_cast<int>(MarkKind::DefiniteMarkC) % 4 + 2),
         FaceMark(MarkKind::DefiniteMarkC)});
    Survivor* s = Place(look);
    ASSERT_NE(s, nullptr);
    Run(0.5f);
    BodyPart* head = s->ChosenPart(BodySlot::Head);
    ASSERT_NE(head, nullptr);
    Material* skinMaterial = head->MarkMaterial();
    ASSERT_NE(skinMaterial, nullptr);
    QualitySetup::ChooseLevel(2);
    Run(0.2f);
    const Box face = Coverage(head->RendererObject());
    ASSERT_GT(face.width(), 40);
    for (int level : {2, 1, 0}) {
        SCOPED_TRACE("quality level " + std::to_string(level));
        QualitySetup::ChooseLevel(level);
        Run(0.2f);
        Time::SetTimeScale(0.f);
        auto marked = Shot("quality-face-" + std::to_string(level));
        auto faceTex = skinMaterial->GetTexture("_MarkFace");
        auto haloTex = skinMaterial->GetTexture("_MarkFaceHalo");
        skinMaterial->SetTexture("_MarkFace", nullptr);
        skinMaterial->SetTexture("_MarkFaceHalo", nullptr);
        auto bare = Shot("_bare");
        skinMaterial->SetTexture("_MarkFace", faceTex);
        skinMaterial->SetTexture("_MarkFaceHalo", haloTex);
        Time::SetTimeScale(1.f);
        double strongest = 0;
        int changed = 0;
        for (int y = face.y0; y <= face.y1; ++y)
            for (int x = face.x0; x <= face.x1; ++x) {
                const double d = DeltaE76(TopLeftPixel(*marked, x, y), TopLeftPixel(*bare, x, y));
                if (d >= 5) ++changed;
                strongest = std::max(strongest, d);
            }
        EXPECT_GE(changed, 60) << "the mark covers too few pixels to see";
        EXPECT_GE(strongest, 30) << "the mark barely differs from the skin";
    }
    QualitySetup::Reset();
}

TEST_F(DeskView, AFarSurvivorIsOneDrawAndComesBackInPiecesNearby) {
    StandAtDesk();
    Survivor* s = Place(Look("lod"));
    ASSERT_NE(s, nullptr);
    Run(0.5f);
    auto* lod = s->GetComponent<SurvivorLod>();
    ASSERT_NE(lod, nullptr);
    std::vector<MeshRenderer*> pieces;
    s->gameObject()->GetComponentsInChildren(pieces, false);
    auto drawn = [&pieces, lod] {
        int n = 0;
        for (MeshRenderer* r : pieces)
            if (r != lod->MergedRenderer() && r->enabled()) ++n;
        return n;
    };
    // At the desk: every piece drawn; the merged stand-in only casts the shadow.
    EXPECT_FALSE(lod->IsMerged());
    const int near = drawn();
    EXPECT_GT(near, 10);
    ASSERT_NE(lod->MergedRenderer(), nullptr);
    EXPECT_TRUE(lod->MergedRenderer()->shadowOnly);
    for (MeshRenderer* r : pieces)
        if (r != lod->MergedRenderer()) {
            EXPECT_FALSE(r->castShadows) << r->gameObject()->name;
        }
    const int nearDraws = Renderer::Get().lastFrameStats().drawCalls;

    // Far down the approach road: one mesh, far fewer triangles than its pieces.
    const Vector3 desk = s->transform()->position();
    s->transform()->SetPosition(desk + Vector3(0, 0, -25));
    Run(0.2f);
    EXPECT_TRUE(lod->IsMerged());
    EXPECT_EQ(drawn(), 0);
    // Drawn by its own merged mesh or by the crowd's patch it was taken into, not both.
    EXPECT_NE(lod->MergedRenderer()->enabled(), lod->IsBatched());
    EXPECT_FALSE(lod->MergedRenderer()->shadowOnly);
    long long pieceTriangles = 0;
    for (MeshRenderer* r : pieces)
        if (r != lod->MergedRenderer() && r->mesh) pieceTriangles += r->mesh->triangleCount();
    EXPECT_LT(lod->MergedRenderer()->mesh->triangleCount(), pieceTriangles / 3);
    EXPECT_LT(Renderer::Get().lastFrameStats().drawCalls, nearDraws - 10);

    // Back at the desk: the same pieces again.
    s->transform()->SetPosition(desk);
    Run(0.2f);
    EXPECT_FALSE(lod->IsMerged());
    EXPECT_EQ(drawn(), near);
    Destroy(s->gameObject());
    Run(0.1f);
}

TEST_F(DeskView, FarBodiesStandingTogetherAreDrawnAsOnePatch) {
    StandAtDesk();
    Run(0.5f);
    // The day's own survivors may already stand in patches of their own.
    const int before = SurvivorCrowd::Get()->patchesDrawn();
    // A dozen survivors down the approach road, close together on one patch of ground.
    std::vector<Survivor*> crowd;
    for (int i = 0; i < 12; ++i) {
        LookCase look = Look("crowd", i % 2 ? Sex::Male : Sex::Female);
        look.parts[4] = i % 3;
        look.parts[5] = i % 3;
        Survivor* s = Place(look);
        ASSERT_NE(s, nullptr);
        s->transform()->SetPosition({0.5f + (i % 4) * 1.f, 0.f, -38.f + (i / 4) * 1.f});
        crowd.push_back(s);
    }
    Run(0.5f);
    SurvivorCrowd* patches = SurvivorCrowd::Get();
    ASSERT_NE(patches, nullptr);
    long long bodies = 0;
    for (Survivor* s : crowd) {
        auto* lod = s->GetComponent<SurvivorLod>();
        ASSERT_NE(lod, nullptr);
        EXPECT_TRUE(lod->IsMerged());
        EXPECT_TRUE(lod->IsBatched());
        EXPECT_FALSE(lod->MergedRenderer()->enabled());
        bodies += lod->MergedRenderer()->mesh->triangleCount();
        // A far body is a few hundred triangles, not thousands.
        EXPECT_LT(lod->MergedRenderer()->mesh->triangleCount(), 1400);
    }
    EXPECT_EQ(patches->patchesDrawn(), before + 1);
    EXPECT_GE(patches->trianglesDrawn(), bodies);
    const long long drawnBefore = patches->trianglesDrawn();
    const long long leaving =
        crowd[0]->GetComponent<SurvivorLod>()->MergedRenderer()->mesh->triangleCount();
    const int crowdDraws = Renderer::Get().lastFrameStats().drawCalls;
    // One walks up to the desk: it leaves the patch and comes back in pieces; the patch is
    // rebuilt without it.
    Transform* check = SurvivorSpawner::Instance()->mainCheckPoint.Get();
    ASSERT_NE(check, nullptr);
    crowd[0]->transform()->SetPosition(check->position());
    Run(0.5f);
    auto* near = crowd[0]->GetComponent<SurvivorLod>();
    EXPECT_FALSE(near->IsMerged());
    EXPECT_FALSE(near->IsBatched());
    // (the day's walkers in other patches are merged anew now and then: a little give)
    EXPECT_LT(patches->trianglesDrawn(), drawnBefore - leaving / 2);
    // Eleven far bodies cost about as many draws as the one near one's pieces.
    EXPECT_GT(Renderer::Get().lastFrameStats().drawCalls, crowdDraws);
    for (Survivor* s : crowd) Destroy(s->gameObject());
    Run(0.1f);
}

TEST_F(DeskView, ACrowdCloseByKeepsOnlyItsNearestInPiecesAndDoesNotFlicker) {
    StandAtDesk();
    // Eight survivors in a file from the check point back along the queue, all close enough
    // to keep their pieces if they were alone.
    std::vector<Survivor*> file;
    Transform* check = SurvivorSpawner::Instance()->mainCheckPoint.Get();
    ASSERT_NE(check, nullptr);
    for (int i = 0; i < 8; ++i) {
        Survivor* s = Place(Look("file", i % 2 ? Sex::Male : Sex::Female));
        ASSERT_NE(s, nullptr);
        s->transform()->SetPosition(check->position() + Vector3(0.6f * (i % 2), 0, -0.8f * i));
        file.push_back(s);
    }
    Run(0.5f);
    // Held still: with nothing moving, no body may switch between pieces and merged.
    Time::SetTimeScale(0.f);
    std::vector<SurvivorLod*> lods;
    SceneManager::FindObjectsOfType(lods);
    ASSERT_FALSE(lods.empty());
    const int maxDetailed = lods.front()->maxDetailed;
    std::vector<bool> first;
    for (SurvivorLod* lod : lods) first.push_back(lod->IsMerged());
    int switches = 0, mostInPieces = 0;
    for (int frame = 0; frame < 12; ++frame) {
        StepFrame();
        int inPieces = 0;
        for (std::size_t i = 0; i < lods.size(); ++i) {
            switches += lods[i]->IsMerged() != first[i];
            inPieces += !lods[i]->IsMerged();
        }
        mostInPieces = std::max(mostInPieces, inPieces);
    }
    Time::SetTimeScale(1.f);
    EXPECT_EQ(switches, 0);
    EXPECT_LE(mostInPieces, maxDetailed + 1);
    // The one at the check point is the nearest: in pieces; the last of the file is merged.
    EXPECT_FALSE(file.front()->GetComponent<SurvivorLod>()->IsMerged());
    EXPECT_TRUE(file.back()->GetComponent<SurvivorLod>()->IsMerged());
    for (Survivor* s : file) Destroy(s->gameObject());
    Run(0.1f);
}

// The pictures of docs/gallery.sh: every tint and mark category at the desk, with and
// without the reveal lamp, outfits from the front and side in the yard, and a turned
// survivor. Only runs when GW_GALLERY_DIR names where to put them.
TEST_F(DeskView, Gallery) {
    if (!std::getenv("GW_GALLERY_DIR")) GTEST_SKIP() << "GW_GALLERY_DIR is not set";
    StandAtDesk();
    auto show = [&](LookCase look, bool reveal) {
        Survivor* s = Place(look);
        ASSERT_NE(s, nullptr);
        Run(0.4f);
        Shot(look.name);
        if (reveal) {
            Reveal(true);
            Shot(std::string(look.name) + "-reveal");
            Reveal(false);
        }
        Destroy(s->gameObject());
        Run(0.1f);
    };
    using NI = NotInfectorSymptom;
    using PI = PossibleInfectorSymptom;
    using DI = DefiniteInfectorSymptom;
    {
        LookCase l = Look("tint-none");
        show(l, false);
        l = Look("tint-not-infector-face");
        l.notInfector.push_back({NI::FaceTint, {}});
        show(l, false);
        l = Look("tint-not-infector-eyes");
        l.notInfector.push_back({NI::EyeTint, {}});
        show(l, false);
        l = Look("tint-possible-eyes");
        l.possible.push_back({PI::EyeTint, {}});
        show(l, false);
        l = Look("tint-possible-skin", Sex::Female);
        l.possible.push_back({PI::SkinTint, {}});
        show(l, true);
        l = Look("tint-definite-eyes");
        l.definite.push_back({DI::EyeTint, {}});
        show(l, false);
        l = Look("tint-definite-skin", Sex::Female);
        l.definite.push_back({DI::SkinTint, {}});
        show(l, true);
    }
    // A mark of each category on the body, seen through the reveal lamp.
    const struct {
        const char* name;
        MarkKind kind;
        int placement;
    } bodyMarks[] = {
        {"body-not-infector-bruise", MarkKind::NotInfectorMarkA, 2},
        {"body-possible-ring", MarkKind::PossibleMarkA, 0},
        {"body-possible-veins", MarkKind::PossibleMarkC, 1},
        {"body-definite-wound", MarkKind::DefiniteMarkB, 2},
        {"body-definite-boils", MarkKind::DefiniteMarkD, 3},
    };
    for (const auto& m : bodyMarks) {
        LookCase l = Look(m.name, Sex::Female);
        MarkRecord mark = FaceMark(m.kind, m.placement);
        mark.slot = BodySlot::Body;
        const int category = static_cast<int>(m.kind) / 4;
        const int value = static_cast<int>(m.kind) % 4 + 2;
        if (category == 0) l.notInfector.push_back({NI(value), mark});
        if (category == 1) l.possible.push_back({PI(value), mark});
        if (category == 2) l.definite.push_back({DI(value), mark});
        show(l, true);
    }
    // Outfits and accessories at the desk.
    struct Outfit {
        const char* name;
        Sex sex;
        int top, bottom, outer, accessory;
    };
    const Outfit outfits[] = {
        {"outfit-m-tee-trousers-boots", Sex::Male, 0, 0, 0, -1},
        {"outfit-m-long-cargo-vest-glasses", Sex::Male, 1, 2, 1, 1},
        {"outfit-m-tank-shorts-cap", Sex::Male, 2, 1, 0, 0},
        {"outfit-f-tee-skirt-scarf", Sex::Female, 0, 2, 0, 2},
        {"outfit-f-long-trousers-vest-glasses", Sex::Female, 1, 0, 1, 1},
    };
    for (const Outfit& o : outfits) {
        LookCase l = Look(o.name, o.sex);
        l.parts[4] = o.top;
        l.parts[5] = o.bottom;
        l.parts[6] = o.outer;
        l.parts[7] = o.accessory;
        l.notInfector.push_back({NI::EyeTint, {}});
        show(l, false);
    }
    // Poses, seen by a camera placed by hand: residents seated on the block's bench (one in
    // a skirt, one in shorts) from the front and the side, and hands up at the liquidation
    // point.
    if (auto* player = SceneManager::FindObjectOfType<PlayerController>())
        player->SetEnabled(false);
    if (auto* rig = SceneManager::FindObjectOfType<CameraRig>()) rig->SetEnabled(false);
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    auto at = [](const char* path) {
        GameObject* go = SceneManager::Find(path);
        return go ? go->transform()->position() : Vector3(0);
    };
    auto placed = [&](const Outfit& o, const Vector3& where) {
        LookCase l = Look(o.name, o.sex);
        l.parts[4] = o.top;
        l.parts[5] = o.bottom;
        l.parts[6] = o.outer;
        l.parts[7] = o.accessory;
        Survivor* s = Place(l);
        if (s) s->transform()->SetPosition(where);
        return s;
    };
    std::vector<Survivor*> bench = {
        placed({"seated-m", Sex::Male, 0, 0, 0, -1}, at("World/Block/RestingPlaces/Place2")),
        placed({"seated-f-skirt", Sex::Female, 0, 2, -1, -1},
               at("World/Block/RestingPlaces/Place3")),
        placed({"seated-m-shorts", Sex::Male, 2, 1, -1, 0}, at("World/Block/RestingPlaces/Place4")),
    };
    Run(2.5f);
    const Vector3 middle = at("World/Block/RestingPlaces/Place3");
    cam->transform()->SetPosition(middle + Vector3(0.4f, 1.25f, 2.6f));
    cam->transform()->LookAt(middle + Vector3(0.f, 0.6f, -0.2f));
    Shot("pose-seated-front");
    cam->transform()->SetPosition(middle + Vector3(3.2f, 1.1f, 1.2f));
    cam->transform()->LookAt(middle + Vector3(0.f, 0.6f, 0.f));
    Shot("pose-seated-side");
    for (Survivor* s : bench)
        if (s) Destroy(s->gameObject());
    const Vector3 wall = at("World/SurvivorPoints/LiquidationPoint");
    Survivor* up = placed({"hands-up", Sex::Male, 1, 2, 1, -1}, wall);
    GameObject* point = SceneManager::Find("World/SurvivorPoints/LiquidationPoint");
    const Vector3 facing = point ? point->transform()->forward() : Vector3(0, 0, 1);
    if (up && point) up->transform()->SetRotation(point->transform()->rotation());
    Run(1.5f);
    cam->transform()->SetPosition(wall + facing * 3.f + Vector3(0.6f, 0.3f, 0.f));
    cam->transform()->LookAt(wall + Vector3(0.f, 1.3f, 0.f));
    Shot("pose-hands-up");
    if (up) Destroy(up->gameObject());
    Run(0.1f);
    // The night's effects on the approach road, from the road and from the drone's height:
    // a blast as it bursts and as it burns out, and the pool a fallen zombie leaves.
    const Vector3 road(0.f, 0.f, -30.f);
    GameObject* blood = Instantiate("prefabs/Defense/Impact5.json");
    if (blood) {
        blood->transform()->SetPositionAndRotation(
            road + Vector3(4.f, 0.02f, 2.f),
            math::LookRotation(Vector3(0, 1, 0), Vector3(0, 0, 1)));
        blood->transform()->SetLocalScale(Vector3(5.f));
    }
    struct BlastShot {
        const char* name;
        float age;
        Vector3 eye;
    };
    for (const BlastShot& b : {BlastShot{"night-blast-burst", 0.3f, road + Vector3(9.f, 2.f, -6.f)},
                               BlastShot{"night-blast-late", 1.f, road + Vector3(9.f, 2.f, -6.f)},
                               BlastShot{"night-blast-drone", 0.3f, {0.f, 11.f, -14.f}}}) {
        GameObject* blast = Instantiate("prefabs/Defense/Explosion.json");
        ASSERT_NE(blast, nullptr);
        blast->transform()->SetPosition(road);
        cam->transform()->SetPosition(b.eye);
        cam->transform()->LookAt(road + Vector3(1.f, 1.5f, 0.f));
        Run(b.age);
        Shot(b.name);
        Destroy(blast);
        Run(0.05f);
    }
    cam->transform()->SetPosition(road + Vector3(4.f, 3.f, 8.f));
    cam->transform()->LookAt(road + Vector3(4.f, 0.f, 2.f));
    Shot("night-blood-pool");
    if (blood) Destroy(blood);
    Run(0.1f);
}

}  // namespace
}  // namespace gw::testing
