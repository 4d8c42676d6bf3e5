#pragma once
// One line of the daily report: the row's name, its count and its amount.
#include "engine/core/GameObject.h"
#include "game/core/LedgerEntry.h"

namespace gw {

class Text;

class ReportRow final : public Component {
    GW_COMPONENT(ReportRow)
public:
    Ref<Text> nameText;
    Ref<Text> countText;
    Ref<Text> amountText;

    void Visit(FieldVisitor& v) override;

    /// Name localised, count in green (income) or red (expense), amount as a money label.
    void Fill(const LedgerEntry& entry);
};

}  // namespace gw
