// The desktop player's ways out and back in, through the real program and the real game
// scene, headless: Esc pauses and Quit leaves with the game saved; a day whose report is open
// when the game closes is committed, so continuing starts the next day with the day's money,
// residents and quarantine instead of playing the finished day again.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/Program.h"
#include "engine/io/Json.h"
#include "engine/io/Paths.h"
#include "tests/game/core/FrameFixture.h"

namespace fs = std::filesystem;
using namespace gw;

namespace {

// What one run of the program leaves behind: its exit status and everything it wrote to its two
// output streams. The tests check the status and print both texts when it is not the one they
// expect.
struct ProgramRun {
    int status = 0;
    std::string out;
    std::string err;
};

// Writes the script into the data directory and runs the program on it inside the test process.
// Saves and preferences stay in that directory, so a second call with the same dataDir acts as a
// restart of the game, while a new directory starts from nothing. The seed is fixed so that runs
// are repeatable.
ProgramRun RunScript(const fs::path& dataDir, const std::string& script, const char* seed = "11") {
    // The argument array only points into dir and path, so both are named strings that live until
    // the program returns; pointers into temporaries would dangle.
    const std::string dir = dataDir.string();
    const fs::path file = dataDir / "script.gw";
    gw::testing::WriteAll(file, script);
    const std::string path = file.string();
    const char* argv[] = {"gatewarden", "--headless", "--seed",   seed,
                          "--data-dir", dir.c_str(),  "--script", path.c_str()};
    std::istringstream in;
    std::ostringstream o, e;
    ProgramRun r;
    // The count must match the array: the program's name, --headless and three options with a
    // value each make 1 + 1 + 6 = 8.
    r.status = app::RunProgram(8, argv, in, o, e);
    r.out = o.str();
    r.err = e.str();
    // The data directory is process-wide state, so it is cleared here before another test can
    // inherit this run's folder.
    Paths::SetDataDir({});
    return r;
}

// The day-1 scenario up to its report, without the report's button.
std::string DayOneUntilTheReport() {
    // The path is relative, so the tests must be started from the folder that holds tests/.
    const std::string all =
        gw::testing::ReadAll(fs::path("tests") / "scenarios" / "day1_tutorial.gw");
    const std::string cut = "click DailyReportScreen/continueButton";
    const auto at = all.find(cut);
    // An ASSERT cannot be used in a function that returns a value. Without a match, substr(0,
    // npos) hands back the whole scenario and the run goes on after the failure is recorded.
    EXPECT_NE(at, std::string::npos) << "the day-1 scenario no longer ends on the report";
    return all.substr(0, at);
}

// Reads one entry straight from the save file. The save is JSON in two layers: each value read
// from "entries" is a string that holds JSON itself, so "Money" gives the text {"money":1200},
// which is parsed again into an object. A missing file entry yields null and unreadable inner text
// a discarded value; neither equals an object a test expects.
Json SaveEntry(const fs::path& dir, const std::string& key) {
    // The last argument turns exceptions off, so broken text comes back as a discarded value and
    // is caught by the next check.
    Json save = Json::parse(gw::testing::ReadAll(dir / "Save.txt"), nullptr, false);
    // The key is looked up with contains first because operator[] on a non-const Json would insert
    // a missing key as null.
    if (save.is_discarded() || !save.contains("entries") || !save["entries"].contains(key))
        return Json();
    return Json::parse(save["entries"][key].get<std::string>(), nullptr, false);
}

}  // namespace

TEST(DesktopPlay, EscPausesTimeAndSoundAndQuitLeavesWithTheGameSaved) {
    const fs::path dir = gw::testing::FreshTestDir("pause");
    // The number that ends an until line is how long it may wait; with 0 the condition must hold
    // already. Each press is followed by a short step so that frames run and the game can react
    // before the check. The last line asks for money 0 while the game holds 1200, so it could not
    // pass if the script went on after Quit.
    const ProgramRun r = RunScript(dir, R"(
until scene == "MainMenuScene" 2
click MainMenu/newGameButton
until scene == "GameScene" 5
until day == 1 2
until cursor == {"captured":true,"windowOpen":false,"at":null} 5
until paused == false 0
press Escape
step 0.1
until paused == true 0
until visible:PauseMenu/quitButton == true 0
until cursor == {"captured":false,"windowOpen":true,"at":"settingsButton"} 0
# Time stands still: a second of frames moves no game time.
step 1
expect-fail until tutorialStep == 1 1
press Escape
step 0.1
until paused == false 0
until visible:PauseMenu/quitButton == false 0
until cursor == {"captured":true,"windowOpen":false,"at":null} 1
press Escape
step 0.1
click PauseMenu/quitButton
step 0.1
until money == 0 0
)");
    // Quit ends the run at once, with status 0; the line after it never runs.
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    // 1200 is the money of a game that has only just begun. The file is read after the program has
    // returned, so this sees what the closing run wrote.
    EXPECT_EQ(SaveEntry(dir, "Money"), Json::parse(R"({"money":1200})")) << "the scene's end saved";
}

TEST(DesktopPlay, ClosingOnTheDayOneReportCommitsTheDay) {
    const fs::path dir = gw::testing::FreshTestDir("report");
    // The scenario stops with the report open and quit follows directly, so the report's button is
    // never pressed and only the closing can commit the day.
    ProgramRun first = RunScript(dir, DayOneUntilTheReport() + "quit\n");
    // An ASSERT, because the second run continues from the save this one leaves.
    ASSERT_EQ(first.status, 0) << first.out << first.err;
    EXPECT_EQ(SaveEntry(dir, "Day"), Json::parse(R"({"day":2})")) << "the next morning is saved";
    EXPECT_EQ(SaveEntry(dir, "Money"), Json::parse(R"({"money":1900})"));

    // Continue: the next day with the day's money, residents and quarantine; no replay.
    const ProgramRun second = RunScript(dir, R"(
until scene == "MainMenuScene" 2
until visible:MainMenu/continueButton == true 1
click MainMenu/continueButton
until scene == "GameScene" 5
until day == 2 2
until money == 1900 0
until residents == 1 0
until quarantined == 1 0
step 2
until day == 2 0
until money == 1900 0
)");
    // The script checks day and money once on arrival and again after two seconds of play, so a
    // late replay or a second payment would show as well.
    EXPECT_EQ(second.status, 0) << second.out << second.err;
}

TEST(DesktopPlay, AReboundKeyShowsItsConflictsAndIsTheKeyAfterARestart) {
    const fs::path dir = gw::testing::FreshTestDir("keys");
    // Row 0 is interact and row 1 release. Release goes from Q to G and back to Q, row 2 through 3
    // to R, yet the stored preference ends with interactButton alone: only keys that differ from
    // their defaults are kept. The check for F12 sees the row still listening, so the 3 pressed
    // next is taken without another click.
    const ProgramRun first = RunScript(dir, R"(
until scene == "MainMenuScene" 2
click MainMenu/settingsButton
click SettingsMenu/keysButton
until visible:KeyBindingsMenu/resetButton == true 0
until text:KeyBindingsMenu/rows/0/keyButton == "E" 0
click KeyBindingsMenu/rows/0/keyButton
until text:KeyBindingsMenu/rows/0/keyButton == "Press a key" 0
press G
until binding interactButton == {"keys":["G"],"pad":["X"],"held":true} 0
step 0.1
until text:KeyBindingsMenu/rows/0/keyButton == "G" 0
until pref KeyBindings == "{\"interactButton\":\"G\"}" 0
# Release on G as well: both rows name the other.
click KeyBindingsMenu/rows/1/keyButton
press G
step 0.1
until text:KeyBindingsMenu/rows/0/conflictText == "<color=#FF8C7A>Also: Release, leave</color>" 0
until text:KeyBindingsMenu/rows/1/conflictText == "<color=#FF8C7A>Also: Interact, use</color>" 0
# F12 is the window's (the row listens on); a tool key is shared with its tool.
click KeyBindingsMenu/rows/2/keyButton
press F12
step 0.1
until text:KeyBindingsMenu/rows/2/keyButton == "Press a key" 0
press 3
step 0.1
until text:KeyBindingsMenu/rows/2/keyButton == "3" 0
until text:KeyBindingsMenu/rows/2/conflictText == "<color=#FF8C7A>Also: Tools 1-8</color>" 0
click KeyBindingsMenu/rows/2/keyButton
press R
step 0.1
until text:KeyBindingsMenu/rows/2/conflictText == "" 0
# Esc keeps the old key and leaves the screen open.
click KeyBindingsMenu/rows/1/keyButton
press Escape
step 0.1
until text:KeyBindingsMenu/rows/1/keyButton == "G" 0
until visible:KeyBindingsMenu/resetButton == true 0
click KeyBindingsMenu/rows/1/keyButton
press Q
step 0.1
until text:KeyBindingsMenu/rows/0/conflictText == "" 0
until pref KeyBindings == "{\"interactButton\":\"G\"}" 0
press Escape
step 0.1
until visible:KeyBindingsMenu/resetButton == false 0
until visible:SettingsMenu/keysButton == true 0
quit
)");
    // The restart below is meaningful only if the new key was stored, so a failure stops the test
    // here.
    ASSERT_EQ(first.status, 0) << first.out << first.err;

    // The stored key must work from the main menu on, before the bindings screen is opened. G
    // reads as held and, after a step, E does not, so the old key was replaced rather than joined.
    // Reset removes the preference altogether, which is why it reads null and not an empty object.
    const ProgramRun second = RunScript(dir, R"(
until scene == "MainMenuScene" 2
until binding interactButton == {"keys":["G"],"pad":["X"],"held":false} 0
press G
until binding interactButton == {"keys":["G"],"pad":["X"],"held":true} 0
step 0.1
press E
until binding interactButton == {"keys":["G"],"pad":["X"],"held":false} 0
click MainMenu/settingsButton
click SettingsMenu/keysButton
until text:KeyBindingsMenu/rows/0/keyButton == "G" 0
click KeyBindingsMenu/resetButton
step 0.1
until text:KeyBindingsMenu/rows/0/keyButton == "E" 0
until pref KeyBindings == null 0
until binding interactButton == {"keys":["E"],"pad":["X"],"held":false} 0
)");
    EXPECT_EQ(second.status, 0) << second.out << second.err;
}

TEST(DesktopPlay, AControllerButtonIsReboundByPressingItAndKeptAfterARestart) {
    const fs::path dir = gw::testing::FreshTestDir("pad");
    // Controller buttons are stored under PadBindings, apart from the keys, so changing row 0 from
    // X to Y leaves its key E alone. Moving release from Y to the right trigger clears the
    // conflict on row 0 too. The row shows the short label RT, while the binding names it
    // RightTrigger.
    const ProgramRun first = RunScript(dir, R"(
until scene == "MainMenuScene" 2
click MainMenu/settingsButton
click SettingsMenu/keysButton
until text:KeyBindingsMenu/rows/0/padButton == "X" 0
# Interact onto Y: release has Y too, so both rows name the other.
click KeyBindingsMenu/rows/0/padButton
until text:KeyBindingsMenu/rows/0/padButton == "Press a button" 0
press pad:Y
step 0.1
until text:KeyBindingsMenu/rows/0/padButton == "Y" 0
until binding interactButton == {"keys":["E"],"pad":["Y"],"held":false} 0
until pref PadBindings == "{\"interactButton\":\"Y\"}" 0
until text:KeyBindingsMenu/rows/1/conflictText == "<color=#FF8C7A>Pad also: Interact, use</color>" 0
# Start keeps the button as it was and leaves the screen open.
click KeyBindingsMenu/rows/1/padButton
press pad:Start
step 0.1
until text:KeyBindingsMenu/rows/1/padButton == "Y" 0
until visible:KeyBindingsMenu/resetButton == true 0
# A trigger is a button too.
click KeyBindingsMenu/rows/1/padButton
press pad:RightTrigger
step 0.1
until text:KeyBindingsMenu/rows/1/padButton == "RT" 0
until text:KeyBindingsMenu/rows/0/conflictText == "" 0
# The move rows have the stick: no button to change.
until text:KeyBindingsMenu/rows/6/padButton == "Left stick" 0
until interactable:KeyBindingsMenu/rows/6/padButton == false 0
# Forward onto I: the key and the walk follow.
click KeyBindingsMenu/rows/6/keyButton
press I
step 0.1
until text:KeyBindingsMenu/rows/6/keyButton == "I" 0
quit
)");
    ASSERT_EQ(first.status, 0) << first.out << first.err;

    // Both kinds of binding must survive the restart: interact on Y, release on the trigger and
    // forward on I. One press of reset then restores buttons and keys together and removes both
    // preferences.
    const ProgramRun second = RunScript(dir, R"(
until scene == "MainMenuScene" 2
until binding interactButton == {"keys":["E"],"pad":["Y"],"held":false} 0
press pad:Y
until binding interactButton == {"keys":["E"],"pad":["Y"],"held":true} 0
step 0.1
press pad:X
until binding interactButton == {"keys":["E"],"pad":["Y"],"held":false} 0
until binding releaseButton == {"keys":["Q"],"pad":["RightTrigger"],"held":false} 0
click MainMenu/settingsButton
click SettingsMenu/keysButton
until text:KeyBindingsMenu/rows/6/keyButton == "I" 0
click KeyBindingsMenu/resetButton
step 0.1
until text:KeyBindingsMenu/rows/0/padButton == "X" 0
until text:KeyBindingsMenu/rows/6/keyButton == "W" 0
until pref PadBindings == null 0
until pref KeyBindings == null 0
)");
    EXPECT_EQ(second.status, 0) << second.out << second.err;
}
