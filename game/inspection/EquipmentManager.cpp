/*
 * Holds the player's tools by slot, switches between them with timed delays, and spends the
 * counted support strikes. SelectTool decides what may be held and SetCurrentTool carries the
 * change out; the switching flag blocks further selections until a timer clears it. Each frame the
 * support buttons are read first, then the held tool gets reload, use and release. A strike passes
 * through its button check, the action and then StartCooldown, which takes one from the count.
 * Load and Save move the counts and test kits through one record, and kits loaded before their
 * tool registers wait in pendingTestKits_.
 */
#include "game/inspection/EquipmentManager.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/input/TouchControl.h"
#include "engine/io/Json.h"
#include "engine/physics/Physics.h"
#include "game/core/AudioManager.h"
#include "game/core/GameDataManager.h"
#include "game/days/DayManager.h"
#include "game/inspection/RapidTestKit.h"
#include "game/inspection/SupportStrikes.h"
#include "game/inspection/Tool.h"
#include "game/inspection/ToolAim.h"
#include "game/ui/CheckpointHud.h"
#include "game/ui/DefenseHud.h"
#include "game/ui/HintPanel.h"

namespace gw {

namespace {

/// The day whose tutorial hint a tool switch takes away.
constexpr int kHintDay = 2;

}  // namespace

void EquipmentManager::Visit(FieldVisitor& v) {
    GW_FIELD(v, saveKey);
    GW_FIELD(v, toolHolder);
    GW_FIELD(v, barrageCooldown);
    GW_FIELD(v, launchSlowCooldown);
    GW_FIELD(v, launchFastCooldown);
    GW_FIELD(v, strikeMarkerTemplate);
    GW_FIELD(v, barrageSpread);
    GW_FIELD(v, barrageShellCount);
    GW_FIELD(v, launchFastTemplate);
    GW_FIELD(v, launchSlowTemplate);
    GW_FIELD(v, launchPoint);
    GW_FIELD(v, aimDistance);
    GW_FIELD(v, aimLayers);
    GW_FIELD(v, lookPad);
    GW_FIELD(v, defenseLookPad);
    GW_FIELD(v, thirdWeaponUnlock);
}

// ---- selection and the switch ----

Tool* EquipmentManager::ToolAt(int index) const {
    if (index < 0 || index >= static_cast<int>(tools.size())) return nullptr;
    return tools[static_cast<std::size_t>(index)].Get();
}

// Only the third weapon slot can be locked: it opens while the unlock object is active, and also
// when no such object is set.
bool EquipmentManager::Usable(int slot) const {
    if (slot != kFirstWeapon + 2) return true;
    const GameObject* mark = thirdWeaponUnlock.Get();
    return !mark || mark->activeSelf();
}

// Choosing another slot takes its tool; choosing the held inspection slot again, or passing a
// negative index, empties the hand. Calls made during a switch are dropped, not queued.
void EquipmentManager::SelectTool(int index) {
    if (switching) return;
    if (index >= 0 && !Usable(index)) return;
    if (index >= 0 && index != currentIndex) {
        // A slot without a tool (outside the list, or not registered) cannot be held: taking
        // it would leave an index held with nothing in the hand.
        Tool* next = ToolAt(index);
        if (!next) return;
        currentIndex = index;
        SetCurrentTool(next);
        return;
    }
    // A held weapon chosen again stays in the hand, unlike an inspection tool, which is put away.
    if (index == currentIndex && index >= kFirstWeapon) return;
    currentIndex = -1;
    SetCurrentTool(nullptr);
}

// Four cases: from an empty hand the tool is equipped at once, a swap equips it after kEquipDelay,
// putting a tool away only waits, and nothing to nothing ends immediately. The caller sets
// currentIndex first, because the slot highlight reads it.
void EquipmentManager::SetCurrentTool(Tool* next) {
    if (auto* audio = AudioManager::Existing()) audio->Play("ChangeWeapon");
    // Closes SelectTool until the matching SetSwitching(false); a path that left without it would
    // lock the player's selection for good.
    SetSwitching(true);
    Tool* previous = currentTool.Get();
    const bool hadTool = previous != nullptr;
    if (hadTool) previous->Unequip();
    // Must be set before the switch ends, since SetSwitching(false) shows the use button only if a
    // current tool exists.
    currentTool = Ref<Tool>(next);
    if (const DayManager* days = DayManager::Existing(); days && days->Day() == kHintDay)
        if (auto* hints = HintPanel::Existing()) hints->HideHint();
    // From an empty hand the slot lights up now; in a swap the old highlight stays until the
    // switch is over.
    if (!hadTool) HighlightSlot(currentIndex);

    // The timers outlive this call, so they hold a Ref and look the manager up again when they
    // fire.
    Ref<EquipmentManager> self(this);
    if (next) {
        next->gameObject()->SetActive(true);
        if (!hadTool) {
            next->Equip();
            DelayTimer::Register(
                kEquipDelay,
                [self] {
                    if (EquipmentManager* m = self.Get()) m->SetSwitching(false);
                },
                {}, false, false, this);
            return;
        }
        Ref<Tool> incoming(next);
        DelayTimer::Register(
            kEquipDelay,
            [incoming] {
                if (Tool* tool = incoming.Get()) tool->Equip();
            },
            {}, false, false, this);
        // Counted from the same moment as the equip timer above, not from its end. currentIndex is
        // still the chosen slot when this fires, as SelectTool refuses changes until then.
        DelayTimer::Register(
            kSwitchTime,
            [self] {
                EquipmentManager* m = self.Get();
                if (!m) return;
                m->SetSwitching(false);
                m->HighlightSlot(m->currentIndex);
            },
            {}, false, false, this);
        return;
    }
    if (!hadTool) {
        SetSwitching(false);
        return;
    }
    DelayTimer::Register(
        kEquipDelay,
        [self] {
            EquipmentManager* m = self.Get();
            if (!m) return;
            m->SetSwitching(false);
            if (auto* hud = CheckpointHud::Existing()) hud->HighlightSlot(-1);
        },
        {}, false, false, this);
}

// Also hides the use button for the length of a switch, and keeps it hidden afterwards when the
// hand is empty.
void EquipmentManager::SetSwitching(bool value) {
    switching = value;
    if (auto* hud = CheckpointHud::Existing())
        hud->SetButtonVisible(HudButtonKind::UseTool, !value && currentTool.Get() != nullptr);
}

// Both HUDs share one slot numbering: indices below kFirstWeapon, including -1 for no slot, go to
// the checkpoint HUD, the rest to the defense HUD.
void EquipmentManager::HighlightSlot(int index) {
    if (index < kFirstWeapon) {
        if (auto* hud = CheckpointHud::Existing()) hud->HighlightSlot(index);
    } else if (auto* hud = DefenseHud::Existing()) {
        hud->HighlightSlot(index);
    }
}

// ---- tools ----

void EquipmentManager::RegisterTool(int index, Tool* weapon) {
    // The list is never grown here, so it must already have its full size; a tool for a slot
    // outside it is ignored.
    if (!weapon || index < 0 || index >= static_cast<int>(tools.size())) return;
    // A second registration for the same slot replaces the first.
    tools[static_cast<std::size_t>(index)] = Ref<Tool>(weapon);
    weapon->AttachTo(toolHolder.Get());
    if (index < kFirstWeapon) {
        if (auto* hud = CheckpointHud::Existing())
            hud->ShowToolInSlot(index, weapon->DisplayName(), weapon->Icon());
    } else if (auto* hud = DefenseHud::Existing();
               hud && hud->ShowToolInSlot(index, weapon->DisplayName(), weapon->Icon())) {
        // The callback is stored in the weapon and may be called after the HUD is gone, hence the
        // Ref.
        Ref<DefenseHud> shown(hud);
        weapon->ammoChanged = [shown](int slot, int bullet, int maxBullet) {
            if (DefenseHud* h = shown.Get()) h->ShowAmmo(slot, bullet, maxBullet);
        };
    }
    // Hands over kits counted before the kit existed. Zero is a real count to hand over; only -1
    // means nothing is waiting. A load of 3 made earlier becomes 3 charges here.
    if (index == kTestKitSlot && pendingTestKits_ >= 0) {
        if (auto* kit = dynamic_cast<RapidTestKit*>(weapon)) kit->SetCharges(pendingTestKits_);
        pendingTestKits_ = -1;
    }
}

void EquipmentManager::UnlockTool(int index) {
    if (index < 0 || index >= kFirstWeapon) return;
    if (auto* hud = CheckpointHud::Existing()) hud->ShowSlot(index);
}

RapidTestKit* EquipmentManager::TestKit() const {
    return dynamic_cast<RapidTestKit*>(ToolAt(kTestKitSlot));
}

// With isInit the count replaces what is held, as a load needs; otherwise it is added.
void EquipmentManager::AddTestKits(int count, bool isInit) {
    if (RapidTestKit* kit = TestKit()) {
        kit->SetCharges(isInit ? count : kit->Charges() + count);
        return;
    }
    // The kit registers on its first frame; a load that comes earlier is kept for it, so
    // the next save does not lose the charges.
    const int held = pendingTestKits_ < 0 ? 0 : pendingTestKits_;
    // Additions before registration pile up on the loaded number: a load of 2 followed by 3 more
    // keeps 5.
    pendingTestKits_ = isInit ? count : held + count;
}

// ---- support counts ----

namespace {

void ShowSupportCount(SupportKind kind, int count) {
    if (DefenseHud* hud = DefenseHud::Existing())
        hud->SetSupportCount(static_cast<int>(kind), count);
}

}  // namespace

// Changes to the count go through this setter so that the HUD and the listener follow. The value
// is not clamped; the button check for a count above zero keeps spending from going below it.
void EquipmentManager::SetBarrageCount(int value) {
    barrageCount = value;
    ShowSupportCount(SupportKind::Barrage, value);
    if (barrageCountChanged) barrageCountChanged(static_cast<int>(SupportKind::Barrage), value);
}

void EquipmentManager::SetLaunchSlowCount(int value) {
    launchSlowCount = value;
    ShowSupportCount(SupportKind::LaunchSlow, value);
    if (launchSlowCountChanged)
        launchSlowCountChanged(static_cast<int>(SupportKind::LaunchSlow), value);
}

void EquipmentManager::SetLaunchFastCount(int value) {
    launchFastCount = value;
    ShowSupportCount(SupportKind::LaunchFast, value);
    if (launchFastCountChanged)
        launchFastCountChanged(static_cast<int>(SupportKind::LaunchFast), value);
}

// ---- per frame ----

void EquipmentManager::Update() {
    // Read before the tool check, so support strikes work with empty hands.
    ReadSupportButtons();
    Tool* tool = currentTool.Get();
    if (!tool) return;
    UpdateSwipeIn();
    if (Input::GetButtonDown("reloadButton")) tool->Reload();
    const bool pressed = Input::GetButtonDown("useButton") || Input::GetButtonDown("fireButton");
    if (pressed && tool->CanUse()) tool->UseStart();
    // Released ends a use even when the press was refused: a tool never stays "in use".
    if (Tool* held = currentTool.Get())
        if (Input::GetButtonUp("useButton") || Input::GetButtonUp("fireButton")) held->UseEnd();
}

void EquipmentManager::ReadSupportButtons() {
    // TryBarrage stands last because it acts: it runs only when the button, cooldown and count
    // allow it, and a barrage without a target costs neither count nor cooldown.
    if (Input::GetButtonDown("barrageButton") && !barrageCooling && barrageCount > 0 &&
        TryBarrage())
        StartCooldown(SupportKind::Barrage);
    if (Input::GetButtonDown("launchSlowButton") && !launchSlowCooling && launchSlowCount > 0) {
        Launch(SupportKind::LaunchSlow);
        StartCooldown(SupportKind::LaunchSlow);
    }
    if (Input::GetButtonDown("launchFastButton") && !launchFastCooling && launchFastCount > 0) {
        Launch(SupportKind::LaunchFast);
        StartCooldown(SupportKind::LaunchFast);
    }
}

void EquipmentManager::UpdateSwipeIn() {
    // While a use or fire button is held, the finger may slide onto the look pad and aim.
    if (TouchControl* pad = lookPad.Get()) pad->swipeIn = Input::GetButton("useButton");
    if (TouchControl* pad = defenseLookPad.Get()) pad->swipeIn = Input::GetButton("fireButton");
}

// ---- support actions ----

bool EquipmentManager::CastAim(RaycastHit& hit) const {
    return ToolAim::Cast(aimDistance, aimLayers, hit);
}

// Needs a point under the aim; the result tells the caller whether to charge for the strike.
bool EquipmentManager::TryBarrage() {
    RaycastHit hit;
    if (!CastAim(hit)) return false;
    StartRoutine(BarrageRoutine(hit.point + Vector3(0, kBarrageLift, 0)));
    return true;
}

// Shifts the centre sideways on x and z, both drawn from the same range (barrageSpread.x to
// barrageSpread.y), and leaves the height alone.
Vector3 EquipmentManager::DrawShellPoint(const Vector3& centre) const {
    return centre + Vector3(Random::Range(barrageSpread.x, barrageSpread.y), 0.f,
                            Random::Range(barrageSpread.x, barrageSpread.y));
}

// Drops one marker at a time over many frames. The centre is taken by value because the routine
// goes on after TryBarrage and its hit have ended; a reference would dangle.
Routine EquipmentManager::BarrageRoutine(Vector3 centre) {
    // Points of the previous barrage must not push this one's shells away.
    barragePoints_.clear();
    // The limit is compared as a float, so a fraction rounds up: 2.5 gives shells 0, 1 and 2.
    for (int i = 0; static_cast<float>(i) < barrageShellCount; ++i) {
        Vector3 candidate = DrawShellPoint(centre);
        const auto tooClose = [this](const Vector3& p) {
            return std::any_of(
                barragePoints_.begin(), barragePoints_.end(),
                [&p](const Vector3& used) { return math::Distance(p, used) < kShellSpacing; });
        };
        // Shells spread out where they can; a spread too narrow still gets every shell.
        for (int draw = 0; draw < kMaxShellDraws && tooClose(candidate); ++draw)
            candidate = DrawShellPoint(centre);
        // Kept even if the last draw was still too close, so the redraws stay bounded and the
        // shell count is met.
        barragePoints_.push_back(candidate);
        if (auto* strikes = SceneSingleton<SupportStrikes>::Instance())
            strikes->DropShellMarker(strikeMarkerTemplate, candidate);
        co_await WaitSeconds(kShellInterval);
    }
}

// The projectile leaves from the launch point and turns towards the aimed point; with nothing
// under the aim it keeps the launch point's own rotation.
void EquipmentManager::Launch(SupportKind kind) {
    const bool slow = kind == SupportKind::LaunchSlow;
    SupportStrikes* strikes = SceneSingleton<SupportStrikes>::Instance();
    Transform* projectile =
        strikes ? strikes->ReadyProjectile(slow ? kSlowProjectileType : kFastProjectileType,
                                           slow ? launchSlowTemplate : launchFastTemplate)
                : nullptr;
    Transform* from = launchPoint.Get();
    if (!projectile || !from) return;
    Quaternion rotation = from->rotation();
    RaycastHit hit;
    if (CastAim(hit)) {
        const Vector3 towards = hit.point - from->position();
        // A target at the launch point gives no direction to look along, so the identity rotation
        // is used instead.
        rotation =
            glm::length(towards) <= 1e-5f ? Quaternion(1, 0, 0, 0) : math::LookRotation(towards);
    }
    // Placed before the launch, so it starts from the launch point and not from wherever it was
    // last.
    projectile->SetPositionAndRotation(from->position(), rotation);
    strikes->LaunchProjectile(projectile, slow ? kSlowLaunchPower : kFastLaunchPower);
}

// Spends one use and blocks that kind until its time has passed. The kinds cool down
// independently, so a barrage does not hold up a launch.
void EquipmentManager::StartCooldown(SupportKind kind) {
    float time = 0.f;
    switch (kind) {
        case SupportKind::Barrage:
            barrageCooling = true;
            SetBarrageCount(barrageCount - 1);
            time = barrageCooldown;
            break;
        case SupportKind::LaunchSlow:
            launchSlowCooling = true;
            SetLaunchSlowCount(launchSlowCount - 1);
            time = launchSlowCooldown;
            break;
        case SupportKind::LaunchFast:
            launchFastCooling = true;
            SetLaunchFastCount(launchFastCount - 1);
            time = launchFastCooldown;
            break;
    }
    // The fill gets the same time as the timer below, so the display and the block run for the
    // same length.
    if (auto* hud = DefenseHud::Existing()) hud->StartCooldownFill(static_cast<int>(kind), time);
    Ref<EquipmentManager> self(this);
    DelayTimer::Register(
        time,
        [self, kind] {
            EquipmentManager* m = self.Get();
            if (!m) return;
            // The kind was captured by value, so this reopens just the strike that started the
            // timer.
            if (kind == SupportKind::Barrage) m->barrageCooling = false;
            if (kind == SupportKind::LaunchSlow) m->launchSlowCooling = false;
            if (kind == SupportKind::LaunchFast) m->launchFastCooling = false;
        },
        {}, false, false, this);
}

// ---- save ----

void EquipmentManager::ApplyRecord(const EquipmentSaveRecord& record) {
    // The setters are used instead of the fields so that the HUD shows the loaded counts.
    SetBarrageCount(record.barrage);
    SetLaunchSlowCount(record.launchSlow);
    SetLaunchFastCount(record.launchFast);
    // Replaces the kits, so applying a record twice does not double them.
    AddTestKits(record.testKits, true);
}

void EquipmentManager::Load() {
    const GameDataManager* data = GameDataManager::Existing();
    const std::string text = data ? data->GetEntry(saveKey) : std::string();
    EquipmentSaveRecord record;
    // An empty entry is a new game; an unreadable one is treated the same, never as no kits.
    if (text.empty() || !FromJsonText(text, record)) {
        // Reset first, so nothing half-read from a broken entry survives.
        record = EquipmentSaveRecord{};
        // A new game starts with one test kit and no support strikes.
        record.testKits = 1;
    }
    ApplyRecord(record);
}

void EquipmentManager::Save() {
    GameDataManager* data = GameDataManager::Existing();
    if (!data) return;
    EquipmentSaveRecord record;
    record.barrage = barrageCount;
    record.launchSlow = launchSlowCount;
    record.launchFast = launchFastCount;
    const RapidTestKit* kit = TestKit();
    // Before the kit registers, the waiting number is saved in its place; max turns the -1 marker
    // into 0, so the marker never reaches the save.
    record.testKits = kit ? kit->Charges() : std::max(pendingTestKits_, 0);
    data->SetEntry(saveKey, ToJsonText(record));
}

GW_REGISTER_COMPONENT(EquipmentManager);

}  // namespace gw
