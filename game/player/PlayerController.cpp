/*
 * Turns input into the motion of the player's body and cameras. Update first notes whether a
 * window covers the screen centre, sets the cursor to match, then runs one mode's frame. Walking
 * frames only record the move input, jump request and ground contact; FixedUpdate later turns
 * these into velocity_ and moves the capsule, so the two share moveInput_, jumpRequested_ and
 * wasGrounded_. Drone flight has no such split and writes the position straight from Update. Every
 * look input ends in Turn, which pitches the camera holder and yaws the body.
 */
#include "game/player/PlayerController.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/ui/Focus.h"
#include "game/core/GameUtils.h"
#include "game/core/PlayerSettings.h"
#include "game/player/Interactor.h"
#include "game/ui/CheckpointHud.h"
#include "game/ui/DefenseHud.h"

namespace gw {

namespace {

// Shorter vectors count as zero, because normalising them would divide by almost nothing and
// spread NaN into positions.
constexpr float kZeroLength = 0.00001f;

Vector3 Flattened(Vector3 v) {
    v.y = 0.f;
    return glm::length(v) > kZeroLength ? glm::normalize(v) : Vector3(0);
}

// Up cross forward gives right in this axis convention: (0,1,0) x (0,0,1) = (1,0,0). A body facing
// straight up or down has no right and gets the zero vector.
Vector3 RightOf(const Transform* body) {
    Vector3 r = glm::cross(math::Up(), body->forward());
    return glm::length(r) > kZeroLength ? glm::normalize(r) : Vector3(0);
}

// One unit of mouse movement turns the view as far as one unit of stick held for a frame of
// 60 fps, whatever the frame rate now.
constexpr float kMouseLookTime = 1.f / 60.f;

Vector2 MouseMotion(const char* x, const char* y) {
    return {Input::GetAxisMotion(x), Input::GetAxisMotion(y)};
}

// Without a checkpoint HUD the highlight is skipped; the setters below have stored their state by
// then, so the mode changes all the same.
void Highlight(HudButtonKind kind, bool value) {
    if (CheckpointHud* hud = CheckpointHud::Existing()) hud->SetButtonHighlighted(kind, value);
}

}  // namespace

// Only the scene settings pass through the visitor. Modes, timers and velocities start from their
// initialisers in the header.
void PlayerController::Visit(FieldVisitor& v) {
    GW_FIELD(v, groundStickSpeed);
    GW_FIELD(v, stepLength);
    GW_FIELD(v, runStepFactor);
    GW_FIELD(v, characterCapsule);
    GW_FIELD(v, bodyCollider);
    GW_FIELD(v, cameraHolder);
    GW_FIELD(v, mainCamera);
    GW_FIELD(v, overlayCamera);
    GW_FIELD(v, normalFieldOfView);
    GW_FIELD(v, zoomFieldOfView);
    GW_FIELD(v, walkSpeed);
    GW_FIELD(v, runSpeed);
    GW_FIELD(v, flightSpeed);
    GW_FIELD(v, lookSpeed);
    GW_FIELD(v, pitchLimit);
    GW_FIELD(v, jumpSpeed);
    GW_FIELD(v, footstepSource);
    GW_FIELD(v, footstepClips);
    GW_FIELD(v, flightMinX);
    GW_FIELD(v, flightMaxX);
    GW_FIELD(v, flightMinY);
    GW_FIELD(v, flightMaxY);
    GW_FIELD(v, flightMinZ);
    GW_FIELD(v, flightMaxZ);
}

void PlayerController::Awake() {
    if (!characterCapsule)
        characterCapsule = Ref<CharacterController>(GetComponent<CharacterController>());
}

void PlayerController::Start() {
    if (Transform* holder = cameraHolder.Get())
        holder->SetLocalPosition({0, kStandingEyeHeight, 0});
    walkDistance_ = 0.f;
    // With both distances at zero, the first movement on the ground sounds a step at once instead
    // of after a whole stepLength.
    nextStepDistance_ = 0.f;
}

void PlayerController::OnDestroy() {
    // The timer's callback writes jumpReady_ through this, so it must not outlive the component.
    DelayTimer::Cancel(jumpReadyTimer_);
    // The menus after this scene want the cursor.
    if (cursorCaptured_) platform::SetCursorCaptured(false);
}

// ---- modes ----

void PlayerController::SetControlEnabled(bool value) {
    controlEnabled_ = value;
    if (CharacterController* cc = characterCapsule.Get()) cc->SetEnabled(value);
}

void PlayerController::PlaceAt(Transform* initTrans) {
    // A null target changes nothing at all: control is not handed back either.
    if (!initTrans) return;
    CharacterController* cc = characterCapsule.Get();
    // The capsule is off while the transform is written, so the jump to the new place is no
    // capsule move.
    if (cc) cc->SetEnabled(false);
    transform()->SetPositionAndRotation(initTrans->position(), initTrans->rotation());
    if (cc) cc->SetEnabled(true);
    SetControlEnabled(true);
}

void PlayerController::EnterDefenseView(bool isTide) {
    // Clears the pitch left from walking, so the new view starts level with the body.
    if (Transform* holder = cameraHolder.Get()) holder->SetLocalEulerAngles(Vector3(0));
    SetControlEnabled(false);
    defenseViewActive = true;
    SetFreeFlight(isTide);
}

void PlayerController::SetRunning(bool value) {
    running_ = value;
    Highlight(HudButtonKind::ButtonA, value);
}

void PlayerController::SetCrouched(bool value) {
    crouched_ = value;
    Highlight(HudButtonKind::ButtonB, value);
}

void PlayerController::SetZoomed(bool value) {
    zoomed_ = value;
    Highlight(HudButtonKind::ButtonC, value);
}

void PlayerController::SetFreeFlight(bool value) {
    freeFlight_ = value;
    if (DefenseHud* hud = DefenseHud::Existing()) hud->SetFlightControlsVisible(value);
}

bool PlayerController::Driving() const {
    const Interactor* interactor = GetComponent<Interactor>();
    // An Interactor on the player's own object wins; the scene's existing one is only the
    // fallback.
    if (!interactor) interactor = Interactor::Existing();
    return interactor && interactor->IsDriving();
}

bool PlayerController::IsGrounded() const {
    const CharacterController* cc = characterCapsule.Get();
    return cc && cc->isGrounded();
}

// ---- per frame ----

void PlayerController::Update() {
    // A window, a menu or the report in the middle of the screen takes the mouse and the keys;
    // walking, driving and flying take them back when it closes.
    uiOpen_ = ui::CoversScreenCentre();
    // Must follow the refresh of uiOpen_, which decides whether the cursor is captured.
    UpdateCursor();
    if (defenseViewActive) {
        DefenseViewFrame();
    } else if (Driving()) {
        lookInput_ = GameUtils::TrolleyLookAxis();
        if (glm::length(lookInput_) > 0.f) Look(lookInput_.x, lookInput_.y);
        MouseLook(MouseMotion("CartMouseX", "CartMouseY"));
    } else if (controlEnabled_) {
        WalkingFrame();
    }
}

bool PlayerController::LooksAround() const {
    return defenseViewActive || controlEnabled_ || Driving();
}

void PlayerController::UpdateCursor() {
    const bool capture = LooksAround() && !uiOpen_;
    // The platform is told only about changes, not once per frame.
    if (capture == cursorCaptured_) return;
    cursorCaptured_ = capture;
    platform::SetCursorCaptured(capture);
}

void PlayerController::DefenseViewFrame() {
    lookInput_ = GameUtils::DroneLookAxis();
    if (glm::length(lookInput_) > 0.f) Look(lookInput_.x, lookInput_.y);
    MouseLook(MouseMotion("DroneMouseX", "DroneMouseY"));
    if (!freeFlight_) return;

    moveInput_ = GameUtils::DroneMoveAxis();
    Transform* body = transform();
    // Flattened also normalises, so any tilt of the stick flies at full speed and a diagonal is no
    // faster: inputs (0, 0.5) and (1, 1) both cover one stride.
    const Vector3 direction =
        Flattened(body->forward() * moveInput_.y + RightOf(body) * moveInput_.x);
    const float stride = flightSpeed * Time::deltaTime();
    Vector3 p = body->position() + direction * stride;
    // Both held: they cancel.
    if (GameUtils::DroneDownHeld()) p.y -= stride;
    if (GameUtils::DroneUpHeld()) p.y += stride;
    // Clamping the finished position lets the drone slide along a wall of the box. A body that
    // starts outside is put on the border in its first flight frame.
    p.x = std::clamp(p.x, flightMinX, flightMaxX);
    p.y = std::clamp(p.y, flightMinY, flightMaxY);
    p.z = std::clamp(p.z, flightMinZ, flightMaxZ);
    body->SetPosition(p);
}

void PlayerController::WalkingFrame() {
    moveInput_ = GameUtils::MoveAxis();
    lookInput_ = GameUtils::LookAxis();
    if (uiOpen_) {
        // The arrows and the stick move the focus of the open window, not the player; the
        // automation's own axes still walk (a script may walk with the tablet up).
        ScriptedInput& scripted = Input::Scripted();
        float v = 0.f;
        moveInput_ = {scripted.Axis("Horizontal", v) ? v : 0.f, 0.f};
        moveInput_.y = scripted.Axis("Vertical", v) ? v : 0.f;
        Vector2 look{0.f};
        look.x = scripted.Axis("Mouse X", v) ? v : 0.f;
        look.y = scripted.Axis("Mouse Y", v) ? v : 0.f;
        lookInput_ = look;
    }
    // This is the held state, not a press. Keeping the key down therefore jumps again after each
    // landing, as soon as jumpReady_ is set.
    jumpRequested_ = GameUtils::JumpHeld() && !crouched_;
    if (GameUtils::RunTogglePressed() && !crouched_) SetRunning(!running_);
    if (GameUtils::CrouchTogglePressed()) ToggleCrouch();
    if (GameUtils::ZoomTogglePressed()) ToggleZoom();
    if (glm::length(lookInput_) > 0.f) Look(lookInput_.x, lookInput_.y);
    MouseLook(MouseMotion("Mouse X", "Mouse Y"));

    const bool grounded = IsGrounded();
    // The only place that ends a jump. wasGrounded_ starts false, so the first grounded frame of
    // the scene counts as a landing too; that arms the first jump, since jumpReady_ also starts
    // false.
    if (!wasGrounded_ && grounded) {
        airVelocityX_ = 0.f;
        airVelocityZ_ = 0.f;
        jumping_ = false;
        // A second landing within the delay restarts the wait, so only one timer is ever pending.
        DelayTimer::Cancel(jumpReadyTimer_);
        jumpReadyTimer_ = DelayTimer::Register(
            kLandingJumpDelay, [this] { jumpReady_ = true; }, {}, false, false, this);
        velocity_.y = 0.f;
        PlayFootstep();
    }
    // Walked off an edge: fall from rest, not with the ground-stick speed.
    if (!grounded && !jumping_ && wasGrounded_) velocity_.y = 0.f;
    // Kept for the next frame's landing and edge tests, and read by FixedUpdate as the condition
    // for a jump.
    wasGrounded_ = grounded;
}

void PlayerController::Look(float lookX, float lookY) {
    Turn(lookX, lookY, Time::deltaTime() * lookSpeed);
}

void PlayerController::MouseLook(const Vector2& motion) {
    // Mouse movement is a distance, not a rate: it is not scaled by the frame time, but it
    // stands still with the game (a paused game does not turn).
    if (motion == Vector2(0.f) || Time::timeScale() <= 0.f) return;
    // With lookSpeed 20, sensitivity 1 and no zoom, a motion of 10 units turns 10 * 20 / 60, about
    // 3.3 degrees, at any frame rate.
    Turn(motion.x, motion.y, kMouseLookTime * lookSpeed);
}

void PlayerController::Turn(float lookX, float lookY, float degreesPerUnit) {
    const float factor = degreesPerUnit * GameUtils::Sensitivity() * (zoomed_ ? 0.5f : 1.f);
    if (PlayerSettings::InvertLook()) lookY = -lookY;
    if (Transform* holder = cameraHolder.Get()) {
        const Vector3 angles = holder->localEulerAngles();
        // Euler angles may come back as 0..360, so the upper half is wrapped before clamping: 350
        // becomes -10 and stays. Unwrapped, it would be clamped to 80 and the view would snap to
        // the other limit.
        float pitch = angles.x - lookY * factor;
        if (pitch > 180.f) pitch -= 360.f;
        pitch = std::clamp(pitch, -pitchLimit, pitchLimit);
        holder->SetLocalEulerAngles({pitch, angles.y, 0.f});
    }
    transform()->Rotate(Vector3(0, lookX * factor, 0), true);
}

void PlayerController::ToggleCrouch() {
    // Running ends on crouching and on standing up alike. As WalkingFrame ignores the run key
    // while crouched, the keys cannot combine the two.
    SetRunning(false);
    SetCrouched(!crouched_);
    const float h = crouched_ ? kCrouchedEyeHeight : kStandingEyeHeight;
    SetEyeHeight(h);
    if (CharacterController* cc = characterCapsule.Get()) {
        // A centre at half the height keeps the capsule's bottom at the body's origin: 1.9 high is
        // centred at 0.95, 1.0 high at 0.5.
        cc->SetHeight(h);
        cc->SetCenter({0, h / 2.f, 0});
    }
    // The trigger capsule stands on the floor like the body it stands for, a little taller.
    if (CapsuleCollider* body = bodyCollider.Get()) {
        body->SetHeight(h + 0.1f);
        body->SetCenter({0, h / 2.f, 0});
    }
}

void PlayerController::SetEyeHeight(float h) {
    // The old tween is killed and the new one starts from the present height, so reversing halfway
    // at 1.45 moves on from there without a jump.
    crouchTween_.Kill();
    Transform* holder = cameraHolder.Get();
    if (!holder) return;
    const float from = holder->localPosition().y;
    Ref<Transform> ref(holder);
    crouchTween_ = tween::Float(holder, from, h, kCrouchTime, [ref](float y) {
                       if (Transform* t = ref.Get()) {
                           Vector3 p = t->localPosition();
                           p.y = y;
                           t->SetLocalPosition(p);
                       }
                   }).SetEase(Ease::Linear);
}

void PlayerController::ToggleZoom() {
    SetZoomed(!zoomed_);
    zoomTween_.Kill();
    const float to = zoomed_ ? zoomFieldOfView : normalFieldOfView;
    Camera* main = mainCamera.Get();
    // An interrupted zoom goes on from the main camera's present angle. Without a main camera the
    // opposite end is assumed, so the overlay camera still gets a full fade.
    const float from = main ? main->fieldOfView : (zoomed_ ? normalFieldOfView : zoomFieldOfView);
    Ref<Camera> a = mainCamera;
    Ref<Camera> b = overlayCamera;
    zoomTween_ = tween::Float(this, from, to, kZoomTime, [a, b](float fov) {
        if (Camera* c = a.Get()) c->fieldOfView = fov;
        if (Camera* c = b.Get()) c->fieldOfView = fov;
    });
}

// ---- physics step ----

void PlayerController::FixedUpdate() {
    // Returning here leaves velocity_ and the step counters as they were until control comes back.
    if (!controlEnabled_) return;
    const float dt = Time::deltaTime();
    const float now = Time::time();
    Transform* body = transform();
    CharacterController* cc = characterCapsule.Get();
    const Vector3 right = RightOf(body);
    const float speed = running_ ? runSpeed : walkSpeed;
    const bool moving = glm::length(moveInput_) > 0.f;

    // Released stick: stop at once.
    moveRamp_ = moving ? std::min(1.f, moveRamp_ + dt * speed) : 0.f;

    if (!jumping_) {
        // moveRamp_ grows by dt * speed up to 1, so a walk at 3 reaches full speed after 1/3 s and
        // a run at 6 after 1/6 s.
        const Vector3 planar = (body->forward() * moveInput_.y + right * moveInput_.x) * speed *
                               moveRamp_ * (crouched_ ? 0.5f : 1.f);
        velocity_.x = planar.x;
        velocity_.z = planar.z;
    }
    // Clearing jumpReady_ allows one jump per landing, as only the landing timer sets it again.
    // The planar velocity was computed just above, so the take-off keeps this step's speed.
    if (jumpRequested_ && jumpReady_ && wasGrounded_) {
        jumpReady_ = false;
        jumping_ = true;
        jumpStartTime_ = now;
    }
    if (jumping_) {
        // The upward speed is set anew each step for 0.15 s, so gravity cannot build up yet; 4
        // units/s gives about 0.6 units before it does.
        if (now - jumpStartTime_ < std::max(dt, kJumpImpulseTime)) velocity_.y = jumpSpeed;
        // In the air the take-off velocity holds whatever the stick does.
        if (moving) {
            airVelocityX_ = velocity_.x;
            airVelocityZ_ = velocity_.z;
        } else {
            velocity_.x = airVelocityX_;
            velocity_.z = airVelocityZ_;
        }
    }
    const bool groundedBefore = cc && cc->isGrounded();
    // In the air gravity accumulates. On the ground a constant downward speed presses the capsule
    // to the floor, except while jumping, where it would cancel the take-off.
    if (!groundedBefore)
        velocity_ += Physics::gravity() * dt;
    else if (!jumping_)
        velocity_.y = -groundStickSpeed;

    if (cc) {
        // Read before Move, so this is the result of the previous step's move.
        measuredVelocity_ = cc->velocity();
        if (cc->enabled()) cc->Move(velocity_ * dt);
    }

    // Footsteps and the head bob follow the distance actually covered.
    const float horizontal =
        std::min(glm::length(Vector2(measuredVelocity_.x, measuredVelocity_.z)), 3.f);
    // Walking at 3 on the flat adds 3 + 3 = 6 per second, a step about every 0.42 s at stepLength
    // 2.5. Running at 6 adds 6 + 0.5 * 3 = 7.5, a step every 0.33 s.
    const float length = glm::length(measuredVelocity_);
    if (length > 0.f && moving)
        walkDistance_ += dt * (length + (running_ ? runStepFactor : 1.f) * horizontal);
    if (walkDistance_ > nextStepDistance_) {
        // The threshold moves on in the air as well, so steps due there are dropped, not saved up
        // for the landing.
        nextStepDistance_ = walkDistance_ + stepLength;
        if (IsGrounded()) PlayFootstep();
    }
}

void PlayerController::PlayFootstep() {
    // Counted before the checks, so the number also rises without a source or clips.
    ++footstepCount_;
    AudioSource* source = footstepSource.Get();
    if (!source || footstepClips.empty()) return;
    if (AudioClipPtr clip = FindAudioClip(GameUtils::RandomItem(footstepClips)))
        source->PlayOneShot(clip);
}

GW_REGISTER_COMPONENT(PlayerController);

}  // namespace gw
