/*
 * Moves a hand-held tool between its stowed, held and use poses and registers it with the
 * equipment manager. Equip, Unequip, UseStart and UseEnd go through MoveToPose, which runs tweens
 * on the tool's transform. Equip and Unequip set the busy flag that CanUse looks at.
 */
#include "game/inspection/Tool.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Tween.h"
#include "game/core/GameUtils.h"
#include "game/inspection/EquipmentManager.h"

namespace gw {

void Tool::Visit(FieldVisitor& v) {
    GW_FIELD(v, nameKey);
    GW_FIELD(v, icon);
    GW_FIELD(v, slotIndex);
    GW_FIELD(v, heldPosition);
    GW_FIELD(v, heldRotation);
    GW_FIELD(v, stowedPosition);
    GW_FIELD(v, stowedRotation);
    GW_FIELD(v, hasUsePose);
    GW_FIELD(v, usePosition);
    GW_FIELD(v, useRotation);
    GW_FIELD(v, audioSource);
}

void Tool::Start() {
    if (auto* equipment = EquipmentManager::Instance()) equipment->RegisterTool(slotIndex, this);
}

std::string Tool::DisplayName() const {
    return GameUtils::Localize(nameKey);
}

bool Tool::CanUse() {
    return !busy;
}

void Tool::UseStart() {
    Log(gameObject()->name + "  UseStart");
    if (hasUsePose) MoveToPose(usePosition, useRotation);
}

void Tool::PlayCue() {}

void Tool::UseEnd() {
    if (hasUsePose) MoveToPose(heldPosition, heldRotation);
}

void Tool::Equip() {
    // A put-away still turning must not hide the tool once it is back in the hand.
    tween::KillAll(transform());
    busy = true;
    // The callback may run after the tool is gone, so it resolves a Ref instead of using this.
    Ref<Tool> self(this);
    MoveToPose(heldPosition, heldRotation, [self] {
        if (Tool* tool = self.Get()) tool->busy = false;
    });
}

void Tool::Unequip() {
    // Stops an equip still under way, whose callback would otherwise clear busy while the tool is
    // being put away.
    tween::KillAll(transform());
    busy = true;
    Ref<Tool> self(this);
    MoveToPose(stowedPosition, stowedRotation, {}, [self] {
        if (Tool* tool = self.Get()) tool->gameObject()->SetActive(false);
    });
}

void Tool::Reload() {}

void Tool::AttachTo(Transform* equipTrans) {
    // The local pose is overwritten right after parenting, so the tool's earlier position and
    // rotation do not matter.
    transform()->SetParent(equipTrans, false);
    transform()->SetLocalPosition(stowedPosition);
    transform()->SetLocalEulerAngles(stowedRotation);
    gameObject()->SetActive(false);
}

void Tool::MoveToPose(const Vector3& position, const Vector3& rotation,
                      std::function<void()> onMoved, std::function<void()> onTurned) {
    // Move and turn are separate tweens of equal length, each with its own optional callback;
    // Equip waits for the move, Unequip for the turn.
    TweenHandle move = tween::LocalMove(transform(), position, kPoseTime);
    if (onMoved) move.OnComplete(std::move(onMoved));
    // Turned as a rotation, not angle by angle, so a pose across 0/360 degrees never spins.
    TweenHandle turn = tween::LocalRotate(transform(), math::Euler(rotation), kPoseTime);
    if (onTurned) turn.OnComplete(std::move(onTurned));
}

GW_REGISTER_COMPONENT(Tool);

}  // namespace gw
