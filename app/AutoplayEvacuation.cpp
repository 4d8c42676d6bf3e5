// The bot's evacuation: on an evacuation day, once the day's survivors are done, it uses the
// evacuation computer, waits for the line-up and sorts the residents onto the trucks by what
// a player can know — the document's sex and the symptoms recorded at the inspection, never
// the truth — then finishes the sorting. Its day line then carries the day end's settlement.
#include <algorithm>
#include <cctype>
#include <string>

#include "app/Autoplay.h"
#include "app/AutoplayJson.h"

namespace gw::app {

using autoplay::NameOf;

namespace {

// Ledger rows of the sorting's settlement.
constexpr int kWronglySorted = 4;
constexpr int kNoRule = 5;
constexpr int kCorrectlySorted = 10;

bool ListEmpty(const Json& list) {
    return !list.is_array() || list.empty();
}

int CountOf(const Json& rows, int type) {
    if (!rows.is_array()) return 0;
    for (const Json& row : rows)
        if (row.value("type", -1) == type) return row.value("count", 0);
    return 0;
}

/// The document's sex reads as a woman's ("FEMALE", "Female", …).
bool ReadsFemale(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text.find("FEMALE") != std::string::npos;
}

/// Who the document names: full name, age and home town.
std::string Identity(const Json& survivor) {
    if (!survivor.is_object() || !survivor.contains("profile")) return {};
    const Json& p = survivor["profile"];
    return p.value("firstName", "") + " " + p.value("lastName", "") + " " +
           std::to_string(p.value("age", 0)) + " " + p.value("detailOne", "");
}

}  // namespace

bool Autoplay::LooksInfected(const Json& survivor) const {
    // Held a day in quarantine without changing: healthy, whatever its first record says.
    if (clearedInQuarantine_.count(NameOf(survivor))) return false;
    // Any possible or definite sign recorded: the bot would rather leave the resident behind
    // than pay for a wrong passenger.
    return !ListEmpty(survivor.value("recordedPossibleInfectors", Json())) ||
           !ListEmpty(survivor.value("recordedDefiniteInfectors", Json()));
}

bool Autoplay::HandleEvacuation(int /*day*/) {
    const Json state = Value("evacuation");
    if (!state.is_object()) return false;
    if (state.value("screen", false)) return SortEvacuees(state);
    const std::string computer = state.value("computer", std::string("off"));
    if (computer == "off") {
        // Day 5's finish opens the tablet on the upgrades page.
        if (sortingFinished_ && Reachable("UIManager/closeButton")) {
            CloseTablet();
            return true;
        }
        return false;
    }
    // A survivor called to a desk is seen to first.
    if (!usedEvacuationComputer_ && SurvivorAtDesk()) return false;
    if (usedEvacuationComputer_) {
        Wait(0.5);  // the residents are walking into line
        return true;
    }
    if (!CloseTablet()) return false;
    if (Must("interact EvacuationComputer")) {
        usedEvacuationComputer_ = true;
        leftBehind_.clear();
        sortingLooks_ = 0;
        Wait(0.5);
    }
    return true;
}

bool Autoplay::SortEvacuees(const Json& state) {
    if (state.value("confirm", false)) return Click("EvacuationScreen/cancelButton");
    const Json shown = state["shown"];
    const int count = state.value("count", 0);
    // Everyone still in line has been looked at and left behind (or the paging went round
    // more often than the line is long): the sorting is done.
    if (!shown.is_number() || static_cast<int>(leftBehind_.size()) >= count ||
        ++sortingLooks_ > 3 * (count + 1) + 80) {
        if (Click("EvacuationScreen/finishButton")) {
            sortingFinished_ = true;
            Wait(0.5);
        }
        return true;
    }
    const Json survivor = Observe("resident:" + std::to_string(shown.get<int>()));
    const std::string name = Identity(survivor);
    const bool female = ReadsFemale(TextOf("EvacuationScreen/sexText"));
    const bool redFree = state.value("redLoaded", 0) < state.value("redSeats", 0);
    const bool blueFree = state.value("blueLoaded", 0) < state.value("blueSeats", 0);
    const char* truck = nullptr;
    if (!LooksInfected(survivor)) {
        if (female && redFree)
            truck = "EvacuationScreen/redButton";
        else if (blueFree)
            truck = "EvacuationScreen/blueButton";
    }
    if (!truck) {
        leftBehind_.insert(name);
        return Click("EvacuationScreen/nextButton");
    }
    if (!Click(truck)) return true;
    Click("EvacuationScreen/confirmButton");
    Wait(0.2);
    return true;
}

Json Autoplay::EvacuationSettlement(const Json& income, const Json& expenses) {
    return Json{{"correctlySorted", CountOf(income, kCorrectlySorted)},
                {"noRule", CountOf(income, kNoRule)},
                {"wronglySorted", CountOf(expenses, kWronglySorted)}};
}

}  // namespace gw::app
