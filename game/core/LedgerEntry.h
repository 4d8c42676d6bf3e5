#pragma once
// One row of the daily ledger: what was booked today under one category.
#include <string>

#include "game/core/LedgerCategory.h"

namespace gw {

struct LedgerEntry {
    LedgerCategory type = LedgerCategory::BaseCost;
    std::string nameKey;
    int count = 0;   // survivors or items concerned, summed over today's bookings
    int amount = 0;  // money booked today, signed
    bool isIncome = false;

    LedgerEntry() = default;
    LedgerEntry(LedgerCategory t, std::string key, bool income)
        : type(t), nameKey(std::move(key)), isIncome(income) {}
};

}  // namespace gw
