#include "game/days/DayLabel.h"

#include "engine/ui/Text.h"
#include "game/core/GameUtils.h"
#include "game/days/DayManager.h"

namespace gw {

void DayLabel::Visit(FieldVisitor& v) {
    GW_FIELD(v, label);
}

void DayLabel::Start() {
    if (!label) label = Ref<Text>(GetComponent<Text>());
    DayManager* days = DayManager::Instance();
    if (!days) return;
    days->DayChanged.AddListener(this, [this](int day) { OnDayChanged(day); });
    // A label that starts after the day was set still shows it.
    if (days->Day() > 0) OnDayChanged(days->Day());
}

void DayLabel::OnDayChanged(int day) {
    if (Text* t = label.Get()) t->text = GameUtils::Localize("HUD_DAY") + " " + std::to_string(day);
}

GW_REGISTER_COMPONENT(DayLabel);

}  // namespace gw
