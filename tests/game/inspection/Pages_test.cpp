// The tablet's inspection and symptom pages from their layouts: the document, the checklist
// and its records, the summary, the verdicts and the confirm, occupancy, the day-1 pointers,
// and the layouts on a 16:9 and a phone-shaped screen.
#include <string>
#include <vector>

#include "InspectionFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/base/BaseManager.h"
#include "game/inspection/InspectionPage.h"
#include "game/inspection/SymptomCategories.h"
#include "game/inspection/SymptomToggle.h"
#include "game/inspection/SymptomsPage.h"
#include "game/survivors/BaseResidents.h"
#include "game/survivors/SurvivorSpawner.h"
#include "game/ui/TabButton.h"
#include "game/ui/TutorialPointer.h"
#include "game/ui/UIManager.h"

namespace gw::testing {
namespace {

// Builds the tablet from its two page layouts and drives it as a player would, by clicks on widget
// paths. SetUp makes the base objects first, then the pages, the UIManager that holds them and the
// tutorial pointer above, and steps one frame before opening the tablet. AtDesk puts one survivor
// on both the spawner and the tablet. From there a tick on the checklist becomes a record on the
// survivor, the record redraws the summary on the inspection page, and a confirmed verdict
// releases the desk and closes the tablet.
class PagesTest : public InspectionFixture {
protected:
    void SetUp() override {
        InspectionFixture::SetUp();
        // The base, its residents and the spawner exist before the first Step, in which the pages
        // start. Later tests raise events on the base and the residents and expect the inspection
        // page to redraw.
        base = CreateObject("BaseManager")->AddComponent<BaseManager>();
        block = CreateObject("BaseResidents")->AddComponent<BaseResidents>();
        spawner = CreateObject("SurvivorSpawner")->AddComponent<SurvivorSpawner>();
        spawner->quarantineLines.clear();
        spawner->liquidationLines.clear();
        spawner->blockLines.clear();

        // The tablet as the game lays it out: the pages inside the device's screen.
        GameObject* tablet = CreateObject("UIManager");
        tablet->AddComponent<RectTransform>();
        tablet->AddComponent<Canvas>()->sortOrder = 15;
        GameObject* panelObject = ui::CreateWidget("panel", tablet->transform());
        panelObject->GetComponent<RectTransform>()->Stretch();
        panel = panelObject->AddComponent<CanvasGroup>();
        GameObject* pages = ui::CreateWidget("pages", panelObject->transform());
        auto* rect = pages->GetComponent<RectTransform>();
        rect->anchorMin = {0, 0};
        rect->anchorMax = {1, 1};
        // The anchors span the whole panel, so the size is relative to it: 154 narrower and 266
        // lower. With a centred pivot that leaves 77 on each side, and the shift of 66 makes the
        // top and bottom margins differ.
        rect->sizeDelta = {-154, -266};
        rect->anchoredPosition = {0, -66};
        GameObject* first = Instantiate("ui/InspectionPage.json", pages->transform());
        GameObject* second = Instantiate("ui/SymptomsPage.json", pages->transform());
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on to use
        // pages that did not load.
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        inspection = first->GetComponent<InspectionPage>();
        symptoms = second->GetComponent<SymptomsPage>();
        // The manager is added once both pages exist, so its references can be filled before the
        // Step below runs its first frame. The inspection page is entry 0 and the checklist entry
        // 1.
        ui = tablet->AddComponent<UIManager>();
        ui->panel = Ref<CanvasGroup>(panel);
        ui->pages = {Ref<TabPage>(inspection), Ref<TabPage>(symptoms)};

        // The tutorial pointer above everything.
        GameObject* pointerCanvas = CreateObject("TutorialPointer");
        pointerCanvas->AddComponent<RectTransform>();
        // Sorted at 40 against the tablet's 15, so the overlay lies over the pages and takes the
        // clicks meant for them while a pointer is up.
        pointerCanvas->AddComponent<Canvas>()->sortOrder = 40;
        GameObject* overlayObject = ui::CreateWidget("overlay", pointerCanvas->transform());
        overlayObject->GetComponent<RectTransform>()->Stretch();
        overlayObject->AddComponent<Image>()->color = Color(0, 0, 0, 0.5f);
        GameObject* ring = ui::CreateWidget("pointerRect", overlayObject->transform());
        GameObject* buttonObject = ui::CreateWidget("pointerButton", ring->transform());
        buttonObject->GetComponent<RectTransform>()->Stretch();
        buttonObject->AddComponent<Image>();
        pointer = pointerCanvas->AddComponent<TutorialPointer>();
        pointer->overlay = Ref<CanvasGroup>(overlayObject->AddComponent<CanvasGroup>());
        pointer->pointerRect = Ref<RectTransform>(ring->GetComponent<RectTransform>());
        pointer->pointerButton = Ref<Button>(buttonObject->AddComponent<Button>());
        pointer->Awake();  // wires the button now that it has one

        Step();  // first frames: the pages start, the tablet gives them no survivor
        // Tests that confirm a verdict check that the tablet closes, so it has to be open when
        // they begin.
        ui->SetVisible(true);
    }

    // Switches the pages directly, without the tablet's tabs. The other page is put away first, so
    // the two are not shown over each other and a click can only meet the page under test.
    void ShowInspection() {
        symptoms->SetShown(false);
        inspection->SetShown(true);
    }
    void ShowChecklist() {
        inspection->SetShown(false);
        symptoms->SetShown(true);
    }

    /// A survivor called to the desk.
    Survivor* AtDesk(const std::string& name = "Mira") {
        // The spawner and the tablet are told separately: the spawner holds who stands at the
        // desk, the tablet passes the survivor to its pages. Tests of the confirm check both
        // sides, so both must start with the same survivor.
        Survivor* s = MakeSurvivor(Profile(name));
        spawner->SetCurrent(s);
        ui->SetSurvivor(s);
        return s;
    }

    // The result tests as true when the click got through and otherwise carries an error, so tests
    // can also assert that a control is out of reach.
    static ui::ClickResult Click(const std::string& path) { return ui::Click(path); }
    static std::string TextAt(const std::string& path) {
        Text* t = ui::FindText(path);
        return t ? t->text : std::string("<missing>");
    }
    // Buttons are in the order quarantine 0, liquidation 1, block 2. This method shares its name
    // with the type Verdict; Verdict::Block still finds the type, because a name before :: is not
    // looked up among functions.
    TabButton* Verdict(int i) const {
        return inspection->verdictButtons[static_cast<std::size_t>(i)].Get();
    }

    // Walks the toggles from the first to the last, so the indices come out ascending and can be
    // compared with a written list without sorting.
    std::vector<int> SelectedToggles() const {
        std::vector<int> out;
        for (std::size_t i = 0; i < symptoms->toggles.size(); ++i)
            if (symptoms->toggles[i]->IsSelected()) out.push_back(static_cast<int>(i));
        return out;
    }

    // Plain pointers to components that sit on the scene's game objects; the fixture does not
    // delete them. They are filled by SetUp, anew for each test, since GoogleTest builds a fresh
    // fixture object every time.
    BaseManager* base = nullptr;
    BaseResidents* block = nullptr;
    SurvivorSpawner* spawner = nullptr;
    CanvasGroup* panel = nullptr;
    UIManager* ui = nullptr;
    InspectionPage* inspection = nullptr;
    SymptomsPage* symptoms = nullptr;
    TutorialPointer* pointer = nullptr;
};

// The checklist is one flat row of toggles over three categories: 8 not-infector, 12 possible and
// 10 definite symptoms, 30 in all. The categories therefore start at 0, 8 and 20, and an index is
// the start plus the value: category 1, value 6 is toggle 14. Clicks in the other tests rely on
// these numbers.
TEST_F(PagesTest, TheChecklistHasOneToggleAndOneSummaryRowPerSymptomInItsOrder) {
    // Fatal, because the loop below indexes the vector without a bounds check.
    ASSERT_EQ(symptoms->toggles.size(), 30u);
    for (int category = 0; category < 3; ++category)
        for (int value = 0; value < SymptomValueCount(category); ++value) {
            const int index = ChecklistIndex(category, value);
            SymptomToggle* toggle = symptoms->toggles[static_cast<std::size_t>(index)].Get();
            ASSERT_NE(toggle, nullptr) << index;
            EXPECT_EQ(toggle->category, category) << index;
            EXPECT_EQ(toggle->pageIndex, value) << index;
            // The widgets in the layout are named by checklist index, so the path and the entry in
            // the vector must lead to the same object. If the two orders drifted apart, clicks by
            // path would tick a different symptom than the one checked.
            EXPECT_EQ(ui::FindControl("SymptomsPage/toggles/" + std::to_string(index)),
                      toggle->gameObject());
            EXPECT_NE(TextAt("SymptomsPage/toggles/" + std::to_string(index) + "/label"), "")
                << index;
        }
    EXPECT_EQ(ChecklistIndex(1, 0), 8);
    EXPECT_EQ(ChecklistIndex(2, 0), 20);
    // Definite symptoms have the values 0 to 9, so 10 is past the end and gives -1, not 30.
    EXPECT_EQ(ChecklistIndex(2, 10), -1);
    EXPECT_EQ(inspection->notInfectorRows.size(), 8u);
    EXPECT_EQ(inspection->possibleRows.size(), 12u);
    EXPECT_EQ(inspection->definiteRows.size(), 10u);
    ASSERT_EQ(inspection->verdictButtons.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Verdict(i)->pageIndex, i);
    // Only the counts are compared here; which clip a button plays is checked in the test of the
    // reference sounds.
    EXPECT_EQ(symptoms->soundButtons.size(), symptoms->referenceClips.size());
}

// Runs on the state SetUp leaves behind: the pages have started and nobody has been called to the
// desk.
TEST_F(PagesTest, WithoutASurvivorThePagesShowTheirPlaceholders) {
    ShowInspection();
    EXPECT_EQ(inspection->temperatureText->text, "--");
    EXPECT_EQ(inspection->pulseText->text, "--");
    EXPECT_EQ(inspection->fullNameText->text, "");
    EXPECT_TRUE(inspection->noSurvivorObject->activeSelf());
    EXPECT_FALSE(inspection->photoImage->gameObject()->activeSelf());
    // The loop variable hides the fixture's member of the same name. Here it is the address of one
    // of the three summary blocks, hence the dereference before the arrow.
    for (auto* block :
         {&inspection->notInfectorBlock, &inspection->possibleBlock, &inspection->definiteBlock})
        EXPECT_FALSE((*block)->activeSelf());
    EXPECT_FALSE(inspection->IsQuestionShown());
    // The error is compared, not just the failure, so the test passes only when the button is
    // refused as blocked.
    EXPECT_EQ(Click("InspectionPage/verdictButtons/0").error, ui::ClickError::Blocked)
        << "no verdict without a survivor";
    ShowChecklist();
    EXPECT_FALSE(symptoms->contentObject->activeSelf());
    EXPECT_TRUE(symptoms->noSurvivorObject->activeSelf());
}

TEST_F(PagesTest, ASurvivorAtTheDeskFillsTheDocumentAndTheVitalsOnceMeasured) {
    Survivor* s = AtDesk("Mira");
    ShowInspection();
    EXPECT_FALSE(inspection->noSurvivorObject->activeSelf());
    // Only the first name is given by this test; the family name, sex, age and occupation come
    // from the fixture's Profile.
    EXPECT_EQ(inspection->fullNameText->text, "Mira Varga");
    EXPECT_EQ(inspection->firstNameText->text, "Mira");
    EXPECT_EQ(inspection->sexText->text, "FEMALE");
    EXPECT_EQ(inspection->ageText->text, "34");
    EXPECT_EQ(inspection->detailOneText->text, "Farmer");
    EXPECT_EQ(inspection->temperatureText->text, "--");
    EXPECT_EQ(inspection->pulseText->text, "--");
    for (auto* block :
         {&inspection->notInfectorBlock, &inspection->possibleBlock, &inspection->definiteBlock})
        EXPECT_FALSE((*block)->activeSelf()) << "nothing marked yet";
    // The flag is what a multitool reading sets on the survivor; NotifyMeasured then has the
    // tablet draw the values. Until then both fields keep their dashes, although the profile
    // already holds the numbers.
    s->vitalsMeasured = true;
    ui->NotifyMeasured();
    EXPECT_EQ(inspection->temperatureText->text, "36.4");
    EXPECT_EQ(inspection->pulseText->text, "80");
    // The checklist page is not the one shown, yet it already carries the name: the tablet gives
    // the survivor to both pages.
    EXPECT_EQ(symptoms->nameText->text, "Mira Varga");
}

// Follows a tick all the way: the click changes the survivor's record, and the record decides the
// toggle, the summary block, its count and its rows. The second click must undo each of these.
TEST_F(PagesTest, TickingRecordsTheSymptomAndTickingAgainTakesItBack) {
    Survivor* s = AtDesk();
    ShowChecklist();
    ASSERT_TRUE(Click("SymptomsPage/toggles/1"));
    EXPECT_EQ(s->RecordedNotInfectors(),
              (std::vector<NotInfectorSymptom>{NotInfectorSymptom::FaceTint}));
    EXPECT_TRUE(symptoms->toggles[1]->IsSelected());
    // The inspection page is put away at this point, so this also checks that its summary follows
    // the records while another page is in front.
    EXPECT_TRUE(inspection->notInfectorBlock->activeSelf());
    EXPECT_EQ(inspection->notInfectorHeader->text,
              GameUtils::Localize("SYMPTOM_CATEGORY_SICK") + "<color=green>(1)</color>");
    EXPECT_TRUE(inspection->notInfectorRows[1]->activeSelf());
    EXPECT_FALSE(inspection->notInfectorRows[0]->activeSelf());

    ASSERT_TRUE(Click("SymptomsPage/toggles/1"));
    EXPECT_TRUE(s->RecordedNotInfectors().empty());
    EXPECT_FALSE(symptoms->toggles[1]->IsSelected());
    EXPECT_FALSE(inspection->notInfectorBlock->activeSelf());

    // The other categories sit behind their tabs: a finger reaches only the tab shown.
    EXPECT_FALSE(Click("SymptomsPage/toggles/14")) << "possible symptoms are behind their tab";
    ASSERT_TRUE(Click("SymptomsPage/categoryTabs/1"));
    EXPECT_FALSE(Click("SymptomsPage/toggles/1")) << "and the not-infector ones are put away now";
    // Possible symptoms start at 8, so toggle 14 is value 6 of that category and toggle 8 its
    // value 0.
    ASSERT_TRUE(Click("SymptomsPage/toggles/14"));
    ASSERT_TRUE(Click("SymptomsPage/toggles/8"));
    ASSERT_TRUE(Click("SymptomsPage/categoryTabs/2"));
    // Definite symptoms start at 20, which makes toggle 28 value 8, the strong signal.
    ASSERT_TRUE(Click("SymptomsPage/toggles/28"));
    EXPECT_EQ(s->RecordedPossibleInfectors(),
              (std::vector<PossibleInfectorSymptom>{PossibleInfectorSymptom::Fever,
                                                    PossibleInfectorSymptom::EyeTint}));
    EXPECT_EQ(s->RecordedDefiniteInfectors(),
              (std::vector<DefiniteInfectorSymptom>{DefiniteInfectorSymptom::StrongSignal}));
    EXPECT_EQ(inspection->possibleHeader->text,
              GameUtils::Localize("SYMPTOM_CATEGORY_SICK_OR_VIRUS") + "<color=orange>(2)</color>");
    EXPECT_EQ(inspection->definiteHeader->text,
              GameUtils::Localize("SYMPTOM_CATEGORY_VIRUS") + "<color=red>(1)</color>");
    // Summary rows are indexed by the value inside the category, not by the checklist index:
    // toggle 14 lights row 6 and toggle 28 lights row 8.
    EXPECT_TRUE(inspection->possibleRows[6]->activeSelf());
    EXPECT_TRUE(inspection->definiteRows[8]->activeSelf());
}

TEST_F(PagesTest, MarksRecordedBeforeAreShownBackAndClearedWhenTheDeskIsReleased) {
    Survivor* s = MakeSurvivor(Profile("Back"));
    // These records are made before the survivor is given to the tablet, so no click has touched
    // the toggles. SetSurvivor has to tick them from the records alone.
    s->RecordSymptom(NotInfectorSymptom::MarkB);
    s->RecordSymptom(PossibleInfectorSymptom::SoundA);
    s->RecordSymptom(PossibleInfectorSymptom::WeakSignal);
    s->RecordSymptom(DefiniteInfectorSymptom::EyeTint);
    spawner->SetCurrent(s);
    ui->SetSurvivor(s);
    // Written as category start plus value: 3 for the not-infector mark, 16 and 19 for the
    // possible sound and weak signal, 20 for the definite eye tint.
    EXPECT_EQ(SelectedToggles(), (std::vector<int>{3, 8 + 8, 8 + 11, 20 + 0}));
    EXPECT_EQ(inspection->possibleHeader->text,
              GameUtils::Localize("SYMPTOM_CATEGORY_SICK_OR_VIRUS") + "<color=orange>(2)</color>");
    EXPECT_TRUE(inspection->definiteBlock->activeSelf());

    // Unticking one shown back takes its record away.
    ShowChecklist();
    // One click is enough to remove the record, so a toggle ticked from a record must count as
    // ticked just like one ticked by hand.
    ASSERT_TRUE(Click("SymptomsPage/toggles/3"));
    EXPECT_TRUE(s->RecordedNotInfectors().empty());
    EXPECT_FALSE(inspection->notInfectorBlock->activeSelf());

    // Releasing the desk has to clear the toggles itself; otherwise the next survivor would appear
    // with the marks of the last one.
    ui->SetSurvivor(nullptr);
    EXPECT_TRUE(SelectedToggles().empty());
    Survivor* next = AtDesk("Next");
    EXPECT_TRUE(SelectedToggles().empty());
    EXPECT_FALSE(inspection->possibleBlock->activeSelf());
    // Recorded on the survivor and not by a click, so the summary can only change if the page
    // listens to its current survivor.
    next->RecordSymptom(PossibleInfectorSymptom::Fever);
    EXPECT_TRUE(inspection->possibleBlock->activeSelf())
        << "the new survivor's records redraw the summary";
    s->RecordSymptom(DefiniteInfectorSymptom::SkinTint);
    EXPECT_FALSE(inspection->definiteBlock->activeSelf())
        << "the old survivor no longer draws here";
}

// The three verdicts act as one choice that may also be empty: ticking another button moves the
// choice, ticking the chosen one again clears it. The question, and with it the confirm button, is
// there only while something is chosen.
TEST_F(PagesTest, VerdictsTickUntickAndAskTheQuestion) {
    AtDesk("Mira");
    ShowInspection();
    EXPECT_FALSE(ui::IsReachable(inspection->confirmButton.Get()))
        << "confirm only inside the question";
    ASSERT_TRUE(Click("InspectionPage/verdictButtons/1"));
    EXPECT_EQ(inspection->ChosenVerdict(), Verdict::Liquidation);
    EXPECT_TRUE(Verdict(1)->IsSelected());
    EXPECT_TRUE(inspection->IsQuestionShown());
    EXPECT_TRUE(ui::IsReachable(inspection->confirmButton.Get()));
    ASSERT_TRUE(Click("InspectionPage/verdictButtons/1"));
    EXPECT_EQ(inspection->ChosenVerdict(), Verdict::None);
    EXPECT_FALSE(Verdict(1)->IsSelected());
    EXPECT_FALSE(inspection->IsQuestionShown());

    ASSERT_TRUE(Click("InspectionPage/verdictButtons/0"));
    // Button 0 is still ticked here, so this click has to untick it as well as choose the new
    // verdict.
    ASSERT_TRUE(Click("InspectionPage/verdictButtons/2"));
    EXPECT_EQ(inspection->ChosenVerdict(), Verdict::Block);
    EXPECT_FALSE(Verdict(0)->IsSelected());
    EXPECT_TRUE(Verdict(2)->IsSelected());
    // The expected string is put together from the same localized pieces as the page's, tags
    // included. PlainText is then compared with the English sentence, which checks that the pieces
    // read properly once the tags are gone.
    const std::string question = "<b>" + GameUtils::Localize("INSPECTION_TOOLTIP_SEND") +
                                 "</b> <color=#E8B070>Mira Varga</color> <b>" +
                                 GameUtils::Localize("INSPECTION_TOOLTIP_TO") + " " +
                                 GameUtils::Localize("INSPECTION_CHECKBOX_SURVIVOR_BLOCK") +
                                 "?</b>";
    EXPECT_EQ(inspection->questionText->text, question);
    EXPECT_EQ(inspection->questionText->PlainText(), "Send Mira Varga to the residential block?");
    // Choosing another verdict while the question is open must rewrite its destination.
    ASSERT_TRUE(Click("InspectionPage/verdictButtons/0"));
    EXPECT_EQ(inspection->questionText->PlainText(), "Send Mira Varga to quarantine?");
}

TEST_F(PagesTest, ConfirmWithoutAChosenVerdictChangesNothing) {
    Survivor* s = AtDesk();
    ShowInspection();
    // Called directly, since without a chosen verdict the button cannot be reached by a click.
    // Confirm must therefore guard against an empty choice on its own.
    inspection->Confirm();
    EXPECT_EQ(spawner->current(), s) << "the desk is not released";
    EXPECT_EQ(inspection->survivor.Get(), s);
    EXPECT_TRUE(ui->IsVisible());
    EXPECT_FALSE(s->boundForLiquidation);
}

TEST_F(PagesTest, QuarantineIsRefusedWhenFullAndTakenWithAPlaceFree) {
    // Fills every place straight in the residents' list, spread out along one axis so that the
    // held survivors do not stand on one spot.
    for (int i = 0; i < InspectionPage::kQuarantinePlaces; ++i)
        block->quarantined.push_back(
            Ref<Survivor>(MakeSurvivor(Profile("Held" + std::to_string(i)), 5.f, 3.f + i)));
    Survivor* s = AtDesk();
    ShowInspection();
    ASSERT_TRUE(Click("InspectionPage/verdictButtons/0"));
    ASSERT_TRUE(ui::Click(inspection->confirmButton.Get()));
    EXPECT_EQ(spawner->current(), s) << "four places taken: nothing happens";
    EXPECT_EQ(inspection->ChosenVerdict(), Verdict::Quarantine) << "the choice stays ticked";
    EXPECT_TRUE(inspection->IsQuestionShown());
    EXPECT_TRUE(ui->IsVisible());

    // Takes one out without raising the count event. The same click succeeds now only because the
    // confirm looks at the list as it is at that moment.
    block->quarantined.pop_back();
    ASSERT_TRUE(ui::Click(inspection->confirmButton.Get()));
    EXPECT_EQ(spawner->current(), nullptr) << "the desk is released";
    EXPECT_EQ(inspection->survivor.Get(), nullptr);
    EXPECT_EQ(inspection->ChosenVerdict(), Verdict::None);
    EXPECT_FALSE(Verdict(0)->IsSelected());
    EXPECT_FALSE(inspection->IsQuestionShown());
    EXPECT_FALSE(ui->IsVisible());
    // The callback tests as false when nothing is bound to it. A page that stayed bound would go
    // on drawing for a survivor who has left.
    EXPECT_FALSE(static_cast<bool>(s->RecordedNotInfectorsChanged))
        << "the page let go of the survivor";
}

// Unlike quarantine, this verdict is confirmed here with no places arranged. The survivor is
// flagged for its route, and the desk and the tablet are released as with the other verdict.
TEST_F(PagesTest, ConfirmingLiquidationSendsTheSurvivorOnItsRoute) {
    Survivor* s = AtDesk();
    ShowInspection();
    ASSERT_TRUE(Click("InspectionPage/verdictButtons/1"));
    ASSERT_TRUE(ui::Click(inspection->confirmButton.Get()));
    EXPECT_TRUE(s->boundForLiquidation);
    EXPECT_EQ(spawner->current(), nullptr);
    EXPECT_FALSE(ui->IsVisible());
}

TEST_F(PagesTest, OccupancyCountsTurnRedWhenResidentsOutnumberBeds) {
    // The count sent with the event is shown as it is; the number after the slash is the fixed
    // number of quarantine places.
    inspection->OnQuarantineCountChanged(3);
    EXPECT_EQ(inspection->quarantineText->text, "<color=green>3</color>/4");
    struct Case {
        int residents, beds;
        const char* text;
    };
    for (const Case& c :
         {Case{5, 4, "<color=red>5</color>/4"}, Case{4, 4, "<color=green>4</color>/4"},
          Case{0, 6, "<color=green>0</color>/6"}}) {
        inspection->OnResidentsAndBedsChanged(c.residents, c.beds);
        EXPECT_EQ(inspection->occupancyText->text, c.text);
    }
    for (int i = 0; i < 3; ++i)
        block->residents.push_back(
            Ref<Survivor>(MakeSurvivor(Profile("R" + std::to_string(i)), 6.f, 2.f + i)));
    // This event carries only the beds, so the resident count has to come from the residents'
    // list, which holds three: 3 over 2 is red, 3 over 3 green.
    inspection->OnBedsChanged(2);
    EXPECT_EQ(inspection->occupancyText->text, "<color=red>3</color>/2");
    inspection->OnBedsChanged(3);
    EXPECT_EQ(inspection->occupancyText->text, "<color=green>3</color>/3");

    // The base's own events draw the same texts.
    block->QuarantineCountChanged.Invoke(1);
    EXPECT_EQ(inspection->quarantineText->text, "<color=green>1</color>/4");
    base->ResidentsAndBedsChanged.Invoke(9, 8);
    EXPECT_EQ(inspection->occupancyText->text, "<color=red>9</color>/8");
    // The previous event said 9 residents, but the text goes back to 3. A change of beds counts
    // the list again and does not reuse the last number shown.
    base->BedsChanged.Invoke(4);
    EXPECT_EQ(inspection->occupancyText->text, "<color=green>3</color>/4");
}

TEST_F(PagesTest, DayOneAllowsOnlyQuarantineUntilTheQuarantineFirstChanges) {
    days->SetDay(1);
    // The lock comes on after a delay, so the test waits slightly longer than that before it looks
    // at the buttons.
    Run(InspectionPage::kTutorialLockDelay + 0.1f);
    EXPECT_TRUE(Verdict(0)->Interactable());
    EXPECT_FALSE(Verdict(1)->Interactable());
    EXPECT_FALSE(Verdict(2)->Interactable());
    // Any report of a changed quarantine count opens the other two verdicts; no survivor has to be
    // sent in this test.
    inspection->OnQuarantineCountChanged(1);
    EXPECT_TRUE(Verdict(1)->Interactable());
    EXPECT_TRUE(Verdict(2)->Interactable());
}

TEST_F(PagesTest, DayOnePointersLeadThroughTheFirstMarkAndTheFirstVerdict) {
    days->SetDay(1);
    Survivor* s = AtDesk();
    // The step is set before the checklist is shown, as showing the page at this step is what
    // brings up the pointer after its delay.
    days->SetTutorialStep(4);
    ShowChecklist();
    Run(SymptomsPage::kPointerDelay + 0.05f);
    ASSERT_TRUE(pointer->HasPendingAction());
    EXPECT_FALSE(Click("SymptomsPage/toggles/2")) << "the pointer's overlay blocks the rest";
    // Clicking the pointer stands for clicking what it points at: toggle 1 gets ticked and
    // recorded, and the tutorial moves on from step 4 to 5.
    ASSERT_TRUE(Click("TutorialPointer/pointerButton"));
    EXPECT_EQ(s->RecordedNotInfectors(),
              (std::vector<NotInfectorSymptom>{NotInfectorSymptom::FaceTint}));
    EXPECT_TRUE(symptoms->toggles[1]->IsSelected());
    EXPECT_EQ(days->TutorialStep(), 5);

    ShowInspection();
    Run(InspectionPage::kPointerDelay + 0.05f);
    ASSERT_TRUE(pointer->HasPendingAction());
    ASSERT_TRUE(Click("TutorialPointer/pointerButton"));
    EXPECT_EQ(inspection->ChosenVerdict(), Verdict::Quarantine);
    // Choosing the verdict brings a second pointer after the same delay, this time for the
    // confirm; its click releases the desk and closes the tablet.
    Run(InspectionPage::kPointerDelay + 0.05f);
    ASSERT_TRUE(pointer->HasPendingAction());
    ASSERT_TRUE(Click("TutorialPointer/pointerButton"));
    EXPECT_EQ(spawner->current(), nullptr);
    EXPECT_FALSE(ui->IsVisible());

    // Once is enough: showing the page again points at nothing.
    AtDesk("Second");
    ShowChecklist();
    ShowInspection();
    Run(0.3f);
    EXPECT_FALSE(pointer->HasPendingAction());
}

TEST_F(PagesTest, ReferenceSoundsPlayAndASecondPressSilences) {
    AtDesk();
    ShowChecklist();
    // The sound buttons are used with the tab of the possible symptoms open, which is category 1.
    ASSERT_TRUE(Click("SymptomsPage/categoryTabs/1"));
    AudioSource* source = symptoms->soundSource.Get();
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(Click("SymptomsPage/soundButtons/0"));
    ASSERT_TRUE(source->isPlaying());
    EXPECT_EQ(source->clip->name(), "Cough/Reference");
    // All buttons share one source, so pressing another one while a clip plays replaces the clip
    // instead of stopping it.
    ASSERT_TRUE(Click("SymptomsPage/soundButtons/2"));
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->clip->name(), "Groan/Reference");
    ASSERT_TRUE(Click("SymptomsPage/soundButtons/2"));
    EXPECT_FALSE(source->isPlaying());
    // Same button, same clip as before, but the source is silent now. Whether a press plays or
    // stops depends on the source playing, not on which button was pressed last.
    ASSERT_TRUE(Click("SymptomsPage/soundButtons/2"));
    EXPECT_TRUE(source->isPlaying()) << "pressed again after silence, it plays";
}

TEST_F(PagesTest, EveryControlIsReachableOnAWideAndAPhoneScreen) {
    // 1280 by 720 is 16:9; 2400 by 1080 is 20:9, much wider for its height.
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{2400, 1080}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Screen::SetSize(w, h);
        AtDesk("Layout" + std::to_string(w));
        ShowInspection();
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(ui::IsReachable(Verdict(i)->gameObject())) << i;
        ASSERT_TRUE(Click("InspectionPage/verdictButtons/2"));
        EXPECT_TRUE(ui::IsReachable(inspection->confirmButton.Get()));
        // Takes the choice back, which closes the question before the checklist is tried.
        ASSERT_TRUE(Click("InspectionPage/verdictButtons/2"));
        ShowChecklist();
        for (int category = 0; category < 3; ++category) {
            // Toggles of the other categories are out of reach behind their tabs, so each tab is
            // opened before its own toggles are checked.
            ASSERT_TRUE(Click("SymptomsPage/categoryTabs/" + std::to_string(category)));
            for (int value = 0; value < SymptomValueCount(category); ++value) {
                GameObject* toggle =
                    symptoms->toggles[static_cast<std::size_t>(ChecklistIndex(category, value))]
                        ->gameObject();
                EXPECT_TRUE(ui::IsReachable(toggle)) << category << " " << value;
                const ui::Rect r = toggle->GetComponent<RectTransform>()->GetWorldRect();
                EXPECT_GE(r.x, 0.f);
                EXPECT_LE(r.x + r.width, static_cast<float>(w));
                // The least height scales with the screen: 57.6 pixels at 720 and 86.4 at 1080.
                EXPECT_GE(r.height, 0.08f * static_cast<float>(h)) << "a finger-sized target";
            }
        }
        // The loop ended on the last tab, so the one with the sound buttons has to be opened
        // again.
        ASSERT_TRUE(Click("SymptomsPage/categoryTabs/1"));
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(ui::IsReachable(symptoms->soundButtons[static_cast<std::size_t>(i)].Get()))
                << i;
        ui->SetSurvivor(nullptr);
    }
}

}  // namespace
}  // namespace gw::testing
