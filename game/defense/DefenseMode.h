#pragma once
// The two kinds of night defense.
namespace gw {

enum class DefenseMode {
    GateDefense = 0,   // the free drone over the gate
    ConvoyEscort = 1,  // the escort drone above the evacuation convoy
};

}  // namespace gw
