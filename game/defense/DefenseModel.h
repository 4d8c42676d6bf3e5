#pragma once
// The look of a night object part, made from low-poly pieces when it wakes: it gives the
// MeshRenderer on its object the model named by `part`. Parts: "Truck", "TruckCover",
// "Drone", "DroneRotor", "MagazineGun", "Launcher", "RotaryBody", "RotaryBarrel", "Bullet",
// "Shell", "Lure", "StrikeMarker", "LineMarker", "Blast", "Smoke", "Impact0".."Impact5".
#include <memory>
#include <string>

#include "engine/core/GameObject.h"

namespace gw {

class Mesh;

class DefenseModel final : public Component {
    GW_COMPONENT(DefenseModel)
public:
    std::string part;
    /// Drawn without light (markers, muzzle flashes, the blast's glow).
    bool unlit = false;
    /// Keeps its colour when the drone view greys the picture (the blast's fire, blood).
    bool keepsColour = false;

    void Visit(FieldVisitor& v) override;
    void Awake() override;

    /// The model of a part (made once, then shared); null for an unknown name.
    static std::shared_ptr<Mesh> Build(const std::string& part);
};

}  // namespace gw
