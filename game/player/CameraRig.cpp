/*
 * Layers the motion of the player's view. The fixed step advances bob, springs and shake, writes
 * them to bobTransform and then feeds the body's movement back into the springs; the late update
 * sets lean and kick on viewPivot and returns the hand to rest. AddRecoil, Kick and Shake just
 * push springs or restart timers, which those updates play out. FocusOn halts both updates through
 * focused_ until ReleaseFocus has brought the camera home.
 */
#include "game/player/CameraRig.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Tween.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/player/PlayerController.h"
#include "game/ui/CheckpointHud.h"
#include "game/ui/MarkerPool.h"
#include "game/ui/TabletMenu.h"

namespace gw {

namespace {

Ref<CameraRig> gCurrent;

// Lands exactly on `to` once it is within maxDelta, so it cannot overshoot: 0.5 away with a step
// of 0.04 leaves 0.46.
Vector3 MoveTowards(const Vector3& from, const Vector3& to, float maxDelta) {
    const Vector3 d = to - from;
    const float length = glm::length(d);
    if (length <= maxDelta || length == 0.f) return to;
    return from + d / length * maxDelta;
}

}  // namespace

CameraRig* CameraRig::Current() {
    // The scene is searched only while the cached reference is empty; a search that finds nothing
    // leaves it empty, so the next call searches again.
    if (CameraRig* live = gCurrent.Get()) return live;
    if (!Engine::HasCurrent()) return nullptr;
    CameraRig* found = SceneManager::FindObjectOfType<CameraRig>(true);
    gCurrent = Ref<CameraRig>(found);
    return found;
}

void CameraRig::Visit(FieldVisitor& v) {
    GW_FIELD(v, camera);
    GW_FIELD(v, viewPivot);
    GW_FIELD(v, body);
    GW_FIELD(v, bobTransform);
    GW_FIELD(v, handHolder);
    GW_FIELD(v, player);
    GW_FIELD(v, bobAmount);
    GW_FIELD(v, bobBlendSpeed);
    GW_FIELD(v, shakeMagnitude);
    GW_FIELD(v, shakeFrequency);
    GW_FIELD(v, lean);
}

void CameraRig::Awake() {
    gCurrent = Ref<CameraRig>(this);
    if (!player) player = Ref<PlayerController>(GetComponent<PlayerController>());
    // The player's authored view (60 unless the prefab says otherwise).
    if (Camera* c = camera.Get()) c->fieldOfView = player ? player->normalFieldOfView : 60.f;
    if (Transform* hand = handHolder.Get()) handRestPosition_ = hand->localPosition();
}

void CameraRig::Start() {
    if (Transform* bob = bobTransform.Get()) bobRestPosition_ = bob->localPosition();
    // Sets the baseline for the first fixed step. Without it the body's whole world position would
    // count as movement and jolt the springs.
    CaptureBody();
}

void CameraRig::OnDestroy() {
    // A rig that took over in its own Awake stays current when an older one goes.
    if (gCurrent.Get() == this) gCurrent.Reset();
}

void CameraRig::CaptureBody() {
    if (Transform* b = body.Get()) {
        lastBodyPosition_ = b->position();
        lastBodyAngles_ = b->eulerAngles();
    }
}

void CameraRig::FixedUpdate() {
    if (focused_) return;
    const float dt = Time::deltaTime();
    const PlayerController* p = player.Get();
    const Vector3 measured = p ? p->Velocity() : Vector3(0);
    const float stepLength = p && p->stepLength > 0.f ? p->stepLength : 1.f;

    // Half a turn per step length: 3 units walked with a stepLength of 2 give 1.5 pi. Sideways
    // sway therefore needs two steps for a cycle, while the vertical bob, at twice the phase,
    // needs one.
    bobPhase_ = (p ? p->WalkDistance() : 0.f) / stepLength * math::kPi;
    // Grows with the square of the speed and is capped at a speed of about 7.7. Walking at 3 gives
    // 9 / 60 = 0.15, times 0.05 and 1.2, so 0.009.
    bobTarget_ = std::min(glm::dot(measured, measured) / 60.f, 1.f) * bobAmount *
                 (p && p->Running() ? 0.75f : 1.2f);
    if (p && p->IsGrounded()) {
        bobCurrent_ = math::MoveTowards(bobCurrent_, bobTarget_, dt * bobBlendSpeed);
    } else {
        bobCurrent_ = math::MoveTowards(bobCurrent_, 0.f, dt * 0.2f);
        if (std::fabs(measured.y) > 1.f)
            rotationSpring.AddVelocity({measured.y, std::sin(6.f * Time::time()), 0.f});
    }
    bobOffset_ = {std::cos(bobPhase_) * bobCurrent_, std::sin(2.f * bobPhase_) * bobCurrent_, 0.f};

    positionSpring.Step(dt);
    rotationSpring.Step(dt);

    float verticalMove = 0.f, pitchDelta = 0.f, yawDelta = 0.f;
    if (Transform* b = body.Get()) {
        const Vector3 position = b->position();
        const Vector3 angles = b->eulerAngles();
        const Vector3 moved = position - lastBodyPosition_;
        verticalMove = viewPivot ? viewPivot->InverseTransformDirection(moved).y : moved.y;
        // Wrapped so that a turn across zero stays small: from 359 to 1 degrees counts as 2, not
        // -358.
        pitchDelta = math::WrapAngle(angles.x - lastBodyAngles_.x);
        yawDelta = math::WrapAngle(angles.y - lastBodyAngles_.y);
        lastBodyPosition_ = position;
        lastBodyAngles_ = angles;
    }

    shakeValue_ = 0.f;
    if (!shakeTimer.Expired()) {
        const float t = shakeTimer.Progress();
        // Fades out with (1 - t) while the swing slows and turns back after t = 0.55. Halfway,
        // with magnitude 0.5 and frequency 5, it is 0.5 * 0.5 * sin(1.5), about 0.25: 0.025 down
        // and 5 degrees of pitch below.
        shakeValue_ = shakeMagnitude * (1.f - t) * std::sin(shakeFrequency * t * (1.1f - t));
    }

    if (Transform* bob = bobTransform.Get()) {
        bob->SetLocalPosition(bobRestPosition_ + positionSpring.position + bobOffset_ +
                              Vector3(0, -0.1f * shakeValue_, 0));
        bob->SetLocalEulerAngles(rotationSpring.position + Vector3(-20.f * shakeValue_, 0, 0));
    }

    // Added after the pose was written, so the sway shows from the next fixed step on.
    rotationSpring.position.x += verticalMove * 5.f - pitchDelta * 0.1f;
    rotationSpring.position.y -= yawDelta * 0.1f;
    positionSpring.position.x -= yawDelta * 0.0001f;
    positionSpring.position.y += pitchDelta * 0.0001f;
}

void CameraRig::LateUpdate() {
    if (focused_) return;
    const float dt = Time::deltaTime();
    if (Transform* pivot = viewPivot.Get()) {
        Vector3 offset(lean * 0.4f, 0, 0);
        const float length = glm::length(offset);
        // Without a lean there is nothing to cast, and the division by length further down would
        // be by zero.
        if (length > 0.f) {
            // Leaning into a wall stops at the wall.
            Transform* frame = pivot->parent();
            // Cast from the parent, because the pivot itself is already displaced by the last
            // frame's lean.
            const Vector3 origin = frame ? frame->position() : Vector3(0);
            const Vector3 direction = frame ? frame->TransformDirection(offset) : offset;
            RaycastHit hit;
            if (Physics::SphereCast(origin, 0.3f, direction, length, hit, 1u))
                offset = offset / length * hit.distance;
        }
        pivot->SetLocalPosition(offset);
        Vector3 angles(0, 0, -3.f * lean);
        // Half a sine wave: the kick starts at zero, peaks midway (0.1 s of the default 0.2) and
        // is back at zero when the timer ends.
        if (!kickTimer.Expired())
            angles += kickAngles_ * std::sin(kickTimer.Progress() * math::kPi);
        pivot->SetLocalEulerAngles(angles);
    }
    if (Transform* hand = handHolder.Get()) {
        hand->SetLocalPosition(MoveTowards(hand->localPosition(), handRestPosition_, 2.f * dt));
        hand->SetLocalEulerAngles({0, 0, -12.f * lean});
    }
}

void CameraRig::AddRecoil(const Vector3& impulse, bool kickCamera) {
    positionSpring.AddVelocity(impulse);
    // Shots in quick succession turn the view harder: at rest m is 0.1, with the spring 0.1 out it
    // is 0.6, six times the turn.
    const float m = glm::length(positionSpring.position) / 0.2f + 0.1f;
    const Vector3 turn(impulse.z, impulse.x, -impulse.x);
    rotationSpring.AddVelocity(turn * m * 100.f);
    if (kickCamera) {
        kickTimer.Restart();
        kickAngles_ = turn * 0.7f;
    }
}

void CameraRig::Kick(const Vector3& angles) {
    kickTimer.Restart();
    kickAngles_ = angles * 0.7f;
}

void CameraRig::Shake(float magnitude, float duration, float frequency) {
    shakeTimer.duration = duration;
    shakeTimer.Restart();
    // Overwrites the scene settings, which keep these values after the shake.
    shakeMagnitude = magnitude;
    shakeFrequency = frequency;
}

void CameraRig::FocusOn(Transform* target) {
    // Set even without a camera or target, and the HUD is hidden too, so each focus needs a
    // ReleaseFocus.
    focused_ = true;
    if (Camera* c = camera.Get(); c && target) {
        Transform* t = c->transform();
        // Ends a return still under way, which would otherwise pull the camera against the new
        // move.
        tween::KillAll(t);
        tween::Move(t, target->position(), kFocusTime);
        tween::Rotate(t, target->rotation(), kFocusTime);
    }
    if (CheckpointHud* hud = CheckpointHud::Existing()) hud->SetVisible(false);
    if (TabletMenu* menu = TabletMenu::Existing()) menu->SetVisible(false);
    if (MarkerPool* markers = MarkerPool::Existing()) markers->SetHeldBack(true);
}

void CameraRig::ReleaseFocus() {
    auto home = [this] {
        // Cleared on arrival rather than at the start, so the updates stay paused during the
        // flight back.
        focused_ = false;
        if (MarkerPool* markers = MarkerPool::Existing()) markers->SetHeldBack(false);
        // A defense begun while the view came back keeps the day's HUD out of the drone view.
        if (const PlayerController* p = PlayerController::Existing(); p && p->defenseViewActive)
            return;
        if (CheckpointHud* hud = CheckpointHud::Existing()) hud->SetVisible(true);
        if (TabletMenu* menu = TabletMenu::Existing()) menu->SetVisible(true);
    };
    Camera* c = camera.Get();
    // With no camera to wait for, the HUD and the updates come back at once.
    if (!c) {
        home();
        return;
    }
    Transform* t = c->transform();
    tween::KillAll(t);
    tween::LocalMove(t, Vector3(0), kFocusTime);
    // Owned by the camera's transform: a rig destroyed meanwhile is never called back.
    Ref<CameraRig> self(this);
    tween::LocalRotate(t, Quaternion(1, 0, 0, 0), kFocusTime).OnComplete([self, home] {
        if (self.Get()) home();
    });
}

GW_REGISTER_COMPONENT(CameraRig);

}  // namespace gw
