#include "game/ui/MoneyLabel.h"

#include "engine/core/Tween.h"
#include "engine/ui/Text.h"
#include "game/core/GameDataManager.h"
#include "game/core/GameUtils.h"

namespace gw {

void MoneyLabel::Visit(FieldVisitor& v) {
    GW_FIELD(v, text);
    GW_FIELD(v, popScale);
    GW_FIELD(v, popTime);
}

void MoneyLabel::Start() {
    if (!text) text = Ref<Text>(GetComponent<Text>());
    GameDataManager* data = GameDataManager::Instance();
    if (!data) return;
    // The money callback has one slot: chain onto whoever holds it, so several labels (the
    // HUD's, the shop's) all follow the balance. A destroyed label drops out quietly.
    Ref<MoneyLabel> self(this);
    std::function<void(int)> previous = data->MoneyChanged;
    data->MoneyChanged = [self, previous](int money) {
        if (previous) previous(money);
        if (MoneyLabel* label = self.Get()) label->Show(money);
    };
    Show(data->Money());
}

void MoneyLabel::Show(int money) {
    Text* t = text.Get();
    if (!t) return;
    const std::string next = GameUtils::MoneyText(money);
    const bool changed = shownOnce_ && next != t->text;
    t->text = next;
    shownOnce_ = true;
    if (!changed || popTime <= 0.f) return;
    Transform* tr = transform();
    tween::KillAll(tr);
    tr->SetLocalScale(Vector3(popScale, popScale, 1.f));
    tween::Scale(tr, Vector3(1, 1, 1), popTime);
}

GW_REGISTER_COMPONENT(MoneyLabel);

}  // namespace gw
