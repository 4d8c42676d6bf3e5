#pragma once
// The look of a zombie, made when the template is created: a survivor's body in torn
// clothes with the grey-green skin of a definite infector, on a small skeleton (hips, chest,
// head, arms, legs) that the ZombiePoser moves. One mesh per bone, shared by every zombie of
// the same look.
#include "engine/core/GameObject.h"

namespace gw {

class ZombieModel final : public Component {
    GW_COMPONENT(ZombieModel)
public:
    static constexpr int kLookCount = 2;

    /// 0: torn shirt and work trousers; 1: ripped jacket and jeans, bald.
    int look = 0;

    void Visit(FieldVisitor& v) override;
    void Awake() override;
};

}  // namespace gw
