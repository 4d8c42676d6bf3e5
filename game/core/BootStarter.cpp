#include "game/core/BootStarter.h"

#include "engine/core/Scene.h"

namespace gw {

void BootStarter::Start() {
    SceneManager::LoadScene(kMainMenuScene);
}

GW_REGISTER_COMPONENT(BootStarter);

}  // namespace gw
