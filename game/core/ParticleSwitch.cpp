/*
 * Reads the level once, in Start, so QualitySetup must have applied it by then; before that it
 * reads 1.
 */
#include "game/core/ParticleSwitch.h"

#include "game/core/QualitySetup.h"

namespace gw {

void ParticleSwitch::Start() {
    if (QualitySetup::CurrentLevel() != 0) return;
    GameObject* target = effect ? effect.Get() : gameObject();
    target->SetActive(false);
}

GW_REGISTER_COMPONENT(ParticleSwitch);

}  // namespace gw
