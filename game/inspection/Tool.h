#pragma once
// Everything the player holds in the hand: the inspection tools of the checkpoint and the
// weapons of the defense. A tool lives under the equipment's holder in front of the camera
// and is never destroyed: put away it waits hidden in its stowed pose, selected it moves to
// its held pose. A tool with only these defaults is a working tool too (it just moves).
#include <functional>
#include <string>

#include "engine/core/GameObject.h"

namespace gw {

class AudioSource;

class Tool : public Component {
    GW_COMPONENT(Tool)
public:
    /// How long every pose change of a tool takes.
    static constexpr float kPoseTime = 0.5f;

    // Scene settings.
    std::string nameKey;
    /// Sprite name shown on the tool's slot button.
    std::string icon;
    /// 0-4 inspection tools (the checkpoint tool bar), 5-7 weapons (the defense HUD).
    int slotIndex = 0;
    Vector3 heldPosition{0};
    Vector3 heldRotation{0};
    Vector3 stowedPosition{0, -0.4f, 0};
    Vector3 stowedRotation{40, 0, 0};
    bool hasUsePose = false;
    Vector3 usePosition{0};
    Vector3 useRotation{0};
    Ref<AudioSource> audioSource;
    /// Raised by weapons with (slot, current, maximum) when their ammunition changes.
    std::function<void(int, int, int)> ammoChanged;

    /// True while an equip or unequip movement runs (and from a put-away until the next
    /// equip has finished).
    bool busy = false;

    void Visit(FieldVisitor& v) override;
    /// Registers with the equipment manager on the tool's first frame.
    void Start() override;

    /// The localised name of the tool.
    std::string DisplayName() const;
    const std::string& Icon() const { return icon; }

    // Overridable, in this order.
    /// Whether a press of the use button may start a use. Here: not busy.
    virtual bool CanUse();
    /// Starts a use: logs it and, with a use pose, moves there.
    virtual void UseStart();
    /// A cue of the tool (a control or an animation triggers it). Nothing here.
    virtual void PlayCue();
    /// Ends a use: with a use pose, moves back to the held pose.
    virtual void UseEnd();
    /// Brings the tool to its held pose; busy until the movement has finished.
    virtual void Equip();
    /// Puts the tool away and hides it once its rotation has finished.
    virtual void Unequip();
    /// The reload button. Nothing here.
    virtual void Reload();

    /// Parents the tool to `equipTrans` in its stowed pose and hides it.
    void AttachTo(Transform* equipTrans);

protected:
    /// Moves and rotates (local) to a pose over the pose time; `onMoved` after the move,
    /// `onTurned` after the rotation.
    void MoveToPose(const Vector3& position, const Vector3& rotation,
                    std::function<void()> onMoved = {}, std::function<void()> onTurned = {});
};

}  // namespace gw
