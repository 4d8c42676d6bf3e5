// The base's supply accounts name what is wrong: a crate bought and gone without being used, a
// store count the base does not share, a crate outside the base, crates a save would not bring
// back. Used crates and crates on their way are fine.
#include <gtest/gtest.h>

#include <functional>

#include "engine/physics/BoxCollider.h"
#include "game/base/SupplyAccounts.h"
#include "game/player/SupplyItemBounds.h"
#include "tests/game/base/SupplyFixture.h"

using namespace gw;

namespace {

class SupplyAccountsTest : public gw::testing::SupplyFixture {
protected:
    void SetUp() override {
        SupplyFixture::SetUp();
        GameObject* bounds = CreateObject("SupplyBounds");
        bounds->transform()->SetPosition({0, 9, 0});
        bounds->AddComponent<SupplyItemBounds>()->size = {30, 20, 30};
        store = ProvisionStore("StorageA0");
        LoadAll();
        shelf->Deliver(4, false);
        Run(0.2f);
    }

    /// Takes the shelf's last crate off it, as a crate leaving the shelf's trigger.
    SupplyItem* TakeOne() {
        SupplyItem* crate = shelf->stock.back().Get();
        shelf->RemoveItem(crate);
        crate->Loosen();
        return crate;
    }

    StorageBuilding* store = nullptr;
};

TEST_F(SupplyAccountsTest, NameWhatIsWrongAndNothingElse) {
    struct Case {
        const char* label;
        std::function<void()> act;
        const char* fault;  // a part of the one fault expected; empty for none
    };
    const Case cases[] = {
        {"four on the shelf", [] {}, ""},
        {"one on its way, on the ground inside",
         [this] {
             TakeOne()->transform()->SetPosition({3, 0.3f, 3});
         },
         ""},
        {"two stored and one of them used by the base",
         [this] {
             store->supplyArea->AddItem(TakeOne());
             store->supplyArea->AddItem(TakeOne());
             store->ConsumeStored(1);
         },
         ""},
        {"one gone without being used", [this] { Destroy(TakeOne()->gameObject()); },
         "4 provisions crates bought or brought back and not used, 3 found"},
        {"the base counts one more than its stores hold", [this] { base->provisionsStored += 1; },
         "the base counts 1 provisions crate stored, its stores hold 0"},
        {"one fallen outside the walls and not back",
         [this] {
             SupplyItem* crate = TakeOne();
             crate->homeShelf.Reset();
             shelf->SetEnabled(false);  // no shelf of its kind left to go back to
             crate->transform()->SetPosition({60, 0.3f, 0});
         },
         "1 crates outside the base"},
        {"one stored by a building that is not built",
         [this] {
             StorageBuilding* unbuilt = ProvisionStore("StorageA1", 1, 500);
             unbuilt->supplyArea->AddItem(TakeOne());
             base->provisionsStored += 1;  // as the base would count its stored total
         },
         "a save now would bring back 3 of 4 crates"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TearDown();
        SetUp();
        c.act();
        Run(0.2f);
        const std::vector<std::string> faults = supply_accounts::Faults();
        if (std::string(c.fault).empty()) {
            EXPECT_TRUE(faults.empty()) << faults.front();
            continue;
        }
        ASSERT_EQ(faults.size(), 1u) << (faults.empty() ? "none" : faults[0] + " / " + faults[1]);
        EXPECT_EQ(faults[0], c.fault);
    }
}

}  // namespace
