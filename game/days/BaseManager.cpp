#include "game/days/BaseManager.h"

namespace gw {

// Filled in with the base work.
int BaseManager::ResidentsCount() const { return 0; }
int BaseManager::QuarantineCount() const { return 0; }
Survivor* BaseManager::FirstQuarantined() const { return nullptr; }
DefensePC* BaseManager::DefenseComputer() const { return nullptr; }
void BaseManager::StartDay() {}
void BaseManager::EndDay() {}
void BaseManager::Save() {}
void BaseManager::Restore() {}

GW_REGISTER_COMPONENT(BaseManager);

}  // namespace gw
