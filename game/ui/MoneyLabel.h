#pragma once
// A label that always shows the balance, coloured, and pops briefly when it changes.
#include "engine/core/GameObject.h"

namespace gw {

class Text;

class MoneyLabel final : public Component {
    GW_COMPONENT(MoneyLabel)
public:
    Ref<Text> text;
    /// Scale at the top of the pop on a change.
    float popScale = 1.2f;
    float popTime = 0.25f;

    void Visit(FieldVisitor& v) override;
    void Start() override;
    void Show(int money);

private:
    bool shownOnce_ = false;
};

}  // namespace gw
