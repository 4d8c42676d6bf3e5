#pragma once
// One moving part of a door or gate: it slides between two local positions, or swings to the
// open angles of the side the opener stands on and back to that side's closed angles.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/DelayTimer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Tween.h"

namespace gw {

class AudioSource;

class DoorLeaf final : public Component {
    GW_COMPONENT(DoorLeaf)
public:
    static constexpr float kActionDelay = 0.1f;

    // Scene settings.
    /// True: rotates; false: slides.
    bool swings = false;
    /// Sliding: element 0 is the closed local position. Swinging: closed local angles per side.
    std::vector<Vector3> closedPoses;
    /// Sliding: element 0 is the open local position. Swinging: open local angles per side.
    std::vector<Vector3> openPoses;
    /// One reference point per side (swinging leaves).
    std::vector<Ref<Transform>> sidePoints;
    float openTime = 1.f;
    float closeTime = 1.f;
    Ref<AudioSource> audio;
    std::string openClip;
    std::string closeClip;

    // Runtime state.
    /// The side chosen at the last opening.
    int side = 0;
    bool moving = false;

    void Visit(FieldVisitor& v) override;
    void OnDestroy() override;

    /// Opens away from `pos` (the opener's position); `action` runs 0.1 s after it stops.
    void Open(const Vector3& pos, std::function<void()> action = {});
    void Close(std::function<void()> action = {});
    /// The side point nearest to `pos` (the first of equals); 0 without side points.
    int NearestSide(const Vector3& pos) const;

private:
    void MoveTo(const Vector3& pose, float time, std::function<void()> action);
    void PlayClip(const std::string& name);
    TweenHandle tween_;
    TimerHandle actionTimer_ = 0;
};

}  // namespace gw
