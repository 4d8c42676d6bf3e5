#pragma once
// What a supply crate holds: the kinds the shop sells and the storage areas take.
namespace gw {

enum class SupplyKind {
    Provisions = 0,
    Medkits = 1,
    Fuel = 2,
};

}  // namespace gw
