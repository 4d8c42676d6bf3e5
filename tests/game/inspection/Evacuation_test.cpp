// The evacuation line-up and the sorting screen: residents walking into line (bodiless here,
// so each stands in line as soon as it has turned), the screen's opening, paging, the trucks
// and their seats, the finish of the sorting, and the day end that settles the trucks.
#include <gtest/gtest.h>

#include "engine/automation/Automation.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/inspection/EvacuationComputer.h"
#include "game/inspection/EvacuationLineUp.h"
#include "game/inspection/EvacuationScreen.h"
#include "game/ui/TabButton.h"
#include "game/ui/UIManager.h"
#include "tests/game/base/BaseFixture.h"

using namespace gw;

namespace {

// Builds a small evacuation yard on top of the base fixture and drives it as a player would:
// through the computer, clicks on the screen's buttons and simulated time. Using the computer
// calls the residents into line, the computer turns ready once they stand there, and about a
// second later the screen opens. Confirmed clicks then move residents from the block into a truck
// list, and the tests read the outcome from the screen, the block and the ledger. The day is 5
// unless a test sets another, and a check on the screen only makes sense after enough time has
// run.
class EvacuationTest : public gw::testing::BaseFixture {
protected:
    void SetUp() override {
        BaseFixture::SetUp();
        lineUp = CreateObject("EvacuationLineUp")->AddComponent<EvacuationLineUp>();
        GameObject* anchor = CreateObject("EvacuationQueueAnchor");
        // The quarter turn makes the anchor face +x, so the places behind it run towards lower x:
        // 6, 4.5, 3 and so on, at z = 1.
        anchor->transform()->SetPositionAndRotation(Vector3(6, 0, 1), math::Euler(0, 90, 0));
        lineUp->evacuationQueueAnchor = Ref<Transform>(anchor->transform());
        GameObject* drop = CreateObject("EvacuationDropPoint");
        drop->transform()->SetPosition(Vector3(5, 0, 15));
        lineUp->evacuationDropPoint = Ref<Transform>(drop->transform());
        GameObject* cam = CreateObject("SortingCamera");
        lineUp->sortingCamera = Ref<Camera>(cam->AddComponent<Camera>());
        // Starts switched off, so a test that later finds it on knows that opening the screen did
        // it.
        cam->SetActive(false);
        computer = CreateObject("EvacuationComputer")->AddComponent<EvacuationComputer>();
        GameObject* screenObject = Instantiate("ui/EvacuationScreen.json");
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use the screen
        // without checking for null.
        ASSERT_NE(screenObject, nullptr);
        screen = screenObject->GetComponent<EvacuationScreen>();
        ASSERT_NE(screen, nullptr);
        days->SetDay(5);
        Frame();
    }

    /// Turns the computer on and uses it, as the last survivor of the day and the player do.
    void UseComputer() {
        computer->SetEnabled(true);
        computer->Interact(nullptr);
    }
    // Reads one shown text by a short name. An unknown name or an unset widget gives "<missing>",
    // so a test that expects "" also proves that the widget is there and blank.
    std::string Text(const char* field) {
        // The method's own name hides the type Text inside this class, so the type has to be
        // qualified.
        const gw::Text* t = nullptr;
        const std::string f = field;
        if (f == "position") t = screen->positionText.Get();
        if (f == "name") t = screen->fullNameText.Get();
        if (f == "choice") t = screen->choiceText.Get();
        if (f == "header") t = screen->headerNameText.Get();
        return t ? t->text : "<missing>";
    }
    ::testing::AssertionResult Click(const std::string& path) {
        // Paths are relative to the screen's root. The result can be expected either way, so a
        // test can also require that a click is refused, as on a full truck's button.
        ui::ClickResult r = ui::Click("EvacuationScreen/" + path);
        if (r.ok()) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << path << ": " << r.message;
    }
    // An unset reference counts as not interactable.
    bool Interactable(const Ref<Button>& b) { return b.Get() && b->interactable; }
    // Gives the resident a known name, so "Ada" is shown as "Ada Test". The same pointer comes
    // back, which lets a test create and name a resident in one expression.
    Survivor* Named(Survivor* s, const std::string& first) {
        s->MutableProfile().firstName = first;
        s->MutableProfile().lastName = "Test";
        return s;
    }
    /// Lines up the residents and waits until the screen has opened.
    void LineUpAndOpen() {
        // The first wait of 0.4 s covers the residents' turn into line, the second of 1.05 s the
        // one-second pause before the screen opens. ASSERT_TRUE needs a function that returns
        // void, so the helper hands nothing back.
        UseComputer();
        Run(0.4f);
        ASSERT_TRUE(computer->ready);
        Run(1.05f);
        ASSERT_TRUE(screen->IsShown());
    }
    // Counts taken seats when white is true and free seats when it is false. An icon passes as
    // white when its red channel is above 0.9; green and blue are not looked at. Inactive icons
    // count for neither, so the two calls together give the number of seats on display.
    int SeatsShown(const std::vector<Ref<Image>>& icons, bool white) {
        int n = 0;
        for (const Ref<Image>& r : icons)
            if (r->gameObject()->activeSelf() && (r->color.r > 0.9f) == white) ++n;
        return n;
    }

    // SetUp fills these pointers. The components belong to their game objects, so nothing here
    // deletes them.
    EvacuationLineUp* lineUp = nullptr;
    EvacuationComputer* computer = nullptr;
    EvacuationScreen* screen = nullptr;
};

TEST_F(EvacuationTest, QueuePlacesAreOnePointFiveMetresApartAndTheLineFolds) {
    // Straight: every place 1.5 m behind the one before, facing the anchor's way.
    for (int i : {0, 1, 5}) {
        // Place 5 lies 7.5 m behind the anchor, at x = 6 - 7.5 = -1.5. This holds only while the
        // default row is at least six places long.
        const QueuePosition p = lineUp->QueuePositionAt(i);
        EXPECT_NEAR(glm::length(p.position - Vector3(6 - 1.5f * i, 0, 1)), 0.f, 1e-4f) << i;
    }
    // Folded in rows of 3, 1.2 m apart: the fourth place stands beside the third, facing
    // back; the seventh starts the third row at the anchor's end again.
    lineUp->evacuationRowLength = 3;
    lineUp->evacuationRowSpacing = 1.2f;
    struct Case {
        int index;
        Vector3 position;
        float facingX;
    };
    // With rows of 3, index 5 is the last place of row 1 (5 / 3 = 1): z = 1 + 1.2 = 2.2, and since
    // that row runs back it ends at x = 6. Index 6 opens row 2, at z = 1 + 2 * 1.2 = 3.4, and
    // starts at x = 6 again.
    for (const Case& c : {Case{2, {3, 0, 1}, 1}, Case{3, {3, 0, 2.2f}, -1},
                          Case{5, {6, 0, 2.2f}, -1}, Case{6, {6, 0, 3.4f}, 1}}) {
        const QueuePosition p = lineUp->QueuePositionAt(c.index);
        EXPECT_NEAR(glm::length(p.position - c.position), 0.f, 1e-4f) << c.index;
        // The sign of x tells the rows apart: +1 where the row faces the anchor's way, -1 where it
        // faces back.
        EXPECT_NEAR((p.rotation * math::Forward()).x, c.facingX, 1e-4f) << c.index;
    }
}

TEST_F(EvacuationTest, UsingTheComputerWithNobodyOpensAnEmptyScreenAfterOneAndAHalfSeconds) {
    UseComputer();
    EXPECT_FALSE(computer->ready);
    // The waits stop 0.05 s short of each mark and then pass it by 0.05 s: ready falls between
    // 0.45 and 0.55 s, the opening between 1.45 and 1.55 s. The margin is there so that rounding
    // to whole frames cannot tip a check.
    Run(0.45f);
    EXPECT_FALSE(computer->ready);
    Run(0.1f);
    EXPECT_TRUE(computer->ready);
    Run(0.9f);
    EXPECT_FALSE(screen->IsShown());
    Run(0.1f);
    ASSERT_TRUE(screen->IsShown());
    EXPECT_TRUE(lineUp->sortingCamera->gameObject()->activeSelf());
    // An index of -1 means that nobody is shown, which the position text turns into "0/0".
    EXPECT_EQ(lineUp->SortingIndex(), -1);
    EXPECT_EQ(Text("position"), "0/0");
    EXPECT_EQ(Text("name"), "");
    EXPECT_EQ(Text("choice"), "");
    EXPECT_FALSE(Interactable(screen->blueButton));
    EXPECT_FALSE(Interactable(screen->redButton));
    // Paging an empty block does nothing.
    EXPECT_TRUE(Click("nextButton"));
    EXPECT_TRUE(Click("previousButton"));
    EXPECT_EQ(lineUp->SortingIndex(), -1);
    EXPECT_EQ(Text("position"), "0/0");
}

TEST_F(EvacuationTest, TheScreenOpensOneSecondAfterTheLastResidentStandsInLine) {
    Survivor* first = Named(Resident(), "Ada");
    Resident();
    UseComputer();
    Survivor* late = Resident();  // admitted after the call: not yet walking to the line
    // Two seconds is more than an opening takes when nobody is missing, so a screen that is still
    // closed shows that one absent resident holds up the whole line.
    Run(2.f);
    EXPECT_TRUE(first->inEvacuationLine);
    EXPECT_FALSE(computer->ready);
    EXPECT_FALSE(screen->IsShown());

    // Index 2 is the third place, behind the two residents already standing. Joining by hand
    // replaces the call that this resident came too late for.
    late->JoinEvacuationLine(lineUp->QueuePositionAt(2), true);
    Run(0.35f);
    EXPECT_TRUE(late->inEvacuationLine);
    EXPECT_TRUE(computer->ready);
    // The one-second pause starts when the last resident stands in line, not when the computer is
    // used. Counted from the joining, the screen is still closed at 1.25 s and open by 1.4 s.
    Run(0.9f);
    EXPECT_FALSE(screen->IsShown());
    Run(0.15f);
    ASSERT_TRUE(screen->IsShown());
    EXPECT_EQ(lineUp->SortingIndex(), 0);
    EXPECT_EQ(Text("position"), "1/3");
    EXPECT_EQ(Text("name"), "Ada Test");
    EXPECT_EQ(Text("header"), "Ada Test");
    // The colour tags are part of the stored text, so they have to match as well.
    EXPECT_EQ(Text("choice"), "Which truck does <color=orange>Ada Test</color> board?");
}

TEST_F(EvacuationTest, AResidentKilledOnItsWayDoesNotKeepTheLineWaiting) {
    Resident();
    UseComputer();
    Survivor* doomed = Resident();  // never reaches the line
    Run(1.f);
    EXPECT_FALSE(computer->ready);
    // The death must take this resident out of the wait and out of the count: the screen later
    // shows "1/1", not "1/2".
    doomed->Die(Vector3(0, 1, 0));
    Run(0.1f);
    EXPECT_TRUE(computer->ready);
    Run(1.f);
    ASSERT_TRUE(screen->IsShown());
    EXPECT_EQ(Text("position"), "1/1");
}

TEST_F(EvacuationTest, PagingWrapsBothWaysAndTheCameraFacesTheShownPlace) {
    for (const char* name : {"A", "B", "C", "D"}) Named(Resident(), name);
    LineUpAndOpen();
    EXPECT_TRUE(Click("previousButton"));
    // Going back from index 0 of four lands on index 3. The position text is the index plus one,
    // hence "4/4".
    EXPECT_EQ(lineUp->SortingIndex(), 3);
    EXPECT_EQ(Text("position"), "4/4");
    EXPECT_EQ(Text("name"), "D Test");
    // Leaves the camera time to settle on the new place before it is measured.
    Run(0.35f);
    // The camera stands in front of place 3, looking back at it.
    const Transform* cam = lineUp->sortingCamera->transform();
    const QueuePosition place = lineUp->QueuePositionAt(3);
    const Vector3 toPlace = place.position - cam->position();
    // Only the distance along the ground counts; the camera's height is left out.
    EXPECT_LT(std::abs(toPlace.x) + std::abs(toPlace.z), 1.5f);
    EXPECT_GT(glm::dot(cam->forward(), place.rotation * math::Forward()), 0.9f * -1.f - 1.f);
    // Exactly opposite directions give -1, so -0.9 lets the camera look up to about 25 degrees off
    // the straight line.
    EXPECT_LT(glm::dot(cam->forward(), place.rotation * math::Forward()), -0.9f);
    EXPECT_TRUE(Click("nextButton"));
    EXPECT_EQ(lineUp->SortingIndex(), 0);
    EXPECT_TRUE(Click("nextButton"));
    EXPECT_EQ(Text("position"), "2/4");
}

TEST_F(EvacuationTest, SendingFromTheMiddleOrTheFrontKeepsTheRightResidentShown) {
    struct Case {
        int sent;
        int shownAfter;
        const char* nameAfter;
    };
    // The index stays where it was unless it would run past the end. Sending C from index 2 leaves
    // A and B, so it drops to 1 and shows B; sending A from 0 brings B to 0; sending B from 1
    // brings C to 1.
    for (const Case& c : {Case{2, 1, "B"}, Case{0, 0, "B"}, Case{1, 1, "C"}}) {
        SCOPED_TRACE(c.sent);
        // Three healthy women give the red truck seats, so its button works in each case.
        for (const char* name : {"A", "B", "C"}) Named(Resident(false, false, Sex::Female), name);
        LineUpAndOpen();
        for (int i = 0; i < c.sent; ++i) ASSERT_TRUE(Click("nextButton"));
        // Taken before the confirmation, because the screen moves on to another resident
        // afterwards.
        Survivor* sent = screen->survivor.Get();
        ASSERT_TRUE(Click("redButton"));
        ASSERT_TRUE(screen->IsConfirmOpen());
        ASSERT_TRUE(Click("confirmButton"));
        EXPECT_FALSE(screen->IsConfirmOpen());
        EXPECT_EQ(lineUp->SortingIndex(), c.shownAfter);
        EXPECT_EQ(Text("name"), std::string(c.nameAfter) + " Test");
        EXPECT_EQ(Text("position"), std::to_string(c.shownAfter + 1) + "/2");
        EXPECT_EQ(block->ResidentsCount(), 2);
        // Fatal on purpose: the next line reads element 0, which an empty list does not have.
        ASSERT_EQ(block->redTruckList.size(), 1u);
        EXPECT_EQ(block->redTruckList[0].Get(), sent);
        EXPECT_EQ(screen->redLoaded, 1);
        // The rest move up into places 0 and 1; the sent one walks off and is hidden.
        Run(0.5f);
        EXPECT_FALSE(sent->gameObject()->activeSelf());
        for (int i = 0; i < 2; ++i) EXPECT_TRUE(block->residents[i]->inEvacuationLine);
        // All cases share one block and one screen. The screen is closed so that it can open
        // again, and the residents, the sent one and the truck list are emptied; leftovers would
        // spoil the next "/2" and the expected truck size of 1. The residents' list is cleared
        // last because the loop still reads it.
        screen->Finish();
        for (const Ref<Survivor>& r : block->residents) Destroy(r->gameObject());
        Destroy(sent->gameObject());
        block->redTruckList.clear();
        Frame();
        block->residents.clear();
    }
}

TEST_F(EvacuationTest, SeatsAreCountedOnceAndAWrongPassengerStillTakesOne) {
    Named(Resident(false, false, Sex::Female), "Wendy");
    Named(Resident(false, false, Sex::Female), "Vera");
    Named(Resident(false, false, Sex::Male), "Hal");
    Named(Resident(false, true, Sex::Male), "Ivan");  // infected
    LineUpAndOpen();
    // Healthy women make up the red seats (Wendy and Vera, 2) and the healthy man the blue one
    // (Hal, 1). Ivan is infected, so no seat is provided for him.
    EXPECT_EQ(screen->redSeats, 2);
    EXPECT_EQ(screen->blueSeats, 1);
    EXPECT_EQ(SeatsShown(screen->redSeatIcons, false), 2);
    EXPECT_EQ(SeatsShown(screen->blueSeatIcons, false), 1);

    // The infected man onto the blue truck: its only seat is gone, the healthy man has none.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Click("nextButton"));
    ASSERT_EQ(Text("name"), "Ivan Test");
    ASSERT_TRUE(Click("blueButton"));
    EXPECT_EQ(screen->truckNameText->text, "Blue truck");
    EXPECT_EQ(screen->ruleText->text, "Takes anyone who is healthy");
    EXPECT_EQ(screen->questionText->text, "Send <color=orange>Ivan Test</color> to this truck?");
    ASSERT_TRUE(Click("confirmButton"));
    EXPECT_EQ(screen->blueSeats, 1) << "seats are not counted again";
    // Loading counts heads, not suitability: Ivan fills the one blue seat, 1 of 1, and that alone
    // switches the button off.
    EXPECT_EQ(screen->blueLoaded, 1);
    EXPECT_EQ(SeatsShown(screen->blueSeatIcons, true), 1);
    EXPECT_FALSE(Interactable(screen->blueButton));
    EXPECT_FALSE(Click("blueButton")) << "a full truck's button does nothing";
    EXPECT_TRUE(Interactable(screen->redButton));

    // Both women onto the red truck; then the red truck is full too.
    ASSERT_TRUE(Click("previousButton"));  // from index 2 (Hal) back to Vera
    ASSERT_EQ(Text("name"), "Vera Test");
    ASSERT_TRUE(Click("redButton"));
    EXPECT_EQ(screen->ruleText->text, "Takes healthy women only");
    ASSERT_TRUE(Click("confirmButton"));
    ASSERT_TRUE(Click("previousButton"));
    ASSERT_EQ(Text("name"), "Wendy Test");
    ASSERT_TRUE(Click("redButton"));
    ASSERT_TRUE(Click("confirmButton"));
    // Red is now at 2 of 2 and blue at 1 of 1, so Hal remains on the screen with no truck to
    // board.
    EXPECT_FALSE(Interactable(screen->redButton));
    EXPECT_EQ(Text("name"), "Hal Test");

    // The day end: two women correctly sorted, the infected man wrongly; Hal stays.
    data->ResetLedger();
    // Settles the trucks straight from their lists, without the finish button having been pressed.
    // The ledger was emptied just before, so the amounts below come from this call alone.
    block->EndDay();
    EXPECT_EQ(Count(LedgerCategory::EvacuationCorrectlySorted), 2);
    // Two correct passengers at 1500 each; the wrong one costs 250.
    EXPECT_EQ(Amount(LedgerCategory::EvacuationCorrectlySorted), 3000);
    EXPECT_EQ(Count(LedgerCategory::EvacuationIncorrectlySorted), 1);
    EXPECT_EQ(Amount(LedgerCategory::EvacuationIncorrectlySorted), -250);
    EXPECT_EQ(Count(LedgerCategory::EvacuationNoRule), 0);
    // Three residents left, but only the two correctly sorted ones count as evacuated.
    EXPECT_EQ(block->evacuatedCount, 2);
    EXPECT_EQ(block->ResidentsCount(), 1);
}

TEST_F(EvacuationTest, SendingTheLastResidentLeavesTheScreenOpenOnNobody) {
    Named(Resident(false, false, Sex::Male), "Solo");
    LineUpAndOpen();
    ASSERT_TRUE(Click("blueButton"));
    ASSERT_TRUE(Click("confirmButton"));
    EXPECT_TRUE(screen->IsShown());
    EXPECT_EQ(Text("position"), "0/0");
    EXPECT_EQ(Text("name"), "");
    EXPECT_EQ(lineUp->SortingIndex(), -1);
    // Refused because nobody is left to send, whereas the paging buttons still take the click and
    // change nothing.
    EXPECT_FALSE(Click("redButton"));
    EXPECT_TRUE(Click("nextButton"));  // nothing to page to
    EXPECT_EQ(Text("position"), "0/0");
}

TEST_F(EvacuationTest, CancellingLoadsNobodyAndFinishingSendsEveryoneBack) {
    // With a single resting place the random pick below has just one outcome, and the resident has
    // a bed to go back to when the sorting ends.
    block->restingPlaces.push_back(Ref<Transform>(CreateObject("Rest")->transform()));
    Survivor* s = Named(Resident(false, false, Sex::Female), "Stay");
    s->bedIndex = block->TakeRandomRestingPlace().index;
    LineUpAndOpen();
    ASSERT_TRUE(Click("redButton"));
    ASSERT_TRUE(Click("cancelButton"));
    EXPECT_FALSE(screen->IsConfirmOpen());
    // Cancelling must leave both sides as they were: no seat taken and the resident still in the
    // block.
    EXPECT_EQ(screen->redLoaded, 0);
    EXPECT_EQ(block->ResidentsCount(), 1);

    ASSERT_TRUE(Click("finishButton"));
    // Finishing undoes what opening did: the screen, the computer and the sorting camera go off,
    // and the resident leaves the line without leaving the block.
    EXPECT_FALSE(screen->IsShown());
    EXPECT_FALSE(computer->IsSwitchedOn());
    EXPECT_FALSE(lineUp->sortingCamera->gameObject()->activeSelf());
    EXPECT_FALSE(s->inEvacuationLine);
    EXPECT_EQ(block->ResidentsCount(), 1);
}

TEST_F(EvacuationTest, FinishingDayFiveOpensTheUpgradesTabOnlyThen) {
    // The fixture's set-up made a bare tablet manager; the real tablet takes its place.
    if (UIManager* bare = UIManager::Existing()) Destroy(bare->gameObject());
    Frame();
    GameObject* tablet = Instantiate("ui/Tablet.json");
    ASSERT_NE(tablet, nullptr);
    UIManager* ui = tablet->GetComponent<UIManager>();
    ASSERT_NE(ui, nullptr);
    Frame();
    Resident();
    // One resident serves both passes, because finishing sends it back and it can be lined up
    // again.
    for (int day : {9, 5}) {
        SCOPED_TRACE(day);
        days->SetDay(day);
        // Puts the tab and the tablet back to closed in each pass, so whatever is open afterwards
        // was opened by this finish.
        ui->SetTabInteractable(3, false);
        ui->SetVisible(false);
        LineUpAndOpen();
        ASSERT_TRUE(Click("finishButton"));
        TabButton* upgrades = ui->Tab(3);
        ASSERT_NE(upgrades, nullptr);
        EXPECT_EQ(upgrades->Interactable(), day == 5);
        EXPECT_EQ(ui->IsVisible(), day == 5);
    }
}

TEST_F(EvacuationTest, TheQueryFollowsTheComputerTheScreenAndTheTrucks) {
    const automation::QueryFn* query = automation::FindQuery("evacuation");
    ASSERT_NE(query, nullptr);
    // Unwraps one field of the answer. The lambda returns a copy, so the value outlives the
    // temporary result it came from.
    auto value = [&](const std::string& field) { return (*query)(field).value["value"]; };
    Named(Resident(false, false, Sex::Female), "Rita");
    EXPECT_EQ(value("computer"), "off");
    UseComputer();
    EXPECT_EQ(value("computer"), "waiting");
    // Null stands for "nobody shown", both before the screen opens and after the last resident has
    // been sent; index 0 is a real resident.
    EXPECT_TRUE(value("shown").is_null());
    Run(0.4f);
    EXPECT_EQ(value("computer"), "ready");
    Run(1.05f);
    EXPECT_EQ(value("shown"), 0);
    EXPECT_EQ(value("count"), 1);
    // Rita is the only healthy woman and there is no healthy man, which makes one red seat and no
    // blue one.
    EXPECT_EQ(value("redSeats"), 1);
    EXPECT_EQ(value("blueSeats"), 0);
    ASSERT_TRUE(Click("redButton"));
    ASSERT_TRUE(Click("confirmButton"));
    // An empty field name returns all fields in one object, which gives a single snapshot after
    // the sending.
    const Json all = (*query)("").value["value"];
    EXPECT_EQ(all["red"], Json::array({"Rita Test"}));
    EXPECT_EQ(all["blue"], Json::array());
    EXPECT_EQ(all["redLoaded"], 1);
    EXPECT_TRUE(all["shown"].is_null());
    EXPECT_EQ(all["count"], 0);
    // An unknown field has to be reported as a failure rather than answered with null, which
    // already has a meaning here.
    EXPECT_FALSE((*query)("nonsense").ok);
}

}  // namespace
