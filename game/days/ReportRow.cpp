/*
 * Writes one ledger entry into the three texts of a row and skips a text that is not set.
 */
#include "game/days/ReportRow.h"

#include "engine/ui/Text.h"
#include "game/core/GameUtils.h"

namespace gw {

void ReportRow::Visit(FieldVisitor& v) {
    GW_FIELD(v, nameText);
    GW_FIELD(v, countText);
    GW_FIELD(v, amountText);
}

void ReportRow::Fill(const LedgerEntry& entry) {
    if (Text* t = nameText.Get()) t->text = GameUtils::Localize(entry.nameKey);
    // The colour follows isIncome, not the sign of the amount.
    if (Text* t = countText.Get())
        t->text = std::string("<color=") + (entry.isIncome ? "green" : "red") + ">" +
                  std::to_string(entry.count) + "</color>";
    if (Text* t = amountText.Get()) t->text = GameUtils::MoneyText(entry.amount);
}

GW_REGISTER_COMPONENT(ReportRow);

}  // namespace gw
