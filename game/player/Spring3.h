#pragma once
// A damped spring on three axes, stepped with a fixed number of substeps per physics step
// and held inside a box. The camera rig carries its recoil and sway on two of them.
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

namespace gw {

struct Spring3 {
    float stiffness = 100.f;
    float damping = 10.f;
    Vector3 position{0};
    Vector3 velocity{0};
    Vector3 minimum{-1};
    Vector3 maximum{1};
    int substeps = 8;

    Spring3() = default;
    Spring3(float stiffness_, float damping_, const Vector3& minimum_, const Vector3& maximum_,
            int substeps_)
        : stiffness(stiffness_),
          damping(damping_),
          minimum(minimum_),
          maximum(maximum_),
          substeps(substeps_) {}

    /// Advances `deltaTime` seconds in `substeps` equal parts (semi-implicit Euler per axis).
    void Step(float deltaTime);
    void AddVelocity(const Vector3& v) { velocity += v; }

    void Visit(FieldVisitor& v) {
        GW_FIELD(v, stiffness);
        GW_FIELD(v, damping);
        GW_FIELD(v, minimum);
        GW_FIELD(v, maximum);
        GW_FIELD(v, substeps);
    }
};

}  // namespace gw
