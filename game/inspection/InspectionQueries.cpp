// Automation query of the hand-held tools:
//   query tool             the held tool's slot (-1 for none); null outside the game scene
//   query tool switching   whether a switch (or a test) is under way
//   query tool name        the held tool's object name, or null
//   query tool testKits    charges of the rapid test kit
//   query tool barrage | launchSlow | launchFast   support charges left
#include "engine/automation/Automation.h"
#include "game/inspection/EquipmentManager.h"
#include "game/inspection/RapidTestKit.h"
#include "game/inspection/Tool.h"

namespace gw {

namespace {

using automation::Result;

Result Value(Json v) {
    return Result::Ok({{"value", std::move(v)}});
}

Result ToolQuery(const std::string& argument) {
    const EquipmentManager* equipment = EquipmentManager::Existing();
    if (!equipment) return Value(Json());
    if (argument.empty()) return Value(equipment->currentIndex);
    if (argument == "switching") return Value(equipment->Switching());
    if (argument == "name") {
        const Tool* tool = equipment->CurrentTool();
        return Value(tool ? Json(tool->gameObject()->name) : Json());
    }
    if (argument == "testKits") {
        const RapidTestKit* kit = equipment->TestKit();
        return Value(kit ? Json(kit->Charges()) : Json());
    }
    if (argument == "barrage") return Value(equipment->BarrageCount());
    if (argument == "launchSlow") return Value(equipment->LaunchSlowCount());
    if (argument == "launchFast") return Value(equipment->LaunchFastCount());
    return Result::Error("unknown tool query '" + argument +
                         "' (none, switching, name, testKits, barrage, launchSlow, launchFast)");
}

const bool kRegistered = [] {
    automation::RegisterQuery("tool", ToolQuery);
    return true;
}();

}  // namespace

}  // namespace gw
