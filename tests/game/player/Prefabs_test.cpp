// The prefabs of the player and its props load, and no part inside them takes a name that
// scripts use for a scene object (a trolley part called "Bed" once hid the real bed).
#include <set>

#include "PlayerFixture.h"

namespace gw::testing {
namespace {

class Prefabs : public PlayerFixture {};

TEST_F(Prefabs, LoadAndLeaveTheScriptNamesFree) {
    const std::set<std::string> scriptNames = {
        "Bed",           "CheckpointArea",     "RechargeArea",
        "DefensePC",     "EvacuationComputer", "QuarantineSwitch",
        "SupplyTrolley", "ProvisionShelf",     "MedkitShelf",
        "FuelShelf",     "TabletPickup",       "SupplyArea",
        "Player",
    };
    const char* prefabs[] = {"prefabs/Player.json",
                             "prefabs/Flashlight.json",
                             "prefabs/Trolley.json",
                             "prefabs/Bed.json",
                             "prefabs/QuarantineSwitch.json",
                             "prefabs/DoorSliding.json",
                             "prefabs/DoorSlidingSurvivorsOnly.json",
                             "prefabs/DoorSwinging.json"};
    for (const char* prefab : prefabs) {
        GameObject* root = Instantiate(prefab);
        ASSERT_NE(root, nullptr) << prefab;
        std::vector<Transform*> parts;
        root->GetComponentsInChildren(parts, true);
        for (Transform* part : parts) {
            if (part == root->transform()) continue;
            EXPECT_EQ(scriptNames.count(part->gameObject()->name), 0u)
                << prefab << ": " << part->Path();
            EXPECT_NE(part->gameObject()->name.rfind("ToolPickup", 0), 0u)
                << prefab << ": " << part->Path();
        }
        Destroy(root);
        Frames(1);
    }
}

}  // namespace
}  // namespace gw::testing
