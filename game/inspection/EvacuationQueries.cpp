// Automation query of the evacuation sorting:
//   query evacuation         {"computer":"off"|"waiting"|"ready","shown":index or null,
//                             "count","blueSeats","redSeats","blueLoaded","redLoaded",
//                             "blue":[names],"red":[names],"screen":bool,"confirm":bool}
//   query evacuation FIELD   one field of it
// null outside the game scene.
#include "engine/automation/Automation.h"
#include "game/inspection/EvacuationComputer.h"
#include "game/inspection/EvacuationLineUp.h"
#include "game/inspection/EvacuationScreen.h"
#include "game/survivors/BaseResidents.h"
#include "game/survivors/Survivor.h"

namespace gw {

namespace {

using automation::Result;

// Handles whose survivor is gone are skipped, so the array can be shorter than the list. It starts
// as an empty array, so an empty truck reads as [] and not as null.
Json Names(const std::vector<Ref<Survivor>>& list) {
    Json out = Json::array();
    for (const Ref<Survivor>& r : list)
        if (const Survivor* s = r.Get()) out.push_back(s->FullName());
    return out;
}

// Only the residents are required. A missing computer, screen or line-up falls back to "off",
// zeros, false or null, so the object has the same keys whenever it exists.
Json EvacuationState() {
    const BaseResidents* base = BaseResidents::Existing();
    if (!base) return Json();
    const EvacuationComputer* pc = EvacuationComputer::Existing();
    const EvacuationScreen* screen = EvacuationScreen::Existing();
    const EvacuationLineUp* line = EvacuationLineUp::Existing();
    // `ready` counts only while the computer is switched on: ready but switched off still reads
    // "off".
    const char* computer = !pc || !pc->IsSwitchedOn() ? "off" : (pc->ready ? "ready" : "waiting");
    const bool shownOpen = screen && screen->IsShown();
    return Json{
        {"computer", computer},
        {"shown",
         shownOpen && line && line->SortingIndex() >= 0 ? Json(line->SortingIndex()) : Json()},
        {"count", base->ResidentsCount()},
        {"blueSeats", screen ? screen->blueSeats : 0},
        {"redSeats", screen ? screen->redSeats : 0},
        {"blueLoaded", screen ? screen->blueLoaded : 0},
        {"redLoaded", screen ? screen->redLoaded : 0},
        {"blue", Names(base->blueTruckList)},
        {"red", Names(base->redTruckList)},
        {"screen", shownOpen},
        {"confirm", screen && screen->IsConfirmOpen()},
    };
}

// Outside the game scene a named field also answers null instead of an error, because the null
// test comes before the name is looked up.
Result EvacuationQuery(const std::string& argument) {
    Json state = EvacuationState();
    if (argument.empty() || state.is_null()) return Result::Ok({{"value", state}});
    // Tests for the key, not its value: "shown" with nobody on view passes and returns null.
    if (!state.contains(argument))
        return Result::Error("unknown evacuation field '" + argument +
                             "' (computer, shown, count, blueSeats, redSeats, blueLoaded, "
                             "redLoaded, blue, red, screen, confirm)");
    return Result::Ok({{"value", state[argument]}});
}

// Initialising this constant performs the registration when the program's statics are set up; the
// returned true only gives it a value.
const bool kRegistered = [] {
    automation::RegisterQuery("evacuation", EvacuationQuery);
    return true;
}();

}  // namespace

}  // namespace gw
