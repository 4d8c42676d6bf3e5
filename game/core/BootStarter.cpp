/*
 * Puts the text palette in place, then requests the main menu scene.
 */
#include "game/core/BootStarter.h"

#include "engine/core/Scene.h"
#include "game/core/GameUtils.h"

namespace gw {

void BootStarter::Start() {
    GameUtils::UseTextPalette();
    SceneManager::LoadScene(kMainMenuScene);
}

GW_REGISTER_COMPONENT(BootStarter);

}  // namespace gw
