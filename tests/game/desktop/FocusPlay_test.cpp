// Playing without a mouse, through the real program and the real game scene: the daily
// report, the pause menu, the settings and the supplies shop are worked by focus alone, once
// with the keyboard (arrows, Return, Esc, Tab) and once with a controller (d-pad, A, B,
// Start, Back) pressed through the scripted input source. The way to each control is found
// as a player would find it: look where it is and press towards it.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/HeadlessLoop.h"
#include "app/ScriptInterpreter.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/io/Localization.h"
#include "engine/io/Paths.h"
#include "engine/io/Preferences.h"
#include "engine/platform/DesktopBindings.h"
#include "engine/ui/Focus.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UI.h"
#include "game/core/GameUtils.h"
#include "game/core/SaveData.h"
#include "tests/game/core/FrameFixture.h"

namespace fs = std::filesystem;
using namespace gw;

namespace {

struct Device {
    const char* name;
    const char* up;
    const char* down;
    const char* left;
    const char* right;
    const char* press;
    const char* back;
    const char* pause;
    const char* tablet;
};

void PrintTo(const Device& d, std::ostream* os) {
    *os << d.name;
}

const Device kKeyboard{"keyboard", "Up",     "Down",   "Left", "Right",
                       "Return",   "Escape", "Escape", "Tab"};
const Device kController{"controller",   "pad:DPadUp",    "pad:DPadDown",
                         "pad:DPadLeft", "pad:DPadRight", "pad:A",
                         "pad:B",        "pad:Start",     "pad:Back"};

class FocusPlay : public ::testing::TestWithParam<Device> {
protected:
    void SetUp() override {
        dataDir_ = gw::testing::FreshTestDir(std::string("focus-") + GetParam().name);
        Paths::SetDataDir(dataDir_);
    }
    void TearDown() override {
        interpreter_.reset();
        loop_.reset();
        engine_.reset();
        Preferences::Reload();
        Paths::SetDataDir({});
    }

    /// A run of the game from its boot scene, as `gatewarden --headless` starts it.
    void StartGame() {
        Preferences::Reload();
        GameUtils::ForgetCachedSettings();
        GameUtils::SetInGameSession(false);
        Localization::Reload();
        ForgetLastSaveWrite();
        EngineConfig config;
        config.contentDir = Paths::DefaultContentDir();
        config.seed = 11;
        config.headless = true;
        engine_ = std::make_unique<Engine>(config);
        SceneManager::LoadScene("BootScene");
        platform::RegisterDefaultBindings();
        loop_ = std::make_unique<app::HeadlessLoop>(*engine_, 1.f / 60.f);
        loop_->StepFrame();
        interpreter_ = std::make_unique<app::ScriptInterpreter>(*loop_, out_);
    }

    bool Do(const std::string& line) {
        const Json reply = interpreter_->Execute(line, 1);
        if (reply.is_null()) return true;
        const bool ok = reply.value("ok", false);
        EXPECT_TRUE(ok) << line << " -> " << reply.dump();
        return ok;
    }
    bool DoAll(const std::string& script) {
        std::istringstream in(script);
        std::string line;
        while (std::getline(in, line))
            if (!Do(line)) return false;
        return true;
    }
    bool Press(const char* binding) {
        return Do(std::string("press ") + binding) && Do("step 0.05");
    }

    static Selectable* Focused() { return ui::FocusedControl(); }
    static bool IsFocused(const std::string& path) {
        const Selectable* f = Focused();
        return f && f->gameObject() == ui::FindControl(path);
    }

    /// Presses towards the control until it has the focus: down or up while it is more than
    /// half a control away vertically, else left or right. False after 40 presses.
    bool Steer(const std::string& path) {
        const Device& d = GetParam();
        GameObject* target = ui::FindControl(path);
        if (!target) {
            ADD_FAILURE() << "no control " << path;
            return false;
        }
        for (int i = 0; i < 40; ++i) {
            if (IsFocused(path)) return true;
            const Selectable* f = Focused();
            if (!f) {
                if (!Press(d.down)) return false;
                continue;
            }
            const ui::Rect to = target->GetComponent<RectTransform>()->GetWorldRect();
            const ui::Rect at = f->GetComponent<RectTransform>()->GetWorldRect();
            const float dx = (to.x + to.width / 2) - (at.x + at.width / 2);
            const float dy = (to.y + to.height / 2) - (at.y + at.height / 2);
            const float rowTolerance = std::max(to.height, at.height) / 2;
            const char* way = std::fabs(dy) > rowTolerance ? (dy > 0 ? d.down : d.up)
                                                           : (dx > 0 ? d.right : d.left);
            if (std::getenv("FOCUS_DEBUG"))
                std::fprintf(stderr, "at %s (%.0f,%.0f %.0fx%.0f) to (%.0f,%.0f %.0fx%.0f): %s\n",
                             f->gameObject()->name.c_str(), at.x, at.y, at.width, at.height, to.x,
                             to.y, to.width, to.height, way);
            if (!Press(way)) return false;
        }
        ADD_FAILURE() << GetParam().name << " never reached " << path << "; focus is on "
                      << (Focused() ? Focused()->gameObject()->name : std::string("nothing"));
        return false;
    }
    /// Steers to the control and presses it with Return or pad A.
    bool Choose(const std::string& path) { return Steer(path) && Press(GetParam().press); }

    int Money() {
        const Json reply = interpreter_->Execute("query money", 1);
        return reply.value("value", -1);
    }

    fs::path dataDir_;
    std::ostringstream out_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<app::HeadlessLoop> loop_;
    std::unique_ptr<app::ScriptInterpreter> interpreter_;
};

// The day-1 scenario up to its report, without the report's button.
std::string DayOneUntilTheReport() {
    const std::string all =
        gw::testing::ReadAll(fs::path("tests") / "scenarios" / "day1_tutorial.gw");
    const auto at = all.find("click DailyReportScreen/continueButton");
    EXPECT_NE(at, std::string::npos) << "the day-1 scenario no longer ends on the report";
    return all.substr(0, at);
}

}  // namespace

TEST_P(FocusPlay, TheReportThePauseMenuAndTheSettings) {
    const Device& d = GetParam();
    StartGame();
    ASSERT_TRUE(DoAll(DayOneUntilTheReport()));

    // The report: its button leads to the next morning.
    ASSERT_TRUE(Do("until visible:DailyReportScreen/continueButton == true 5"));
    ASSERT_TRUE(Choose("DailyReportScreen/continueButton"));
    ASSERT_TRUE(Do("until day == 2 10"));
    ASSERT_TRUE(Do("until cursor == {\"captured\":true,\"windowOpen\":false,\"at\":null} 10"));

    // Pause, then the settings from the pause menu.
    ASSERT_TRUE(Press(d.pause));
    ASSERT_TRUE(Do("until paused == true 0"));
    ASSERT_TRUE(Choose("PauseMenu/settingsButton"));
    ASSERT_TRUE(Do("until visible:SettingsMenu/subtitlesButton == true 0"));
    ASSERT_TRUE(Choose("SettingsMenu/subtitlesButton"));
    ASSERT_TRUE(Do("until pref Subtitles == 0 0"));
    ASSERT_TRUE(Choose("SettingsMenu/textSizeButton"));
    ASSERT_TRUE(Do("until pref TextSize == 2 0"));
    ASSERT_TRUE(Choose("SettingsMenu/interfaceScaleButton"));
    ASSERT_TRUE(Do("until pref InterfaceScale == 1.1 0"));
    // A focused slider takes left and right itself: a tenth of its range a press.
    ASSERT_TRUE(Steer("SettingsMenu/musicSlider"));
    ASSERT_TRUE(Press(d.left));
    ASSERT_TRUE(Do("until text:SettingsMenu/musicLabel == \"90\" 0"));
    // The key bindings screen and back out of it to the settings.
    ASSERT_TRUE(Choose("SettingsMenu/keysButton"));
    ASSERT_TRUE(Do("until visible:KeyBindingsMenu/resetButton == true 0"));
    ASSERT_TRUE(Press(d.back));
    ASSERT_TRUE(Do("until visible:KeyBindingsMenu/resetButton == false 0"));
    ASSERT_TRUE(Do("until visible:SettingsMenu/subtitlesButton == true 0"));
    // Back: the settings close onto the pause menu, which resumes the day.
    ASSERT_TRUE(Press(d.back));
    ASSERT_TRUE(Do("until visible:SettingsMenu/subtitlesButton == false 0"));
    ASSERT_TRUE(Do("until visible:PauseMenu/resumeButton == true 0"));
    ASSERT_TRUE(Do("until paused == true 0"));
    // The settings' own Resume plays on at once.
    ASSERT_TRUE(Choose("PauseMenu/settingsButton"));
    ASSERT_TRUE(Choose("SettingsMenu/resumeButton"));
    ASSERT_TRUE(Do("until paused == false 0"));
    ASSERT_TRUE(Do("until visible:PauseMenu/resumeButton == false 0"));
    ASSERT_TRUE(Press(d.pause));
    ASSERT_TRUE(Choose("PauseMenu/resumeButton"));
    ASSERT_TRUE(Do("until paused == false 0"));
    ASSERT_TRUE(Do("until cursor == {\"captured\":true,\"windowOpen\":false,\"at\":null} 1"));
}

TEST_P(FocusPlay, TheSuppliesShopSellsAnOrder) {
    const Device& d = GetParam();
    fs::copy_file(fs::path("tests") / "scenarios" / "saves" / "day5_evacuation.txt",
                  dataDir_ / "Save.txt");
    gw::testing::WriteAll(dataDir_ / Preferences::kFileName, "{\"GameSave\": 1}\n");
    StartGame();
    ASSERT_TRUE(Do("until scene == \"MainMenuScene\" 2"));
    ASSERT_TRUE(Choose("MainMenu/continueButton"));
    ASSERT_TRUE(Do("until scene == \"GameScene\" 5"));
    ASSERT_TRUE(Do("until day == 5 2"));
    ASSERT_TRUE(Do("until visible:TabletMenu/tabletButton == true 5"));
    ASSERT_TRUE(Do("until cursor == {\"captured\":true,\"windowOpen\":false,\"at\":null} 5"));

    ASSERT_TRUE(Press(d.tablet));
    ASSERT_TRUE(Do("until visible:UIManager/tabs/2 == true 1"));
    ASSERT_TRUE(Choose("UIManager/tabs/2"));
    ASSERT_TRUE(Choose("SuppliesPage/orderButton"));
    ASSERT_TRUE(Do("until visible:SuppliesPage/buyButton == true 0"));
    const std::string plus = "SuppliesPage/orderView/rows/provisionRow/plusButton";
    ASSERT_TRUE(Choose(plus));
    ASSERT_TRUE(Press(d.press));
    ASSERT_TRUE(Do("until text:SuppliesPage/orderView/rows/provisionRow/orderText == \"2\" 0"));
    const int before = Money();
    ASSERT_TRUE(Choose("SuppliesPage/buyButton"));
    EXPECT_LT(Money(), before) << "the order was not paid";
    ASSERT_TRUE(Do("until text:SuppliesPage/orderView/rows/provisionRow/orderText == \"0\" 0"));
    // Back closes the tablet and the view is the player's again.
    ASSERT_TRUE(Press(d.back));
    ASSERT_TRUE(Do("until cursor == {\"captured\":true,\"windowOpen\":false,\"at\":null} 1"));
}

INSTANTIATE_TEST_SUITE_P(Devices, FocusPlay, ::testing::Values(kKeyboard, kController),
                         [](const ::testing::TestParamInfo<Device>& info) {
                             return std::string(info.param.name);
                         });
