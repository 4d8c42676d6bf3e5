// Any bytes as the Save.txt of a game the player continues: the real game scene loads it, so
// every owner reads its own entry and holds it to the game's limits, and the first seconds of
// the day are played on what came back.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/io/Localization.h"
#include "engine/io/Paths.h"
#include "engine/io/Preferences.h"
#include "game/core/GameDataManager.h"
#include "game/core/GameUtils.h"
#include "game/core/SaveData.h"

namespace fs = std::filesystem;

namespace {

const fs::path& DataDir() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("gw-fuzz-save-" + std::to_string(::getpid()));
        fs::create_directories(d);
        gw::Paths::SetDataDir(d);
        gw::Localization::Reload();
        return d;
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path& dir = DataDir();
    // Everything but the navigation cache, which would only be built again.
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename() != "navcache") fs::remove_all(e.path());
    {
        std::ofstream out(gw::SaveFilePath(), std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    gw::Preferences::Reload();
    gw::Preferences::SetInt(gw::GameDataManager::kSaveFlag, 1);
    gw::GameUtils::ForgetCachedSettings();
    gw::GameUtils::SetInGameSession(true);
    gw::ForgetLastSaveWrite();
    {
        gw::EngineConfig config;
        config.headless = true;
        gw::Engine engine(config);
        gw::SceneManager::LoadScene("GameScene");
        // The save is read a moment after the scene starts; then the restored crates and
        // survivors come back over the next frames.
        const double end = gw::Time::timeAsDouble() + 1.0;
        while (gw::Time::timeAsDouble() < end) engine.Step(1 / 20.f);
    }
    gw::GameUtils::SetInGameSession(false);
    return 0;
}
