// Any bytes as a prefab file: instantiated into the scene of a fresh headless engine (it may
// name the game's own prefabs inside it), one frame stepped.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneFile.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path file =
        fs::temp_directory_path() / ("gw-fuzz-prefab-" + std::to_string(::getpid()) + ".json");
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    gw::EngineConfig config;
    config.headless = true;
    gw::Engine engine(config);
    gw::Scene* scene = gw::SceneManager::GetActiveScene();
    if (!scene) return 0;
    std::string error;
    if (gw::InstantiatePrefabFile(file, *scene, nullptr, error)) engine.Step(1 / 60.f);
    return 0;
}
