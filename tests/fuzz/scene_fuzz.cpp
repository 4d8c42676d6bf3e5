// Any bytes as a scene file: parsed as the game parses its files, loaded into the scene of a
// fresh headless engine (prefabs from the game's content may be named), one frame stepped.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneFile.h"
#include "engine/io/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    gw::Json doc = gw::ParseJsonText(text);
    if (doc.is_discarded()) return 0;
    gw::EngineConfig config;
    config.headless = true;
    gw::Engine engine(config);
    gw::Scene* scene = gw::SceneManager::GetActiveScene();
    if (!scene) return 0;
    std::string error;
    if (gw::LoadSceneJson(doc, "fuzz", *scene, error)) engine.Step(1 / 60.f);
    return 0;
}
