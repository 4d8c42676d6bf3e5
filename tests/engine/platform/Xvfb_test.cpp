// The window on a real X server: this program runs itself under xvfb-run, where a child test
// opens the test scene, xdotool clicks its button (the click must reach the listener), F12
// saves a screenshot, and ImageMagick measures that the frame is not blank.
#include <SDL2/SDL.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "WindowTestSupport.h"
#include "engine/ui/RectTransform.h"

namespace gw::test {
namespace {

// Runs the command through the shell and returns its standard output. The status is the exit code,
// or -1 when the pipe cannot be opened or the command did not exit normally, as when a signal
// ended it.
std::string Shell(const std::string& cmd, int& status) {
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) {
        status = -1;
        return out;
    }
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    int rc = pclose(p);
    status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return out;
}

bool OnPath(const char* tool) {
    int status = 0;
    Shell(std::string("command -v ") + tool + " >/dev/null 2>&1", status);
    return status == 0;
}

std::filesystem::path OutDir() {
    const char* base = std::getenv("GW_TEST_TMP");
    auto dir =
        std::filesystem::path(base ? base : std::filesystem::temp_directory_path().string()) /
        "xvfb";
    std::filesystem::create_directories(dir);
    return dir;
}

TEST(UnderXvfb, XdotoolClickReachesTheButtonAndTheFrameIsNotBlank) {
    for (const char* tool : {"xvfb-run", "xdotool", "identify"})
        ASSERT_TRUE(OnPath(tool))
            << tool << " is missing (scripts/setup installs xvfb, xdotool and imagemagick)";
    auto out = OutDir();
    // An image left by an earlier run would satisfy the exists check below.
    std::filesystem::remove(out / "scene.png");
    // The link names the running binary, so the child is this same test program.
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    // Tests run earlier in this process may have set SDL_VIDEODRIVER to offscreen, so it is
    // removed for the child. GW_XVFB_CHILD stops SetUp from setting it again and makes the window
    // visible. The 2>&1 brings xvfb-run's own errors into the log that the retry searches.
    std::string cmd =
        "env -u SDL_VIDEODRIVER GW_XVFB_CHILD=1 GW_XVFB_OUT='" + out.string() +
        "' xvfb-run -a -s '-screen 0 1280x720x24' '" + self +
        "' --gtest_also_run_disabled_tests --gtest_filter='XvfbChild.DISABLED_*' 2>&1";
    int status = 0;
    std::string log;
    // Two xvfb-run -a started at once can pick the same display; the loser retries.
    for (int attempt = 0; attempt < 3; ++attempt) {
        log = Shell(cmd, status);
        // Retries just the failed start; a failing child test ends the loop at once.
        if (status == 0 || log.find("Xvfb failed to start") == std::string::npos) break;
    }
    ASSERT_EQ(status, 0) << log;
    // GoogleTest can also exit with 0 when a filter matches nothing, so the count proves that the
    // child test ran.
    EXPECT_NE(log.find("[  PASSED  ] 1 test"), std::string::npos) << log;

    auto shot = out / "scene.png";
    ASSERT_TRUE(std::filesystem::exists(shot)) << log;
    std::string sd =
        Shell("identify -format '%[fx:standard_deviation]' '" + shot.string() + "'", status);
    ASSERT_EQ(status, 0) << sd;
    EXPECT_GT(std::stod(sd), 0.05) << "ImageMagick standard deviation of the screenshot";
    // The picture has the window's size, not that of the 1280 x 720 X screen.
    std::string size = Shell("identify -format '%wx%h' '" + shot.string() + "'", status);
    EXPECT_EQ(size, "320x240");
}

// Runs only inside the xvfb-run child above.
class XvfbChild : public WindowTest {};

// The DISABLED_ prefix keeps it out of ordinary runs; the parent's flag and filter select it.
TEST_F(XvfbChild, DISABLED_ClickAndScreenshot) {
    ASSERT_NE(std::getenv("GW_XVFB_CHILD"), nullptr) << "run through UnderXvfb";
    ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
    Scene scene = MakeTestScene();
    int clicks = 0;
    scene.button->onClick.AddListener([&] { ++clicks; });
    window->SetScreenshotDir(std::getenv("GW_XVFB_OUT"));
    for (int i = 0; i < 10; ++i) {
        window->PollEvents();
        Frame();
    }

    int wx = 0, wy = 0;
    // xdotool works in screen coordinates, so the window's corner is added: a window at (480, 240)
    // puts the button's (90, 68) at (570, 308).
    SDL_GetWindowPosition(static_cast<SDL_Window*>(window->nativeHandle()), &wx, &wy);
    Vector2 centre = scene.button->GetComponent<RectTransform>()->screenPosition();
    std::ostringstream move;
    move << "xdotool mousemove --sync " << int(wx + centre.x) << ' ' << int(wy + centre.y)
         << " click 1";
    ASSERT_EQ(std::system(move.str().c_str()), 0) << move.str();
    // The click arrives through the X server some time later, so frames go on until it is heard or
    // 120 have passed.
    for (int i = 0; i < 120 && clicks == 0; ++i) {
        window->PollEvents();
        Frame();
        SDL_Delay(5);
    }
    EXPECT_EQ(clicks, 1) << "the click reaches the button's listener";

    // F12 through the X server: the window saves the next frame.
    ASSERT_EQ(std::system("xdotool key F12"), 0);
    bool saved = false;
    for (int i = 0; i < 120 && !saved; ++i) {
        window->PollEvents();
        Frame();
        for (auto& f : std::filesystem::directory_iterator(std::getenv("GW_XVFB_OUT")))
            if (f.path().filename().string().rfind("screenshot-", 0) == 0) {
                // A fixed name for the parent to find. It lacks the screenshot- prefix, so it is
                // not picked up again.
                std::filesystem::rename(f.path(), f.path().parent_path() / "scene.png");
                saved = true;
            }
        SDL_Delay(5);
    }
    EXPECT_TRUE(saved) << "F12 saved a screenshot";
}

}  // namespace
}  // namespace gw::test
