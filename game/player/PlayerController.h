#pragma once
// The first-person player: walking, running, crouching, jumping, zoom and look, footsteps,
// and the hand-over of the view to the other control modes (the trolley seat, the defense
// view with its drone flight, the parked camera of the computer screens).
//
// Control modes, decided each frame in this order: defense view (defenseViewActive), driving
// the trolley (the Interactor's IsDriving), walking (ControlEnabled). Walking input and the
// physics move run only while ControlEnabled.
#include <string>
#include <vector>

#include "engine/core/DelayTimer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Tween.h"
#include "game/core/SceneSingleton.h"
#include "game/days/WalkLesson.h"

namespace gw {

class AudioSource;
class Camera;
class CapsuleCollider;
class CharacterController;

class PlayerController final : public Component,
                               public SceneSingleton<PlayerController>,
                               public WalkLesson {
    GW_COMPONENT(PlayerController)
public:
    static constexpr float kStandingEyeHeight = 1.9f;
    static constexpr float kCrouchedEyeHeight = 1.f;
    static constexpr float kLandingJumpDelay = 0.1f;
    static constexpr float kJumpImpulseTime = 0.15f;
    static constexpr float kCrouchTime = 0.2f;
    static constexpr float kZoomTime = 0.3f;

    // Scene settings.
    float groundStickSpeed = 10.f;
    float stepLength = 2.5f;
    float runStepFactor = 0.5f;
    Ref<CharacterController> characterCapsule;
    /// The second capsule, used for trigger areas.
    Ref<CapsuleCollider> bodyCollider;
    /// Carries the cameras; the pitch lives here.
    Ref<Transform> cameraHolder;
    Ref<Camera> mainCamera;
    Ref<Camera> overlayCamera;
    float normalFieldOfView = 60.f;
    float zoomFieldOfView = 30.f;
    float walkSpeed = 3.f;
    float runSpeed = 6.f;
    float flightSpeed = 10.f;
    /// Degrees per second per unit of look axis.
    float lookSpeed = 20.f;
    /// The camera pitch stays within plus/minus this.
    float pitchLimit = 80.f;
    float jumpSpeed = 4.f;
    Ref<AudioSource> footstepSource;
    /// Clip names; one at random per footstep.
    std::vector<std::string> footstepClips;
    /// The box the drone stays in.
    float flightMinX = -50.f, flightMaxX = 50.f;
    float flightMinY = 5.f, flightMaxY = 30.f;
    float flightMinZ = -50.f, flightMaxZ = 50.f;

    // State other code sets.
    bool defenseViewActive = false;
    /// Set once the player has walked into the checkpoint area (the day-1 tutorial reads it).
    bool TutorialMoveDone = false;
    bool WalkedToCheckpoint() const override { return TutorialMoveDone; }
    /// While the player stands in the trigger tagged "CheckPoint" / "RechargeArea".
    bool InCheckpointArea = false;
    bool InRechargeArea = false;

    void Visit(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    /// Walking control on or off (also switches the character capsule).
    bool ControlEnabled() const { return controlEnabled_; }
    void SetControlEnabled(bool value);
    /// Puts the player at `initTrans` (position and rotation) and gives it control back.
    void PlaceAt(Transform* initTrans);
    /// The drone (isTide) or the vehicle seat; the caller then places or parents the player.
    void EnterDefenseView(bool isTide);

    bool Running() const { return running_; }
    void SetRunning(bool value);
    bool Crouched() const { return crouched_; }
    void SetCrouched(bool value);
    bool Zoomed() const { return zoomed_; }
    void SetZoomed(bool value);
    /// In the defense view: the drone may fly.
    bool FreeFlight() const { return freeFlight_; }
    void SetFreeFlight(bool value);

    void ToggleCrouch();
    void ToggleZoom();
    /// Turns the view by a look rate held for this frame (sticks, keys, touch, scripts):
    /// pitch on the camera holder, yaw on the body about world up.
    void Look(float lookX, float lookY);
    /// Turns the view by the mouse's movement this frame (not scaled by the frame time).
    void MouseLook(const Vector2& motion);
    /// The cursor is captured for looking around (no window open, a look mode on).
    bool CursorCaptured() const { return cursorCaptured_; }
    /// A window, menu or report is in the middle of the screen this frame.
    bool WindowOpen() const { return uiOpen_; }

    /// The capsule's velocity after its last move.
    Vector3 Velocity() const { return measuredVelocity_; }
    Transform* CameraHolder() const { return cameraHolder.Get(); }
    bool IsGrounded() const;
    /// Distance walked for footsteps and the head bob.
    float WalkDistance() const { return walkDistance_; }
    /// Footstep sounds played so far (landings included).
    int FootstepCount() const { return footstepCount_; }
    bool Jumping() const { return jumping_; }
    /// The velocity handed to the capsule at the last physics step.
    Vector3 MoveVelocity() const { return velocity_; }

private:
    void DefenseViewFrame();
    bool LooksAround() const;
    void UpdateCursor();
    void Turn(float lookX, float lookY, float degreesPerUnit);
    void WalkingFrame();
    bool Driving() const;
    void PlayFootstep();
    void SetEyeHeight(float h);

    bool jumpRequested_ = false;
    Vector3 velocity_{0};
    bool jumpReady_ = false;
    bool jumping_ = false;
    bool wasGrounded_ = false;
    float jumpStartTime_ = 0.f;
    float moveRamp_ = 0.f;
    float airVelocityX_ = 0.f;
    float airVelocityZ_ = 0.f;
    bool controlEnabled_ = true;
    float walkDistance_ = 0.f;
    float nextStepDistance_ = 0.f;
    Vector3 measuredVelocity_{0};
    bool running_ = false;
    bool crouched_ = false;
    bool zoomed_ = false;
    bool freeFlight_ = false;
    TweenHandle zoomTween_;
    TweenHandle crouchTween_;
    Vector2 moveInput_{0};
    Vector2 lookInput_{0};
    TimerHandle jumpReadyTimer_ = 0;
    int footstepCount_ = 0;
    bool uiOpen_ = false;
    bool cursorCaptured_ = false;
};

}  // namespace gw
