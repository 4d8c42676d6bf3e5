#include "game/core/GameDataManager.h"

#include <algorithm>
#include <limits>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/io/Json.h"
#include "engine/io/Preferences.h"
#include "engine/render/ColorAdjustment.h"
#include "game/base/UpgradeOffer.h"
#include "game/core/AudioManager.h"
#include "game/core/DayUnlocks.h"
#include "game/days/BaseManager.h"
#include "game/days/DailyReportScreen.h"
#include "game/days/DayManager.h"
#include "game/inspection/EquipmentManager.h"
#include "game/player/PlayerController.h"
#include "game/survivors/SurvivorSpawner.h"
#include "game/ui/CheckpointHud.h"
#include "game/ui/HintPanel.h"
#include "game/ui/TabletMenu.h"
#include "game/ui/UIManager.h"

namespace gw {

namespace {

float Draw(const Vector2& range) {
    return Random::Range(range.x, range.y);
}

constexpr int kBaseCost = -150;
constexpr int kSurvivorCost = -100;
constexpr int kQuarantineCost = -300;

// A balance read from an edited save may sit at the end of int's range: bookings stop there
// instead of overflowing into the other sign.
int SaturatingAdd(int a, int b) {
    const long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

}  // namespace

void GameDataManager::Visit(FieldVisitor& v) {
    GW_FIELD(v, saveKey);
    GW_FIELD(v, oneTimeUpgrades);
    GW_FIELD(v, colourAdjustment);
    GW_FIELD(v, ambienceSource);
    GW_FIELD(v, helicopterIntervalRange);
    GW_FIELD(v, ambienceIntervalRange);
    GW_FIELD(v, ambiencePlayLength);
}

void GameDataManager::Start() {
    helicopterInterval_ = Draw(helicopterIntervalRange);
    ambienceInterval_ = Draw(ambienceIntervalRange);
    // The pause lets every other manager finish its own start first. Owned by this object,
    // so leaving the scene before it fires cancels it.
    loadTimer_ = DelayTimer::Register(
        kLoadDelay, [this] { LoadGame(); }, {}, false, false, this);
}

void GameDataManager::Update() {
    UpdateAmbience();
}

void GameDataManager::OnDestroy() {
    DelayTimer::Cancel(loadTimer_);
    DelayTimer::Cancel(newDayTimer_);
    // Before the start-up has run, the store does not hold the game yet: saving now would
    // overwrite the player's save with an empty one.
    if (loaded_) SaveGame(false);
}

// ---- money and ledger ----

void GameDataManager::RaiseMoneyChanged() {
    if (MoneyChanged) MoneyChanged(money_);
}

void GameDataManager::SetMoney(int money) {
    money_ = money;
    RaiseMoneyChanged();
}

void GameDataManager::BookMoney(LedgerCategory type, int money, int count) {
    money_ = SaturatingAdd(money_, money);
    RaiseMoneyChanged();
    AddToLedger(type, count, money);
}

void GameDataManager::AddToLedger(LedgerCategory type, int count, int money) {
    auto it = ledger_.find(type);
    if (it == ledger_.end()) return;
    it->second.count = SaturatingAdd(it->second.count, count);
    it->second.amount = SaturatingAdd(it->second.amount, money);
}

void GameDataManager::ResetLedger() {
    ledger_.clear();
    for (const auto& info : kLedgerCategories)
        ledger_.emplace(info.type, LedgerEntry(info.type, info.nameKey, info.isIncome));
    SetAmbienceActive(true);
    ResetDayView();
}

std::vector<LedgerEntry> GameDataManager::GetIncomeEntries() const {
    std::vector<LedgerEntry> out;
    for (const auto& [type, entry] : ledger_)
        if (entry.isIncome && entry.count > 0) out.push_back(entry);
    return out;
}

std::vector<LedgerEntry> GameDataManager::GetExpenseEntries() const {
    std::vector<LedgerEntry> out;
    for (const auto& [type, entry] : ledger_)
        if (!entry.isIncome && entry.count > 0) out.push_back(entry);
    return out;
}

void GameDataManager::LoadMoney() {
    const std::string text = GetEntry(saveKey);
    if (text.empty()) return;
    MoneySaveRecord record;
    record.money = money_;
    if (!FromJsonText(text, record)) {
        LogError("money entry is not a record; the balance stays");
        return;
    }
    money_ = record.money;
    RaiseMoneyChanged();
}

void GameDataManager::StoreMoney() {
    MoneySaveRecord record;
    record.money = money_;
    SetEntry(saveKey, ToJsonText(record));
}

void GameDataManager::CloseDay() {
    if (auto* hints = HintPanel::Instance()) hints->HideHint();
    BookMoney(LedgerCategory::BaseCost, kBaseCost, 1);
    BaseManager* base = BaseManager::Instance();
    const int residents = base ? base->ResidentsCount() : 0;
    if (residents > 0)
        BookMoney(LedgerCategory::SurvivorCost, kSurvivorCost * residents, residents);
    const int quarantined = base ? base->QuarantineCount() : 0;
    if (quarantined > 0)
        BookMoney(LedgerCategory::QuarantineCost, kQuarantineCost * quarantined, quarantined);
    if (base) base->EndDay();
    if (auto* days = DayManager::Instance()) days->EndOfDayCleanup();
    if (auto* report = DailyReportScreen::Instance()) report->Show(true);
}

// ---- save store ----

bool GameDataManager::SaveGame(bool isNewDaySave) {
    StoreMoney();
    if (isNewDaySave) {
        if (auto* days = DayManager::Instance()) days->StoreDay();
        if (auto* base = BaseManager::Instance()) base->Save();
        for (auto& offer : oneTimeUpgrades)
            if (offer) offer->Save();
        if (auto* equipment = EquipmentManager::Instance()) equipment->Save();
    }
    Log("save: " + saveData_.ToText());
    if (!WriteSaveFile(SaveFilePath(), saveData_)) return false;
    // The flag goes to disk at once: a game killed later must still offer to continue.
    if (!Preferences::HasKey(kSaveFlag)) {
        Preferences::SetInt(kSaveFlag, 1);
        Preferences::Save();
    }
    return true;
}

void GameDataManager::LoadGame() {
    loaded_ = true;
    saveWasUnreadable_ = false;
    if (Preferences::HasKey(kSaveFlag)) {
        const SaveLoadOutcome outcome = LoadSaveFile(SaveFilePath(), saveData_);
        if (outcome == SaveLoadOutcome::Loaded) {
            LoadSavedGame();
            return;
        }
        // A flag without a usable file: the unreadable bytes are kept aside and the player
        // gets a fresh game instead of a broken one.
        saveWasUnreadable_ = true;
        LogError("no usable saved game; starting a new game");
    }
    saveData_.entries.clear();
    SetUpNewGame();
}

void GameDataManager::LoadSavedGame() {
    ResetLedger();
    LoadMoney();
    if (auto* days = DayManager::Instance()) days->LoadDay();
    if (auto* base = BaseManager::Instance()) base->Restore();
    for (auto& offer : oneTimeUpgrades)
        if (offer) offer->Load();
    if (auto* spawner = SurvivorSpawner::Instance()) spawner->PrepareDay();
    if (auto* equipment = EquipmentManager::Instance()) equipment->Load();
    const DayManager* days = DayManager::Instance();
    ApplyDayUnlocks(days ? days->Day() : 1);
}

void GameDataManager::ApplyDayUnlocks(int day) {
    const DayUnlocks unlocks = DayUnlocks::ForDay(day);
    if (auto* ui = UIManager::Instance()) {
        ui->SetTabInteractable(0, unlocks.tabZero);
        ui->SetTabInteractable(2, unlocks.tabTwo);
        ui->SetTabInteractable(3, unlocks.tabThree);
    }
    CheckpointHud* hud = CheckpointHud::Instance();
    if (hud) hud->SetAutoSupplyToggleVisible(unlocks.autoSupplyToggle);
    if (unlocks.hideTabletButton)
        if (auto* menu = TabletMenu::Instance()) menu->HideTabletButton();
    if (unlocks.hudTabletButton && hud) hud->SetButtonVisible(HudButtonKind::TabletButton, true);
    EquipmentManager* equipment = EquipmentManager::Instance();
    for (int slot = 0; slot < DayUnlocks::kToolSlots; ++slot) {
        if (unlocks.toolUnlocked[slot]) {
            if (equipment) equipment->UnlockTool(slot);
        } else if (hud) {
            hud->HideSlot(slot);
        }
    }
}

void GameDataManager::SetUpNewGame() {
    if (auto* hud = CheckpointHud::Instance()) {
        for (int slot = 0; slot < DayUnlocks::kToolSlots; ++slot) hud->HideSlot(slot);
        hud->SetAutoSupplyToggleVisible(false);
    }
    if (auto* ui = UIManager::Instance()) ui->LockTabs();
    if (auto* menu = TabletMenu::Instance()) menu->HideTabletButton();
    if (auto* base = BaseManager::Instance()) base->Restore();
    if (auto* equipment = EquipmentManager::Instance()) equipment->Load();
    newDayTimer_ = DelayTimer::Register(
        kNewGameDayDelay, [this] { StartNewDay(false); }, {}, false, false, this);
}

// ---- days and presentation ----

void GameDataManager::StartNewDay(bool save) {
    ResetLedger();
    DayManager* days = DayManager::Instance();
    if (days) days->SetDay(0);
    if (days && days->Day() == 1) SetMoney(kStartMoney);
    if (auto* spawner = SurvivorSpawner::Instance()) spawner->PrepareDay();
    if (auto* base = BaseManager::Instance()) base->StartDay();
    if (save) SaveGame(true);
}

void GameDataManager::ResetDayView() {
    SetSaturation(kDaySaturation);
    if (auto* player = SceneManager::FindObjectOfType<PlayerController>(true)) {
        player->defenseViewActive = false;
        player->SetControlEnabled(true);
    }
    if (auto* hud = CheckpointHud::Instance()) hud->SetVisible(true);
    if (auto* menu = TabletMenu::Instance()) menu->SetVisible(true);
    if (auto* equipment = EquipmentManager::Instance()) equipment->SelectTool(-1);
}

void GameDataManager::SetSaturation(float value) {
    if (ColorAdjustment* adjustment = colourAdjustment.Get()) adjustment->SetSaturation(value);
}

void GameDataManager::SetAmbienceActive(bool active) {
    ambienceActive_ = active;
    lastHelicopterTime_ = Time::time();
    // Switched off (the daily report, a defense) the outdoor loop falls silent at once rather
    // than playing on unattended until the ambience is switched on again.
    if (!active)
        if (AudioSource* source = ambienceSource.Get())
            if (source->isPlaying()) source->Pause();
}

void GameDataManager::UpdateAmbience() {
    const float now = Time::time();
    if (now - lastHelicopterTime_ > helicopterInterval_) {
        lastHelicopterTime_ = now;
        helicopterInterval_ = Draw(helicopterIntervalRange);
        if (auto* audio = AudioManager::Instance()) audio->Play("Helicopter");
    }
    if (!ambienceActive_) return;
    AudioSource* source = ambienceSource.Get();
    if (now - lastAmbienceToggleTime_ > ambienceInterval_) {
        lastAmbienceToggleTime_ = now;
        ambienceInterval_ = Draw(ambienceIntervalRange);
        if (source) source->Play();
    }
    if (now - lastAmbienceToggleTime_ > ambiencePlayLength && source && source->isPlaying()) {
        lastAmbienceToggleTime_ = now;
        source->Pause();
    }
}

GW_REGISTER_COMPONENT(GameDataManager);

}  // namespace gw
