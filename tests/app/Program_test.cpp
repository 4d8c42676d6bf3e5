/*
 * Runs the whole program in-process through RunProgram, with string streams as its standard
 * streams, and judges it by exit status, printed text and the preferences left in the data folder.
 * The fixture gives each test a fresh folder and a one-object scene; Script adds the arguments for
 * a headless run on that scene and hands over to Start. The tests hold the program to three
 * statuses: 2 for wrong usage, 1 for a run that fails, 0 for one that ends well. The data folder
 * setting and the loaded preferences outlive a run within the process, so they are reset after
 * each test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/Program.h"
#include "engine/automation/Automation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/io/Paths.h"
#include "engine/io/Preferences.h"

namespace fs = std::filesystem;
using namespace gw;

namespace {

// Writes a preference when its scene ends: shows that quitting unloads the scene before the
// preferences are saved.
class FarewellWriter final : public Component {
    GW_COMPONENT(FarewellWriter)
public:
    // Visited as a field, so a scene file may set it by name; the tiny scene leaves it out and
    // gets this default, which the tests look up afterwards.
    std::string key = "Farewell";
    void Visit(FieldVisitor& v) override { GW_FIELD(v, key); }
    void OnDestroy() override { Preferences::SetString(key, "said"); }
};
// Lets scene files name this class as a component type; without it the tiny scene would fail to
// load just as "NoSuchComponent" does below.
GW_REGISTER_COMPONENT(FarewellWriter);

// The name joins label, suite, test and process id, so test processes running side by side do not
// share a folder, and leftovers under the same name are cleared first. Call it only while a test
// is running: the test info is null otherwise. An unset or empty GW_TEST_TMP falls back to the
// system's temporary folder.
fs::path FreshDir(const std::string& label) {
    const char* root = std::getenv("GW_TEST_TMP");
    fs::path base = root && *root ? fs::path(root) : fs::temp_directory_path();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    fs::path dir = base / (label + "-" + info->test_suite_name() + "." + info->name() + "-" +
                           std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// The temporary stream closes at the end of its statement, so the text has left the stream's
// buffer before a program run reads the file.
void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// A file that cannot be opened reads as an empty string, so a later search in it fails the
// expectation instead of throwing.
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The status starts at -1, which none of the tests expects, so it cannot pass for a real exit
// status.
struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

struct ProgramTest : ::testing::Test {
    fs::path dir;
    // SetUp only names this folder and does not create it, so most runs start without one.
    fs::path dataDir;
    fs::path scene;
    void SetUp() override {
        dir = FreshDir("program");
        dataDir = dir / "data";
        scene = dir / "Tiny.json";
        Write(scene, R"({"objects":[{"name":"Keeper","components":[{"type":"FarewellWriter"}]}]})");
    }
    void TearDown() override {
        // The folder is reset before the reload, so that the preferences are not taken again from
        // this test's folder.
        Paths::SetDataDir({});
        Preferences::Reload();
    }

    Outcome Start(std::vector<std::string> args, const std::string& stdinText = "") {
        args.insert(args.begin(), "gatewarden");
        // These pointers point into the strings of `args`, so `args` must not change between here
        // and the return of RunProgram.
        std::vector<const char*> argv;
        for (const auto& a : args) argv.push_back(a.c_str());
        std::istringstream in(stdinText);
        std::ostringstream out, err;
        Outcome r;
        r.status = gw::app::RunProgram(static_cast<int>(argv.size()), argv.data(), in, out, err);
        r.out = out.str();
        r.err = err.str();
        return r;
    }
    // A headless scripted run on the tiny scene, the script on stdin.
    Outcome Script(const std::string& script, std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--headless", "--script", "-", "--data-dir",
                                         dataDir.string(), "--scene", scene.string()};
        // Extra options go last, after the fixed ones, so a test can add a seed or a frame length
        // without repeating the rest.
        args.insert(args.end(), extra.begin(), extra.end());
        return Start(args, script);
    }
};

}  // namespace

TEST_F(ProgramTest, UsageErrorsExitTwoWithUsageOnStderr) {
    // A scene path that does not exist counts as wrong usage and exits 2, whereas a scene file
    // that exists but does not load exits 1, as a later test shows.
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"},
        {"--headless", "extra-argument"},
        {"--script", "x.gw"},                        // needs --headless
        {"--autoplay"},                              // needs --headless
        {"--headless", "--autoplay", "--script", "x.gw"},
        {"--headless", "--windowed"},
        {"--days", "3"},                             // needs --autoplay
        {"--headless", "--autoplay", "--bot", "reckless"},
        {"--headless", "--bot", "hasty"},            // needs --autoplay
        {"--headless", "--dt", "0"},
        {"--headless", "--dt", "nan"},
        {"--headless", "--dt", "fast"},
        {"--headless", "--seed", "-1"},
        {"--headless", "--seed", "abc"},
        {"--size", "800"},
        {"--size", "800x"},
        {"--size", "10x10"},
        {"--headless", "--scene", "/no/such/scene.json"},
        {"--data-dir"},                              // missing value
    };
    for (const auto& args : cases) {
        Outcome r = Start(args);
        std::string shown;
        for (const auto& a : args) shown += a + " ";
        EXPECT_EQ(r.status, 2) << shown << "\n" << r.err;
        EXPECT_NE(r.err.find("Usage"), std::string::npos) << shown << "\n" << r.err;
        EXPECT_TRUE(r.out.empty()) << shown;
    }
}

TEST_F(ProgramTest, HelpAndVersionGoToStdout) {
    Outcome help = Start({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* option : {"--headless", "--script", "--autoplay", "--days", "--bot", "--data-dir", "--seed",
                               "--dt", "--windowed", "--size", "--version", "--scene"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    Outcome version = Start({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "gatewarden 0.1.0\n");
}

TEST_F(ProgramTest, AutoplayGivesUpWhenTheGameNeverMoves) {
    // A scene with neither the menu nor the game: the bot waits, sees nothing change for its
    // patience of game time, says so and exits 1 without a day line (and without hanging); its
    // one line is the summary, which tells the same.
    Outcome r = Start({"--headless", "--autoplay", "--days", "2", "--data-dir", dataDir.string(), "--scene",
                       scene.string()});
    EXPECT_EQ(r.status, 1);
    // The whole output is parsed as one document, without exceptions: a second line after the
    // summary would make the parse fail, and the next check with it.
    const Json summary = Json::parse(r.out, nullptr, false);
    ASSERT_TRUE(summary.is_object() && summary.contains("summary")) << r.out;
    EXPECT_EQ(summary["summary"]["days"], 0);
    EXPECT_EQ(summary["summary"]["status"], 1);
    EXPECT_NE(r.err.find("autoplay: stuck on day 0"), std::string::npos) << r.err;
}

TEST_F(ProgramTest, AnUnusableDataDirExitsOne) {
    // A plain file stands where a parent folder is needed, so the data folder cannot be created,
    // whatever rights the test runs with.
    Write(dir / "plainfile", "x");
    Outcome r = Start({"--headless", "--script", "-", "--data-dir", (dir / "plainfile" / "sub").string(),
                   "--scene", scene.string()},
                  "quit\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("data dir"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find((dir / "plainfile" / "sub").string()), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty()) << "no command ran";
}

TEST_F(ProgramTest, ASceneThatDoesNotLoadExitsOneNamingFileObjectAndField) {
    struct Case {
        const char* json;
        std::vector<const char*> mentions;
    };
    // An unknown component type, an unknown field and JSON cut short. The last breaks off before
    // any object, so only the file can be named.
    const Case cases[] = {
        {R"({"objects":[{"name":"Lamp","components":[{"type":"NoSuchComponent"}]}]})",
         {"Bad.json", "Lamp", "NoSuchComponent"}},
        {R"({"objects":[{"name":"Lamp","components":[{"type":"FarewellWriter","kee":"x"}]}]})",
         {"Bad.json", "Lamp", "kee"}},
        {R"({"objects":[)", {"Bad.json"}},
    };
    for (const Case& c : cases) {
        Write(dir / "Bad.json", c.json);
        Outcome r = Start({"--headless", "--script", "-", "--data-dir", dataDir.string(), "--scene",
                       (dir / "Bad.json").string()},
                      "query scene\n");
        EXPECT_EQ(r.status, 1) << c.json;
        for (const char* m : c.mentions) EXPECT_NE(r.err.find(m), std::string::npos) << m << "\n" << r.err;
        EXPECT_TRUE(r.out.empty()) << "the script does not start on a broken scene";
    }
}

TEST_F(ProgramTest, AScriptRunsOnTheStartSceneAndQuitsCleanly) {
    // Four commands but three replies: the query after `quit` must not be answered.
    Outcome r = Script("query scene\nstep 0.5\nquit\nquery nosuch\n");
    EXPECT_EQ(r.status, 0) << r.err;
    std::istringstream lines(r.out);
    std::vector<Json> replies;
    for (std::string l; std::getline(lines, l);) replies.push_back(Json::parse(l));
    ASSERT_EQ(replies.size(), 3u) << r.out;
    // The scene's JSON carries no name of its own; "Tiny" is the file name without its extension.
    EXPECT_EQ(replies[0], (Json{{"ok", true}, {"value", "Tiny"}}));
    EXPECT_EQ(replies[2]["ok"], true);

    // Quitting ended the scene (OnDestroy ran) and then saved the preferences.
    Preferences::Reload();
    Paths::SetDataDir(dataDir);
    EXPECT_EQ(Preferences::GetString("Farewell"), "said");
}

TEST_F(ProgramTest, TheEndOfTheScriptEndsLikeQuit) {
    Outcome r = Script("step 0.1\n");
    EXPECT_EQ(r.status, 0) << r.err;
    // Looks in the file itself, so the preference must have reached the disk, not just memory.
    EXPECT_NE(Read(dataDir / "preferences.json").find("Farewell"), std::string::npos);
}

TEST_F(ProgramTest, AFailedCommandExitsOne) {
    Outcome r = Script("step 0.1\nclick Nowhere/button\nquit\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 2) << r.out;
    EXPECT_NE(r.out.find("\"line\":2"), std::string::npos) << r.out;
}

TEST_F(ProgramTest, ScriptsComeFromFilesToo) {
    fs::path script = dir / "s.gw";
    Write(script, "# from a file\nquery scene\n");
    Outcome r = Start({"--headless", "--script", script.string(), "--data-dir", dataDir.string(), "--scene",
                   scene.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Tiny"), std::string::npos);

    // Unlike a missing scene, a missing script file exits 1, not 2.
    Outcome missing = Start({"--headless", "--script", (dir / "none.gw").string(), "--data-dir",
                         dataDir.string(), "--scene", scene.string()});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("none.gw"), std::string::npos);
}

TEST_F(ProgramTest, PreferencesOfEarlierRunsAreThere) {
    Write(dataDir / "preferences.json", R"({"QualityLevel": 2})");
    Outcome r = Script("query pref QualityLevel\nquery pref Missing\n");
    // Asking for a preference that is not set is no failure: it answers null and the status stays
    // 0.
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(R"({"ok":true,"value":2})"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(R"({"ok":true,"value":null})"), std::string::npos) << r.out;
}

TEST_F(ProgramTest, ASeedAndAScriptReproduceARun) {
    // Registered from outside the program, yet its runs in this process find it; it is taken away
    // again after the last run so that later tests do not. The wide range makes it very unlikely
    // that two seeds give the same pair of draws.
    automation::RegisterQuery("draw", [](const std::string&) {
        return automation::Result::Ok({{"value", Random::Range(0, 1 << 30)}});
    });
    const std::string script = "step 0.2\nquery draw\nstep 0.3\nquery draw\n";
    Outcome a = Script(script, {"--seed", "42"});
    Outcome b = Script(script, {"--seed", "42"});
    Outcome c = Script(script, {"--seed", "43"});
    automation::UnregisterQuery("draw");
    EXPECT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(a.out, b.out);
    EXPECT_NE(a.out, c.out);
}

TEST_F(ProgramTest, DtSetsTheHeadlessFrame) {
    // The frame count reveals the frame length: 1 s takes 1 / 0.1 = 10 frames, and rounding of 0.1
    // must not add another.
    Outcome r = Script("step 1\nquery frame\n", {"--dt", "0.1"});
    EXPECT_EQ(r.status, 0) << r.err;
    // One frame loads the start scene, then ten frames of 0.1 s.
    EXPECT_NE(r.out.find(R"({"ok":true,"value":11})"), std::string::npos) << r.out;
}
