/*
 * Holds the count ordered in one row and keeps its text and its listener in step with it. The two
 * buttons, wired in Awake, both end in Change, which refuses steps that break the count's rules
 * and reports accepted ones through orderChanged. Start fills in the owned figure once, and the
 * lock's look follows unlockItem when RefreshLock is called.
 */
#include "game/defense/SupportOrderRow.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/AudioManager.h"
#include "game/inspection/EquipmentManager.h"

namespace gw {

void SupportOrderRow::Visit(FieldVisitor& v) {
    GW_FIELD(v, index);
    GW_FIELD(v, ownedText);
    GW_FIELD(v, countText);
    GW_FIELD(v, plusButton);
    GW_FIELD(v, minusButton);
    GW_FIELD(v, lockMark);
    GW_FIELD(v, unlockItem);
}

void SupportOrderRow::Awake() {
    if (Button* b = plusButton.Get()) b->onClick.AddListener(this, [this] { Change(1); });
    if (Button* b = minusButton.Get()) b->onClick.AddListener(this, [this] { Change(-1); });
}

void SupportOrderRow::Start() {
    if (auto* equipment = EquipmentManager::Existing()) {
        switch (index) {
            case 0:
                ShowOwned(equipment->BarrageCount());
                break;
            case 1:
                ShowOwned(equipment->LaunchSlowCount());
                break;
            // Every index other than 0 and 1 lands here, not just 2.
            default:
                ShowOwned(equipment->LaunchFastCount());
                break;
        }
    }
}

bool SupportOrderRow::Locked() const {
    const GameObject* item = unlockItem.Get();
    return item && !item->activeSelf();
}

void SupportOrderRow::Change(int delta) {
    if (auto* audio = AudioManager::Existing()) audio->Play("ButtonClick");
    // The click has already sounded for a refused step. Returning at 0 keeps the count from going
    // negative, and neither the text nor orderChanged is touched.
    if (delta < 0 && count_ <= 0) return;
    if (delta > 0 && Locked()) return;
    count_ += delta;
    if (Text* t = countText.Get()) t->text = std::to_string(count_);
    if (orderChanged) orderChanged(index, count_);
}

void SupportOrderRow::RefreshLock() {
    const bool locked = Locked();
    if (GameObject* mark = lockMark.Get()) mark->SetActive(locked);
    // Not on sale: nothing to order, and the plus says so by its look.
    if (Button* plus = plusButton.Get()) plus->interactable = !locked;
}

void SupportOrderRow::ResetCount() {
    count_ = 0;
    if (Text* t = countText.Get()) t->text = "0";
}

void SupportOrderRow::ShowOwned(int owned) {
    if (Text* t = ownedText.Get()) t->text = "[" + std::to_string(owned) + "]";
}

GW_REGISTER_COMPONENT(SupportOrderRow);

}  // namespace gw
