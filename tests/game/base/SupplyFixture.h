#pragma once
// A base with a floor to put crates on and a provision shelf of five places (its stock saved as
// "ProvisionShelfStock"), for the tests of crates, their accounts and their saving.
#include "engine/physics/BoxCollider.h"
#include "tests/game/base/BaseFixture.h"

namespace gw::testing {

class SupplyFixture : public BaseFixture {
protected:
    void SetUp() override {
        BaseFixture::SetUp();
        GameObject* floor = CreateObject("Floor");
        floor->transform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->SetSize({80, 1, 80});
        shelf = MakeBuilding<SupplyShelf>("ProvisionShelf", 0);
        shelf->stockKey = "ProvisionShelfStock";
        shelf->crateTemplate = "prefabs/CrateProvisions.json";
        shelf->capacity = {5};
        base->provisionShelf = Ref<SupplyShelf>(shelf);
    }

    SupplyShelf* shelf = nullptr;
};

}  // namespace gw::testing
