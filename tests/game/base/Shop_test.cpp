// The supplies page, the base menu and the building window, the one-time upgrades and the
// test-kit offer, from their real layouts and the real base, clicked as a finger would.
#include <gtest/gtest.h>

#include "engine/io/Json.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/base/BaseManager.h"
#include "game/base/BuildingWindow.h"
#include "game/base/LevelValueRow.h"
#include "game/base/PoweredBuildingButton.h"
#include "game/base/ShopEntryMark.h"
#include "game/base/StorageBuilding.h"
#include "game/base/SuppliesPage.h"
#include "game/base/SupplyOrderButton.h"
#include "game/base/SupplyShelf.h"
#include "game/base/TestKitOfferWindow.h"
#include "game/base/UpgradeOffer.h"
#include "game/base/UpgradesPage.h"
#include "game/inspection/EquipmentManager.h"
#include "game/survivors/BaseResidents.h"
#include "game/survivors/Survivor.h"
#include "game/ui/HintPanel.h"
#include "game/ui/TutorialPointer.h"
#include "tests/game/ui/UiFixture.h"

using namespace gw;

namespace {

// Drives the shop through clicks on control paths and then reads the result from the labels, the
// ledger and the base itself. SetUp builds the base, the residents, both pages and the windows,
// runs one frame so they start, and only then restores the base and shows the supplies page. The
// upgrades page and the test-kit offer are left for their own tests to open. Purchase tests set
// the balance just before the click, often to the exact price or slightly below it.
// ShopTutorialTest adds the pointer and sets day 3, step 1, for the guided order.
class ShopTest : public gw::testing::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // The flag is reached through static calls, so both SetUp and TearDown put it back to off;
        // a test that switches it on must not change the start of the next one.
        GameUtils::SetAutoSupplyEnabled(false);
        data->ResetLedger();
        GameObject* baseObject = Instantiate("prefabs/BuildingsBase.json");
        ASSERT_NE(baseObject, nullptr);
        base = baseObject->GetComponent<BaseManager>();
        block = CreateObject("BaseResidents")->AddComponent<BaseResidents>();
        // The tablet's pages sit on a canvas of their own here.
        GameObject* tablet = CreateObject("Tablet");
        tablet->AddComponent<Canvas>()->sortOrder = 15;
        GameObject* page = Instantiate("ui/SuppliesPage.json", tablet->transform());
        ASSERT_NE(page, nullptr);
        supplies = page->GetComponent<SuppliesPage>();
        GameObject* upgradesObject = Instantiate("ui/UpgradesPage.json", tablet->transform());
        ASSERT_NE(upgradesObject, nullptr);
        upgrades = upgradesObject->GetComponent<UpgradesPage>();
        ASSERT_NE(Load("BuildingWindow.json"), nullptr);
        ASSERT_NE(Load("TestKitOfferWindow.json"), nullptr);
        ASSERT_NE(Load("HintPanel.json"), nullptr);
        window = BuildingWindow::Existing();
        Frame();  // every menu button and page starts
        base->Restore();
        supplies->SetShown(true);
    }
    void TearDown() override {
        GameUtils::SetAutoSupplyEnabled(false);
        UiFixture::TearDown();
    }

    std::string TextOf(const std::string& path) {
        Text* t = ui::FindControl<Text>(path);
        // A path that finds no text gives a string naming that path, so a wrong path shows up in
        // the failed comparison instead of ending the run on a null pointer.
        return t ? t->text : "<missing " + path + ">";
    }
    bool Shown(const std::string& path) {
        GameObject* go = ui::FindControl(path);
        // The test is reach, not the active flag, so a control that is covered gives false. A path
        // that finds nothing gives false too.
        return go && ui::CheckReach(go).ok();
    }
    ::testing::AssertionResult ClickTimes(const std::string& path, int times) {
        for (int i = 0; i < times; ++i) {
            ::testing::AssertionResult r = Click(path);
            // The first failed click ends the series, and its own message is what the caller's
            // assertion prints.
            if (!r) return r;
        }
        return ::testing::AssertionSuccess();
    }
    bool MessageShown() const {
        return HintPanel::Existing() && HintPanel::Existing()->MessageShown();
    }
    // Spending is booked as a negative amount, so an order of $540 reads as -540 here.
    int Amount(LedgerCategory type) const { return data->Ledger().at(type).amount; }
    int Count(LedgerCategory type) const { return data->Ledger().at(type).count; }
    Building* BuildingNamed(const std::string& name) {
        return SceneManager::Find(name)->GetComponent<Building>();
    }

    BaseManager* base = nullptr;
    BaseResidents* block = nullptr;
    SuppliesPage* supplies = nullptr;
    UpgradesPage* upgrades = nullptr;
    BuildingWindow* window = nullptr;
};

const std::string kRows = "SuppliesPage/orderView/rows/";
const std::string kMenu = "SuppliesPage/figuresView/baseMenu/";

TEST_F(ShopTest, TheLayoutsWireEveryFieldTheCodeDrives) {
    for (const Ref<Text>* t : {&supplies->residentsText,         &supplies->healthyText,
                               &supplies->weakenedText,          &supplies->bedsText,
                               &supplies->provisionCapacityText, &supplies->powerUseText,
                               &supplies->powerOutputText,       &supplies->fuelStoredText,
                               &supplies->fuelNeedText,          &supplies->provisionsStoredText,
                               &supplies->foodNeedText,          &supplies->medkitsStoredText,
                               &supplies->medkitNeedText,        &supplies->totalText,
                               &supplies->autoSupplyLabel,       &supplies->firstGroupBedsText,
                               &supplies->firstGroupPowerText,   &supplies->secondGroupBedsText,
                               &supplies->secondGroupPowerText,  &supplies->storageACapacityText,
                               &supplies->storageAStockText,     &supplies->storageAPowerText,
                               &supplies->generatorFuelText,     &supplies->generatorOutputText,
                               &supplies->storageBLevelText,     &supplies->storageBStockText,
                               &supplies->storageBPowerText,     &supplies->defensePowerText})
        EXPECT_NE(t->Get(), nullptr);
    ASSERT_EQ(supplies->entryMarks.size(), 6u);
    for (auto& m : supplies->entryMarks) EXPECT_NE(m.Get(), nullptr);
    EXPECT_NE(supplies->firstOrderRow.Get(), nullptr);
    EXPECT_FALSE(supplies->autoSupplyPriceTag->activeSelf());
    ASSERT_EQ(upgrades->offers.size(), 4u);
    ASSERT_EQ(window->rows.size(), 3u);
    // Every building of the base has its button, set up on its building.
    std::vector<BuildingButton*> buttons;
    supplies->gameObject()->GetComponentsInChildren(buttons, true);
    EXPECT_EQ(buttons.size(), 14u + 3u);
    for (BuildingButton* b : buttons) EXPECT_TRUE(b->IsSetUp()) << b->gameObject()->name;
}

TEST_F(ShopTest, TheFiguresFollowTheBase) {
    // The starting base explains these figures: 8 is the output of Generator0, 4 the beds of
    // BedsFirst0 and 10 the first-level capacity of StorageA0.
    EXPECT_EQ(TextOf("SuppliesPage/powerOutputText"), "8");
    EXPECT_EQ(TextOf("SuppliesPage/powerUseText"), "2");
    EXPECT_EQ(TextOf("SuppliesPage/bedsText"), "4");
    EXPECT_EQ(TextOf("SuppliesPage/provisionCapacityText"), "10");
    EXPECT_EQ(TextOf(kMenu + "group2/firstGroupBedsText"), "4");
    GameObject* go = CreateObject("Resident");
    auto* s = go->AddComponent<Survivor>();
    s->isWeakened = true;
    // No frame runs between this call and the checks, so the page has to refresh its texts as part
    // of the admission.
    block->AdmitResident(s);
    EXPECT_EQ(TextOf("SuppliesPage/residentsText"), "1");
    EXPECT_EQ(TextOf("SuppliesPage/weakenedText"), "1");
    EXPECT_EQ(TextOf("SuppliesPage/healthyText"), "0");
    EXPECT_EQ(TextOf("SuppliesPage/foodNeedText"), "2");
    EXPECT_EQ(supplies->foodNeedText->color,
              SuppliesPage::kShortColour);  // nothing stored covers it
    EXPECT_EQ(TextOf("SuppliesPage/medkitNeedText"), "1");
    EXPECT_EQ(supplies->medkitNeedText->color, SuppliesPage::kShortColour);
    EXPECT_EQ(supplies->fuelNeedText->color,
              SuppliesPage::kShortColour);  // one crate a day, none stored
}

TEST_F(ShopTest, AnOrderOfTwoProvisionsOneMedkitAndThreeFuelCosts540) {
    ASSERT_TRUE(Click("SuppliesPage/orderButton"));
    EXPECT_TRUE(Shown("SuppliesPage/buyButton"));
    EXPECT_FALSE(Shown("SuppliesPage/orderButton"));
    // Each click adds one crate. At 80 for provisions, 200 for a medkit and 60 for fuel the order
    // comes to 2 * 80 + 1 * 200 + 3 * 60 = 540.
    ASSERT_TRUE(ClickTimes(kRows + "provisionRow/plusButton", 2));
    ASSERT_TRUE(ClickTimes(kRows + "medkitRow/plusButton", 2));
    // Takes back one of the two medkits, so the total also proves that the minus button lowers it.
    ASSERT_TRUE(Click(kRows + "medkitRow/minusButton"));
    ASSERT_TRUE(ClickTimes(kRows + "fuelRow/plusButton", 3));
    EXPECT_EQ(TextOf("SuppliesPage/totalText"), "$540");
    EXPECT_EQ(TextOf(kRows + "fuelRow/orderText"), "3");
    // Counts stock plus order against the shelf's room: nothing stored and three ordered gives 3
    // of 5.
    EXPECT_EQ(TextOf(kRows + "fuelRow/fillText"), "<color=green>3</color>/5");
    ASSERT_TRUE(Click("SuppliesPage/buyButton"));
    EXPECT_EQ(Amount(LedgerCategory::ResourcesCost), -540);
    // Counts crates, not orders: 2 + 1 + 3 = 6.
    EXPECT_EQ(Count(LedgerCategory::ResourcesCost), 6);
    EXPECT_EQ(data->Money(), GameDataManager::kStartMoney - 540);
    EXPECT_EQ(base->provisionShelf->StockCount(), 2);
    EXPECT_EQ(base->medkitShelf->StockCount(), 1);
    EXPECT_EQ(base->fuelShelf->StockCount(), 3);
    // The delivery empties the order.
    EXPECT_EQ(TextOf(kRows + "fuelRow/orderText"), "0");
    EXPECT_EQ(TextOf(kRows + "fuelRow/stockText"), "3/5");
    EXPECT_EQ(TextOf("SuppliesPage/totalText"), "$0");
    EXPECT_EQ(supplies->orderTotal, 0);
}

TEST_F(ShopTest, WithoutTheMoneyNothingIsBookedAndTheOrderStays) {
    // Two provisions cost 160, so the balance is 10 short.
    data->SetMoney(150);
    ASSERT_TRUE(Click("SuppliesPage/orderButton"));
    ASSERT_TRUE(ClickTimes(kRows + "provisionRow/plusButton", 2));
    // The click itself succeeds, since the button can be pressed without the money; the refusal
    // shows in the message and in the untouched ledger, shelf and order.
    ASSERT_TRUE(Click("SuppliesPage/buyButton"));
    EXPECT_TRUE(MessageShown());
    EXPECT_EQ(Count(LedgerCategory::ResourcesCost), 0);
    EXPECT_EQ(base->provisionShelf->StockCount(), 0);
    EXPECT_EQ(TextOf(kRows + "provisionRow/orderText"), "2");
    EXPECT_EQ(TextOf("SuppliesPage/totalText"), "$160");
    ASSERT_TRUE(Click("SuppliesPage/backButton"));
    EXPECT_TRUE(Shown("SuppliesPage/orderButton"));
}

TEST_F(ShopTest, ThePlusButtonStopsWhenOrderAndStockFillTheShelf) {
    base->DeliverSupplies(2, 0, 0);
    ASSERT_TRUE(Click("SuppliesPage/orderButton"));
    // Two of the five places are taken, so the order stops at 3 however often plus is clicked. The
    // clicks past that still land, as ClickTimes would otherwise fail.
    ASSERT_TRUE(ClickTimes(kRows + "provisionRow/plusButton", 6));
    EXPECT_EQ(TextOf(kRows + "provisionRow/orderText"), "3");
    EXPECT_EQ(TextOf(kRows + "provisionRow/fillText"), "<color=green>5</color>/5");
    // Five clicks on an order of three check that it stops at zero and does not go negative.
    ASSERT_TRUE(ClickTimes(kRows + "provisionRow/minusButton", 5));
    EXPECT_EQ(TextOf(kRows + "provisionRow/orderText"), "0");
}

TEST_F(ShopTest, TheAutoSupplyButtonSwitchesTheFlagAndItsColours) {
    GameUtils::SetAutoSupplyEnabled(false);  // the heads-up display switches it on when it starts
    supplies->SetShown(true);
    EXPECT_EQ(supplies->autoSupplyLabel->color, supplies->autoSupplyOffColour);
    ASSERT_TRUE(Click("SuppliesPage/autoSupplyButton"));
    EXPECT_TRUE(GameUtils::AutoSupplyEnabled());
    EXPECT_EQ(supplies->autoSupplyLabel->color, supplies->autoSupplyOnColour);
    EXPECT_EQ(supplies->autoSupplyIcon->color, supplies->autoSupplyOnColour);
}

TEST_F(ShopTest, TheMenuShowsWhatIsBuiltWhatCanBeAndWhatWaits) {
    auto marks = [&](const std::string& path) {
        // In order: built, available, second mark. The second mark is lit both for a building that
        // waits for another and for one with no prerequisite, and is off for Generator1, whose
        // prerequisite is built.
        return std::tuple{ui::FindControl(kMenu + path + "/builtMark")->activeSelf(),
                          ui::FindControl(kMenu + path + "/availableMark")->activeSelf(),
                          ui::FindControl(kMenu + path + "/secondMark")->activeSelf()};
    };
    EXPECT_EQ(marks("group0/Generator0"), std::tuple(true, false, false));
    EXPECT_EQ(marks("group0/Generator1"),
              std::tuple(false, true, false));  // its prerequisite is built
    EXPECT_EQ(marks("group4/StorageB0"), std::tuple(false, true, true));    // no prerequisite
    EXPECT_EQ(marks("group2/BedsFirst2"), std::tuple(false, false, true));  // waits for Barracks 2
    EXPECT_FALSE(ui::FindControl<Button>(kMenu + "group2/BedsFirst2")->interactable);
    // A button that is not interactable makes Click itself fail, unlike a purchase refused for
    // lack of money.
    EXPECT_FALSE(Click(kMenu + "group2/BedsFirst2"));
    EXPECT_EQ(TextOf(kMenu + "group0/Generator0/levelText"), "[LV.1]");
    EXPECT_EQ(TextOf(kMenu + "group2/BedsFirst0/bedsText"), "4");
    EXPECT_EQ(TextOf(kMenu + "group0/Generator0/outputText"), "8");

    data->SetMoney(800);
    // Bought directly on the building, not through the window, so the marks of BedsFirst2 have to
    // follow the building's own change.
    BuildingNamed("BedsFirst1")->Buy();
    EXPECT_EQ(marks("group2/BedsFirst2"), std::tuple(false, true, false));
    EXPECT_TRUE(ui::FindControl<Button>(kMenu + "group2/BedsFirst2")->interactable);
}

TEST_F(ShopTest, TheBuildingWindowUpgradesABuildingToItsLastLevel) {
    ASSERT_TRUE(Click(kMenu + "group1/StorageA0"));
    ASSERT_TRUE(window->IsVisible());
    EXPECT_EQ(TextOf("BuildingWindow/titleText"), "Provision store");
    EXPECT_EQ(TextOf("BuildingWindow/levelText"), "Level 1");
    EXPECT_TRUE(window->rows[2]->IsShown());
    EXPECT_EQ(TextOf("BuildingWindow/rows/row0/labelText"), "Capacity");
    EXPECT_EQ(TextOf("BuildingWindow/rows/row0/valueText"), "10");
    EXPECT_EQ(TextOf("BuildingWindow/upgradePriceText"), "400$");
    EXPECT_TRUE(Shown("BuildingWindow/upgradeButton"));
    EXPECT_FALSE(Shown("BuildingWindow/buyButton"));
    EXPECT_TRUE(Shown("BuildingWindow/powerOffButton"));
    EXPECT_FALSE(Shown("BuildingWindow/powerOnButton"));

    // Exactly enough for both steps: 400 to level 2 and 700 to level 3, which leaves 0.
    data->SetMoney(1100);
    ASSERT_TRUE(Click("BuildingWindow/upgradeButton"));
    ASSERT_TRUE(Click("BuildingWindow/upgradeButton"));
    EXPECT_EQ(Amount(LedgerCategory::BuildingsBought), -1100);
    EXPECT_EQ(TextOf("BuildingWindow/levelText"), "Level 3");
    EXPECT_EQ(TextOf("BuildingWindow/rows/row0/valueText"), "24");
    EXPECT_EQ(TextOf(kMenu + "group1/StorageA0/levelText"), "[LV.3]");
    EXPECT_FALSE(Shown("BuildingWindow/upgradePriceGroup"));
    EXPECT_TRUE(Shown("BuildingWindow/maxLevelMark"));
    ASSERT_TRUE(Click("BuildingWindow/upgradeButton"));  // refused, silently: the balance covers 0
    // Still the two paid upgrades: the click at the last level booked nothing, not even an entry
    // of 0.
    EXPECT_EQ(Count(LedgerCategory::BuildingsBought), 2);
    EXPECT_FALSE(MessageShown());
    ASSERT_TRUE(Click("BuildingWindow/closeButton"));
    EXPECT_FALSE(window->IsVisible());
}

TEST_F(ShopTest, BuyingFromTheWindowNeedsTheMoney) {
    ASSERT_TRUE(Click(kMenu + "group4/StorageB0"));
    EXPECT_TRUE(Shown("BuildingWindow/buyButton"));
    EXPECT_FALSE(Shown("BuildingWindow/upgradeButton"));
    EXPECT_FALSE(Shown("BuildingWindow/powerOnButton"));
    EXPECT_EQ(TextOf("BuildingWindow/buildPriceText"), "1200$");
    // An unbuilt building has no level to show, so the text is empty rather than a level of 0.
    EXPECT_EQ(TextOf("BuildingWindow/levelText"), "");
    // One short of the price, then exactly the price: the comparison has to let an equal balance
    // through.
    data->SetMoney(1199);
    ASSERT_TRUE(Click("BuildingWindow/buyButton"));
    EXPECT_TRUE(MessageShown());
    EXPECT_FALSE(base->MedkitStorageBuilt());
    data->SetMoney(1200);
    ASSERT_TRUE(Click("BuildingWindow/buyButton"));
    EXPECT_TRUE(base->MedkitStorageBuilt());
    EXPECT_TRUE(Shown("BuildingWindow/upgradeButton"));
    EXPECT_EQ(TextOf("BuildingWindow/levelText"), "Level 1");
    // Index 4 is the mark of the medkit store; it follows the purchase though nothing was clicked
    // on the supplies page since.
    EXPECT_TRUE(supplies->entryMarks[4]->unlocked);
}

TEST_F(ShopTest, SwitchingPowerOffReachesTheWindowTheMenuAndTheShopMarks) {
    ShopEntryMark* beds = supplies->entryMarks[2].Get();
    EXPECT_TRUE(beds->unlocked);
    // Two separate states: unlocked says that something of the group is built, the colour says
    // whether it has power.
    EXPECT_EQ(beds->image->color, supplies->connectedColour);
    EXPECT_FALSE(supplies->entryMarks[3]->unlocked);  // no dormitory built
    ASSERT_TRUE(Click(kMenu + "group2/BedsFirst0"));
    ASSERT_TRUE(Click("BuildingWindow/powerOffButton"));
    EXPECT_TRUE(Shown("BuildingWindow/powerOnButton"));
    EXPECT_FALSE(Shown("BuildingWindow/powerOffButton"));
    EXPECT_TRUE(ui::FindControl(kMenu + "group2/BedsFirst0/unpoweredMark")->activeSelf());
    EXPECT_EQ(beds->image->color, supplies->disconnectedColour);
    EXPECT_EQ(TextOf("SuppliesPage/powerUseText"), "2");  // built ones count, powered or not
    // The group figure counts only powered buildings, so it drops to 0 while the page's total use
    // stays at 2.
    EXPECT_EQ(TextOf(kMenu + "group2/firstGroupPowerText"), "0");
    ASSERT_TRUE(Click("BuildingWindow/powerOnButton"));
    EXPECT_FALSE(ui::FindControl(kMenu + "group2/BedsFirst0/unpoweredMark")->activeSelf());
    EXPECT_EQ(beds->image->color, supplies->connectedColour);
}

TEST_F(ShopTest, AnotherBuildingInTheWindowNoLongerFollowsTheFirst) {
    // Opening and closing on the beds first leaves the window with a building it once followed. If
    // it still listened to that one, the power change below could redraw it for the wrong
    // building.
    ASSERT_TRUE(Click(kMenu + "group2/BedsFirst0"));
    ASSERT_TRUE(Click("BuildingWindow/closeButton"));
    ASSERT_TRUE(Click(kMenu + "group1/StorageA0"));
    auto* beds = dynamic_cast<PoweredBuilding*>(BuildingNamed("BedsFirst0"));
    beds->SetPowered(false);
    EXPECT_EQ(window->current.Get(), BuildingNamed("StorageA0"));
    EXPECT_TRUE(Shown("BuildingWindow/powerOffButton"));  // the provision store is still powered
    EXPECT_EQ(TextOf("BuildingWindow/titleText"), "Provision store");
}

TEST_F(ShopTest, AShelfRowOpensItsShelfInTheWindow) {
    ASSERT_TRUE(Click("SuppliesPage/orderButton"));
    // Clicks the row itself, not its plus or minus button; a shelf is a building too and opens in
    // the same window.
    ASSERT_TRUE(Click(kRows + "provisionRow"));
    EXPECT_EQ(window->current.Get(), base->provisionShelf.Get());
    EXPECT_EQ(TextOf("BuildingWindow/descriptionText"), GameUtils::Localize("GOOD"));
    data->SetMoney(300);
    // One upgrade takes the shelf from 5 places to 7, and the open row has to pick up the new
    // limit.
    ASSERT_TRUE(Click("BuildingWindow/upgradeButton"));
    EXPECT_EQ(TextOf(kRows + "provisionRow/stockText"), "0/7");  // the row fills up to the new room
}

// ---- one-time upgrades ----

TEST_F(ShopTest, SelectingAnOfferShowsItsDetailsAndASecondClickClosesThem) {
    upgrades->SetShown(true);
    ASSERT_TRUE(Click("UpgradesPage/offers/0"));
    EXPECT_TRUE(upgrades->detailPanel->IsShown());
    EXPECT_EQ(TextOf("UpgradesPage/offerNameText"), "Rotary gun for the drone");
    EXPECT_EQ(TextOf("UpgradesPage/offerPriceText"), "$2500");
    EXPECT_TRUE(Shown("UpgradesPage/buyableMark"));
    EXPECT_TRUE(upgrades->offers[0]->IsSelected());
    // Only one offer is selected at a time, so picking the second has to release the first.
    ASSERT_TRUE(Click("UpgradesPage/offers/1"));
    EXPECT_FALSE(upgrades->offers[0]->IsSelected());
    EXPECT_EQ(TextOf("UpgradesPage/offerNameText"), "Artillery barrage");
    ASSERT_TRUE(Click("UpgradesPage/offers/1"));
    EXPECT_FALSE(upgrades->detailPanel->IsShown());
    EXPECT_EQ(upgrades->selectedOffer.Get(), nullptr);
}

TEST_F(ShopTest, AnOfferIsBoughtOnceForItsPriceAndKeepsItsFlagInTheSave) {
    upgrades->SetShown(true);
    UpgradeOffer* weapon = upgrades->offers[0].Get();
    int boughtEvents = 0;
    // Counts the event over both attempts, so a refused purchase that fired it would show as 2.
    weapon->bought.AddListener([&] { ++boughtEvents; });
    ASSERT_TRUE(Click("UpgradesPage/offers/0"));
    ASSERT_TRUE(Click("UpgradesPage/buyButton"));  // 1200 of 2500
    EXPECT_TRUE(MessageShown());
    EXPECT_FALSE(weapon->IsBought());
    data->SetMoney(2500);
    ASSERT_TRUE(Click("UpgradesPage/buyButton"));
    EXPECT_TRUE(weapon->IsBought());
    EXPECT_EQ(boughtEvents, 1);
    // One-time upgrades are booked under BuildingsUpgraded, while building levels bought in the
    // window go under BuildingsBought.
    EXPECT_EQ(Amount(LedgerCategory::BuildingsUpgraded), -2500);
    EXPECT_TRUE(Shown("UpgradesPage/boughtMark"));
    EXPECT_FALSE(Shown("UpgradesPage/buyableMark"));
    EXPECT_TRUE(weapon->boughtMarkA->activeSelf());

    weapon->Save();
    BoughtFlagSaveRecord record;
    ASSERT_TRUE(FromJsonText(data->GetEntry(weapon->saveKey), record));
    EXPECT_TRUE(record.bought);
    UpgradeOffer* barrage = upgrades->offers[1].Get();
    barrage->Load();  // no entry: not bought
    EXPECT_FALSE(barrage->IsBought());
    // The first offer's record is stored under the second offer's key, with no purchase made:
    // loading alone has to set the flag.
    data->SetEntry(barrage->saveKey, ToJsonText(record));
    barrage->Load();
    EXPECT_TRUE(barrage->IsBought());
}

// ---- test kits ----

TEST_F(ShopTest, TenTestKitsNeedExactlyFiveThousand) {
    TestKitOfferWindow* offer = TestKitOfferWindow::Existing();
    ASSERT_NE(offer, nullptr);
    offer->SetVisible(true);
    data->SetMoney(4999);
    ASSERT_TRUE(Click("TestKitOfferWindow/testKitButton"));
    EXPECT_TRUE(MessageShown());
    EXPECT_EQ(data->Money(), 4999);
    data->SetMoney(5000);
    ASSERT_TRUE(Click("TestKitOfferWindow/testKitButton"));
    EXPECT_EQ(data->Money(), 0);
    EXPECT_EQ(Amount(LedgerCategory::ResourcesCost), -5000);
    // Ten kits are one booking, unlike an order of supplies, where each crate counts.
    EXPECT_EQ(Count(LedgerCategory::ResourcesCost), 1);
    // Written out first, because the number of kits is read from the save entry.
    EquipmentManager::Instance()->Save();
    EquipmentSaveRecord kits;
    ASSERT_TRUE(FromJsonText(data->GetEntry(EquipmentManager::Instance()->saveKey), kits));
    EXPECT_EQ(kits.testKits, 10);
    ASSERT_TRUE(Click("TestKitOfferWindow/closeButton"));
    EXPECT_FALSE(offer->IsVisible());
}

// ---- the day-3 order lesson ----

class ShopTutorialTest : public ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        ASSERT_NE(Load("TutorialPointer.json"), nullptr);
        // ShopTest::SetUp leaves the page open. It is closed before the day is set, so that
        // opening it in the test is what starts the lesson.
        supplies->SetShown(false);
        SetDay(3, 1);
        data->SetMoney(3000);
    }
    TutorialPointer* Pointer() { return TutorialPointer::Existing(); }
};

TEST_F(ShopTutorialTest, ThePointerWalksThroughAFirstOrderOfProvisionsAndFuel) {
    supplies->SetShown(true);
    Run(0.15f);
    // As the shop's first line begins: everything blocked but the order button's hole.
    EXPECT_TRUE(Pointer()->IsShown());
    // A direct click on the covered button has to fail; the pointer's own button takes the click
    // and passes it on to the control beneath.
    EXPECT_FALSE(Click("SuppliesPage/orderButton"));
    ASSERT_TRUE(Click("TutorialPointer/pointerButton"));  // over the order button
    EXPECT_TRUE(Shown("SuppliesPage/buyButton") || supplies->orderView->IsShown());
    // Five is the whole room of the provision shelf; after the fifth click the pointer moves on to
    // the fuel row.
    for (int i = 0; i < 5; ++i) {
        Run(0.15f);
        ASSERT_TRUE(Click("TutorialPointer/pointerButton")) << "provisions " << i;
    }
    EXPECT_EQ(TextOf(kRows + "provisionRow/orderText"), "5");
    for (int i = 0; i < 5; ++i) {
        Run(0.15f);
        ASSERT_TRUE(Click("TutorialPointer/pointerButton")) << "fuel " << i;
    }
    EXPECT_EQ(TextOf(kRows + "fuelRow/orderText"), "5");
    EXPECT_EQ(TextOf(kRows + "medkitRow/orderText"), "0");
    Run(0.25f);
    ASSERT_TRUE(Click("TutorialPointer/pointerButton"));  // over the buy button
    // Five provisions at 80 and five fuel at 60 come to 700, well within the 3000 set in SetUp.
    EXPECT_EQ(Amount(LedgerCategory::ResourcesCost), -(5 * 80 + 5 * 60));
    EXPECT_EQ(base->provisionShelf->StockCount(), 5);
    EXPECT_EQ(base->fuelShelf->StockCount(), 5);
    EXPECT_EQ(days->TutorialStep(), 3);
}

TEST_F(ShopTutorialTest, AFullRowUnderThePointerDoesNothing) {
    // Fills all five places beforehand, so the lesson's first plus click has no room to order
    // into.
    base->DeliverSupplies(5, 0, 0);
    supplies->SetShown(true);
    Run(3.2f);
    ASSERT_TRUE(Click("TutorialPointer/pointerButton"));
    Run(0.15f);
    // The click lands on the pointer, but the row cannot take a crate: the order stays at 0 and
    // the pointer goes away instead of moving on to fuel.
    ASSERT_TRUE(Click("TutorialPointer/pointerButton"));  // the provision row is already full
    Run(0.5f);
    EXPECT_FALSE(Pointer()->IsShown());
    EXPECT_EQ(TextOf(kRows + "provisionRow/orderText"), "0");
}

TEST_F(ShopTutorialTest, OnlyDayThreeAtStepOneStartsTheLesson) {
    // Same step as the lesson, one day later, so only the day can keep it from starting.
    SetDay(4, 1);
    supplies->SetShown(true);
    // Longer than the 3.2 seconds after which the pointer is up in the test above, so its absence
    // is not just a matter of waiting.
    Run(3.5f);
    EXPECT_FALSE(Pointer()->IsShown());
}

}  // namespace
