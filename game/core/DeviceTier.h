#pragma once
// The device's graphics tier, judged from its platform, model and graphics chip name:
// high, low, or (neither flag) the middle. On the desktop the model is empty and the chip
// name is the driver's renderer string.
#include <string>

namespace gw {

struct DeviceFacts {
    bool isIOS = false;
    bool isAndroid = false;
    std::string model;     // empty on the desktop
    std::string chipName;  // GL_RENDERER
    bool supportsInstancing = true;
};

struct DeviceTier {
    bool isHighTier = false;
    bool isLowTier = false;
    /// Drawn by the CPU (Mesa's llvmpipe or softpipe, SwiftShader): a first run takes the
    /// lowest level, which draws cheaply enough there.
    bool isSoftware = false;

    /// The tests in their fixed order; they only ever set flags, so a chip can be both.
    static DeviceTier Classify(const DeviceFacts& facts);
    /// The facts of the device the program runs on.
    static DeviceFacts CurrentFacts();
    /// The current device's tier, judged once and kept.
    static const DeviceTier& Current();
    /// Judges the device again on the next Current() (tests).
    static void Forget();
};

}  // namespace gw
