#pragma once
// The hand-held tools, the held tool and the support consumables. The manager owns the
// list of tools (index = slot: 0-4 inspection tools, 5-7 weapons), runs the switch from one
// tool to the next with its delays, reads the use, reload and support buttons every frame,
// keeps the counts of the three support consumables and saves them with the test kits.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/DelayTimer.h"
#include "engine/core/GameObject.h"
#include "game/core/SceneSingleton.h"
#include "game/inspection/SupportKind.h"
#include "game/ui/ToolBelt.h"

namespace gw {

class RapidTestKit;
class Tool;
class TouchControl;
struct RaycastHit;

/// The equipment's entry in the save store.
struct EquipmentSaveRecord {
    int barrage = 0;
    int launchSlow = 0;
    int launchFast = 0;
    int testKits = 0;
    void Visit(FieldVisitor& v) {
        GW_FIELD(v, barrage);
        GW_FIELD(v, launchSlow);
        GW_FIELD(v, launchFast);
        GW_FIELD(v, testKits);
    }
};

class EquipmentManager final : public ToolBelt, public SceneSingleton<EquipmentManager> {
    GW_COMPONENT(EquipmentManager)
public:
    static constexpr int kToolSlots = 8;
    /// Slots below this are the checkpoint's inspection tools; from it on, weapons.
    static constexpr int kFirstWeapon = 5;
    /// The rapid test kit's slot, whose charges are saved here.
    static constexpr int kTestKitSlot = 4;
    /// A switch: the new tool starts to equip this long after the old one starts to stow...
    static constexpr float kEquipDelay = 0.5f;
    /// ...and a new selection is taken again this long after the request.
    static constexpr float kSwitchTime = 1.0f;
    static constexpr float kSlowLaunchPower = 50.f;
    static constexpr float kFastLaunchPower = 100.f;
    static constexpr int kSlowProjectileType = 5;
    static constexpr int kFastProjectileType = 6;
    /// Barrage shells keep this far apart when they can.
    static constexpr float kShellSpacing = 3.f;
    /// Draws per shell before the last candidate is taken anyway.
    static constexpr int kMaxShellDraws = 10000;
    static constexpr float kShellInterval = 0.2f;
    /// Barrage centres sit this far above the point aimed at.
    static constexpr float kBarrageLift = 2.f;

    // Scene settings (and run-time state), in order.
    std::string saveKey = "Equipment";
    Ref<Transform> toolHolder;
    std::vector<Ref<Tool>> tools = std::vector<Ref<Tool>>(kToolSlots);
    int currentIndex = -1;
    Ref<Tool> currentTool;
    bool switching = false;
    int launchFastCount = 0;
    int launchSlowCount = 0;
    int barrageCount = 0;
    bool launchFastCooling = false;
    bool launchSlowCooling = false;
    bool barrageCooling = false;
    /// Raised with (kind, count) on every change of the matching count (the defense HUD
    /// shows the counts without them).
    std::function<void(int, int)> barrageCountChanged;
    std::function<void(int, int)> launchSlowCountChanged;
    std::function<void(int, int)> launchFastCountChanged;
    float barrageCooldown = 2.f;
    float launchSlowCooldown = 2.f;
    float launchFastCooldown = 2.f;
    /// Prefab of the strike marker of each barrage shell.
    std::string strikeMarkerTemplate;
    /// Range (min, max) of the random x and z offsets of barrage shells, metres.
    Vector2 barrageSpread{-10.f, 10.f};
    float barrageShellCount = 12.f;
    std::string launchFastTemplate;
    std::string launchSlowTemplate;
    Ref<Transform> launchPoint;
    float aimDistance = 100.f;
    std::uint32_t aimLayers = 0xFFFFFFFFu;
    /// The look pads that take a finger sliding in from the use and fire buttons.
    Ref<TouchControl> lookPad;
    Ref<TouchControl> defenseLookPad;
    /// Shows once the one-time upgrade that arms the drone's third weapon is bought (none: the
    /// third weapon is always there).
    Ref<GameObject> thirdWeaponUnlock;

    void Visit(FieldVisitor& v) override;
    void Update() override;

    bool HasTool() const { return currentIndex >= 0; }
    /// The only way players and HUD buttons change tools: -1 (or the held inspection tool
    /// again) puts away what is held; the held weapon again does nothing; ignored while a
    /// switch runs.
    void SelectTool(int index) override;
    int SlotCount() const override { return static_cast<int>(tools.size()); }
    bool HoldsToolAt(int slot) const override { return ToolAt(slot) != nullptr && Usable(slot); }
    /// Whether the slot may be taken in hand (the third weapon only once its upgrade is bought).
    bool Usable(int slot) const;
    int HeldSlot() const override { return currentIndex; }
    bool ToolInHand() const override { return CurrentTool() != nullptr; }
    Tool* CurrentTool() const { return currentTool.Get(); }
    /// Runs the switch sequence to `next` (null: nothing held).
    void SetCurrentTool(Tool* next);
    bool Switching() const { return switching; }
    /// Stores the flag; the use button shows exactly while not switching with a tool held.
    void SetSwitching(bool value);
    Tool* ToolAt(int index) const;

    /// Puts a tool into its slot, parks it under the holder and shows it on its slot button.
    void RegisterTool(int index, Tool* weapon);
    /// Makes tool-bar slot `index` usable (weapons: nothing).
    void UnlockTool(int index) override;
    /// Charges of the rapid test kit: set to `count` (isInit) or add `count`.
    void AddTestKits(int count, bool isInit);
    void AddBoughtTestKits(int count) override {
        AddTestKits(count, false);
        Save();
    }
    /// The rapid test kit in its slot, or null.
    RapidTestKit* TestKit() const;

    int BarrageCount() const { return barrageCount; }
    void SetBarrageCount(int value);
    int LaunchSlowCount() const { return launchSlowCount; }
    void SetLaunchSlowCount(int value);
    int LaunchFastCount() const { return launchFastCount; }
    void SetLaunchFastCount(int value);

    /// A barrage around the point aimed at; false (nothing spent) when the aim ray hits nothing.
    bool TryBarrage();
    /// Launches one charge of LaunchSlow or LaunchFast from the launch point.
    void Launch(SupportKind kind);
    /// Cooling flag on, one charge spent, the HUD ring filling; the flag clears after the cooldown.
    void StartCooldown(SupportKind kind);
    /// The points of the barrage running or last run, in drop order.
    const std::vector<Vector3>& BarragePoints() const { return barragePoints_; }

    /// Reads its save entry (an empty entry: no support charges and one test kit).
    void Load();
    /// Writes its save entry.
    void Save();

private:
    void HighlightSlot(int index);
    void ReadSupportButtons();
    void UpdateSwipeIn();
    bool CastAim(RaycastHit& hit) const;
    Routine BarrageRoutine(Vector3 centre);
    Vector3 DrawShellPoint(const Vector3& centre) const;
    void ApplyRecord(const EquipmentSaveRecord& record);

    /// Test-kit charges loaded before the kit registered (-1: none waiting).
    int pendingTestKits_ = -1;
    std::vector<Vector3> barragePoints_;
};

}  // namespace gw
