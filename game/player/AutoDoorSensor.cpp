#include "game/player/AutoDoorSensor.h"

namespace gw {

std::string AutoDoorSensor::GetHint() { return {}; }
bool AutoDoorSensor::CanInteract() { return true; }
bool AutoDoorSensor::IsEngaged() { return true; }
// Filled in with the doors work.
void AutoDoorSensor::Interact(Collider*) {}
void AutoDoorSensor::Release(Collider*) {}

void AutoDoorSensor::Visit(FieldVisitor& v) { GW_FIELD(v, autoOpen); }

GW_REGISTER_COMPONENT(AutoDoorSensor);

}  // namespace gw
