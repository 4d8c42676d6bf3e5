/*
 * Collects support orders, prices them and turns them into a started defense. The rows report
 * their counts through orderChanged, OrderChanged stores them and works out the total, and
 * TryStart compares that total with the player's money. StartDefense then books the order if it is
 * paid for, clears it, switches the displays and starts the gate or convoy mode.
 */
#include "game/defense/DefensePrepScreen.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/core/AudioManager.h"
#include "game/core/GameDataManager.h"
#include "game/core/GameUtils.h"
#include "game/days/DayManager.h"
#include "game/defense/AttackDirector.h"
#include "game/defense/SupportOrderRow.h"
#include "game/inspection/EquipmentManager.h"
#include "game/ui/CheckpointHud.h"
#include "game/ui/DefenseHud.h"
#include "game/ui/HintPanel.h"
#include "game/ui/TabletMenu.h"

namespace gw {

void DefensePrepScreen::Visit(FieldVisitor& v) {
    GW_FIELD(v, panel);
    GW_FIELD(v, rows);
    GW_FIELD(v, unlockItems);
    GW_FIELD(v, startButton);
    GW_FIELD(v, totalText);
}

void DefensePrepScreen::Awake() {
    if (Button* b = startButton.Get())
        b->onClick.AddListener(this, [this] {
            if (auto* audio = AudioManager::Existing()) audio->Play("ButtonClick");
            TryStart();
        });
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (SupportOrderRow* row = rows[i].Get()) {
            row->orderChanged = [this](int index, int count) { OrderChanged(index, count); };
            // Rows and marks are paired by position; a row beyond the end of unlockItems keeps the
            // mark it already had.
            if (i < unlockItems.size() && unlockItems[i].Get()) row->unlockItem = unlockItems[i];
        }
    if (CanvasGroup* group = panel.Get()) group->SetShown(false);
}

bool DefensePrepScreen::IsVisible() const {
    const CanvasGroup* group = panel.Get();
    return group && group->IsShown();
}

void DefensePrepScreen::SetVisible(bool isActive) {
    if (CanvasGroup* group = panel.Get()) group->SetShown(isActive);
    EquipmentManager* equipment = EquipmentManager::Existing();
    for (const Ref<SupportOrderRow>& r : rows)
        if (SupportOrderRow* row = r.Get()) {
            row->RefreshLock();
            row->ResetCount();
            if (equipment) {
                // Row index 0 is the barrage, 1 the slow launch and the rest the fast launch, the
                // same order StartDefense uses for orders_.
                const int owned = row->index == 0   ? equipment->BarrageCount()
                                  : row->index == 1 ? equipment->LaunchSlowCount()
                                                    : equipment->LaunchFastCount();
                row->ShowOwned(owned);
            }
        }
    // Hiding ends here: it refreshes the rows but leaves the order, the total and the stored
    // balance alone.
    if (!isActive) return;
    orders_.fill(0);
    total_ = 0;
    ShowTotal();
    // The balance a retry goes back to.
    if (auto* data = GameDataManager::Instance()) data->StoreMoney();
}

void DefensePrepScreen::OrderChanged(int index, int count) {
    // The index addresses both orders_ and kPrices, so one outside their range is dropped.
    if (index < 0 || index >= kSupportKindCount) return;
    orders_[static_cast<std::size_t>(index)] = count;
    // Summed afresh over all kinds, so a changed count replaces its old share: orders of 2, 1 and
    // 0 give 2 * 300 + 1 * 200 = 800.
    total_ = 0;
    for (std::size_t i = 0; i < orders_.size(); ++i) total_ += orders_[i] * kPrices[i];
    ShowTotal();
}

void DefensePrepScreen::ShowTotal() {
    if (Text* t = totalText.Get()) t->text = "$" + std::to_string(total_);
}

void DefensePrepScreen::TryStart() {
    GameDataManager* data = GameDataManager::Instance();
    const int money = data ? data->Money() : 0;
    // With no money, a debt or no data manager the night still starts, but nothing is ordered.
    // With 500 in hand and a total of 800 the player gets the message and stays on this screen.
    if (money <= 0) {
        StartDefense(false);
    } else if (money >= total_) {
        StartDefense(true);
    } else if (auto* hint = HintPanel::Existing()) {
        hint->ShowMessage(GameUtils::Localize("NOT_ENOUGH_MONEY"), 3.f);
    }
}

void DefensePrepScreen::StartDefense(bool isSuccess) {
    GameDataManager* data = GameDataManager::Instance();
    if (isSuccess) {
        if (auto* equipment = EquipmentManager::Instance()) {
            equipment->SetBarrageCount(equipment->BarrageCount() + orders_[0]);
            equipment->SetLaunchSlowCount(equipment->LaunchSlowCount() + orders_[1]);
            equipment->SetLaunchFastCount(equipment->LaunchFastCount() + orders_[2]);
        }
        // The cost is booked as a negative amount with the number of units: orders of 2, 1 and 0
        // book -800 for 3 units.
        if (data)
            data->BookMoney(LedgerCategory::ResourcesCost, -total_,
                            orders_[0] + orders_[1] + orders_[2]);
    }
    // Cleared only now, because the booking above reads both the counts and the total.
    orders_.fill(0);
    total_ = 0;
    for (const Ref<SupportOrderRow>& r : rows)
        if (SupportOrderRow* row = r.Get()) row->ResetCount();
    ShowTotal();

    if (auto* hud = CheckpointHud::Existing()) hud->SetVisible(false);
    if (auto* menu = TabletMenu::Existing()) menu->SetVisible(false);
    if (auto* hud = DefenseHud::Instance()) hud->SetVisible(true);
    if (data) data->SetAmbienceActive(false);
    if (auto* audio = AudioManager::Existing()) audio->Play("BattleZombie", true, 0.5f);
    if (auto* director = AttackDirector::Instance()) {
        // Without a DayManager the night falls back to the gate defense.
        const DayManager* days = DayManager::Existing();
        if (days && days->IsEvacuationDay())
            director->StartConvoyEscort();
        else
            director->StartGateDefense();
    }
    // Comes after the booking, so the owned counts that SetVisible writes to the rows include what
    // was just bought.
    SetVisible(false);
}

GW_REGISTER_COMPONENT(DefensePrepScreen);

}  // namespace gw
