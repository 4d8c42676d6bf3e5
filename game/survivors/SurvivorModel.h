#pragma once
// The look of a survivor template, made from low-poly pieces when the template is created:
// a procedural skeleton, every variant of the eight body slots (each a part object whose
// pieces follow their bones), the eyes, the mark definitions, the ragdoll body and hit box,
// the bag on its carry point, the photo camera and the marker anchor. It fills the
// Survivor component on the same object, and must come before it in the template.
#include "engine/core/GameObject.h"
#include "game/survivors/SurvivorTypes.h"

namespace gw {

class Survivor;

class SurvivorModel final : public Component {
    GW_COMPONENT(SurvivorModel)
public:
    /// The physics layer of survivors (hit box and parts): what weapons and the view ray hit.
    static constexpr int kSurvivorLayer = 10;

    Sex sex = Sex::Male;

    void Visit(FieldVisitor& v) override;
    void Awake() override;

private:
    void BuildSkeleton();
    void BuildParts(Survivor& survivor);
    void BuildRig(Survivor& survivor);
};

}  // namespace gw
