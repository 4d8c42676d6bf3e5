/*
 * Gives each test its own data folder and its own Engine, then fills the scene with the few
 * objects an inspection needs. SetUp picks the folder before it reloads preferences and
 * localization and starts the engine, and TearDown releases them in the opposite direction. In
 * between, a test adds survivors with MakeSurvivor and moves time on with Step, Run or RunUntil,
 * which all advance the same engine by the same fixed frame.
 */
#pragma once
// A headless checkpoint desk for the tools and the tablet pages: a camera at the origin
// looking along +z (the aim ray), survivors as boxes on the survivor layer in front of it,
// the day counter, the money keeper with its own start-up switched off, and time steps.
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
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/io/Localization.h"
#include "engine/io/Paths.h"
#include "engine/io/Preferences.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/core/GameDataManager.h"
#include "game/core/GameUtils.h"
#include "game/days/DayManager.h"
#include "game/survivors/Survivor.h"

namespace gw::testing {

// Returns an empty folder named after the running test and the process, so that tests running side
// by side do not share files. Test "Reads/0" of suite "Desk" in process 412 gets
// "inspection-Desk.Reads_0-412".
inline std::filesystem::path FreshInspectionDir() {
    const char* root = std::getenv("GW_TEST_TMP");
    // An empty variable counts as unset; otherwise the folder would land in the working directory.
    std::filesystem::path base =
        root && *root ? std::filesystem::path(root) : std::filesystem::temp_directory_path();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name =
        "inspection-" +
        (info ? std::string(info->test_suite_name()) + "." + info->name() : std::string("none")) +
        "-" + std::to_string(::getpid());
    // Parameterised tests have slashes in their names, which would otherwise split the name into
    // nested folders.
    for (char& c : name)
        if (c == '/') c = '_';
    std::filesystem::path dir = base / name;
    // Process numbers come round again, so an earlier run may have left a folder of this name.
    // Removing one that does not exist is no error.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

class InspectionFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.f / 60.f;
    static constexpr int kSurvivorLayer = 10;

    void SetUp() override {
        dataDir = FreshInspectionDir();
        // Comes before the reloads, which would otherwise still work with the previous folder.
        Paths::SetDataDir(dataDir);
        Preferences::Reload();
        GameUtils::ForgetCachedSettings();
        Localization::Reload();
        EngineConfig config;
        // A fixed seed makes random choices repeat from run to run.
        config.seed = 5;
        engine = std::make_unique<Engine>(config);
        Input::Scripted().Clear();

        GameObject* view = CreateObject("MainCamera");
        view->tag = "MainCamera";
        camera = view->AddComponent<Camera>();
        data = CreateObject("GameDataManager")->AddComponent<GameDataManager>();
        data->SetEnabled(false);
        days = CreateObject("DayManager")->AddComponent<DayManager>();
    }

    void TearDown() override {
        Input::Scripted().Clear();
        // The engine goes while the data folder is still set, so anything written during its
        // shutdown stays inside that folder.
        engine.reset();
        Preferences::Reload();
        Paths::SetDataDir({});
    }

    /// A survivor the aim ray meets, `distance` metres ahead (off to the side with `x`).
    Survivor* MakeSurvivor(const SurvivorProfile& profile, float distance = 1.5f, float x = 0.f) {
        GameObject* go = CreateObject(profile.firstName.empty() ? "Survivor" : profile.firstName);
        go->transform()->SetPosition({x, 0, distance});
        go->layer = kSurvivorLayer;
        auto* box = go->AddComponent<BoxCollider>();
        box->SetSize({0.6f, 2.f, 0.4f});
        auto* survivor = go->AddComponent<Survivor>();
        survivor->SetProfile(profile);
        // Passes the new position to physics at once, so a ray cast before the next step can
        // already meet the box.
        Physics::SyncTransforms();
        return survivor;
    }

    static SurvivorProfile Profile(const std::string& first, float temperature = 36.4f,
                                   float pulse = 80.f, bool infected = false,
                                   DetectorSignal signal = DetectorSignal::None) {
        SurvivorProfile p;
        p.firstName = first;
        p.lastName = "Varga";
        p.sexText = "FEMALE";
        p.age = 34;
        p.detailOne = "Farmer";
        p.detailTwo = "From the east";
        p.temperature = temperature;
        p.pulse = pulse;
        p.isInfected = infected;
        p.detectorSignal = signal;
        return p;
    }

    /// Turns the view away from everything (nothing aimed at).
    void LookAway() { camera->transform()->SetEulerAngles({0, 180, 0}); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine->Step(kFrame);
    }

    void Run(float seconds) {
        // The small allowance stops rounding from adding a frame: 0.5 s is 30 frames, even if
        // their sum falls a hair short. Other spans are rounded up to whole frames.
        const double end = Time::timeAsDouble() + seconds - 1e-6;
        while (Time::timeAsDouble() < end) engine->Step(kFrame);
    }

    bool RunUntil(const std::function<bool()>& done, float seconds) {
        // The condition is tested before each step and once more when time is up, so a result from
        // the last frame still counts and a condition that already holds costs no step.
        const double end = Time::timeAsDouble() + seconds;
        while (Time::timeAsDouble() < end) {
            if (done()) return true;
            engine->Step(kFrame);
        }
        return done();
    }

    std::filesystem::path dataDir;
    // Owns the running game. The pointers below are set after it is created and must not be used
    // once TearDown has reset it.
    std::unique_ptr<Engine> engine;
    Camera* camera = nullptr;
    GameDataManager* data = nullptr;
    DayManager* days = nullptr;
};

}  // namespace gw::testing
