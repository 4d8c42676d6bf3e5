#pragma once
// The game scene's keeper of money, the daily ledger and the save store. It reads and writes
// Save.txt; what the other owners put into the store, and when a day starts or ends, is the
// game flow's business (game/flow). It also plays the outdoor ambience. Lives and dies with
// the game scene; when it goes it saves the money and whatever was stored since.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/DelayTimer.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Event.h"
#include "game/core/LedgerEntry.h"
#include "game/core/SaveData.h"
#include "game/core/SceneSingleton.h"

namespace gw {

class AudioSource;
class ColorAdjustment;

struct MoneySaveRecord {
    int money = 0;
    void Visit(FieldVisitor& v) { GW_FIELD(v, money); }
};

class GameDataManager final : public Component, public SceneSingleton<GameDataManager> {
    GW_COMPONENT(GameDataManager)
public:
    static constexpr int kStartMoney = 1200;
    /// Preference whose presence means a saved game exists.
    static constexpr const char* kSaveFlag = "GameSave";
    static constexpr float kDaySaturation = -12.5f;

    // Scene settings.
    std::string saveKey = "Money";  // entry key of the money record
    Ref<ColorAdjustment> colourAdjustment;
    Ref<AudioSource> ambienceSource;
    Vector2 helicopterIntervalRange{60.f, 120.f};
    Vector2 ambienceIntervalRange{20.f, 40.f};
    float ambiencePlayLength = 10.f;

    void Visit(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Money. Bookings never check the balance; it may go negative.
    int Money() const { return money_; }
    /// Raised with the new balance on every change and by LoadMoney. May be empty.
    std::function<void(int)> MoneyChanged;
    void SetMoney(int money);
    /// balance += money (costs negative), then the ledger row of `type` gets count and money.
    void BookMoney(LedgerCategory type, int money, int count = 1);
    void AddToLedger(LedgerCategory type, int count, int money);
    /// A fresh ledger (all sixteen rows at zero) for a working day that is open; ambience on.
    void ResetLedger();
    /// The day's ledger was closed (its costs booked, the report shown); a fresh ledger opens
    /// the next day. A day closes once.
    bool IsDayClosed() const { return dayClosed_; }
    void SetDayClosed(bool closed) { dayClosed_ = closed; }
    /// The ledger rows in ascending category order (empty before the first ResetLedger).
    const std::map<LedgerCategory, LedgerEntry>& Ledger() const { return ledger_; }
    /// Income rows with bookings (count > 0), ascending category order.
    std::vector<LedgerEntry> GetIncomeEntries() const;
    /// Expense rows with bookings (count > 0), ascending category order.
    std::vector<LedgerEntry> GetExpenseEntries() const;
    /// Balance := the money entry's value (raises MoneyChanged); nothing when absent.
    void LoadMoney();
    /// Writes the money entry from the balance (in memory).
    void StoreMoney();

    // Save store.
    SaveData& saveData() { return saveData_; }
    std::string GetEntry(const std::string& key) const { return saveData_.Get(key); }
    void SetEntry(const std::string& key, std::string value) {
        saveData_.Set(key, std::move(value));
    }
    /// Stores the money entry (and with isNewDaySave raises NewDaySaving, whose listeners store
    /// every other owner's entry), sets the save flag and writes Save.txt atomically. False
    /// when the file could not be written.
    bool SaveGame(bool isNewDaySave);
    ui::Event<> NewDaySaving;
    /// Raised with the reason in words ("No space left on device") when Save.txt could not be
    /// written; the player is told, and the next save point tries again.
    ui::Event<std::string> SaveFailed;
    /// Reads Save.txt into the store when the save flag exists: true when a saved game was
    /// read, false for a new game (no flag, or no usable file: then the store is empty).
    /// From here on the store holds this game and leaving the scene saves it.
    bool ReadSave();
    /// True when the last LoadGame found the flag but no usable file (kept as Save.txt.bad).
    bool saveWasUnreadable() const { return saveWasUnreadable_; }

    // Presentation.
    void SetSaturation(float value);
    bool AmbienceActive() const { return ambienceActive_; }
    void SetAmbienceActive(bool active);

private:
    void RaiseMoneyChanged();
    void UpdateAmbience();

    int money_ = kStartMoney;
    std::map<LedgerCategory, LedgerEntry> ledger_;
    SaveData saveData_;
    bool saveWasUnreadable_ = false;
    bool loaded_ = false;  // ReadSave has run: the store holds this game
    bool dayClosed_ = false;

    bool ambienceActive_ = false;
    float lastHelicopterTime_ = 0.f;
    float helicopterInterval_ = 0.f;
    float lastAmbienceToggleTime_ = 0.f;
    float ambienceInterval_ = 0.f;
};

}  // namespace gw
