#pragma once
// The sixteen rows of the daily ledger. Every change of money the player should see in the
// daily report is booked under one of them; costs are booked as negative amounts.
#include <array>
#include <string_view>

namespace gw {

enum class LedgerCategory {
    BaseCost = 0,
    BuildingsUpgraded = 1,
    BuildingsBought = 2,
    ContrabandReward = 3,
    EvacuationIncorrectlySorted = 4,
    EvacuationNoRule = 5,
    GovernmentSupport = 6,
    KillPenalty = 7,
    WrongItem = 8,
    ContrabandMissed = 9,
    EvacuationCorrectlySorted = 10,
    QuarantineCost = 11,
    ResourcesCost = 12,
    MoveToBlock = 13,
    SurvivorCost = 14,
    LiquidationReward = 15,
};

struct LedgerCategoryInfo {
    LedgerCategory type;
    const char* nameKey;  // localisation key of the report row
    bool isIncome;
};

inline constexpr int kLedgerCategoryCount = 16;

/// The rows in ascending order; index = category value.
inline constexpr std::array<LedgerCategoryInfo, kLedgerCategoryCount> kLedgerCategories{{
    {LedgerCategory::BaseCost, "REPORT_BASECOST", false},
    {LedgerCategory::BuildingsUpgraded, "REPORT_BUILDINGS_UPGRADED", false},
    {LedgerCategory::BuildingsBought, "REPORT_BUILDINGS_BUY", false},
    {LedgerCategory::ContrabandReward, "REPORT_CONTRABAND_REWARD", true},
    {LedgerCategory::EvacuationIncorrectlySorted, "REPORT_EVACUATION_INCORRECTSORTED", false},
    {LedgerCategory::EvacuationNoRule, "REPORT_EVACUATION_NORULE", true},
    {LedgerCategory::GovernmentSupport, "REPORT_SUPPORTGOVERMENT", true},
    {LedgerCategory::KillPenalty, "REPORT_KILLPENALTY", false},
    {LedgerCategory::WrongItem, "REPORT_WRONGITEM", false},
    {LedgerCategory::ContrabandMissed, "REPORT_CONTRABAND_MISSED", false},
    {LedgerCategory::EvacuationCorrectlySorted, "REPORT_EVACUATION_CORRECTSORTED", true},
    {LedgerCategory::QuarantineCost, "REPORT_QUARANTINECOST", false},
    {LedgerCategory::ResourcesCost, "REPORT_RESOURCESCOST", false},
    {LedgerCategory::MoveToBlock, "REPORT_MOVETOBLOCK", true},
    {LedgerCategory::SurvivorCost, "REPORT_SURVIVORCOST", false},
    {LedgerCategory::LiquidationReward, "REPORT_LIQUIDATIONREWARD", true},
}};

inline constexpr const LedgerCategoryInfo& InfoOf(LedgerCategory type) {
    return kLedgerCategories[static_cast<int>(type)];
}

}  // namespace gw
