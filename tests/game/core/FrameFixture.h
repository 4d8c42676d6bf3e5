#pragma once
// A headless engine with its own data dir, fresh preferences and settings, for tests of the
// game frame. Time advances with Run().
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/io/Localization.h"
#include "engine/io/Paths.h"
#include "engine/io/Preferences.h"
#include "game/core/GameUtils.h"

namespace gw::testing {

inline std::filesystem::path FreshTestDir(const std::string& label) {
    const char* root = std::getenv("GW_TEST_TMP");
    std::filesystem::path base =
        root && *root ? std::filesystem::path(root) : std::filesystem::temp_directory_path();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = label + "-" +
                       (info ? std::string(info->test_suite_name()) + "." + info->name() : "none") +
                       "-" + std::to_string(::getpid());
    for (char& c : name)
        if (c == '/') c = '_';
    std::filesystem::path dir = base / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

/// A scene file of tests/data/scenes.
inline std::filesystem::path TestScene(const std::string& name) {
    // Not __FILE__: the compiler cache may make it relative to the build dir.
    return std::filesystem::path(GW_DATA_DIR).parent_path() / "tests" / "data" / "scenes" / name;
}

inline std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteAll(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

class FrameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir = FreshTestDir("frame");
        Paths::SetDataDir(dataDir);
        Preferences::Reload();
        GameUtils::ForgetCachedSettings();
        GameUtils::SetInGameSession(false);
        Localization::Reload();
        StartEngine();
    }
    void TearDown() override {
        engine.reset();
        Preferences::Reload();
        Paths::SetDataDir({});
    }

    /// A new engine, like a new run of the program (the old one is shut down first, so its
    /// scenes end as they would when the game closes).
    void StartEngine(std::uint64_t seed = 7) {
        engine.reset();
        EngineConfig config;
        config.seed = seed;
        engine = std::make_unique<Engine>(config);
    }
    /// Closes the game: scenes end, preferences are written, memory forgets everything.
    void Restart() {
        engine.reset();
        Preferences::Save();
        Preferences::Reload();
        GameUtils::ForgetCachedSettings();
        StartEngine();
    }

    void Run(float seconds, float frame = 1.f / 60.f) {
        const double end = Time::timeAsDouble() + seconds - 1e-6;
        while (Time::timeAsDouble() < end) engine->Step(frame);
    }

    std::filesystem::path SaveFile() const { return dataDir / "Save.txt"; }

    std::filesystem::path dataDir;
    std::unique_ptr<Engine> engine;
};

}  // namespace gw::testing
