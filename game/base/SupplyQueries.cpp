// Automation: where every supply crate is, and the base's supply accounts, for scripts, tests
// and the bot.
//   query supplies -> supply_accounts::Places() (null outside the game scene). Each crate is
//                     counted in exactly one place: on a shelf, counted in a store, aboard the
//                     trolley, flying between them, in the player's hands, or else on the
//                     ground (or lost, outside the base).
//   query supplies FIELD -> one field of it ("shelves", "total", ...).
//   query supply-faults -> [sentence, ...]: what is wrong with the accounts (empty when nothing).
//   target crate:PLACE -> the first crate in PLACE (trolley, ground, shelf, store, ...), for
//                     `interact crate:trolley` (take one off the trolley) and the like.
#include "engine/automation/Automation.h"
#include "game/base/SupplyAccounts.h"
#include "game/player/SupplyItem.h"

namespace gw {

namespace {

using automation::Result;

struct SupplyQueries {
    SupplyQueries() {
        automation::RegisterQuery("supplies", [](const std::string& field) {
            Json places = supply_accounts::Places();
            if (field.empty() || places.is_null()) return Result::Ok({{"value", places}});
            if (!places.contains(field))
                return Result::Error("unknown supplies field '" + field + "'");
            return Result::Ok({{"value", places[field]}});
        });
        automation::RegisterQuery("supply-faults", [](const std::string&) {
            return Result::Ok({{"value", supply_accounts::Faults()}});
        });
        automation::RegisterTargetResolver("crate", [](const std::string& place) -> Transform* {
            SupplyItem* crate = supply_accounts::CrateIn(place);
            return crate ? crate->transform() : nullptr;
        });
    }
};

const SupplyQueries registerSupplyQueries;

}  // namespace

}  // namespace gw
