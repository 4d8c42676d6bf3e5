/*
 * Feeds script lines to a ScriptInterpreter over a headless engine and checks the JSON replies
 * together with what the engine did: frames, game time, clicks, button presses. Lines go in one at
 * a time through Execute, which returns the reply, or as a stream through Run, which writes the
 * replies to the output stream and returns a status. Queries and commands sit in a registry
 * reached through free functions, so what a test registers it also takes out again. Frames are
 * 0.05 s long, and the expected frame counts follow from that.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/HeadlessLoop.h"
#include "app/ScriptInterpreter.h"
#include "engine/automation/Automation.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

using namespace gw;
using namespace gw::app;

namespace {

// Counts what the game would see of the "Jump" button and the horizontal axis.
class InputProbe final : public Component {
    GW_COMPONENT(InputProbe)
public:
    // Running totals with one look per frame: a button held for ten frames adds ten to heldFrames
    // but one to downs.
    int downs = 0, heldFrames = 0, ups = 0;
    float horizontal = 0;
    void Update() override {
        downs += Input::GetButtonDown("Jump");
        heldFrames += Input::GetButton("Jump");
        ups += Input::GetButtonUp("Jump");
        horizontal = Input::GetAxisRaw("Horizontal");
    }
};

// A headless engine with an interpreter on it, and a few test queries and commands.
struct InterpreterTest : ::testing::Test {
    Engine engine;
    // 0.05 s a frame makes 20 frames to a second of game time at normal speed.
    HeadlessLoop loop{engine, 0.05f};
    std::ostringstream out;
    ScriptInterpreter interpreter{loop, out};
    int commandCalls = 0;
    std::vector<std::string> commandArgs;

    void SetUp() override {
        // True from half a second of game time on.
        automation::RegisterQuery("late", [](const std::string&) {
            return automation::Result::Ok({{"value", Time::time() >= 0.5f}});
        });
        automation::RegisterQuery("echo", [](const std::string& argument) {
            return automation::Result::Ok({{"value", argument}});
        });
        // Registered, yet it answers with an error, which lets tests tell a failing query from an
        // unknown one.
        automation::RegisterQuery("broken", [](const std::string&) {
            return automation::Result::Error("no game scene");
        });
        // A command that spans frames by stepping the loop itself. When stepFrame returns false it
        // gives up with an error instead of asking for more frames.
        automation::RegisterCommand(
            "wait3", [this](automation::Context& ctx, const std::vector<std::string>& args) {
                ++commandCalls;
                commandArgs = args;
                for (int i = 0; i < 3; ++i)
                    if (!ctx.stepFrame()) return automation::Result::Error("stopped");
                return automation::Result::Ok({{"frames", 3}});
            });
    }
    // The wait3 command holds a pointer to this fixture, so it must leave the registry before the
    // fixture is destroyed.
    void TearDown() override {
        for (const char* q : {"late", "echo", "broken"}) automation::UnregisterQuery(q);
        automation::UnregisterCommand("wait3");
    }

    // Run writes one line per reply, so counting newlines counts replies.
    long Lines() const {
        const std::string text = out.str();
        return std::count(text.begin(), text.end(), '\n');
    }
    // The fixed line number 7 is what the error replies are checked against.
    Json Exec(const std::string& line) { return interpreter.Execute(line, 7); }
    // For lines that answer: the null reply to a blank or comment line has no bool to read.
    bool Ok(const std::string& line) { return Exec(line)["ok"].get<bool>(); }
};

}  // namespace

TEST_F(InterpreterTest, BlankAndCommentLinesAnswerNothing) {
    EXPECT_TRUE(Exec("").is_null());
    EXPECT_TRUE(Exec("   # a note").is_null());
}

TEST_F(InterpreterTest, MalformedLinesFailNamingTheLine) {
    // The wrapped lines matter too. If expect-fail took a malformed inner line for the failure it
    // waits for, a misspelt script would pass.
    const char* cases[] = {
        "jump 3",  // unknown command
        "step",
        "step abc",
        "step -1",
        "step 1 2",
        "step nan",
        "until scene == 3",       // no timeout
        "until scene ~ 3 1",      // no operator
        "until == 3 1",           // no query
        "until scene == nope 1",  // value is not JSON
        "until scene == 3 soon",
        "until scene == 3 -1",
        "click",
        "click a b",
        "slider A/b",
        "slider A/b high",
        "text",
        "visible",
        "press",
        "hold interactButton",
        "hold interactButton long",
        "axis Horizontal",
        "axis Horizontal far",
        "query",
        "query pref",
        "quit now",
        "try",
        "expect-fail",
        "try jump 3",  // a typo under try is still a typo
        // Numbers are finite decimals within their bounds: nothing runs without end.
        "step 0x10",
        "step 1e9",
        "step 86401",
        "step inf",
        "until scene == 3 1e308",
        "until scene == 3 0x10",
        "hold interactButton 1e308",
        "axis Horizontal 1e30",
        "slider A/b 1e300",
        "expect-fail step abc",
        R"(text "unclosed)",
    };
    for (const char* line : cases) {
        Json reply = Exec(line);
        ASSERT_TRUE(reply.is_object()) << line;
        EXPECT_FALSE(reply["ok"].get<bool>()) << line;
        EXPECT_EQ(reply["line"], 7) << line;
        // rfind from position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(reply["error"].get<std::string>().rfind("line 7: ", 0), 0u) << reply.dump();
    }
    EXPECT_EQ(Time::frameCount(), 0u) << "no malformed line may advance time";
}

TEST_F(InterpreterTest, StepAdvancesGameTimeFrameByFrame) {
    Json reply = Exec("step 1");
    EXPECT_EQ(reply["ok"], true);
    // 1 s / 0.05 s = 20 frames.
    EXPECT_EQ(Time::frameCount(), 20u);
    EXPECT_NEAR(reply["time"].get<double>(), 1.0, 1e-4);
    Exec("step 0");
    EXPECT_EQ(Time::frameCount(), 20u);
    Exec("step 0.01");  // less than a frame still takes one
    EXPECT_EQ(Time::frameCount(), 21u);

    // At half speed a second of game time takes twice the frames.
    Time::SetTimeScale(0.5f);
    // Each frame now adds 0.025 s of game time, so 1 s takes 40 frames: 21 + 40 = 61.
    Exec("step 1");
    EXPECT_EQ(Time::frameCount(), 61u);
    // A paused game still lets a script step (frames are counted instead).
    Time::SetTimeScale(0.f);
    // Game time stands still at scale 0, so waiting for it to advance would never end. The step
    // takes 1 / 0.05 = 20 frames instead: 61 + 20 = 81.
    Exec("step 1");
    EXPECT_EQ(Time::frameCount(), 81u);
}

TEST_F(InterpreterTest, UntilWaitsForTheQueryAndTimesOut) {
    Json reply = Exec("until late == true 2");
    ASSERT_EQ(reply["ok"], true) << reply.dump();
    EXPECT_EQ(reply["value"], true);
    // The tolerance is about one frame, since summed float steps may reach 0.5 on the tenth frame
    // or only on the one after.
    EXPECT_NEAR(reply["time"].get<double>(), 0.5, 0.051) << "stops at the first frame it holds";

    const std::uint64_t before = Time::frameCount();
    // Once true, "late" stays true as time goes on, so this wait cannot be met and has to run out.
    reply = Exec("until late == false 0.3");
    EXPECT_EQ(reply["ok"], false);
    EXPECT_NE(reply["error"].get<std::string>().find("timed out"), std::string::npos);
    EXPECT_EQ(reply["value"], true) << "the last value seen";
    EXPECT_EQ(Time::frameCount() - before, 6u) << "0.3 s of 0.05 s frames";

    // Timeout 0: one look, no frame.
    EXPECT_TRUE(Ok("until late == true 0"));
    EXPECT_FALSE(Ok("until late != true 0"));
    EXPECT_EQ(Time::frameCount() - before, 6u);
}

TEST_F(InterpreterTest, UntilComparesJsonValues) {
    struct Case {
        const char* line;
        bool ok;
    };
    // The final 0 is the timeout: each line takes a single look and no frame passes, which is why
    // frame and time are still 0 throughout. The text before the operator is the query with its
    // argument, so in the first line echo is given hello world, and the JSON value stands between
    // operator and timeout.
    const Case cases[] = {
        {R"(until echo hello world == "hello world" 0)", true},
        {R"(until echo 3 == "3" 0)", true},  // echo answers text
        {"until frame == 0 0", true},
        {"until frame >= 0 0", true},
        {"until frame < 0 0", false},
        {"until time <= 0.0 0", true},
        {"until echo == null 0", false},  // "" is not null
        {R"(until echo b > "a" 0)", true},
        {R"(until echo b < 1 0)", false},  // text against number: never true
        {"until scene != null 0", true},
    };
    for (const Case& c : cases) EXPECT_EQ(Ok(c.line), c.ok) << c.line;
}

TEST_F(InterpreterTest, QueriesBuiltInAndRegistered) {
    Json reply = Exec("query echo some argument");
    EXPECT_EQ(reply["value"], "some argument");
    EXPECT_EQ(Exec("query scene")["value"], SceneManager::GetActiveScene()->name());

    reply = Exec("query nosuch");
    EXPECT_EQ(reply["ok"], false);
    EXPECT_NE(reply["error"].get<std::string>().find("unknown query 'nosuch'"), std::string::npos);
    EXPECT_EQ(Exec("query broken")["ok"], false);
    EXPECT_EQ(Exec("until broken == 1 5")["ok"], false) << "an erroring query fails at once";
    // Five seconds of waiting would have been 100 frames; the error ended it before the first.
    EXPECT_EQ(Time::frameCount(), 0u);
}

TEST_F(InterpreterTest, TryAlwaysSucceedsAndCarriesTheResult) {
    // The outer "ok" says that the line was run, the inner one how the query went. A script has to
    // read "result" to learn of the failure.
    Json reply = Exec("try query nosuch");
    EXPECT_EQ(reply["ok"], true);
    EXPECT_EQ(reply["result"]["ok"], false);
    EXPECT_NE(reply["result"]["error"].get<std::string>().find("unknown query"), std::string::npos);

    reply = Exec("try query echo x");
    // Compared as a whole object, so an extra key in the inner reply, such as a line number, would
    // break this.
    EXPECT_EQ(reply["result"], (Json{{"ok", true}, {"value", "x"}}));
    EXPECT_EQ(Exec("try try query nosuch")["result"]["result"]["ok"], false);
}

TEST_F(InterpreterTest, ExpectFailInvertsTheOutcome) {
    Json reply = Exec("expect-fail query nosuch");
    EXPECT_EQ(reply["ok"], true);
    EXPECT_EQ(reply["result"]["ok"], false);

    // An unexpected success turns into a failure, with the inner reply still attached to show what
    // came back.
    reply = Exec("expect-fail query echo fine");
    EXPECT_EQ(reply["ok"], false);
    EXPECT_NE(reply["error"].get<std::string>().find("to fail"), std::string::npos);
    EXPECT_EQ(reply["result"]["value"], "fine");
}

TEST_F(InterpreterTest, GameCommandsGoThroughTheRegistry) {
    Json reply = Exec(R"(wait3 Bed "two words" survivor:queue:2)");
    ASSERT_EQ(reply["ok"], true) << reply.dump();
    EXPECT_EQ(reply["frames"], 3);
    // The arguments arrive without the command's own word and with quotes taken off, so a quoted
    // pair of words is one argument. The colons do not split a word.
    EXPECT_EQ(commandArgs, (std::vector<std::string>{"Bed", "two words", "survivor:queue:2"}));
    EXPECT_EQ(Time::frameCount(), 3u);

    // The player's commands come from the game; without them the words are known but refused.
    for (const char* word : {"drive", "lookat", "goto", "interact"}) {
        const automation::CommandFn* registered = automation::FindCommand(word);
        // Copied before the word is unregistered, because the pointer refers to the registry's own
        // entry. It stays empty if nothing was registered, and then nothing is put back below.
        automation::CommandFn saved = registered ? *registered : automation::CommandFn{};
        automation::UnregisterCommand(word);
        reply = Exec(std::string(word) + " Bed");
        EXPECT_EQ(reply["ok"], false) << word;
        EXPECT_NE(reply["error"].get<std::string>().find("not available"), std::string::npos)
            << word;
        // Unlike a misspelt word, which fails even under try, a known word without its command
        // counts as an ordinary failure that try may carry.
        EXPECT_EQ(Exec(std::string("try ") + word + " Bed")["ok"], true) << "try accepts it";
        if (saved) automation::RegisterCommand(word, saved);
    }
}

TEST_F(InterpreterTest, RunStopsAtTheFirstFailureWithOneLinePerCommand) {
    std::istringstream script(
        "# set-up\n"
        "step 0.1\n"
        "\n"
        "query echo a\n"
        "query nosuch\n"
        "step 5\n");
    EXPECT_EQ(interpreter.Run(script), 1);
    std::istringstream lines(out.str());
    std::vector<Json> replies;
    // Each line has to parse on its own, or Json::parse throws and the test fails.
    for (std::string l; std::getline(lines, l);) replies.push_back(Json::parse(l));
    // The two good commands and the failing query answer. The comment and the blank line write
    // nothing, and step 5 is not reached.
    ASSERT_EQ(replies.size(), 3u) << out.str();
    EXPECT_EQ(replies[0]["ok"], true);
    EXPECT_EQ(replies[2]["ok"], false);
    // Script lines count from 1 with comments and blanks included, so the failing query is the
    // fifth.
    EXPECT_EQ(replies[2]["line"], 5);
    EXPECT_LT(Time::time(), 1.f) << "nothing after the failure ran";
}

TEST_F(InterpreterTest, QuitEndsTheRunSuccessfully) {
    std::istringstream script("step 0.1\nquit\nquery nosuch\n");
    EXPECT_EQ(interpreter.Run(script), 0);
    EXPECT_TRUE(interpreter.finished());
    // One reply for step and one for quit itself; the query after it is not run, or the status
    // would be 1.
    EXPECT_EQ(Lines(), 2);

    std::istringstream noQuit("step 0.1\n");
    EXPECT_EQ(interpreter.Run(noQuit), 0) << "the end of the script is a normal end";
}

TEST_F(InterpreterTest, AGameThatClosesEndsTheRun) {
    automation::RegisterCommand("close",
                                [this](automation::Context&, const std::vector<std::string>&) {
                                    // Asks the engine to end from inside a command, as a game
                                    // closing itself would.
                                    engine.RequestQuit();
                                    return automation::Result::Ok();
                                });
    std::istringstream script("close\nstep 10\nquery nosuch\n");
    EXPECT_EQ(interpreter.Run(script), 0);
    // The command that closed the game is still answered. The step after it writes no reply and is
    // not counted as a failure, so the status stays 0.
    EXPECT_EQ(Lines(), 1);
    automation::UnregisterCommand("close");
}

TEST_F(InterpreterTest, AnEngineFailureFailsTheCommand) {
    automation::RegisterCommand("badload",
                                [](automation::Context& ctx, const std::vector<std::string>&) {
                                    SceneManager::LoadScene("/nonexistent/Missing.json");
                                    // The result of the step is ignored and the command answers
                                    // Ok, so the failure below has to be noticed by the
                                    // interpreter, not reported by the command.
                                    ctx.stepFrame();
                                    return automation::Result::Ok();
                                });
    Json reply = Exec("try badload");
    EXPECT_EQ(reply["ok"], false) << "a broken engine is not something to try past";
    EXPECT_NE(reply["error"].get<std::string>().find("Missing.json"), std::string::npos)
        << reply.dump();
    // The failure outlives the command that caused it: a later line with nothing wrong in it is
    // refused as well.
    EXPECT_FALSE(Ok("step 1")) << "nothing runs on after the failure";
    automation::UnregisterCommand("badload");
}

TEST_F(InterpreterTest, ReplyLinesAreSingleLinesEvenForOddText) {
    // A raw newline would split the reply in two, and the byte 0xff can never occur in valid
    // UTF-8. The reply line must escape the one and cope with the other, and still parse as JSON.
    Json reply = {{"ok", true}, {"text", std::string("a\nb\xff")}};
    std::string line = ReplyLine(reply);
    EXPECT_EQ(line.find('\n'), std::string::npos);
    EXPECT_FALSE(Json::parse(line, nullptr, false).is_discarded());
}

// A small screen built in code: a shown button, a hidden one, and a label they write.
TEST_F(InterpreterTest, UiCommandsUseTheControlsAsAFingerWould) {
    GameObject* screen = CreateObject("Screen");
    screen->AddComponent<Canvas>();
    auto makeButton = [&](const char* name, Vector2 at, Transform* parent) {
        GameObject* b = ui::CreateWidget(name, parent);
        // The buttons are 200 wide and sit at -300 and 300, so they span -400 to -200 and 200 to
        // 400 and cannot cover each other.
        b->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, at, {200, 80});
        b->AddComponent<Image>();
        return b->AddComponent<Button>();
    };
    GameObject* label = ui::CreateWidget("label", screen->transform());
    label->AddComponent<Text>()->text = "<b>idle</b>";
    Button* shown = makeButton("shownButton", {-300, 0}, screen->transform());
    GameObject* panel = ui::CreateWidget("panel", screen->transform());
    // Hides the group, not the button: hiddenButton is out of sight only because of its parent.
    panel->AddComponent<CanvasGroup>()->SetShown(false);
    Button* hidden = makeButton("hiddenButton", {300, 0}, panel->transform());
    int shownClicks = 0, hiddenClicks = 0;
    shown->onClick.AddListener([&] { ++shownClicks; });
    hidden->onClick.AddListener([&] { ++hiddenClicks; });
    // The widgets get one frame before the first command looks at them.
    loop.StepFrame();

    EXPECT_EQ(Exec("text Screen/label")["text"], "<b>idle</b>") << "raw, tags included";
    EXPECT_EQ(Exec("visible Screen/shownButton"),
              (Json{{"ok", true}, {"visible", true}, {"interactable", true}}));
    EXPECT_EQ(Exec("visible Screen/panel/hiddenButton")["visible"], false);
    EXPECT_EQ(Exec("visible Screen/nothing")["ok"], false);
    EXPECT_TRUE(Ok("click Screen/shownButton"));
    EXPECT_EQ(shownClicks, 1);
    Json refused = Exec("click Screen/panel/hiddenButton");
    EXPECT_EQ(refused["ok"], false);
    // The refusal has to come before the click is delivered, so the listener must not have run.
    EXPECT_EQ(hiddenClicks, 0);
    EXPECT_TRUE(Ok("until visible:Screen/panel/hiddenButton == false 0"));
    EXPECT_TRUE(Ok(R"(until text:Screen/label == "<b>idle</b>" 0)"));
    // A missing label reads as null in a query, so until can wait for it to appear or go. The
    // visible command above answers the same kind of path with an error.
    EXPECT_TRUE(Ok("until text:Screen/none == null 0"));

    panel->GetComponent<CanvasGroup>()->SetShown(true);
    // With a timeout of 1 the change may take up to a second of frames to show, where the checks
    // above allowed none.
    EXPECT_TRUE(Ok("until visible:Screen/panel/hiddenButton == true 1"));
    EXPECT_TRUE(Ok("click Screen/panel/hiddenButton"));
    EXPECT_EQ(hiddenClicks, 1);
}

TEST_F(InterpreterTest, SliderDragsToAValueWithinItsRange) {
    GameObject* screen = CreateObject("Screen");
    screen->AddComponent<Canvas>();
    GameObject* go = ui::CreateWidget("volume", screen->transform());
    go->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {400, 40});
    go->AddComponent<Image>();
    Slider* slider = go->AddComponent<Slider>();
    std::vector<float> changes;
    // Records each notification in order, so a drag that reported values on its way would show up
    // as extra entries.
    slider->onValueChanged.AddListener([&](float v) { changes.push_back(v); });
    loop.StepFrame();

    Json reply = Exec("slider Screen/volume 0.25");
    ASSERT_EQ(reply["ok"], true) << reply.dump();
    EXPECT_FLOAT_EQ(reply["value"].get<float>(), 0.25f);
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    EXPECT_FLOAT_EQ(Exec("slider Screen/volume 7")["value"].get<float>(), 1.f) << "clamped";
    // Two drags, two notifications: 0.25 as asked, then 7 brought down to the top of the range, 1.
    EXPECT_EQ(changes, (std::vector<float>{0.25f, 1.f}));

    // The slider is still shown but no longer takes input, and the command respects that instead
    // of setting the value directly.
    slider->interactable = false;
    EXPECT_EQ(Exec("slider Screen/volume 0.5")["ok"], false);
    EXPECT_FLOAT_EQ(slider->value(), 1.f) << "a refused drag changes nothing";
    EXPECT_EQ(Exec("slider Screen/none 0.5")["ok"], false);
}

TEST_F(InterpreterTest, InputCommandsDriveBindingsFrameByFrame) {
    ButtonBinding jump;
    jump.name = "Jump";
    jump.keys = {KeyCode::Space};
    Input::BindButton(jump);
    InputProbe* probe = CreateObject("Probe")->AddComponent<InputProbe>();
    // Lets the probe run once with nothing pressed, before any input is sent.
    loop.StepFrame();

    Json reply = Exec("press Jump");
    EXPECT_EQ(reply["ok"], true);
    EXPECT_EQ(reply["known"], true);
    EXPECT_EQ(probe->downs, 1) << "the press is seen within the command";
    EXPECT_EQ(probe->heldFrames, 1);
    Exec("step 0.2");
    // The release is seen in a later frame than the press, so it takes this step for the probe to
    // count it.
    EXPECT_EQ(probe->ups, 1);
    EXPECT_EQ(probe->heldFrames, 1) << "a press lasts one frame";

    EXPECT_TRUE(Ok("hold Jump 0.5"));
    EXPECT_EQ(probe->downs, 2);
    // The one frame of the press before plus 0.5 / 0.05 = 10 frames of holding. The hold also ran
    // its full length within the command.
    EXPECT_EQ(probe->heldFrames, 1 + 10) << "0.5 s of 0.05 s frames";
    Exec("step 0.2");
    EXPECT_EQ(probe->ups, 2);
    // Still 11 after four more frames, so nothing is left held down.
    EXPECT_EQ(probe->heldFrames, 11);

    EXPECT_TRUE(Ok("axis Horizontal -0.5"));
    // Setting an axis is followed by a step so that the probe's Update reads the new value.
    Exec("step 0.05");
    EXPECT_FLOAT_EQ(probe->horizontal, -0.5f);
    Exec("step 1");
    EXPECT_FLOAT_EQ(probe->horizontal, -0.5f) << "an axis keeps its value";
    Exec("axis Horizontal 0");
    Exec("step 0.05");
    EXPECT_FLOAT_EQ(probe->horizontal, 0.f);

    // An unknown binding is treated like a misspelt command: even under try the line fails, so a
    // wrong name cannot pass unnoticed.
    for (const char* line :
         {"press Jmup", "hold NoSuchBinding 1", "axis NoSuchAxis 1", "try press Jmup"}) {
        Json reply = Exec(line);
        EXPECT_EQ(reply["ok"], false) << line;
        EXPECT_NE(reply["error"].get<std::string>().find("unknown"), std::string::npos) << line;
    }
}

TEST_F(InterpreterTest, DeepLinesAreRefusedNotRecursedInto) {
    std::string tries;
    // With one nested call per try, 200000 of them could exhaust the stack. The depth has to be
    // limited, and the reply must say that nesting is the reason.
    for (int i = 0; i < 200000; ++i) tries += "try ";
    Json reply = Exec(tries + "step 0");
    EXPECT_EQ(reply["ok"], false);
    EXPECT_NE(reply["error"].get<std::string>().find("nest"), std::string::npos) << reply.dump();
    // Well within the limit still works.
    EXPECT_EQ(Exec("try try try step 0")["ok"], true);

    // The brackets balance, so this is valid JSON by its grammar and only its depth of 100000 can
    // be the reason to refuse it.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    reply = Exec("until scene == " + deep + " 0");
    EXPECT_EQ(reply["ok"], false) << "a value nested too deeply is not JSON to a script";
}
