#pragma once
// The base's supply accounts. Every crate the player bought, or the save brought back, and the
// base has not used up is somewhere: on a shelf, counted in a store, or on its way (flying, on
// the trolley, in the hands, on the ground inside the base). The accounts say where each one
// is, and what is wrong when the crates found do not match those paid for.
#include <string>
#include <vector>

#include "engine/io/Json.h"

namespace gw {

class SupplyItem;

namespace supply_accounts {

/// Where every crate is (null outside a game scene):
///   {"total","shelves","stored","trolley","inFlight","carried","ground","lost","loose",
///    "shelfCrates","kinds"}
/// "lost" counts the crates on the ground outside the base; "loose" lists the kind and place
/// of those on the ground or lost; "shelfCrates" where each shelf's crates stand, by the shelf's
/// name, in stock order; "kinds" the accounts of each supply kind (provisions, medkits, fuel):
/// {"ordered","restored","used","found","shelf","stored","counted"} where "counted" is what the
/// base counts as stored.
Json Places();

/// The first crate found in `place` ("shelf", "store", "trolley", "flight", "hands",
/// "ground" or "lost"), or null.
SupplyItem* CrateIn(const std::string& place);

/// What is wrong now, one sentence each; empty when every crate is accounted for:
/// - crates found differ from those ordered and restored less those used up;
/// - the base counts a different number stored than its stores hold;
/// - crates lie outside the base;
/// - a save now would bring back a different number of crates than there are.
std::vector<std::string> Faults();

}  // namespace supply_accounts

}  // namespace gw
