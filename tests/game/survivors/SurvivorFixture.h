/*
 * Gives each test its own empty data directory and a seeded engine, then lets the test advance
 * game time in frames of 1/60 s. SetUp points paths and preferences at that directory before the
 * first engine starts, and StartEngine builds the scene through BuildCheckpoint. A test may call
 * StartEngine again, for another seed or for a new run over the same data directory. The component
 * pointers below are then set anew, and pointers a test kept from the earlier scene must not be
 * used again.
 */
#pragma once
// A headless checkpoint for survivor tests: a walkable floor with its navigation mesh, the
// day counter, the money keeper (its own start-up switched off, the ledger fresh), the
// spawner with its places, the base manager with the two confiscation tables, and helpers
// to make survivors from the real templates and to step time.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/io/Localization.h"
#include "engine/io/Paths.h"
#include "engine/io/Preferences.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSource.h"
#include "game/base/BaseManager.h"
#include "game/base/ConfiscationGrid.h"
#include "game/base/TableCell.h"
#include "game/core/GameDataManager.h"
#include "game/core/GameUtils.h"
#include "game/days/DayManager.h"
#include "game/survivors/BaseResidents.h"
#include "game/survivors/Luggage.h"
#include "game/survivors/LuggageItem.h"
#include "game/survivors/NameLists.h"
#include "game/survivors/Survivor.h"
#include "game/survivors/SurvivorSpawner.h"

namespace gw::testing {

// Returns an empty directory named after the label, the running test and the process id, such as
// survivors-LuggageAtTable.FillingNeverPassesTheTable-4242. The process id keeps test programs
// running side by side apart. A second call with the same label in the same test wipes what the
// first one held.
inline std::filesystem::path FreshSurvivorDir(const std::string& label) {
    const char* root = std::getenv("GW_TEST_TMP");
    std::filesystem::path base =
        root && *root ? std::filesystem::path(root) : std::filesystem::temp_directory_path();
    // Null when no test is running, hence the fallback name below.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = label + "-" +
                       (info ? std::string(info->test_suite_name()) + "." + info->name() : "none") +
                       "-" + std::to_string(::getpid());
    // Parameterized tests have slashes in their names, which would otherwise turn into nested
    // directories.
    for (char& c : name)
        if (c == '/') c = '_';
    std::filesystem::path dir = base / name;
    // Process ids are reused, so an earlier run may have left a directory of the same name.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

class SurvivorFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.f / 60.f;

    // These settings are reached through static calls and outlive a single test, so they are
    // reloaded once the new directory is set and before the engine starts.
    void SetUp() override {
        dataDir = FreshSurvivorDir("survivors");
        Paths::SetDataDir(dataDir);
        Preferences::Reload();
        GameUtils::ForgetCachedSettings();
        GameUtils::SetAutoSupplyEnabled(false);
        Localization::Reload();
        StartEngine();
    }
    void TearDown() override {
        // The engine goes first, while the data directory is still the test's own.
        engine.reset();
        Preferences::Reload();
        Paths::SetDataDir({});
    }

    /// A fresh engine and checkpoint, as a new run of the program would have.
    void StartEngine(std::uint64_t seed = 11) {
        // Assigning the new engine alone would construct it before the old one was destroyed, and
        // two would exist for a moment.
        engine.reset();
        EngineConfig config;
        config.seed = seed;
        engine = std::make_unique<Engine>(config);
        BuildCheckpoint();
    }

    void BuildCheckpoint() {
        GameObject* floor = CreateObject("Floor");
        // A slab 1 high centred at -0.5 has its top at y = 0, the height of the spawn, queue and
        // check points.
        floor->transform()->SetPosition({0, -0.5f, 0});
        auto* source = floor->AddComponent<NavMeshSource>();
        source->kind = NavMeshSourceKind::Walkable;
        source->size = {60, 1, 60};
        // The mesh is built from the sources present, so the floor has to come first. ASSERT_TRUE
        // returns from this function alone: on failure nothing below is made, yet a test that
        // called StartEngine itself carries on.
        ASSERT_TRUE(Engine::Current().Service<NavMesh>().Build());

        // The money keeper without its own start-up (the test decides the day).
        GameObject* dataObject = CreateObject("GameDataManager");
        data = dataObject->AddComponent<GameDataManager>();
        data->SetEnabled(false);
        data->ResetLedger();

        days = CreateObject("DayManager")->AddComponent<DayManager>();
        CreateObject("NameLists")->AddComponent<NameLists>();

        GameObject* spawnerObject = CreateObject("SurvivorSpawner");
        spawner = spawnerObject->AddComponent<SurvivorSpawner>();
        spawner->spawnPoints = {Ref<Transform>(Point("SpawnPoint", {-20, 0, 0}))};
        spawner->queueAnchor = Ref<Transform>(Point("QueueAnchor", {0, 0, 6}));
        spawner->mainLuggagePoint = Ref<Transform>(Point("MainLuggagePoint", {2, 0, 1}));
        spawner->mainCheckPoint = Ref<Transform>(Point("MainCheckPoint", {0, 0, 1}));
        spawner->quarantineLuggagePoint =
            Ref<Transform>(Point("QuarantineLuggagePoint", {12, 0, 1}));
        spawner->quarantineCheckPoint = Ref<Transform>(Point("QuarantineCheckPoint", {10, 0, 1}));
        spawner->quarantineArea = Ref<Transform>(Point("QuarantineArea", {15, 0, 10}));
        spawner->liquidationPoint = Ref<Transform>(Point("LiquidationPoint", {-10, 0, -6}));

        base = CreateObject("BaseManager")->AddComponent<BaseManager>();
        // The order matters: ConfiscationGridAt(0) is the main desk's table and
        // ConfiscationGridAt(1) the quarantine's.
        base->confiscationGrids = {
            Ref<ConfiscationGrid>(MakeGrid("MainTable", {3, 0.9f, 0})),
            Ref<ConfiscationGrid>(MakeGrid("QuarantineTable", {13, 0.9f, 0}))};
        block = CreateObject("BaseResidents")->AddComponent<BaseResidents>();
        // Four places at x = -5, -4, -3 and -2; a resident's bedIndex is the position in this
        // list, so bed 2 is the one at x = -3.
        for (int i = 0; i < 4; ++i)
            block->restingPlaces.push_back(
                Ref<Transform>(Point("Rest" + std::to_string(i), {-5.f + i, 0, 12})));
    }

    /// The base's part of the save and of a load in the game's order: the buildings, then the
    /// residents and the quarantine.
    void SaveBase() {
        base->Save();
        block->Save();
    }
    void RestoreBase() {
        base->Restore();
        block->Restore();
    }

    Transform* Point(const std::string& name, const Vector3& at) {
        GameObject* go = CreateObject(name);
        go->transform()->SetPosition(at);
        return go->transform();
    }

    /// A 7 x 3 table: cells 0.2 m apart along x (columns) and z (rows).
    ConfiscationGrid* MakeGrid(const std::string& name, const Vector3& at) {
        GameObject* go = CreateObject(name);
        go->transform()->SetPosition(at);
        auto* grid = go->AddComponent<ConfiscationGrid>();
        grid->dropTransform = Ref<Transform>(Point(name + "Drop", at + Vector3(0, 0, -0.4f)));
        for (int row = 0; row < ConfiscationGrid::kRows; ++row)
            for (int column = 0; column < ConfiscationGrid::kColumns; ++column) {
                GameObject* c = CreateObject(
                    name + "Cell" + std::to_string(row) + std::to_string(column), go->transform());
                // Local to the table: row 2, column 1 lies at (0.2, 0, 0.4), which for the main
                // table at (3, 0.9, 0) is (3.2, 0.9, 0.4) in the world.
                c->transform()->SetLocalPosition({column * 0.2f, 0, row * 0.2f});
                auto* cell = c->AddComponent<TableCell>();
                cell->row = row;
                cell->column = column;
                grid->cells.push_back(Ref<TableCell>(cell));
            }
        // Comes after the loop, when all 21 cells are listed with their row and column set.
        grid->IndexCells();
        return grid;
    }

    void SetDay(int day) { days->SetDay(day); }

    /// A survivor of that sex from the real template, built for `profile` at `at`.
    Survivor* Spawned(Sex sex, const SurvivorProfile& profile, const Vector3& at = {0, 0, 3}) {
        Survivor* s = spawner->CreateSurvivorOfSex(sex);
        EXPECT_NE(s, nullptr);
        // An ASSERT cannot be used in a function that returns a value, so the null case leaves by
        // hand after the failure is reported.
        if (!s) return nullptr;
        SurvivorProfile p = profile;
        // The sex text comes from the survivor made, replacing whatever the caller's profile says.
        p.sexText = s->SexName();
        s->Spawn(at, p);
        // Building takes many frames. If it is not done in 5 s the test is marked failed, but the
        // unfinished survivor is still returned.
        EXPECT_TRUE(RunUntil([s] { return s->isSpawned; }, 5.f));
        return s;
    }

    /// Steps frames until `done` holds; false after `seconds` of game time.
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        const double end = Time::timeAsDouble() + seconds;
        while (Time::timeAsDouble() < end) {
            // Tested before stepping, so a condition that already holds costs no frame.
            if (done()) return true;
            engine->Step(kFrame);
        }
        // Without this last look, a condition met by the final frame would be reported as missed.
        return done();
    }

    void Run(float seconds) {
        // The small allowance absorbs rounding in the summed frame times: 0.6 s is 36 frames, and
        // a sum landing just below the end would otherwise add a 37th.
        const double end = Time::timeAsDouble() + seconds - 1e-6;
        while (Time::timeAsDouble() < end) engine->Step(kFrame);
    }

    // Looking up with at() throws for a category the ledger does not hold, instead of passing it
    // off as zero.
    int LedgerAmount(LedgerCategory type) const { return data->Ledger().at(type).amount; }
    int LedgerCount(LedgerCategory type) const { return data->Ledger().at(type).count; }

    std::filesystem::path dataDir;
    std::unique_ptr<Engine> engine;
    // Not owned: these point at components in the current engine's scene and are filled in by
    // BuildCheckpoint.
    GameDataManager* data = nullptr;
    DayManager* days = nullptr;
    SurvivorSpawner* spawner = nullptr;
    BaseManager* base = nullptr;
    BaseResidents* block = nullptr;
};

}  // namespace gw::testing
