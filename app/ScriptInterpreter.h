#pragma once
// Runs automation scripts against the running engine: one command a line, one JSON reply a
// line on `out`. The run stops at the first failed command.
//
// Besides the commands everyone knows (step, until, click, slider, text, visible, press,
// hold, axis, query, try, quit, and the game's drive/lookat/goto/interact), a script can
// assert that something is refused: `expect-fail COMMAND …` succeeds exactly when COMMAND
// fails and carries COMMAND's reply as "result"; it fails when COMMAND succeeded.
#include <istream>
#include <ostream>
#include <string>

#include "app/HeadlessLoop.h"
#include "app/ScriptLine.h"
#include "engine/automation/Automation.h"
#include "engine/io/Json.h"

namespace gw::app {

/// The longest step, wait or hold a command may ask for: a game day, in game seconds.
inline constexpr double kMaxScriptSeconds = 24.0 * 60.0 * 60.0;
/// The largest axis value a script may set (a stick gives -1..1, a mouse a few hundred).
inline constexpr double kMaxAxisValue = 10000.0;
/// How many `try` / `expect-fail` one line may stack.
inline constexpr std::size_t kMaxCommandNesting = 64;

class ScriptInterpreter {
public:
    ScriptInterpreter(HeadlessLoop& loop, std::ostream& out);

    /// Runs every line of `script`. 0 when every command succeeded (up to `quit` or the end),
    /// 1 at the first failure.
    int Run(std::istream& script);

    /// One line: the reply, or null for a blank or comment line. Does not print.
    Json Execute(std::string_view line, int lineNumber);

    /// True once `quit` ran or the game asked to close.
    bool finished() const { return quit_; }

private:
    using Result = automation::Result;
    Result Dispatch(const ScriptLine& line, std::size_t first);
    Result Step(const ScriptLine& line, std::size_t first);
    Result Until(const ScriptLine& line, std::size_t first);
    Result Click(const ScriptLine& line, std::size_t first);
    Result Slider(const ScriptLine& line, std::size_t first);
    Result Text(const ScriptLine& line, std::size_t first);
    Result Visible(const ScriptLine& line, std::size_t first);
    Result Press(const ScriptLine& line, std::size_t first);
    Result Hold(const ScriptLine& line, std::size_t first);
    Result Axis(const ScriptLine& line, std::size_t first);
    Result Query(const ScriptLine& line, std::size_t first);
    Result Try(const ScriptLine& line, std::size_t first);
    Result ExpectFail(const ScriptLine& line, std::size_t first);
    Result Quit(const ScriptLine& line, std::size_t first);
    Result Extension(const ScriptLine& line, std::size_t first);

    /// `query NAME ARG`, `visible:PATH`, `interactable:PATH` or `text:PATH` evaluated once.
    Result Evaluate(const std::string& query);
    /// Advances `seconds` of game time frame by frame (frame time while time stands still).
    bool Advance(double seconds);
    Result EngineFailure() const;

    bool StepFrame() { return loop_.StepFrame(); }

    HeadlessLoop& loop_;
    Engine& engine_;
    float frameTime_;
    std::ostream& out_;
    automation::Context context_;
    bool quit_ = false;
};

/// The reply object of a result: {"ok":true, …value} or {"ok":false,"error":…}.
Json ReplyOf(const automation::Result& result);
/// One reply as the single line the script runner prints (invalid UTF-8 replaced).
std::string ReplyLine(const Json& reply);

}  // namespace gw::app
