#include "game/player/CameraRig.h"

namespace gw {

// Filled in with the player movement work.
void CameraRig::Visit(FieldVisitor& v) { GW_FIELD(v, bobTransform); }

GW_REGISTER_COMPONENT(CameraRig);

}  // namespace gw
