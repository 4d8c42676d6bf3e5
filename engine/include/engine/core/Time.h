#pragma once
// Game time. Everything runs on scaled game time unless it asks for unscaled time.
#include <cstdint>

namespace gw {

class Time {
public:
    /// Scaled seconds since the engine started.
    static float time();
    static double timeAsDouble();
    /// Scaled length of this frame; inside FixedUpdate, the fixed step.
    static float deltaTime();
    static float fixedDeltaTime();
    static float unscaledTime();
    static float unscaledDeltaTime();
    static std::uint64_t frameCount();
    static float timeScale();
    static void SetTimeScale(float scale);
};

}  // namespace gw
