/*
 * Moves one door part between its poses with a tween. Open picks the side and its pose, Close goes
 * back by the same side, and both end in MoveTo, which replaces the movement under way and starts
 * a short timer for the caller's action on arrival.
 */
#include "game/player/DoorLeaf.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"

namespace gw {

namespace {

const Vector3* PoseAt(const std::vector<Vector3>& poses, int index) {
    // An index past the end uses the last pose, so a single entry serves both sides: index 1 of
    // one pose gives element 0.
    if (poses.empty()) return nullptr;
    return &poses[static_cast<std::size_t>(
        std::clamp(index, 0, static_cast<int>(poses.size()) - 1))];
}

}  // namespace

void DoorLeaf::Visit(FieldVisitor& v) {
    GW_FIELD(v, swings);
    GW_FIELD(v, closedPoses);
    GW_FIELD(v, openPoses);
    GW_FIELD(v, sidePoints);
    GW_FIELD(v, openTime);
    GW_FIELD(v, closeTime);
    GW_FIELD(v, audio);
    GW_FIELD(v, openClip);
    GW_FIELD(v, closeClip);
}

void DoorLeaf::OnDestroy() {
    DelayTimer::Cancel(actionTimer_);
}

int DoorLeaf::NearestSide(const Vector3& pos) const {
    int best = 0;
    float bestDistance = 0.f;
    bool found = false;
    for (std::size_t i = 0; i < sidePoints.size(); ++i) {
        const Transform* p = sidePoints[i].Get();
        // Missing points are skipped but keep their index, which must match the entries of the
        // pose lists.
        if (!p) continue;
        const float d = glm::length(p->position() - pos);
        if (!found || d < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = d;
            found = true;
        }
    }
    return best;
}

void DoorLeaf::PlayClip(const std::string& name) {
    AudioSource* source = audio.Get();
    if (!source || name.empty()) return;
    if (AudioClipPtr clip = FindAudioClip(name)) source->PlayOneShot(clip);
}

void DoorLeaf::Open(const Vector3& pos, std::function<void()> action) {
    moving = true;
    PlayClip(openClip);
    if (swings) side = NearestSide(pos);
    // Without a pose the leaf tweens to where it already is, so the time still passes and the
    // action still runs.
    const Vector3* pose = PoseAt(openPoses, swings ? side : 0);
    MoveTo(pose ? *pose : (swings ? transform()->localEulerAngles() : transform()->localPosition()),
           openTime, std::move(action));
}

void DoorLeaf::Close(std::function<void()> action) {
    PlayClip(closeClip);
    // Swinging leaves close to the closed pose of the side they opened to.
    const Vector3* pose = PoseAt(closedPoses, swings ? side : 0);
    MoveTo(pose ? *pose : (swings ? transform()->localEulerAngles() : transform()->localPosition()),
           closeTime, std::move(action));
}

void DoorLeaf::MoveTo(const Vector3& pose, float time, std::function<void()> action) {
    tween_.Kill();
    // An action still waiting out its delay from the previous movement is dropped here.
    DelayTimer::Cancel(actionTimer_);
    Transform* t = transform();
    tween_ =
        swings ? tween::LocalRotate(t, math::Euler(pose), time) : tween::LocalMove(t, pose, time);
    // The action waits for kActionDelay on a timer, whose handle is kept so that a new movement or
    // OnDestroy can cancel it.
    tween_.SetEase(Ease::InOutSine).OnComplete([this, action = std::move(action)] {
        moving = false;
        if (action)
            actionTimer_ = DelayTimer::Register(kActionDelay, action, {}, false, false, this);
    });
}

GW_REGISTER_COMPONENT(DoorLeaf);

}  // namespace gw
