/*
 * Checks that the screenshot command answers lines it cannot carry out with an error that says
 * why, on a headless engine, and that the interpreter no longer knows the word once the command
 * object is destroyed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/HeadlessLoop.h"
#include "app/ScreenshotCommand.h"
#include "app/ScriptInterpreter.h"
#include "engine/core/Engine.h"

using namespace gw;
using namespace gw::app;

namespace {

struct ScreenshotCommandTest : ::testing::Test {
    Engine engine;
    HeadlessLoop loop{engine, 0.05f};
    std::ostringstream out;
    ScriptInterpreter interpreter{loop, out};

    std::string Error(const std::string& line) {
        Json reply = interpreter.Execute(line, 1);
        // The defaults lean towards failing the test: a reply without "ok" counts as a success
        // here, and a missing "error" becomes empty text in which no expected phrase is found.
        EXPECT_FALSE(reply.value("ok", true)) << line;
        return reply.value("error", std::string());
    }
};

}  // namespace

TEST_F(ScreenshotCommandTest, RefusesWhatItCannotSaveAndIsGoneWithItsOwner) {
    const std::string dir = std::filesystem::temp_directory_path().string();
    {
        // Lives only as long as the inner block, so the check after it runs with its owner gone.
        ScreenshotCommand command;
        struct Case {
            std::string line;
            std::string says;
        };
        const Case cases[] = {
            {"screenshot", "usage"},
            {"screenshot " + dir + "/shot.jpg", "must end in .png"},
            {"screenshot " + dir + "/no-such-folder/shot.png", "no folder"},
            // Nothing is drawn without a window: the frame is never saved, and that is an error.
            {"screenshot " + dir + "/shot.png", "was not saved"},
        };
        for (const Case& c : cases)
            EXPECT_NE(Error(c.line).find(c.says), std::string::npos) << c.line;
    }
    EXPECT_NE(Error("screenshot " + dir + "/shot.png").find("unknown command"), std::string::npos);
}
