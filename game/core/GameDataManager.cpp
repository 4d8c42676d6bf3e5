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
#include "game/core/AudioManager.h"
#include "game/core/GameUtils.h"

namespace gw {

namespace {

float Draw(const Vector2& range) {
    return Random::Range(range.x, range.y);
}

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
    GW_FIELD(v, colourAdjustment);
    GW_FIELD(v, ambienceSource);
    GW_FIELD(v, helicopterIntervalRange);
    GW_FIELD(v, ambienceIntervalRange);
    GW_FIELD(v, ambiencePlayLength);
}

void GameDataManager::Awake() {
    GameUtils::UseTextPalette();
}

void GameDataManager::Start() {
    helicopterInterval_ = Draw(helicopterIntervalRange);
    ambienceInterval_ = Draw(ambienceIntervalRange);
}

void GameDataManager::Update() {
    UpdateAmbience();
}

void GameDataManager::OnDestroy() {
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
    dayClosed_ = false;
    SetAmbienceActive(true);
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

// ---- save store ----

bool GameDataManager::SaveGame(bool isNewDaySave) {
    StoreMoney();
    if (isNewDaySave) NewDaySaving.Invoke();
    Log("saving the game to " + SaveFilePath().string());
    std::string why;
    if (!WriteSaveFile(SaveFilePath(), saveData_, &why)) {
        // The store keeps every entry, so the next save point writes all of it again.
        SaveFailed.Invoke(why);
        return false;
    }
    // The flag goes to disk at once: a game killed later must still offer to continue.
    if (!Preferences::HasKey(kSaveFlag)) {
        Preferences::SetInt(kSaveFlag, 1);
        Preferences::Save();
    }
    return true;
}

bool GameDataManager::ReadSave() {
    loaded_ = true;
    saveWasUnreadable_ = false;
    if (Preferences::HasKey(kSaveFlag)) {
        if (LoadSaveFile(SaveFilePath(), saveData_) == SaveLoadOutcome::Loaded) return true;
        // A flag without a usable file: the unreadable bytes are kept aside and the player
        // gets a fresh game instead of a broken one.
        saveWasUnreadable_ = true;
        LogError("no usable saved game; starting a new game");
    }
    saveData_.entries.clear();
    return false;
}

// ---- presentation ----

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
