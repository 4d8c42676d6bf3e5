/*
 * Runs the game from scene start to the end of each day. Start checks the scene, connects the
 * events and, after a pause, loads a save or sets up a new game. From then on events drive it: a
 * used bed calls CloseDay, which books the costs and opens the report, and the report's
 * MorningRequested calls StartNewDay, which prepares and saves the next day. The steps share the
 * day manager's number and the data manager's ledger and day-closed flag.
 */
#include "game/flow/GameFlow.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/Application.h"
#include "engine/render/Sprites.h"
#include "game/base/BaseManager.h"
#include "game/base/BuildingWindow.h"
#include "game/base/TestKitOfferWindow.h"
#include "game/base/UpgradeOffer.h"
#include "game/content/Icons.h"
#include "game/core/DayUnlocks.h"
#include "game/core/GameDataManager.h"
#include "game/core/GameUtils.h"
#include "game/days/DailyReportScreen.h"
#include "game/days/DayManager.h"
#include "game/defense/DefensePC.h"
#include "game/flow/BaseDay.h"
#include "game/inspection/EquipmentManager.h"
#include "game/inspection/EvacuationComputer.h"
#include "game/inspection/EvacuationLineUp.h"
#include "game/player/Bed.h"
#include "game/player/PlayerController.h"
#include "game/player/QuarantineSwitch.h"
#include "game/player/SupplyTrolley.h"
#include "game/survivors/BaseResidents.h"
#include "game/survivors/NameLists.h"
#include "game/survivors/Survivor.h"
#include "game/survivors/SurvivorSpawner.h"
#include "game/ui/CheckpointHud.h"
#include "game/ui/DefenseHud.h"
#include "game/ui/DrivingPanel.h"
#include "game/ui/HintPanel.h"
#include "game/ui/MarkerPool.h"
#include "game/ui/PauseMenu.h"
#include "game/ui/TabletMenu.h"
#include "game/ui/TutorialPointer.h"
#include "game/ui/UIManager.h"
#include "game/world/DayLight.h"

namespace gw {

namespace {

// Costs are negative because they are booked as they stand; the second and third are per head.
constexpr int kBaseCost = -150;
constexpr int kSurvivorCost = -100;
constexpr int kQuarantineCost = -300;

// Every scene-wide object that code of the working day reaches. A scene without one of them
// cannot be played: the load fails naming it instead of a button doing nothing later.
template <class T>
void NoteMissing(std::vector<std::string>& missing) {
    std::vector<T*> found;
    SceneManager::FindObjectsOfType(found, true);
    // An absent type adds its bare name; two of a type add "a single", the name and "(it has 2)".
    if (found.empty()) missing.emplace_back(T::kTypeName);
    // Two of a scene-wide object: callers would reach one or the other by chance.
    if (found.size() > 1)
        missing.push_back(std::string("a single ") + T::kTypeName + " (it has " +
                          std::to_string(found.size()) + ")");
}

}  // namespace

void GameFlow::Visit(FieldVisitor& v) {
    GW_FIELD(v, oneTimeUpgrades);
    GW_FIELD(v, requireFullScene);
    GW_FIELD(v, playerStartPoint);
    GW_FIELD(v, trolleyHome);
}

std::vector<std::string> GameFlow::MissingSceneObjects() const {
    std::vector<std::string> missing;
    NoteMissing<GameDataManager>(missing);
    NoteMissing<DayManager>(missing);
    NoteMissing<NameLists>(missing);
    NoteMissing<SurvivorSpawner>(missing);
    NoteMissing<BaseManager>(missing);
    NoteMissing<BaseResidents>(missing);
    NoteMissing<DefensePC>(missing);
    NoteMissing<EvacuationComputer>(missing);
    NoteMissing<QuarantineSwitch>(missing);
    NoteMissing<EvacuationLineUp>(missing);
    NoteMissing<MarkerPool>(missing);
    NoteMissing<CheckpointHud>(missing);
    NoteMissing<DrivingPanel>(missing);
    NoteMissing<TabletMenu>(missing);
    NoteMissing<DefenseHud>(missing);
    NoteMissing<UIManager>(missing);
    NoteMissing<DailyReportScreen>(missing);
    NoteMissing<HintPanel>(missing);
    NoteMissing<TutorialPointer>(missing);
    NoteMissing<EquipmentManager>(missing);
    NoteMissing<BuildingWindow>(missing);
    NoteMissing<TestKitOfferWindow>(missing);
    NoteMissing<Bed>(missing);
    NoteMissing<GameFlow>(missing);
    // Without a UIManager its tabs and pages are not listed one by one: its own name is already in
    // the list.
    if (const UIManager* ui = SceneManager::FindObjectOfType<UIManager>(true))
        for (int i = 0; i < UIManager::kTabCount; ++i) {
            if (!ui->Tab(i)) missing.push_back("UIManager/tabs/" + std::to_string(i));
            if (!ui->Page(i)) missing.push_back("UIManager/pages/" + std::to_string(i));
        }
    NoteNightProblems(missing);
    if (!playerStartPoint) missing.emplace_back("GameFlow/playerStartPoint");
    if (!trolleyHome) missing.emplace_back("GameFlow/trolleyHome");
    // An empty slot is named by its index, counted from 0: the second one gives
    // GameFlow/oneTimeUpgrades/1.
    for (std::size_t i = 0; i < oneTimeUpgrades.size(); ++i)
        if (!oneTimeUpgrades[i]) missing.push_back("GameFlow/oneTimeUpgrades/" + std::to_string(i));
    return missing;
}

void GameFlow::Start() {
    // The tool bar, the weapon slots and the building window show these by name.
    icons::RegisterAll(SpriteLibrary::Get());
    // Checked on the first frame, once every object of the scene exists and is awake.
    const std::vector<std::string> missing = MissingSceneObjects();
    if (!missing.empty()) {
        std::string names;
        for (const std::string& name : missing) names += (names.empty() ? "" : ", ") + name;
        const std::string message = "the game scene lacks " + names;
        // A scene marked requireFullScene fails the engine with all the missing names at once.
        // Other scenes go on after a logged message, which is why null tests run through the code
        // below.
        if (requireFullScene && Engine::HasCurrent())
            Engine::Current().Fail(message);
        else
            LogError(message);
    }
    // Done before the load is scheduled, so that events raised while loading already have their
    // listeners.
    WireScene();
    // The pause lets every manager finish its own start first. Owned by this object, so
    // leaving the scene before it fires cancels it.
    loadTimer_ = DelayTimer::Register(
        kLoadDelay, [this] { LoadGame(); }, {}, false, false, this);
}

void GameFlow::OnDestroy() {
    // Both callbacks hold a bare this, so neither may fire once the object is gone.
    DelayTimer::Cancel(loadTimer_);
    DelayTimer::Cancel(newDayTimer_);
}

void GameFlow::WireScene() {
    if (GameDataManager* data = GameDataManager::Instance()) {
        data->NewDaySaving.AddListener(this, [this] { StoreDayEntries(); });
        data->SaveFailed.AddListener(this, [](const std::string& why) {
            if (auto* hints = HintPanel::Instance())
                hints->ShowMessage(
                    GameUtils::Localize("HUD_MESSAGE_SAVE_FAILED") + " (" + why + ")",
                    kSaveFailedMessageTime);
        });
    }
    std::vector<Bed*> beds;
    SceneManager::FindObjectsOfType(beds, true);
    // Every bed closes the day; CloseDay itself turns down a second use.
    for (Bed* bed : beds) bed->Used.AddListener(this, [this] { CloseDay(); });
    if (DailyReportScreen* report = DailyReportScreen::Instance())
        report->MorningRequested.AddListener(this, [this] { StartNewDay(true); });
    WireNight();
    // Leaving the game (for the main menu or by quitting) commits a day whose report is open,
    // as the report's button would: a finished day is never played again with its money kept.
    auto commitReportedDay = [] {
        DailyReportScreen* report = DailyReportScreen::Existing();
        // With no report open, leaving commits nothing.
        if (report && report->IsShown()) report->Continue();
    };
    if (PauseMenu* pause = PauseMenu::Existing())
        pause->LeavingForMainMenu.AddListener(this, commitReportedDay);
    Application::AddQuitHandler(this, commitReportedDay);
    SurvivorSpawner* spawner = SurvivorSpawner::Instance();
    if (CheckpointHud* hud = CheckpointHud::Instance(); hud && spawner) {
        // The handler keeps a Ref, not the pointer, so a spawner that has since gone is skipped.
        Ref<SurvivorSpawner> next(spawner);
        hud->NextSurvivorRequested.AddListener(this, [next] {
            if (SurvivorSpawner* s = next.Get()) s->CallNext();
        });
    }
    if (DayManager* days = DayManager::Instance()) {
        days->QuarantineMarkerDue.AddListener(this, [] {
            if (const BaseResidents* residents = BaseResidents::Instance())
                if (Survivor* first = residents->FirstQuarantined()) first->ShowMarker();
        });
        days->BedLessonBegun.AddListener(this, [] {
            if (SurvivorSpawner* s = SurvivorSpawner::Instance()) s->arrivalsStarted = true;
        });
    }
    std::vector<QuarantineSwitch*> switches;
    SceneManager::FindObjectsOfType(switches, true);
    for (QuarantineSwitch* lever : switches)
        lever->GasReleased.AddListener(this, [] {
            if (BaseResidents* residents = BaseResidents::Instance()) residents->ClearQuarantine();
        });
    if (spawner) {
        spawner->EvacuationDeskDone.AddListener(this, [] {
            if (EvacuationComputer* computer = EvacuationComputer::Instance())
                computer->SetEnabled(true);
        });
        spawner->LastSurvivorDone.AddListener(this, [] {
            // The desk's work is done: the evening comes on.
            if (DayLight* light = SceneManager::FindObjectOfType<DayLight>())
                light->SetEvening(true);
            // Missing supplies are bought once a day, when the desk's work is done.
            const DayManager* days = DayManager::Instance();
            // Day 4 is the first on which supplies are bought here; a missing day manager also
            // means no purchase.
            if (!GameUtils::AutoSupplyEnabled() || !days || days->Day() <= 3) return;
            if (BaseManager* base = BaseManager::Instance()) base->AutoSupply();
        });
    }
}

// ---- start-up ----

void GameFlow::LoadGame() {
    GameDataManager* data = GameDataManager::Instance();
    if (!data) return;
    if (data->ReadSave())
        LoadSavedGame();
    else
        SetUpNewGame();
}

void GameFlow::LoadSavedGame() {
    GameDataManager* data = GameDataManager::Instance();
    data->ResetLedger();
    ResetDayView();
    data->LoadMoney();
    // The day number must be in place before ApplyDayUnlocks asks for it below.
    if (auto* days = DayManager::Instance()) days->LoadDay();
    RestoreBase();
    for (auto& offer : oneTimeUpgrades)
        if (offer) offer->Load();
    // With a night pending, no day is prepared at the spawner; the night is resumed last, once the
    // base, the equipment and the unlocks are back.
    const bool night = SavedNightPending();
    if (auto* spawner = SurvivorSpawner::Instance(); spawner && !night) spawner->PrepareDay();
    if (auto* equipment = EquipmentManager::Instance()) equipment->Load();
    const DayManager* days = DayManager::Instance();
    ApplyDayUnlocks(days ? days->Day() : 1);
    if (night) ResumeNight();
}

void GameFlow::ApplyDayUnlocks(int day) {
    const DayUnlocks unlocks = DayUnlocks::ForDay(day);
    if (auto* ui = UIManager::Instance()) {
        ui->SetTabInteractable(0, unlocks.tabZero);
        ui->SetTabInteractable(2, unlocks.tabTwo);
        ui->SetTabInteractable(3, unlocks.tabThree);
    }
    CheckpointHud* hud = CheckpointHud::Instance();
    if (hud) hud->SetAutoSupplyToggleVisible(unlocks.autoSupplyToggle);
    // Hiding and showing are separate flags; with neither set the button stays as it is.
    if (unlocks.hideTabletButton)
        if (auto* menu = TabletMenu::Instance()) menu->HideTabletButton();
    if (unlocks.hudTabletButton && hud) hud->SetButtonVisible(HudButtonKind::TabletButton, true);
    EquipmentManager* equipment = EquipmentManager::Instance();
    // Each slot goes one of two ways: unlocked ones are opened in the equipment, the others hidden
    // on the HUD. A missing HUD or equipment leaves that half undone.
    for (int slot = 0; slot < DayUnlocks::kToolSlots; ++slot) {
        if (unlocks.toolUnlocked[slot]) {
            if (equipment) equipment->UnlockTool(slot);
        } else if (hud) {
            hud->HideSlot(slot);
        }
    }
}

void GameFlow::SetUpNewGame() {
    if (auto* hud = CheckpointHud::Instance()) {
        // All slots are hidden without a look at the day, since the first day begins only when the
        // timer below fires.
        for (int slot = 0; slot < DayUnlocks::kToolSlots; ++slot) hud->HideSlot(slot);
        hud->SetAutoSupplyToggleVisible(false);
    }
    if (auto* ui = UIManager::Instance()) ui->LockTabs();
    if (auto* menu = TabletMenu::Instance()) menu->HideTabletButton();
    RestoreBase();
    if (auto* equipment = EquipmentManager::Instance()) equipment->Load();
    // StartNewDay gets false here, so it does not save the first morning.
    newDayTimer_ = DelayTimer::Register(
        kNewGameDayDelay, [this] { StartNewDay(false); }, {}, false, false, this);
}

// ---- the day ----

void GameFlow::StartNewDay(bool save) {
    GameDataManager* data = GameDataManager::Instance();
    if (!data) return;
    data->ResetLedger();
    ResetDayView();
    DayManager* days = DayManager::Instance();
    // The resulting number is left to the day manager and read back through Day() from here on.
    // When it comes out as 1, the money is set to the starting sum, whatever it was before.
    if (days) days->SetDay(0);
    if (days && days->Day() == 1) data->SetMoney(GameDataManager::kStartMoney);
    if (auto* spawner = SurvivorSpawner::Instance()) spawner->PrepareDay();
    PlaceMorning();
    StartBaseDay(BaseManager::Instance(), BaseResidents::Instance(), days ? days->Day() : 0);
    // Saved after StartBaseDay, so the save holds the morning with its upkeep done. LoadSavedGame
    // does not call StartBaseDay, so loading does not feed the residents or burn fuel a second
    // time.
    if (save) data->SaveGame(true);
    if (DayLight* light = SceneManager::FindObjectOfType<DayLight>())
        light->SetEvening(false, true);
    // Raised last, so listeners find the day prepared and any save made; what they change is not
    // in that save. Without a day manager they get 0.
    DayStarted.Invoke(days ? days->Day() : 0);
}

// Every part written here has its counterpart in LoadSavedGame or RestoreBase; a new part needs
// both, or its state is lost on loading.
void GameFlow::StoreDayEntries() {
    if (auto* days = DayManager::Instance()) days->StoreDay();
    if (auto* base = BaseManager::Instance()) base->Save();
    if (auto* residents = BaseResidents::Instance()) residents->Save();
    for (auto& offer : oneTimeUpgrades)
        if (offer) offer->Save();
    if (auto* equipment = EquipmentManager::Instance()) equipment->Save();
}

// Ends the day once: false when there is no data manager or the day is already closed. With 4
// residents and 1 in quarantine it books -150, -100 * 4 = -400 and -300, together -850; a group
// with nobody in it gets no entry.
bool GameFlow::CloseDay() {
    GameDataManager* data = GameDataManager::Instance();
    if (!data || data->IsDayClosed()) return false;
    // Set before anything is booked, so a second call that comes in during the steps below cannot
    // charge the day twice.
    data->SetDayClosed(true);
    if (auto* hints = HintPanel::Instance()) hints->HideHint();
    data->BookMoney(LedgerCategory::BaseCost, kBaseCost, 1);
    BaseResidents* block = BaseResidents::Instance();
    // Counted before EndDay and the cleanup, so the charge does not depend on what those two
    // change.
    const int residents = block ? block->ResidentsCount() : 0;
    if (residents > 0)
        data->BookMoney(LedgerCategory::SurvivorCost, kSurvivorCost * residents, residents);
    const int quarantined = block ? block->QuarantineCount() : 0;
    if (quarantined > 0)
        data->BookMoney(LedgerCategory::QuarantineCost, kQuarantineCost * quarantined, quarantined);
    if (block) block->EndDay();
    DayManager* days = DayManager::Instance();
    if (days) days->EndOfDayCleanup();
    // The report opens after the bookings, so the day's costs are already in the ledger; DayClosed
    // follows even when there is no report.
    if (auto* report = DailyReportScreen::Instance()) report->Show(true);
    DayClosed.Invoke(days ? days->Day() : 0);
    return true;
}

void GameFlow::RestoreBase() {
    // The base comes first, since PlaceMorning asks it for the trolley.
    if (BaseManager* base = BaseManager::Instance()) base->Restore();
    PlaceMorning();
    if (BaseResidents* residents = BaseResidents::Instance()) residents->Restore();
}

void GameFlow::PlaceMorning() {
    if (DefensePC* pc = DefensePC::Existing()) pc->SetArmed(false);
    // The EvacuationDeskDone listener in WireScene turns it on again.
    if (EvacuationComputer* pc = EvacuationComputer::Existing()) pc->SetEnabled(false);
    PlacePlayer();
    const BaseManager* base = BaseManager::Existing();
    SupplyTrolley* cart = base ? base->Trolley() : nullptr;
    Transform* home = trolleyHome.Get();
    // Both are needed: without a home point the trolley stays where it is.
    if (cart && home) cart->transform()->SetPositionAndRotation(home->position(), home->rotation());
}

void GameFlow::PlacePlayer() {
    if (Transform* start = playerStartPoint.Get())
        if (PlayerController* player = PlayerController::Existing()) player->PlaceAt(start);
}

// Puts the picture, the controls and the HUD back to the working day, whatever view was active;
// both a loaded game and a new day begin with it.
void GameFlow::ResetDayView() {
    if (GameDataManager* data = GameDataManager::Instance())
        data->SetSaturation(GameDataManager::kDaySaturation);
    if (auto* player = SceneManager::FindObjectOfType<PlayerController>(true)) {
        player->defenseViewActive = false;
        player->SetControlEnabled(true);
    }
    if (auto* hud = CheckpointHud::Instance()) hud->SetVisible(true);
    if (auto* menu = TabletMenu::Instance()) menu->SetVisible(true);
    // Slots count from 0, so -1 names none and no tool stays selected.
    if (auto* equipment = EquipmentManager::Instance()) equipment->SelectTool(-1);
}

GW_REGISTER_COMPONENT(GameFlow);

}  // namespace gw
