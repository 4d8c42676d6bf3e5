/*
 * Adds a screenshot command to the automation commands for as long as a ScreenshotCommand lives:
 * it checks the path, asks the renderer for the picture, then steps frames until the renderer
 * answers.
 */
#include "app/ScreenshotCommand.h"

#include <filesystem>
#include <memory>

#include "engine/automation/Automation.h"
#include "engine/render/Renderer.h"

namespace gw::app {

namespace {

constexpr const char* kName = "screenshot";
constexpr int kMaxFrames = 10;  // a drawn frame answers the request at its end

automation::Result TakeScreenshot(automation::Context& ctx, const std::vector<std::string>& args) {
    if (args.size() != 1 || args[0].empty())
        return automation::Result::Error("usage: screenshot FILE.png");
    std::filesystem::path file = std::filesystem::absolute(args[0]);
    if (file.extension() != ".png")
        return automation::Result::Error("screenshot: FILE must end in .png, got " + args[0]);
    std::error_code ec;
    if (!std::filesystem::is_directory(file.parent_path(), ec))
        return automation::Result::Error("screenshot: no folder " + file.parent_path().string());
    // Shared with the callback, so an answer that comes after this function has given up still
    // writes to live memory.
    auto outcome = std::make_shared<int>(-1);  // -1 waiting, 0 failed, 1 saved
    Renderer::Get().RequestScreenshot(file.string(), [outcome](bool ok) { *outcome = ok; });
    for (int i = 0; i < kMaxFrames && *outcome < 0; ++i)
        if (!ctx.stepFrame()) break;
    // Checked after the loop whatever ended it, so a picture saved in the game's last frame still
    // counts; -1 and 0 both fail.
    if (*outcome != 1)
        return automation::Result::Error("screenshot: the frame was not saved to " + file.string());
    return automation::Result::Ok({{"file", file.string()}});
}

}  // namespace

ScreenshotCommand::ScreenshotCommand() {
    automation::RegisterCommand(kName, TakeScreenshot);
}

ScreenshotCommand::~ScreenshotCommand() {
    automation::UnregisterCommand(kName);
}

}  // namespace gw::app
