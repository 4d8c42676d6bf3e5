#pragma once
// The reveal lamp: while it shines, the clothing registered with the reveal effect gives way
// to what is under it (marks on the body), and the lamp's glass glows.
#include "game/inspection/Tool.h"

namespace gw {

class MeshRenderer;
class RevealController;

class RevealLamp final : public Tool {
    GW_COMPONENT(RevealLamp)
public:
    /// The lamp's material that glows while it shines.
    static constexpr int kGlowMaterial = 1;

    // Scene settings.
    Ref<GameObject> lightObject;
    Ref<MeshRenderer> lampRenderer;
    /// Shared with the survivor spawner, which registers the clothing with it; the
    /// spawner's effect when the scene names none.
    Ref<RevealController> revealEffect;

    void Visit(FieldVisitor& v) override;
    void Awake() override;

    void UseStart() override;
    void UseEnd() override;
    /// A lamp put away or switched off while it shines stops shining: the button's release
    /// then reaches another tool (or none), and the whole base would stay undressed.
    void Unequip() override;
    void OnDisable() override;

    bool IsShining() const;

private:
    void Shine(bool on);
    RevealController* Effect();
};

}  // namespace gw
