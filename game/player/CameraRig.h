#pragma once
// The camera motion under the player's view: head bob, two damped springs carrying recoil
// and sway, a camera kick and a shake, the lean, the hand holder's return to rest, and the
// tweened hand-over of the camera to a fixed pose (a computer screen) and back. While the
// camera is focused on a pose the rig leaves it alone.
//
// Hierarchy it expects: camera holder (pitch) > viewPivot (lean, kick) > bobTransform (bob,
// springs, shake) > camera and handHolder.
#include "engine/core/GameObject.h"
#include "game/player/RunTimer.h"
#include "game/player/Spring3.h"

namespace gw {

class Camera;
class PlayerController;

class CameraRig final : public Component {
    GW_COMPONENT(CameraRig)
public:
    static constexpr float kFocusTime = 0.5f;

    /// The rig of the running scene (the last one created), or null.
    static CameraRig* Current();

    // Scene settings.
    Ref<Camera> camera;
    Ref<Transform> viewPivot;
    /// Its motion feeds the sway springs.
    Ref<Transform> body;
    /// The transform that receives the bob, spring and shake offsets.
    Ref<Transform> bobTransform;
    Ref<Transform> handHolder;
    Ref<PlayerController> player;
    float bobAmount = 0.05f;
    float bobBlendSpeed = 0.05f;
    float shakeMagnitude = 0.5f;
    float shakeFrequency = 5.f;
    float lean = 0.f;

    Spring3 positionSpring{150.f, 10.f, Vector3(-0.1f), Vector3(0.1f), 8};
    Spring3 rotationSpring{70.f, 6.f, Vector3(-15.f), Vector3(15.f), 8};
    RunTimer kickTimer{0.2f};
    RunTimer shakeTimer{0.5f};

    void Visit(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDestroy() override;

    /// A shot's push: `impulse` is the backwards vector times the weapon's recoil.
    void AddRecoil(const Vector3& impulse, bool kickCamera);
    void Kick(const Vector3& angles);
    void Shake(float magnitude, float duration, float frequency);
    /// Parks the camera on `target` (position and rotation over 0.5 s) and hides the HUD and
    /// the tablet menu.
    void FocusOn(Transform* target);
    /// Brings the camera back into the rig; the HUD returns when it is home.
    void ReleaseFocus();
    bool Focused() const { return focused_; }

    float ShakeValue() const { return shakeValue_; }
    Vector3 BobOffset() const { return bobOffset_; }
    float BobCurrent() const { return bobCurrent_; }

private:
    void CaptureBody();
    Vector3 bobRestPosition_{0};
    Vector3 lastBodyPosition_{0};
    Vector3 lastBodyAngles_{0};
    Vector3 handRestPosition_{0};
    Vector3 kickAngles_{0};
    float bobCurrent_ = 0.f;
    float bobPhase_ = 0.f;
    float bobTarget_ = 0.f;
    float shakeValue_ = 0.f;
    Vector3 bobOffset_{0};
    bool focused_ = false;
};

}  // namespace gw
