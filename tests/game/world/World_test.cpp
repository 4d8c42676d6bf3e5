// The base the game is played in: it loads, every object the game and its scripts name is
// there with the parts it needs, the navigation mesh joins every place survivors and the
// player walk between (and survivors leave the desk only through their door), and the scenery
// stays inside the drawing budget.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/automation/Automation.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneFile.h"
#include "engine/io/Paths.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SceneEnvironment.h"
#include "game/base/BedBuilding.h"
#include "game/base/ConfiscationGrid.h"
#include "game/base/SupplyArea.h"
#include "game/base/SupplyShelf.h"
#include "game/base/TableCell.h"
#include "game/defense/DefensePC.h"
#include "game/inspection/EvacuationComputer.h"
#include "game/player/AutoDoorSensor.h"
#include "game/player/Bed.h"
#include "game/player/DoorGroup.h"
#include "game/player/QuarantineSwitch.h"
#include "game/player/ToolPickup.h"
#include "game/world/DayLight.h"
#include "game/world/NavMeshBaker.h"
#include "game/world/StaticGeometry.h"

namespace gw {
namespace {

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir =
            std::filesystem::temp_directory_path() /
            ("world-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dataDir);
        Paths::SetDataDir(dataDir);
        engine = std::make_unique<Engine>();
        std::string error;
        // The base's buildings and shelves stand on the world's plots, as in the game scene.
        base = InstantiatePrefabFile("prefabs/BuildingsBase.json", *SceneManager::GetActiveScene(),
                                     nullptr, error);
        ASSERT_NE(base, nullptr) << error;
        world = InstantiatePrefabFile("prefabs/World.json", *SceneManager::GetActiveScene(),
                                      nullptr, error);
        ASSERT_NE(world, nullptr) << error;
        engine->Step(1.f / 60.f);
    }
    void TearDown() override {
        engine.reset();
        Paths::SetDataDir({});
        std::filesystem::remove_all(dataDir);
    }

    Transform* Named(const std::string& name) const {
        GameObject* go = SceneManager::Find(name);
        return go ? go->transform() : nullptr;
    }
    Vector3 At(const std::string& name) const {
        Transform* t = Named(name);
        EXPECT_NE(t, nullptr) << name;
        return t ? t->position() : Vector3(0);
    }
    NavMesh& Nav() const { return Engine::Current().Service<NavMesh>(); }

    /// The walking path between two points, expected to reach its end.
    NavMeshPath Walk(const Vector3& from, const Vector3& to, const std::string& what) const {
        NavMeshPath path;
        EXPECT_TRUE(Nav().CalculatePath(from, to, path)) << what;
        EXPECT_EQ(path.status, NavMeshPathStatus::Complete) << what;
        if (!path.corners.empty()) {
            EXPECT_LT(glm::length(path.corners.back() - to), 0.6f) << what;
        }
        return path;
    }

    std::filesystem::path dataDir;
    std::unique_ptr<Engine> engine;
    GameObject* base = nullptr;
    GameObject* world = nullptr;
};

TEST_F(WorldTest, NamedObjectsCarryWhatTheGameUsesThemFor) {
    struct Case {
        const char* name;
        bool (*has)(GameObject*);
    };
    const Case cases[] = {
        {"Bed", [](GameObject* g) { return g->GetComponent<Bed>() != nullptr; }},
        {"DefensePC", [](GameObject* g) { return g->GetComponent<DefensePC>() != nullptr; }},
        {"EvacuationComputer",
         [](GameObject* g) { return g->GetComponent<EvacuationComputer>() != nullptr; }},
        {"QuarantineSwitch",
         [](GameObject* g) { return g->GetComponent<QuarantineSwitch>() != nullptr; }},
        {"ProvisionShelf", [](GameObject* g) { return g->GetComponent<SupplyShelf>() != nullptr; }},
        {"MedkitShelf", [](GameObject* g) { return g->GetComponent<SupplyShelf>() != nullptr; }},
        {"FuelShelf", [](GameObject* g) { return g->GetComponent<SupplyShelf>() != nullptr; }},
        {"MainTable", [](GameObject* g) { return g->GetComponent<ConfiscationGrid>() != nullptr; }},
        {"QuarantineTable",
         [](GameObject* g) { return g->GetComponent<ConfiscationGrid>() != nullptr; }},
        {"NavMeshBaker", [](GameObject* g) { return g->GetComponent<NavMeshBaker>() != nullptr; }},
    };
    for (const Case& c : cases) {
        GameObject* go = SceneManager::Find(c.name);
        ASSERT_NE(go, nullptr) << c.name;
        EXPECT_TRUE(c.has(go)) << c.name;
    }
    // Triggers scripts stand in: only a trigger in their tree, with the tag the game reads.
    for (auto [name, tag] :
         {std::pair{"CheckpointArea", "CheckPoint"}, std::pair{"RechargeArea", "RechargeArea"}}) {
        GameObject* go = SceneManager::Find(name);
        ASSERT_NE(go, nullptr) << name;
        EXPECT_EQ(go->tag, tag);
        std::vector<Collider*> colliders;
        go->GetComponentsInChildren(colliders, true);
        ASSERT_EQ(colliders.size(), 1u) << name;
        EXPECT_TRUE(colliders[0]->isTrigger()) << name;
    }
    // The lever's parts are wired.
    auto* lever = SceneManager::Find("QuarantineSwitch")->GetComponent<QuarantineSwitch>();
    EXPECT_NE(lever->lever.Get(), nullptr);
    EXPECT_NE(lever->lampA.Get(), nullptr);
    EXPECT_NE(lever->lampB.Get(), nullptr);
}

TEST_F(WorldTest, TheBlockHasMoreRestingPlacesThanTheBaseCanEverHaveBeds) {
    int mostBeds = 0;
    std::vector<BedBuilding*> buildings;
    base->GetComponentsInChildren(buildings, true);
    ASSERT_FALSE(buildings.empty());
    for (BedBuilding* b : buildings)
        if (!b->beds.empty()) mostBeds += *std::max_element(b->beds.begin(), b->beds.end());
    Transform* places = Named("RestingPlaces");
    ASSERT_NE(places, nullptr);
    EXPECT_GT(places->childCount(), mostBeds);
    // Far enough apart for residents to stand side by side, all inside the block's fence.
    for (int i = 0; i < places->childCount(); ++i)
        for (int j = i + 1; j < places->childCount(); ++j)
            EXPECT_GT(
                glm::length(places->GetChild(i)->position() - places->GetChild(j)->position()),
                0.8f);
}

TEST_F(WorldTest, ToolPickupsWaitHiddenForTheirDayByToolIndex) {
    const std::pair<const char*, int> pickups[] = {{"ToolPickup0", 0}, {"ToolPickup1", 1},
                                                   {"ToolPickup2", 2}, {"ToolPickup3", 3},
                                                   {"ToolPickup4", 4}, {"TabletPickup", -1}};
    for (auto [name, index] : pickups) {
        GameObject* go = SceneManager::Find(name);  // found inactive too
        ASSERT_NE(go, nullptr) << name;
        EXPECT_FALSE(go->activeSelf()) << name << " would place its marker on day 1";
        auto* pickup = go->GetComponent<ToolPickup>();
        ASSERT_NE(pickup, nullptr) << name;
        EXPECT_EQ(pickup->toolIndex, index) << name;
        auto* box = go->GetComponent<BoxCollider>();
        ASSERT_NE(box, nullptr) << name;
        EXPECT_FALSE(box->isTrigger()) << name << ": the view ray must hit it";
    }
}

TEST_F(WorldTest, BothTablesHaveEverySevenByThreeCellOnce) {
    for (const char* name : {"MainTable", "QuarantineTable"}) {
        auto* grid = SceneManager::Find(name)->GetComponent<ConfiscationGrid>();
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->cells.size(), 21u) << name;
        for (int row = 0; row < ConfiscationGrid::kRows; ++row)
            for (int column = 0; column < ConfiscationGrid::kColumns; ++column)
                ASSERT_NE(grid->CellAt(row, column), nullptr)
                    << name << " " << row << "," << column;
        ASSERT_NE(grid->DropTransform(), nullptr) << name;
        // Items of two and three cells lie along the cells' +x: neighbouring columns must be
        // 0.2 m apart along it, on a level table top.
        for (int row = 0; row < ConfiscationGrid::kRows; ++row)
            for (int column = 1; column < ConfiscationGrid::kColumns; ++column) {
                Transform* a = grid->CellAt(row, column - 1)->transform();
                Transform* b = grid->CellAt(row, column)->transform();
                EXPECT_NEAR(glm::length(b->position() - (a->position() + a->right() * 0.2f)), 0.f,
                            1e-3f)
                    << name;
            }
        EXPECT_EQ(grid->FindCells(3).size(), 3u);
    }
}

TEST_F(WorldTest, DoorsOpenOnlyForWhomTheyShould) {
    struct Door {
        const char* sensor;
        bool forPlayer;
    };
    // The gate and the desk's door let survivors through but keep the player in the base.
    const Door doors[] = {{"Checkpoint/Gate/Sensor", false},
                          {"Checkpoint/SurvivorDoor/Sensor", false},
                          {"Quarantine/PenGate/Sensor", true},
                          {"Quarters/HutDoor/Sensor", true},
                          {"Block/BlockGate/Sensor", true}};
    for (const Door& d : doors) {
        Transform* t = automation::ResolveTarget(d.sensor);
        ASSERT_NE(t, nullptr) << d.sensor;
        EXPECT_EQ(t->gameObject()->tag, "AutoDoor") << d.sensor;
        auto* sensor = t->gameObject()->GetComponent<AutoDoorSensor>();
        ASSERT_NE(sensor, nullptr) << d.sensor;
        EXPECT_EQ(sensor->autoOpen, d.forPlayer) << d.sensor;
        ASSERT_NE(sensor->group.Get(), nullptr) << d.sensor;
        EXPECT_FALSE(sensor->group->leaves.empty()) << d.sensor;
    }
}

TEST_F(WorldTest, ScriptTargetsMayStartAtANamedObjectAnywhere) {
    Transform* area = automation::ResolveTarget("Generator0/SupplyArea");
    ASSERT_NE(area, nullptr);
    EXPECT_NE(area->gameObject()->GetComponent<SupplyArea>(), nullptr);
    EXPECT_EQ(area->parent(), Named("Generator0"));
    EXPECT_EQ(automation::ResolveTarget("Generator0/NoSuchChild"), nullptr);
    EXPECT_EQ(automation::ResolveTarget("NoSuchObject/SupplyArea"), nullptr);
    // Every building plot that stores supplies has its area, of the kind its name says.
    const std::pair<const char*, int> stores[] = {
        {"Generator0", 0}, {"Generator1", 0}, {"StorageA0", 1}, {"StorageA1", 1}, {"StorageB0", 2}};
    for (auto [building, kind] : stores) {
        Transform* t = automation::ResolveTarget(std::string(building) + "/SupplyArea");
        ASSERT_NE(t, nullptr) << building;
        EXPECT_EQ(t->gameObject()->GetComponent<SupplyArea>()->areaKind, kind) << building;
    }
}

TEST_F(WorldTest, TheNavigationMeshJoinsEveryWalkingPlace) {
    ASSERT_TRUE(Nav().isBuilt());
    const Vector3 check = At("MainCheckPoint");
    // Arrivals walk from the road through the gate into the queue, and the queue's places
    // (1.5 m apart back from its head) all stand on the mesh.
    Transform* anchor = Named("QueueAnchor");
    ASSERT_NE(anchor, nullptr);
    for (int i = 0; i < 4; ++i)
        Walk(At("SpawnPoint" + std::to_string(i)), anchor->position(), "spawn to queue");
    for (int i = 0; i < 10; ++i) {
        NavMeshHit hit;
        const Vector3 place = anchor->position() - anchor->forward() * (1.5f * i);
        EXPECT_TRUE(Nav().SamplePosition(place, 0.3f, hit)) << "queue place " << i;
    }
    Walk(anchor->position(), At("MainLuggagePoint"), "queue to the luggage table");
    Walk(At("MainLuggagePoint"), check, "luggage table to the desk");
    // From the desk to each verdict's end, to the quarantine recheck and back.
    const Vector3 pen = At("QuarantineArea");
    Walk(check, pen, "desk to quarantine");
    for (float dx : {-1.f, 1.f})
        for (float dz : {-2.f, 2.f})
            Walk(check, pen + Vector3(dx, 0, dz), "desk to a quarantine place");
    Walk(pen, At("QuarantineLuggagePoint"), "quarantine to its table");
    Walk(At("QuarantineLuggagePoint"), At("QuarantineCheckPoint"), "quarantine table to its desk");
    Walk(check, At("LiquidationPoint"), "desk to liquidation");
    Transform* places = Named("RestingPlaces");
    ASSERT_NE(places, nullptr);
    for (Transform* p : places->children())
        Walk(check, p->position(), "desk to " + p->gameObject()->name);
    // Residents line up for evacuation from the block.
    Walk(places->GetChild(0)->position(), At("EvacuationQueueAnchor"),
         "block to the evacuation line");
    // The player's rounds.
    const Vector3 start = At("PlayerStartPoint");
    for (const char* where :
         {"CheckpointArea", "Bed", "DefensePC", "EvacuationComputer", "QuarantineSwitch",
          "RechargeArea", "TrolleyHome", "DeliveryMarker", "QuarantineCheckPoint"}) {
        Vector3 goal = At(where);
        goal.y = 0;
        NavMeshHit hit;
        ASSERT_TRUE(Nav().SamplePosition(goal, 2.f, hit)) << where;
        Walk(start, hit.position, std::string("player start to ") + where);
    }
    for (const char* store :
         {"Generator0/SupplyArea", "StorageA0/SupplyArea", "StorageB0/SupplyArea"})
        Walk(At("TrolleyHome"), automation::ResolveTarget(store)->position(), store);
}

TEST_F(WorldTest, SurvivorsLeaveTheDeskOnlyThroughTheirDoor) {
    // The desk line runs across the checkpoint at the survivor door's z; a path from the desk
    // into the base must cross it within the door's opening, never over the counter.
    Transform* door = Named("SurvivorDoor");
    ASSERT_NE(door, nullptr);
    const float lineZ = door->position().z;
    const float doorX = door->position().x;
    NavMeshPath path = Walk(At("MainCheckPoint"), At("QuarantineArea"), "desk to quarantine");
    int crossings = 0;
    for (std::size_t i = 1; i < path.corners.size(); ++i) {
        const Vector3 a = path.corners[i - 1], b = path.corners[i];
        if ((a.z - lineZ) * (b.z - lineZ) > 0.f) continue;
        const float t = std::fabs(b.z - a.z) < 1e-5f ? 0.f : (lineZ - a.z) / (b.z - a.z);
        const float x = a.x + (b.x - a.x) * t;
        EXPECT_NEAR(x, doorX, 0.9f) << "the path crosses the desk line away from the door";
        ++crossings;
    }
    EXPECT_EQ(crossings, 1);
}

TEST_F(WorldTest, SceneryStaysInsideTheDrawingBudget) {
    std::vector<MeshRenderer*> renderers;
    world->GetComponentsInChildren(renderers, true);
    long long triangles = 0;
    for (MeshRenderer* r : renderers)
        if (r->mesh) triangles += r->mesh->triangleCount();
    // Survivors, crates, tools and the trolley share the rest of the 100k triangles and
    // 300 draws a frame may have.
    EXPECT_LT(triangles, 60000);
    EXPECT_GT(triangles, 5000) << "the scenery did not build";
    EXPECT_LT(renderers.size(), 80u);
}

TEST_F(WorldTest, SignsUseOnlyLettersTheBlockFontHas) {
    std::vector<StaticGeometry*> scenery;
    world->GetComponentsInChildren(scenery, true);
    int texts = 0;
    for (StaticGeometry* s : scenery)
        for (const GeometryPiece& p : s->pieces) {
            if (p.shape != "Text") continue;
            ++texts;
            for (char c : p.text)
                EXPECT_TRUE(StaticGeometry::HasGlyph(c)) << "'" << c << "' in " << p.text;
        }
    EXPECT_GT(texts, 10);
}

TEST_F(WorldTest, TheMeshIsCachedInTheDataDirAndOldLayoutsForgotten) {
    NavMesh& nav = Nav();
    const auto cache = dataDir / "navcache";
    ASSERT_TRUE(std::filesystem::exists(nav.CacheFileFor(nav.buildKey())));
    EXPECT_EQ(nav.cacheDirectory(), cache);
    // A mesh cached for an older layout, and a file that is not the mesh cache's.
    const auto stale = cache / "navmesh-0123456789abcdef.bin";
    const auto other = cache / "notes.txt";
    std::ofstream(stale) << "old";
    std::ofstream(other) << "keep";
    auto* baker = SceneManager::Find("NavMeshBaker")->GetComponent<NavMeshBaker>();
    ASSERT_TRUE(baker->Bake());
    EXPECT_EQ(nav.lastBuildSource(), NavMesh::BuildSource::Cache);
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(other));
    EXPECT_TRUE(std::filesystem::exists(nav.CacheFileFor(nav.buildKey())));
}

TEST(StaticGeometry, BlockLettersAreOneFacePerRectangleOfLitPixels) {
    // "I" has runs 3,1,1,1,1,1,3: its stem is one rectangle, three in all; "-" one; "H" its
    // two posts and the bar; a space none. A face is 2 triangles, towards the reader (-z).
    struct Case {
        const char* text;
        int faces;
    };
    for (const Case& c : {Case{"I", 3}, Case{"-", 1}, Case{" ", 0}, Case{"I-I", 7}, Case{"i", 3},
                          Case{"~", 0}, Case{"H", 5}}) {
        MeshBuilder builder;
        StaticGeometry::AddText(builder, c.text, 0.7f, 0.02f, Matrix4(1.f), Color::White());
        auto mesh = builder.Build();
        EXPECT_EQ(mesh->triangleCount(), c.faces * 2) << c.text;
        for (const Vector3& n : mesh->normals()) EXPECT_LT(n.z, -0.99f) << c.text;
        for (const Vector3& v : mesh->vertices()) EXPECT_NEAR(v.z, -0.01f, 1e-5f) << c.text;
    }
    // Centred on the origin, one pixel = height / 7, letters 6 pixels apart.
    MeshBuilder builder;
    StaticGeometry::AddText(builder, "HH", 0.7f, 0.02f, Matrix4(1.f), Color::White());
    auto mesh = builder.Build();
    mesh->RecalculateBounds();
    EXPECT_NEAR(mesh->bounds().min().x, -0.55f, 1e-4f);
    EXPECT_NEAR(mesh->bounds().max().x, 0.55f, 1e-4f);
    EXPECT_NEAR(mesh->bounds().max().y, 0.35f, 1e-4f);
}

TEST_F(WorldTest, ChainLinkIsSeeThroughAndCastsNoSolidShadow) {
    // A chain-link panel is one see-through piece; its shadow would be a solid sheet, so it
    // lives in scenery that casts none. Walls and the roads carry their surface detail.
    std::vector<StaticGeometry*> scenery;
    world->GetComponentsInChildren(scenery, true);
    int panels = 0, concrete = 0, asphalt = 0, sandbags = 0;
    for (StaticGeometry* s : scenery)
        for (const GeometryPiece& p : s->pieces) {
            if (p.surface == "ChainLink") {
                ++panels;
                EXPECT_FALSE(s->castShadows) << s->gameObject()->name;
            }
            concrete += p.surface == "Concrete";
            asphalt += p.surface == "Asphalt";
            sandbags += p.surface == "Sandbag";
            SurfaceKind kind;
            EXPECT_TRUE(StaticGeometry::SurfaceKindOf(p.surface, kind)) << p.surface;
        }
    EXPECT_GT(panels, 10);
    EXPECT_GT(concrete, 10);
    EXPECT_GT(asphalt, 1);
    EXPECT_GT(sandbags, 20);
}

TEST_F(WorldTest, TheEveningComesOverItsBlendAndANewDayStartsInDaylight) {
    auto* light = world->GetComponentInChildren<DayLight>(true);
    ASSERT_NE(light, nullptr);
    Light* sun = light->sun.Get();
    SceneEnvironment* env = light->environment.Get();
    ASSERT_NE(sun, nullptr);
    ASSERT_NE(env, nullptr);
    ASSERT_FALSE(light->lamps.empty());
    Light* lamp = light->lamps.front().Get();
    ASSERT_NE(lamp, nullptr);
    const float dayLamp = lamp->intensity;
    const Vector3 daySun = sun->direction();
    EXPECT_NEAR(env->settings.ambientColor.b, light->day.ambient.b, 1e-4f);

    light->SetEvening(true);
    for (float t = 0; t < light->blendTime * 0.5f; t += 1 / 60.f) engine->Step(1 / 60.f);
    EXPECT_GT(light->Evening(), 0.3f);
    EXPECT_LT(light->Evening(), 0.7f) << "the light turns over its blend time, not at once";
    for (float t = 0; t < light->blendTime * 0.6f; t += 1 / 60.f) engine->Step(1 / 60.f);
    EXPECT_FLOAT_EQ(light->Evening(), 1.f);
    // A low sun from the west, warm; blue shadow; the lamps up.
    EXPECT_GT(sun->direction().x, 0.5f) << "the evening sun shines from the west";
    EXPECT_LT(sun->direction().y, -0.2f);
    EXPECT_GT(glm::dot(sun->direction(), daySun), -1.f);
    EXPECT_GT(sun->color.r, sun->color.b + 0.3f);
    EXPECT_GT(env->settings.ambientColor.b, env->settings.ambientColor.r + 0.1f);
    EXPECT_GT(lamp->intensity, dayLamp * 1.5f);

    light->SetEvening(false, true);
    EXPECT_FLOAT_EQ(light->Evening(), 0.f);
    EXPECT_NEAR(lamp->intensity, dayLamp, 1e-4f);
    EXPECT_NEAR(glm::dot(sun->direction(), daySun), 1.f, 1e-4f);
}

TEST(StaticGeometry, TheSurfaceKindRidesInTheVertexAlpha) {
    struct Case {
        const char* surface;
        SurfaceKind kind;
    };
    for (const Case& c : {Case{"", SurfaceKind::Plain}, Case{"Concrete", SurfaceKind::Concrete},
                          Case{"ChainLink", SurfaceKind::ChainLink},
                          Case{"Wood", SurfaceKind::Wood}, Case{"Marble", SurfaceKind::Plain}}) {
        GeometryPiece p;
        p.surface = c.surface;
        p.color = Color{0.2f, 0.4f, 0.6f, 0.5f};  // a colour's own alpha never picks a surface
        auto mesh = StaticGeometry::BuildMesh({p}, "case");
        ASSERT_FALSE(mesh->colors().empty());
        for (const Color& v : mesh->colors()) {
            EXPECT_FLOAT_EQ(v.a, SurfaceAlpha(c.kind)) << c.surface;
            EXPECT_FLOAT_EQ(v.b, 0.6f);
        }
    }
    // Only scenery with a surface draws the detail (a cheaper program for the rest).
    Engine engine;
    for (bool surfaced : {false, true}) {
        GameObject* go = CreateObject(surfaced ? "Surfaced" : "Plain");
        auto* geometry = go->AddComponent<StaticGeometry>();
        GeometryPiece p;
        if (surfaced) p.surface = "Asphalt";
        geometry->pieces = {p};
        geometry->Awake();
        auto* renderer = go->GetComponent<MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        EXPECT_EQ(renderer->sharedMaterial()->IsKeywordEnabled(kSurfaceDetailKeyword), surfaced);
    }
}

}  // namespace
}  // namespace gw
