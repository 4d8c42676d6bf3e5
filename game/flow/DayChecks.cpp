// Automation: what should always hold at the end of a day, for the bot's long runs.
//   query day-checks -> {"ok":bool,"faults":[sentence, ...],"longestWalk":seconds,
//                        "placedWalks":count}
// Every crate bought is on a shelf, in a store or on its way, as the base counts it (see
// SupplyAccounts.h), and no survivor walks, or has walked, longer than a fair walk takes.
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "engine/automation/Automation.h"
#include "engine/core/Scene.h"
#include "game/base/SupplyAccounts.h"
#include "game/survivors/Survivor.h"
#include "game/survivors/SurvivorSpawner.h"

namespace gw {

namespace {

using automation::Result;

std::string Seconds(float s) {
    std::ostringstream out;
    out.precision(3);
    out << s << " s";
    return out.str();
}

std::vector<std::string> WalkFaults() {
    std::vector<std::string> faults;
    if (const SurvivorSpawner* spawner = SurvivorSpawner::Existing();
        spawner && spawner->longestWalk > Survivor::kLongestFairWalk)
        faults.push_back(spawner->longestWalker + " walked for " + Seconds(spawner->longestWalk));
    std::vector<Survivor*> survivors;
    SceneManager::FindObjectsOfType(survivors);
    for (const Survivor* s : survivors)
        if (const float walking = s->WalkingFor(); walking > Survivor::kLongestFairWalk)
            faults.push_back(s->FullName() + " has been walking for " + Seconds(walking));
    // Putting a survivor on its place is the last resort of a walk, never how one ends.
    if (const SurvivorSpawner* spawner = SurvivorSpawner::Existing();
        spawner && spawner->placedWalks > 0)
        faults.push_back(std::to_string(spawner->placedWalks) +
                         " walk(s) ended with the survivor put on its place");
    return faults;
}

struct DayCheckQueries {
    DayCheckQueries() {
        automation::RegisterQuery("day-checks", [](const std::string&) {
            std::vector<std::string> faults = supply_accounts::Faults();
            for (std::string& f : WalkFaults()) faults.push_back(std::move(f));
            const SurvivorSpawner* spawner = SurvivorSpawner::Existing();
            const float longest = spawner ? spawner->longestWalk : 0.f;
            return Result::Ok({{"value",
                                {{"ok", faults.empty()},
                                 {"faults", faults},
                                 {"longestWalk", std::round(longest * 10.f) / 10.f},
                                 {"placedWalks", spawner ? spawner->placedWalks : 0}}}});
        });
    }
};

const DayCheckQueries registerDayCheckQueries;

}  // namespace

}  // namespace gw
