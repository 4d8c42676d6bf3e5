/*
 * Offers three ways out of a lost night and settles the money for each. Show(true) has to run
 * first: it works out the penalty that Pay and GiveUp use and decides whether Pay can be clicked.
 * The kind of night selects the head count, how a retry restarts and what giving up costs. Two
 * events hand over to listeners before the panel hides itself.
 */
#include "game/defense/DefeatPanel.h"

#include <algorithm>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/core/AudioManager.h"
#include "game/core/GameDataManager.h"
#include "game/days/DayManager.h"
#include "game/defense/DefensePrepScreen.h"
#include "game/inspection/EquipmentManager.h"
#include "game/survivors/BaseResidents.h"
#include "game/ui/DefenseHud.h"

namespace gw {

namespace {

void Click() {
    if (auto* audio = AudioManager::Existing()) audio->Play("ButtonClick");
}

// Without a DayManager this is false, and the night is handled as a convoy.
bool AttackNight() {
    const DayManager* days = DayManager::Existing();
    return days && days->IsAttackNight();
}

}  // namespace

void DefeatPanel::Visit(FieldVisitor& v) {
    GW_FIELD(v, panel);
    GW_FIELD(v, retryButton);
    GW_FIELD(v, payButton);
    GW_FIELD(v, giveUpButton);
    GW_FIELD(v, penaltyText);
}

void DefeatPanel::Awake() {
    if (Button* b = retryButton.Get()) b->onClick.AddListener(this, [this] { Retry(); });
    if (Button* b = payButton.Get()) b->onClick.AddListener(this, [this] { Pay(); });
    if (Button* b = giveUpButton.Get()) b->onClick.AddListener(this, [this] { GiveUp(); });
    if (CanvasGroup* group = panel.Get()) group->SetShown(false);
}

bool DefeatPanel::IsShown() const {
    const CanvasGroup* group = panel.Get();
    return group && group->IsShown();
}

void DefeatPanel::Show(bool isActive) {
    if (CanvasGroup* group = panel.Get()) group->SetShown(isActive);
    // Hiding ends here: the HUD is not brought back and the penalty keeps its value.
    if (!isActive) return;
    if (auto* hud = DefenseHud::Existing()) hud->SetVisible(false);
    if (auto* audio = AudioManager::Existing()) audio->Stop("BattleZombie");
    const BaseResidents* base = BaseResidents::Existing();
    // Twelve heads at 200 each make a penalty of 2400; without a BaseResidents it is 0.
    const int heads = !base ? 0 : AttackNight() ? base->ResidentsCount() : base->evacuatedCount;
    penalty = kPenaltyPerHead * heads;
    if (Text* t = penaltyText.Get()) t->text = "$" + std::to_string(penalty);
    const GameDataManager* data = GameDataManager::Existing();
    if (Button* b = payButton.Get()) b->interactable = data && data->Money() >= penalty;
}

void DefeatPanel::Retry() {
    // Money and equipment are reloaded before the restart is announced, so listeners and the
    // preparation screen work from the loaded state.
    if (auto* data = GameDataManager::Instance()) data->LoadMoney();
    if (auto* equipment = EquipmentManager::Existing()) equipment->Load();
    if (AttackNight()) {
        AttackRetried.Invoke();
        if (auto* equipment = EquipmentManager::Existing()) equipment->SelectTool(-1);
        if (auto* audio = AudioManager::Existing()) audio->Play("Alarm", true);
    } else if (auto* prep = DefensePrepScreen::Instance()) {
        prep->SetVisible(true);
    }
    Click();
    Show(false);
}

void DefeatPanel::Pay() {
    Click();
    if (auto* data = GameDataManager::Instance()) {
        data->BookMoney(LedgerCategory::BaseCost, -penalty, 1);
    }
    MorningRequested.Invoke();
    Show(false);
}

void DefeatPanel::GiveUp() {
    Click();
    GameDataManager* data = GameDataManager::Instance();
    if (AttackNight()) {
        if (auto* base = BaseResidents::Existing()) base->GiveUpDefense();
    } else if (data) {
        // Giving up a convoy needs no minimum balance: a penalty of 2400 with 900 in hand books
        // 900, and a negative balance books 0.
        penalty = std::min(penalty, std::max(0, data->Money()));
        data->BookMoney(LedgerCategory::BaseCost, -penalty, 1);
    }
    MorningRequested.Invoke();
    Show(false);
}

GW_REGISTER_COMPONENT(DefeatPanel);

}  // namespace gw
