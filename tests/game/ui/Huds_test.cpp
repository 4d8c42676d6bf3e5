// The checkpoint and defense HUDs and the tablet menu.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/TouchControl.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/GameUtils.h"
#include "game/core/LedgerCategory.h"
#include "game/inspection/EquipmentManager.h"
#include "game/ui/CheckpointHud.h"
#include "game/ui/DefenseHud.h"
#include "game/ui/HudButton.h"
#include "game/ui/TabletMenu.h"
#include "game/ui/ToolSlotButton.h"
#include "game/ui/TutorialPointer.h"
#include "game/ui/UIManager.h"
#include "game/ui/WeaponSlotButton.h"
#include "tests/game/ui/UiFixture.h"

using namespace gw;

namespace {

// Exercises the checkpoint HUD, the defense HUD and the tablet menu, each through a fixture that
// loads the screens its tests touch and steps one frame before the test body. Input goes in as
// setter calls, scripted presses or clicks by path, and results are read from the widgets, the
// count of active sounds, the saved settings and the ledger. A click returns false when the
// control can't be reached, which is how hidden and disabled buttons are checked.
class CheckpointHudTest : public gw::testing::UiFixture {
protected:
    // The HUD's tablet button opens the tablet and its next-survivor button brings up the tutorial
    // pointer, so both are loaded along with the HUD.
    void SetUp() override {
        UiFixture::SetUp();
        Load("Tablet.json");
        Load("CheckpointHud.json");
        Load("TutorialPointer.json");
        hud = CheckpointHud::Instance();
        Frame();
    }
    CheckpointHud* hud = nullptr;
};

TEST_F(CheckpointHudTest, FirstFrameHidesTheTabletButtonAndTurnsAutoSupplyOn) {
    EXPECT_FALSE(hud->ButtonOf(HudButtonKind::TabletButton)->Shown());
    EXPECT_FALSE(hud->ButtonOf(HudButtonKind::TabletButton)->group()->IsShown());
    EXPECT_FALSE(hud->autoSupplyPriceTag->activeSelf());
    // The toggle test below builds on this state: with auto supply on from the first frame, its
    // single click turns the setting off.
    EXPECT_TRUE(GameUtils::AutoSupplyEnabled());
    EXPECT_EQ(hud->autoSupplyLabel->color, hud->autoSupplyOnColour);
}

TEST_F(CheckpointHudTest, ButtonsShowHideAndHighlight) {
    hud->SetButtonVisible(HudButtonKind::InteractPrompt, true, "Open bag");
    EXPECT_EQ(hud->promptText->text, "Open bag");
    // The text is taken only when the prompt is being shown; hiding it leaves the old text in
    // place.
    hud->SetButtonVisible(HudButtonKind::InteractPrompt, false, "ignored");
    EXPECT_EQ(hud->promptText->text, "Open bag");
    EXPECT_FALSE(ui::IsReachable(hud->ButtonOf(HudButtonKind::InteractPrompt)->gameObject()));
    hud->SetButtonVisible(HudButtonKind::UseTool, false);
    EXPECT_FALSE(ui::IsReachable(hud->useButtonRect->gameObject()));
    hud->SetButtonVisible(HudButtonKind::UseTool, true);
    EXPECT_TRUE(ui::IsReachable(hud->useButtonRect->gameObject()));
    hud->SetButtonHighlighted(HudButtonKind::ButtonA, true);
    EXPECT_TRUE(hud->ButtonOf(HudButtonKind::ButtonA)->highlight->activeSelf());
    hud->SetButtonHighlighted(HudButtonKind::ButtonA, false);
    EXPECT_FALSE(hud->ButtonOf(HudButtonKind::ButtonA)->highlight->activeSelf());
    hud->SetButtonHighlighted(HudButtonKind::TabletButton, true);  // ignored
    EXPECT_FALSE(hud->ButtonOf(HudButtonKind::TabletButton)->Highlighted());
    // Once shown, the HUD's tablet button opens the tablet.
    EXPECT_FALSE(Click("CheckpointHud/tabletButton"));
    hud->SetButtonVisible(HudButtonKind::TabletButton, true);
    ASSERT_TRUE(Click("CheckpointHud/tabletButton"));
    EXPECT_TRUE(UIManager::Instance()->IsVisible());
    // One sound in all, so the refused click on the hidden button made none.
    EXPECT_EQ(audio->ActiveCountOf("TabletSelect"), 1);
}

TEST_F(CheckpointHudTest, SlotsAndTheirSelection) {
    // All five slots are hidden first, so that slot 2 becoming reachable can only come from
    // ShowSlot.
    for (int i = 0; i < 5; ++i) hud->HideSlot(i);
    EXPECT_FALSE(ui::IsReachable(hud->toolSlots[2]->gameObject()));
    hud->ShowSlot(2);
    EXPECT_TRUE(ui::IsReachable(hud->toolSlots[2]->gameObject()));
    hud->toolSlots[2]->ShowTool("Lamp", "LampIcon");
    EXPECT_EQ(hud->toolSlots[2]->nameText->text, "Lamp");
    EXPECT_EQ(hud->toolSlots[2]->iconImage->sprite, "LampIcon");
    // Slots are counted here by their place in toolSlots, from 0, unlike the defense HUD, whose
    // weapon numbers 5 and 6 stand for its first two slots. Selecting one slot clears the one
    // before it.
    hud->HighlightSlot(2);
    EXPECT_TRUE(hud->toolSlots[2]->IsSelectedShown());
    hud->HighlightSlot(0);
    EXPECT_FALSE(hud->toolSlots[2]->IsSelectedShown());
    EXPECT_TRUE(hud->toolSlots[0]->IsSelectedShown());
    // A slot of -1 means none: the last highlight goes out and SelectedSlot becomes null.
    hud->HighlightSlot(-1);
    EXPECT_FALSE(hud->toolSlots[0]->IsSelectedShown());
    EXPECT_EQ(hud->SelectedSlot(), nullptr);
    hud->SetTestKitCount(12);
    EXPECT_EQ(hud->testKitText->text, "12");
}

TEST_F(CheckpointHudTest, FlashlightIndicators) {
    struct Case {
        int mode;
        bool one, two;
    };
    // Mode 1 lights the first indicator, anything above 1 the second (both 2 and 7), and zero or
    // below neither. The cases run on the same HUD, so each must also put out what the last one
    // lit: going from 7 to 0 has to switch the second indicator off.
    for (const Case& c : {Case{1, true, false}, Case{2, false, true}, Case{7, false, true},
                          Case{0, false, false}, Case{-1, false, false}}) {
        hud->SetSwitchIndicator(c.mode);
        EXPECT_EQ(hud->modeOneIndicator->activeSelf(), c.one) << c.mode;
        EXPECT_EQ(hud->modeTwoIndicator->activeSelf(), c.two) << c.mode;
    }
}

TEST_F(CheckpointHudTest, AutoSupplyToggleFlipsTheSettingAndItsColour) {
    ASSERT_TRUE(Click("CheckpointHud/autoSupplyButton"));
    EXPECT_FALSE(GameUtils::AutoSupplyEnabled());
    EXPECT_EQ(hud->autoSupplyLabel->color, hud->autoSupplyOffColour);
    EXPECT_EQ(hud->autoSupplyIcon->color, hud->autoSupplyOffColour);
    EXPECT_EQ(audio->ActiveCountOf("ButtonClick"), 1);
    // Hiding the toggle also has to stop it from taking clicks, or the setting could be flipped by
    // a button the player can't see.
    hud->SetAutoSupplyToggleVisible(false);
    EXPECT_FALSE(Click("CheckpointHud/autoSupplyButton"));
}

TEST_F(CheckpointHudTest, TheUseButtonShrinksForThePressFrameOnly) {
    RectTransform* use = hud->useButtonRect.Get();
    // Makes sure the remembered size is the one the button starts with, so that the later
    // comparisons with it show a real return to the start.
    ASSERT_EQ(use->sizeDelta, hud->useButtonSize);
    Input::Scripted().Press("useButton");
    Frame();
    // The size drops to 1 by 1 in the frame of the press and comes back in the next one, without a
    // release being scripted.
    EXPECT_EQ(use->sizeDelta, Vector2(1, 1));
    Frame();
    EXPECT_EQ(use->sizeDelta, hud->useButtonSize);
    // Hidden, the HUD leaves its rect alone.
    hud->SetVisible(false);
    Input::Scripted().Press("useButton");
    Frame();
    // Read in the very frame of the press, when a visible HUD would have the rect at 1 by 1.
    EXPECT_EQ(use->sizeDelta, hud->useButtonSize);
}

// A switched-off "Next survivor" reads switched off: its plate and its label both dimmed,
// and both back at full strength when it is offered again.
TEST_F(CheckpointHudTest, ADisabledNextSurvivorIsDrawnDisabled) {
    Button* next = hud->nextSurvivorButton.Get();
    const Text* label = next->gameObject()->GetComponentInChildren<Text>(true);
    ASSERT_NE(label, nullptr);
    hud->SetNextSurvivorInteractable(false);
    // Upper limits instead of exact values, so the disabled colours can be tuned as long as both
    // stay clearly dimmed. The return to full strength below is held to exactly 1.
    EXPECT_LT(next->CurrentTint().a, 0.75f);
    EXPECT_LT(ui::ContentTint(*label).a, 0.6f);
    hud->SetNextSurvivorInteractable(true);
    // Offering the button can bring up the tutorial pointer, as the next test shows for day one,
    // step two, so the pointer is put away before the tints are read.
    TutorialPointer::Instance()->SetShown(false, true);
    EXPECT_FLOAT_EQ(next->CurrentTint().a, 1.f);
    EXPECT_FLOAT_EQ(ui::ContentTint(*label).a, 1.f);
}

TEST_F(CheckpointHudTest, NextSurvivorOnDayOneStepTwoIsPointedAt) {
    // The pointer needs three things together: day one, step two and the button being enabled. The
    // test first withholds the enabling, then changes the day.
    SetDay(1, 2);
    hud->SetNextSurvivorInteractable(false);
    EXPECT_FALSE(TutorialPointer::Instance()->IsShown());
    EXPECT_FALSE(Click("CheckpointHud/nextSurvivorButton"));
    hud->SetNextSurvivorInteractable(true);
    EXPECT_TRUE(TutorialPointer::Instance()->IsShown());
    EXPECT_TRUE(hud->nextSurvivorButton->interactable);
    SetDay(2, 2);
    // The pointer is still up from day one and has to be hidden by hand; otherwise the last check
    // would see the old one.
    TutorialPointer::Instance()->SetShown(false, true);
    hud->SetNextSurvivorInteractable(true);
    EXPECT_FALSE(TutorialPointer::Instance()->IsShown());
}

// Loads the defense HUD alone. The support counts reach it through the equipment manager, the rest
// through its own setters.
class DefenseHudTest : public gw::testing::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        Load("DefenseHud.json");
        hud = DefenseHud::Instance();
        Frame();
    }
    DefenseHud* hud = nullptr;
};

TEST_F(DefenseHudTest, CooldownRingEmptiesOverItsTimeThenHides) {
    Image* fill = hud->launchSlowCooldownFill.Get();
    EXPECT_FALSE(fill->enabled());
    // Index 1 is the slow launch's ring, and the barrage's ring must still be off at the end. The
    // ring starts full and counts down over the 2 s given.
    hud->StartCooldownFill(1, 2.f);
    EXPECT_TRUE(fill->enabled());
    EXPECT_FLOAT_EQ(fill->fillAmount, 1.f);
    // Half of the 2 s leaves 1 - 1/2 = 0.5. The tolerance of 0.03 is 0.06 s of this ring's time,
    // room for the frame steps.
    Run(1.f);
    EXPECT_NEAR(fill->fillAmount, 0.5f, 0.03f);  // linear
    // Now at 2.05 s, just past the end; the image is switched off, not merely left with nothing
    // filled.
    Run(1.05f);
    EXPECT_FALSE(fill->enabled());
    EXPECT_FALSE(hud->barrageCooldownFill->enabled());
}

TEST_F(DefenseHudTest, SupportCountsFollowTheEquipment) {
    EquipmentManager* equipment = EquipmentManager::Instance();
    // The HUD is never called here: changing the equipment must update the texts by itself,
    // without a frame in between. Three different numbers show up any mix-up between the counters.
    equipment->SetBarrageCount(3);
    equipment->SetLaunchSlowCount(1);
    equipment->SetLaunchFastCount(7);
    EXPECT_EQ(hud->barrageCountText->text, "3");
    EXPECT_EQ(hud->launchSlowCountText->text, "1");
    EXPECT_EQ(hud->launchFastCountText->text, "7");
}

TEST_F(DefenseHudTest, AmmoShowsOnlyForTheSelectedWeaponAndSlotsSlide) {
    hud->HighlightSlot(6);
    // Weapon 6 is selected, so the ammo of weapon 5 is dropped and the text stays at 0.
    hud->ShowAmmo(5, 3, 9);
    EXPECT_EQ(hud->ammoText->text, "0");
    hud->ShowAmmo(6, 12, 30);
    EXPECT_EQ(hud->ammoText->text, "12");
    EXPECT_EQ(hud->maxAmmoText->text, "/30");
    hud->HighlightSlot(5);
    // The slots slide over time, so the positions and scales are read only after the movement has
    // had 0.3 s to settle. Weapon 5 is weaponSlots[0], now at full size and white; weapon 6 is
    // weaponSlots[1], shrunk to 0.75 and grey.
    Run(0.3f);
    WeaponSlotButton* first = hud->weaponSlots[0].Get();
    WeaponSlotButton* second = hud->weaponSlots[1].Get();
    EXPECT_NEAR(first->slideRect->anchoredPosition.x, WeaponSlotButton::kSelectedX, 0.01f);
    EXPECT_NEAR(first->slideRect->transform()->localScale().x, 1.f, 0.01f);
    EXPECT_EQ(first->background->color, Color(1, 1, 1, 1));
    EXPECT_NEAR(second->slideRect->anchoredPosition.x, WeaponSlotButton::kUnselectedX, 0.01f);
    EXPECT_NEAR(second->slideRect->transform()->localScale().x, 0.75f, 0.01f);
    EXPECT_EQ(second->background->color, Color(0.5f, 0.5f, 0.5f, 1));
    hud->HighlightSlot(-1);
    EXPECT_EQ(hud->SelectedSlot(), nullptr);
}

TEST_F(DefenseHudTest, ShowingTakesTheFirstWeaponAndOffersTheThirdOnlyAfterTheUpgrade) {
    // The HUD reads the upgrade from whether this object is active, so the test supplies its own
    // in place of the scene's and switches it on and off.
    GameObject* mark = CreateObject("boughtMark");
    mark->SetActive(false);
    hud->firstUpgradeBoughtMark = Ref<GameObject>(mark);
    hud->SetVisible(true);
    EXPECT_TRUE(hud->IsVisible());
    EXPECT_FALSE(hud->weaponSlots[2]->gameObject()->activeSelf());
    mark->SetActive(true);
    // Called again although the HUD is already visible: the third slot is decided while showing.
    // If SetVisible returned early when nothing changed, the slot would stay hidden after the
    // purchase.
    hud->SetVisible(true);
    EXPECT_TRUE(hud->weaponSlots[2]->gameObject()->activeSelf());
    hud->SetHealth(0.25f);
    EXPECT_FLOAT_EQ(hud->healthBar->value(), 0.25f);
    // Hiding the flight controls takes the joystick away but must leave the fire button usable.
    hud->SetFlightControlsVisible(false);
    EXPECT_FALSE(ui::IsReachable(hud->joystick->gameObject()));
    EXPECT_TRUE(ui::IsReachable(hud->fireButton->gameObject()));
}

// Besides the menu, this loads the tablet that its button opens and the pointer that can press
// that button for the player. The ledger is reset after the first frame, so the tests count from
// an empty one.
class TabletMenuTest : public gw::testing::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        Load("TabletMenu.json");
        Load("Tablet.json");
        Load("TutorialPointer.json");
        Load("TestKitOfferWindow.json");
        menu = TabletMenu::Instance();
        Frame();
        data->ResetLedger();
    }
    // Gives the amount of the first entry of that category, or 0 when there is none. Costs are
    // negative: a purchase for 5000 reads as -5000.
    int LedgerAmount(LedgerCategory c) const {
        for (auto& e : data->GetExpenseEntries())
            if (e.type == c) return e.amount;
        return 0;
    }
    TabletMenu* menu = nullptr;
};

TEST_F(TabletMenuTest, TestKitsAreBoughtWithExactlyEnoughMoney) {
    // A purchase costs 5000, so this is the lowest sum that still buys and it leaves exactly 0.
    data->SetMoney(5000);
    ASSERT_TRUE(Click("TabletMenu/testKitButton"));
    EXPECT_EQ(data->Money(), 0);
    EXPECT_EQ(LedgerAmount(LedgerCategory::ResourcesCost), -5000);
    data->SetMoney(4999);
    // One short of the price the button still takes the click, but nothing is bought: the money
    // stays at 4999 and the ledger at -5000, not -10000.
    ASSERT_TRUE(Click("TabletMenu/testKitButton"));
    EXPECT_EQ(data->Money(), 4999);
    EXPECT_EQ(LedgerAmount(LedgerCategory::ResourcesCost), -5000);
}

TEST_F(TabletMenuTest, TheRevealedTabletButtonOpensTheTabletLikeAPress) {
    menu->HideTabletButton();
    EXPECT_FALSE(Click("TabletMenu/tabletButton"));
    menu->RevealTabletButton();
    ASSERT_TRUE(TutorialPointer::Instance()->IsShown());
    // Pressing the pointer has to do what the tablet button itself does: open the tablet and play
    // its sound once.
    ASSERT_TRUE(Click("TutorialPointer/pointerButton"));
    EXPECT_TRUE(UIManager::Instance()->IsVisible());
    EXPECT_EQ(audio->ActiveCountOf("TabletSelect"), 1);
    // Closed again so that the next click has something to open. The sound of the first opening
    // still counts as active, hence two at the end.
    UIManager::Instance()->SetVisible(false);
    ASSERT_TRUE(Click("TabletMenu/tabletButton"));
    EXPECT_TRUE(UIManager::Instance()->IsVisible());
    EXPECT_EQ(audio->ActiveCountOf("TabletSelect"), 2);
}

TEST_F(TabletMenuTest, HidingTheMenuHidesItsButtons) {
    menu->SetVisible(false);
    EXPECT_FALSE(Click("TabletMenu/settingsButton"));
    // The whole menu comes back first, so the refused click below is due to the test kit button's
    // own hiding.
    menu->SetVisible(true);
    menu->HideTestKitButton();
    EXPECT_FALSE(Click("TabletMenu/testKitButton"));
    menu->ShowTestKitButton();
    EXPECT_TRUE(ui::IsReachable(menu->testKitButton->gameObject()));
}

}  // namespace
