// Automation queries of the day counter: day, tutorialStep. Each answers null while there is
// no day manager (the menus, the boot scene).
#include "engine/automation/Automation.h"
#include "game/days/DayManager.h"

namespace gw {

namespace {

using automation::Result;

Result Value(Json v) {
    return Result::Ok({{"value", std::move(v)}});
}

struct DayQueries {
    DayQueries() {
        automation::RegisterQuery("day", [](const std::string&) {
            auto* days = DayManager::Existing();
            return Value(days ? Json(days->Day()) : Json());
        });
        automation::RegisterQuery("tutorialStep", [](const std::string&) {
            auto* days = DayManager::Existing();
            return Value(days ? Json(days->TutorialStep()) : Json());
        });
    }
};

const DayQueries registerDayQueries;

}  // namespace

}  // namespace gw
