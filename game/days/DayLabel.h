#pragma once
// The HUD's day label: "Day 4", following the day manager.
#include "engine/core/GameObject.h"

namespace gw {

class Text;

class DayLabel final : public Component {
    GW_COMPONENT(DayLabel)
public:
    /// The text it writes; the Text on its own object when not set.
    Ref<Text> label;

    void Visit(FieldVisitor& v) override;
    void Start() override;

    void OnDayChanged(int day);
};

}  // namespace gw
