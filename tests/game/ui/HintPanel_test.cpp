// The hint panel: messages and their timing, money messages, spoken hints.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/ui/Text.h"
#include "game/core/GameUtils.h"
#include "game/ui/HintPanel.h"
#include "tests/game/ui/UiFixture.h"

using namespace gw;

namespace {

// Drives the hint panel through simulated time and reads its boxes, texts and voice back. Plain
// and money messages share one box and one pending hide, so a newer message replaces both the text
// and the deadline of the older one; hints have a box and an auto-hide of their own. SetUp loads
// the panel, takes its instance and steps one frame, so a test starts from a panel that has
// already run.
class HintPanelTest : public gw::testing::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        Load("HintPanel.json");
        hints = HintPanel::Instance();
        Frame();
    }
    bool MessageBoxShown() const { return hints->messageBox->activeSelf(); }
    bool HintBoxShown() const { return hints->hintBox->activeSelf(); }
    HintPanel* hints = nullptr;
};

TEST_F(HintPanelTest, AMessageHidesAfterItsTime) {
    EXPECT_FALSE(MessageBoxShown());
    hints->ShowMessage("Hello", 3.f);
    EXPECT_TRUE(MessageBoxShown());
    EXPECT_EQ(hints->messageText->text, "Hello");
    EXPECT_EQ(hints->moneyText->text, "");
    // Checked at 2.9 s and again at 3.1 s around the 3 s deadline; the margin on both sides keeps
    // the result independent of where the frame steps fall.
    Run(2.9f);
    EXPECT_TRUE(MessageBoxShown());
    Run(0.2f);
    EXPECT_FALSE(MessageBoxShown());
    EXPECT_FALSE(hints->MessageShown());
}

TEST_F(HintPanelTest, ANewMessageReplacesTheShownOneAndCancelsItsPendingHide) {
    hints->ShowMoneyMessage("Admitted", 350, 3.f);
    Run(2.f);
    // Shown at 2 s for 3 s, so its own hide is due at 5 s. The checks fall at 3.5 s, past the old
    // deadline, and at 5.1 s, past the new one.
    hints->ShowMessage("Not enough money", 3.f);
    EXPECT_EQ(hints->messageText->text, "Not enough money");
    EXPECT_EQ(hints->moneyText->text, "");  // the old amount goes with the old message
    Run(1.5f);                              // the first message's hide was due at 3 s
    EXPECT_TRUE(MessageBoxShown());
    EXPECT_TRUE(hints->MessageShown());
    Run(1.6f);
    EXPECT_FALSE(MessageBoxShown());
}

TEST_F(HintPanelTest, MoneyMessagesShowTheirColouredAmount) {
    struct Case {
        int money;
        const char* text;
    };
    // The minus sign goes before the dollar sign, so -1300 reads -$1300, and zero has a colour of
    // its own. The cases follow each other without any time passing, each replacing the amount
    // before it.
    for (const Case& c : {Case{350, "<color=green>$350</color>"}, Case{-1300, "<color=red>-$1300</color>"},
                          Case{0, "<color=grey>$0</color>"}}) {
        hints->ShowMoneyMessage("msg", c.money, 3.f);
        EXPECT_TRUE(MessageBoxShown());
        EXPECT_EQ(hints->moneyText->text, c.text);
        EXPECT_EQ(hints->moneyText->text, GameUtils::MoneyText(c.money));
    }
}

TEST_F(HintPanelTest, HintsShowTheLocalisedLineAndSpeakIt) {
    SpeechLine line;
    line.textKey = "HUD_NOTIFY_CONTRABAND";
    line.speaksOnPanel = true;
    hints->ShowHint(line, false);
    EXPECT_TRUE(HintBoxShown());
    EXPECT_TRUE(hints->HintShown());
    EXPECT_EQ(hints->hintText->text, GameUtils::Localize("HUD_NOTIFY_CONTRABAND"));
    // Rules out the raw key on screen, which the comparison above would accept if Localize handed
    // its key back.
    EXPECT_NE(hints->hintText->text, "HUD_NOTIFY_CONTRABAND");
    Frame();
    EXPECT_TRUE(hints->IsSpeaking());
    // Well past the half second after the voice at which an auto-hiding hint would close, so the
    // box staying up shows that no hide was started.
    Run(line.VoiceLength() + 2.f);
    EXPECT_FALSE(hints->IsSpeaking());
    EXPECT_TRUE(HintBoxShown());  // without auto-hide it stays
    hints->HideHint();
    EXPECT_FALSE(HintBoxShown());
    EXPECT_FALSE(hints->HintShown());
}

TEST_F(HintPanelTest, ALineSpokenElsewhereIsOnlySubtitled) {
    SpeechLine line;
    line.textKey = "HUD_NOTIFY_CONTRABAND";
    line.speaksOnPanel = false;
    hints->ShowHint(line, false);
    Frame();
    EXPECT_FALSE(hints->IsSpeaking());
    EXPECT_TRUE(HintBoxShown());
}

TEST_F(HintPanelTest, AutoHideWaitsForTheVoiceAndHalfASecond) {
    SpeechLine line;
    line.textKey = "HUD_NOTIFY_CONTRABAND";
    line.speaksOnPanel = false;  // the wait is the voice's length whether or not the panel speaks
    const float length = line.VoiceLength();
    // With a voice of almost no length the timing below would measure only the half second and
    // prove nothing about waiting for the voice.
    ASSERT_GT(length, 0.3f);
    hints->ShowHint(line, true);
    EXPECT_TRUE(hints->HintAutoHiding());
    // The hide is due at length + 0.5 s; the box is checked at length + 0.4 s and at length + 0.6
    // s.
    Run(length + 0.4f);
    EXPECT_TRUE(HintBoxShown());
    Run(0.2f);
    EXPECT_FALSE(HintBoxShown());
    EXPECT_FALSE(hints->HintAutoHiding());
}

TEST_F(HintPanelTest, ANewHintCancelsThePendingAutoHide) {
    SpeechLine first;
    first.textKey = "HUD_NOTIFY_CONTRABAND";
    first.speaksOnPanel = false;
    hints->ShowHint(first, true);
    SpeechLine second;
    second.textKey = "HUD_NOTIFY_NORMAL_FINE";
    second.speaksOnPanel = false;
    Run(0.2f);
    hints->ShowHint(second, false);
    EXPECT_FALSE(hints->HintAutoHiding());
    // The first hint's hide was due at its voice length + 0.5 s. Counting the 0.2 s already run,
    // this ends at voice length + 1.2 s, so a hide left pending would have closed the second hint.
    Run(first.VoiceLength() + 1.f);
    EXPECT_TRUE(HintBoxShown());
    EXPECT_EQ(hints->hintText->text, GameUtils::Localize("HUD_NOTIFY_NORMAL_FINE"));
}

TEST_F(HintPanelTest, PendingHidesDieQuietlyWithThePanel) {
    hints->ShowMessage("bye", 1.f);
    // The hide is due at 1 s, and the run after the destruction passes that time. The test passes
    // by getting to its end; hints must not be read once the panel is destroyed.
    Destroy(hints->gameObject());
    Frame();
    Run(1.5f);  // nothing touches the destroyed panel
    SUCCEED();
}

}  // namespace
