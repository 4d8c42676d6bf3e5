/*
 * Runs an automation script line by line on a frame loop and prints a JSON reply for each command.
 * Run hands a line to Execute, which parses it and calls Dispatch; Dispatch picks a method by the
 * word at index first, and try and expect-fail call it again one word further on. Ordinary
 * failures come back as a Result, while mistakes in the script are thrown as Malformed past all
 * nesting to Execute. Execute looks at the engine after each command, which is how a failure or a
 * quit reaches Run.
 */
#include "app/ScriptInterpreter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

#include "app/ScriptedInputDriver.h"
#include "app/UiControls.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/io/Preferences.h"
#include "engine/platform/Application.h"

namespace gw::app {

namespace {

using automation::Result;

// A command word the script got wrong (unknown word, missing or bad arguments). Such lines
// fail even under `try` and `expect-fail`: they are mistakes in the script, not outcomes.
struct Malformed {
    std::string message;
};

[[noreturn]] void Bad(std::string message) {
    throw Malformed{std::move(message)};
}

const char* const kOperators[] = {"==", "!=", "<=", ">=", "<", ">"};

// A quoted "==" is a value, so a script can compare with the text of an operator.
bool IsOperator(const ScriptWord& w) {
    if (w.quoted()) return false;
    return std::find(std::begin(kOperators), std::end(kOperators), w.text) != std::end(kOperators);
}

// first is where the command word stands, so wrapped commands count alike: step 5 gives 2 - 0 - 1
// = 1 and try step 5 gives 3 - 1 - 1 = 1.
void ExpectArgs(const ScriptLine& line, std::size_t first, std::size_t count, const char* usage) {
    if (line.words.size() - first - 1 != count) Bad(std::string("usage: ") + usage);
}

double NumberArg(const ScriptLine& line, std::size_t index, const char* what) {
    double v = 0;
    if (!ParseNumber(line.Value(index), v))
        Bad(std::string(what) + " must be a decimal number, got '" + line.words[index].text + "'");
    return v;
}

/// A time to step, wait or hold: 0 up to a game day.
double SecondsArg(const ScriptLine& line, std::size_t index, const char* what) {
    const double v = NumberArg(line, index, what);
    if (v < 0) Bad(std::string(what) + " must not be negative");
    if (v > kMaxScriptSeconds)
        Bad(std::string(what) + " must be at most " +
            std::to_string(static_cast<int>(kMaxScriptSeconds)) + " (a game day), got " +
            line.words[index].text);
    return v;
}

void KnownBinding(const std::string& name, const char* what) {
    if (!Input::IsKnownBinding(name)) Bad("unknown " + std::string(what) + " '" + name + "'");
}

bool NumbersEqual(const Json& a, const Json& b) {
    if (a.is_number_float() || b.is_number_float()) {
        // The tolerance grows with the larger value but does not fall below 1e-5: 1000 and
        // 1000.005 are equal (limit 0.01), and so are 0 and 0.000005.
        double x = a.get<double>(), y = b.get<double>();
        // Game values are floats; a script writes decimals. Compare at float precision.
        return std::fabs(x - y) <= 1e-5 * std::max({1.0, std::fabs(x), std::fabs(y)});
    }
    return a == b;
}

// Values of different types are unequal, so null != 3 holds at once while null < 3 does not. The
// strict < and > have no tolerance: 2.999999 against 3 is both == and <.
bool Compare(const Json& actual, const std::string& op, const Json& expected) {
    const bool numbers = actual.is_number() && expected.is_number();
    if (op == "==") return numbers ? NumbersEqual(actual, expected) : actual == expected;
    if (op == "!=") return numbers ? !NumbersEqual(actual, expected) : actual != expected;
    // Ordering only between two numbers or two strings; anything else is simply not true yet
    // (a value that is null until the game scene has loaded, for example).
    if (numbers) {
        double x = actual.get<double>(), y = expected.get<double>();
        if (op == "<") return x < y;
        if (op == "<=") return x <= y || NumbersEqual(actual, expected);
        if (op == ">") return x > y;
        if (op == ">=") return x >= y || NumbersEqual(actual, expected);
    } else if (actual.is_string() && expected.is_string()) {
        const auto& x = actual.get_ref<const std::string&>();
        const auto& y = expected.get_ref<const std::string&>();
        if (op == "<") return x < y;
        if (op == "<=") return x <= y;
        if (op == ">") return x > y;
        if (op == ">=") return x >= y;
    }
    return false;
}

}  // namespace

// Flattens a Result into one object: members of an object value move up beside ok, so a value of
// {"time": 2.5} gives {"ok": true, "time": 2.5}. Any other value goes under "value", and null adds
// nothing. A member named ok or error is dropped so that it cannot overwrite the outcome.
Json ReplyOf(const Result& result) {
    Json reply = Json::object();
    reply["ok"] = result.ok;
    if (!result.ok) reply["error"] = result.error;
    if (result.value.is_object()) {
        for (auto it = result.value.begin(); it != result.value.end(); ++it)
            if (it.key() != "ok" && it.key() != "error") reply[it.key()] = it.value();
    } else if (!result.value.is_null()) {
        reply["value"] = result.value;
    }
    return reply;
}

// An indent of -1 keeps the reply on one line, which lets a reader split the output by lines.
// Bytes that are not valid UTF-8 are replaced; the default handler would throw.
std::string ReplyLine(const Json& reply) {
    return reply.dump(-1, ' ', false, Json::error_handler_t::replace);
}

ScriptInterpreter::ScriptInterpreter(HeadlessLoop& loop, std::ostream& out)
    : loop_(loop), engine_(loop.engine()), frameTime_(loop.frameTime()), out_(out) {
    context_.frameTime = frameTime_;
    context_.stepFrame = [this] { return StepFrame(); };
}

// Returns 1 at the first failed reply and 0 when the script ends or the game closes. A line
// without a command gives a null reply: it prints nothing but still counts in the line numbers.
int ScriptInterpreter::Run(std::istream& script) {
    std::string text;
    int lineNumber = 0;
    while (std::getline(script, text)) {
        ++lineNumber;
        if (engine_.quitRequested()) {
            LogWarning("the game closed before line " + std::to_string(lineNumber) +
                       "; the rest of the script is not run");
            quit_ = true;
            return 0;
        }
        Json reply = Execute(text, lineNumber);
        if (reply.is_null()) continue;
        out_ << ReplyLine(reply) << '\n' << std::flush;
        if (!reply["ok"].get<bool>()) return 1;
        if (quit_) return 0;
    }
    return 0;
}

Json ScriptInterpreter::Execute(std::string_view text, int lineNumber) {
    ScriptLine line = ParseScriptLine(text);
    const std::string where = "line " + std::to_string(lineNumber) + ": ";
    if (!line.wellFormed) {
        Json reply = ReplyOf(Result::Error(where + "unclosed quote in '" + line.text + "'"));
        reply["line"] = lineNumber;
        return reply;
    }
    if (line.empty()) return Json();
    Result result;
    try {
        result = Dispatch(line, 0);
    } catch (const Malformed& m) {
        result = Result::Error(m.message);
    }
    // A failed engine overrides even a command that succeeded. This comes before the prefix is
    // added, so the failure carries the line number too.
    if (!engine_.failure().empty()) result = EngineFailure();
    if (engine_.quitRequested()) quit_ = true;
    if (!result.ok) result.error = where + result.error;
    Json reply = ReplyOf(result);
    if (!result.ok) reply["line"] = lineNumber;
    return reply;
}

Result ScriptInterpreter::EngineFailure() const {
    return Result::Error("the engine stopped: " + engine_.failure());
}

// The built-in words are matched before the registered commands, so a registered command with one
// of these names is not reached. For try click A, first is 0 for try and 1 for click.
Result ScriptInterpreter::Dispatch(const ScriptLine& line, std::size_t first) {
    if (first >= line.words.size()) Bad("missing command");
    const std::string& word = line.words[first].text;
    if (word == "step") return Step(line, first);
    if (word == "until") return Until(line, first);
    if (word == "click") return Click(line, first);
    if (word == "slider") return Slider(line, first);
    if (word == "text") return Text(line, first);
    if (word == "visible") return Visible(line, first);
    if (word == "press") return Press(line, first);
    if (word == "hold") return Hold(line, first);
    if (word == "axis") return Axis(line, first);
    if (word == "query") return Query(line, first);
    if (word == "try") return Try(line, first);
    if (word == "expect-fail") return ExpectFail(line, first);
    if (word == "quit") return Quit(line, first);
    return Extension(line, first);
}

// Steps frames until that much game time has passed; 0 steps none. False means the loop ended
// first.
bool ScriptInterpreter::Advance(double seconds) {
    // Frame times do not add up exactly, so the target counts as met a thousandth of a frame
    // early. With frames of 0.1 s, step 0.3 ends at 0.2999, and a sum of 0.29999 stops after three
    // frames, not four.
    const double slack = frameTime_ * 1e-3;
    double advanced = 0;
    while (advanced < seconds - slack) {
        const double before = Time::timeAsDouble();
        if (!StepFrame()) return false;
        const double passed = Time::timeAsDouble() - before;
        // While game time stands still (a paused game), count frames so a step still ends.
        advanced += passed > 0 ? passed : frameTime_;
    }
    return true;
}

Result ScriptInterpreter::Step(const ScriptLine& line, std::size_t first) {
    ExpectArgs(line, first, 1, "step SECONDS");
    double seconds = SecondsArg(line, first + 1, "SECONDS");
    // The result can be ignored, since Execute reads the engine's failure and quit state after the
    // command.
    Advance(seconds);
    return Result::Ok({{"time", Time::time()}});
}

Result ScriptInterpreter::Until(const ScriptLine& line, std::size_t first) {
    const char* usage = "until QUERY OP VALUE TIMEOUT (OP one of == != < <= > >=)";
    const std::size_t n = line.words.size();
    if (n < first + 5) Bad(std::string("usage: ") + usage);
    std::size_t op = 0;
    // Searched from the right so that the query may hold an operator itself: in until text:A < B
    // == "x" 5 the match is ==, and the query is text:A < B. The bounds leave at least one word
    // each for the query, the value and the timeout.
    for (std::size_t i = n - 3; i >= first + 2; --i) {
        if (IsOperator(line.words[i])) {
            op = i;
            break;
        }
    }
    if (op == 0) Bad(std::string("usage: ") + usage);
    const std::string query = line.Span(first + 1, op - 1);
    const std::string& opText = line.words[op].text;
    const std::string valueText = line.Span(op + 1, n - 2);
    Json expected = ParseJsonText(valueText);
    if (expected.is_discarded())
        Bad("VALUE must be JSON (3, true, null, \"text\"), got '" + valueText + "'");
    double timeout = SecondsArg(line, n - 1, "TIMEOUT");

    const double slack = frameTime_ * 1e-3;
    double waited = 0;
    Json last;
    while (true) {
        // The query is tested before any frame runs, so a timeout of 0 tests it once. A query that
        // fails ends the wait at once instead of being tried again.
        Result r = Evaluate(query);
        if (!r.ok) return r;
        last = r.value.contains("value") ? r.value["value"] : Json();
        if (Compare(last, opText, expected))
            return Result::Ok({{"value", last}, {"time", Time::time()}});
        if (waited >= timeout - slack) break;
        const double before = Time::timeAsDouble();
        if (!StepFrame()) {
            if (!engine_.failure().empty()) return EngineFailure();
            return Result::Error("the game closed while waiting for " + query);
        }
        const double passed = Time::timeAsDouble() - before;
        waited += passed > 0 ? passed : frameTime_;
    }
    std::ostringstream message;
    message << "timed out after " << timeout << " s waiting for " << query << " " << opText << " "
            << valueText << " (last value: " << ReplyLine(last) << ")";
    Result failed = Result::Error(message.str());
    failed.value = {{"value", last}, {"time", Time::time()}};
    return failed;
}

// The prefixed forms come first and take the rest of the text unsplit, so a path may hold spaces;
// 8, 13 and 5 are the lengths of the prefixes. Other queries are split into a name and an
// argument, and the built-in names win over registered ones.
Result ScriptInterpreter::Evaluate(const std::string& query) {
    if (query.rfind("visible:", 0) == 0)
        return Result::Ok({{"value", ControlReachable(query.substr(8))}});
    if (query.rfind("interactable:", 0) == 0)
        return Result::Ok({{"value", ControlClickable(query.substr(13))}});
    if (query.rfind("text:", 0) == 0) {
        auto text = ControlTextOrNothing(query.substr(5));
        // Having no text yields null and not a failure, so until can go on waiting for it.
        return Result::Ok({{"value", text ? Json(*text) : Json()}});
    }
    ScriptLine words = ParseScriptLine(query);
    if (words.empty()) Bad("missing query name");
    const std::string name = words.words[0].text;
    const std::string argument = words.Rest(1);
    if (name == "scene") {
        Scene* scene = SceneManager::GetActiveScene();
        return Result::Ok({{"value", scene ? Json(scene->name()) : Json()}});
    }
    if (name == "pref") {
        if (argument.empty()) Bad("usage: query pref KEY");
        return Result::Ok({{"value", Preferences::Value(words.Name(1, words.words.size() - 1))}});
    }
    if (name == "time") return Result::Ok({{"value", Time::time()}});
    if (name == "frame") return Result::Ok({{"value", Time::frameCount()}});
    if (const automation::QueryFn* fn = automation::FindQuery(name)) return (*fn)(argument);
    return Result::Error("unknown query '" + name + "'");
}

Result ScriptInterpreter::Query(const ScriptLine& line, std::size_t first) {
    if (line.words.size() < first + 2) Bad("usage: query NAME [ARGUMENT]");
    return Evaluate(line.Rest(first + 1));
}

Result ScriptInterpreter::Click(const ScriptLine& line, std::size_t first) {
    ExpectArgs(line, first, 1, "click PATH");
    return ClickControl(line.Value(first + 1));
}

Result ScriptInterpreter::Slider(const ScriptLine& line, std::size_t first) {
    ExpectArgs(line, first, 2, "slider PATH VALUE");
    double value = NumberArg(line, first + 2, "VALUE");
    // A double beyond the range of float has no defined conversion, so it must be refused before
    // the cast.
    if (std::fabs(value) > std::numeric_limits<float>::max()) Bad("VALUE is out of range");
    return DragSlider(line.Value(first + 1), static_cast<float>(value));
}

Result ScriptInterpreter::Text(const ScriptLine& line, std::size_t first) {
    ExpectArgs(line, first, 1, "text PATH");
    return ControlText(line.Value(first + 1));
}

Result ScriptInterpreter::Visible(const ScriptLine& line, std::size_t first) {
    ExpectArgs(line, first, 1, "visible PATH");
    return ControlVisibility(line.Value(first + 1));
}

// All words after the command name the binding. If the frame ends the loop without an engine
// failure, the press still counts as a success, because a press may be what closes the game.
Result ScriptInterpreter::Press(const ScriptLine& line, std::size_t first) {
    if (line.words.size() < first + 2) Bad("usage: press BINDING");
    const std::string binding = line.Name(first + 1, line.words.size() - 1);
    KnownBinding(binding, "binding");
    Result r = PressBinding(binding);
    if (!r.ok) return r;
    // The press is seen during the next frame; let that frame run.
    if (!StepFrame() && !engine_.failure().empty()) return EngineFailure();
    r.value["time"] = Time::time();
    return r;
}

// The last word is the time and the words between name the binding. The wait is at least one
// frame, so a hold of 0 seconds still runs one.
Result ScriptInterpreter::Hold(const ScriptLine& line, std::size_t first) {
    if (line.words.size() < first + 3) Bad("usage: hold BINDING SECONDS");
    const std::size_t last = line.words.size() - 1;
    double seconds = SecondsArg(line, last, "SECONDS");
    const std::string binding = line.Name(first + 1, last - 1);
    KnownBinding(binding, "binding");
    Result r = HoldBinding(binding, static_cast<float>(seconds));
    if (!r.ok) return r;
    // Held from the next frame for the whole time; released on the frame after.
    Advance(std::max(seconds, static_cast<double>(frameTime_)));
    r.value["time"] = Time::time();
    return r;
}

// Steps no frame itself, so the game can only act on the value once a later command does.
Result ScriptInterpreter::Axis(const ScriptLine& line, std::size_t first) {
    if (line.words.size() < first + 3) Bad("usage: axis NAME VALUE");
    const std::size_t last = line.words.size() - 1;
    double value = NumberArg(line, last, "VALUE");
    if (std::fabs(value) > kMaxAxisValue)
        Bad("VALUE must be within -" + std::to_string(static_cast<int>(kMaxAxisValue)) + " and " +
            std::to_string(static_cast<int>(kMaxAxisValue)) + ", got " + line.words[last].text);
    const std::string axis = line.Name(first + 1, last - 1);
    KnownBinding(axis, "axis");
    return SetAxisValue(axis, static_cast<float>(value));
}

// Turns a failure of the inner command into a success that carries the inner reply: {"ok": true,
// "result": {"ok": false, ...}}. It does not catch Malformed, and an engine failure is passed on
// as a failure.
Result ScriptInterpreter::Try(const ScriptLine& line, std::size_t first) {
    if (line.words.size() < first + 2) Bad("usage: try COMMAND …");
    // first grows by one with each try or expect-fail, so it is the nesting depth, and the limit
    // bounds the recursion through Dispatch.
    if (first >= kMaxCommandNesting)
        Bad("commands nest more than " + std::to_string(kMaxCommandNesting) + " deep");
    Result inner = Dispatch(line, first + 1);
    if (!engine_.failure().empty()) return EngineFailure();
    return Result::Ok({{"result", ReplyOf(inner)}});
}

Result ScriptInterpreter::ExpectFail(const ScriptLine& line, std::size_t first) {
    if (line.words.size() < first + 2) Bad("usage: expect-fail COMMAND …");
    if (first >= kMaxCommandNesting)
        Bad("commands nest more than " + std::to_string(kMaxCommandNesting) + " deep");
    Result inner = Dispatch(line, first + 1);
    // Checked before the inner result, or a stopped engine would pass as the failure the script
    // expected.
    if (!engine_.failure().empty()) return EngineFailure();
    if (inner.ok) {
        Result r =
            Result::Error("expected '" + line.Rest(first + 1) + "' to fail, but it succeeded");
        r.value = {{"result", ReplyOf(inner)}};
        return r;
    }
    return Result::Ok({{"result", ReplyOf(inner)}});
}

Result ScriptInterpreter::Quit(const ScriptLine& line, std::size_t first) {
    ExpectArgs(line, first, 0, "quit");
    // As a player closing the game: what the game does on leaving runs before the scene ends.
    Application::Quit();
    // Run stops on this after printing the reply, so the lines after quit are not run.
    quit_ = true;
    return Result::Ok({{"time", Time::time()}});
}

Result ScriptInterpreter::Extension(const ScriptLine& line, std::size_t first) {
    const std::string& word = line.words[first].text;
    const automation::CommandFn* fn = automation::FindCommand(word);
    if (!fn) {
        // These words are valid but registered by the game, so a missing one is an ordinary
        // failure that try can absorb; any other unknown word is a mistake in the script.
        static const char* const kGameCommands[] = {"drive", "lookat", "goto", "interact"};
        if (std::find(std::begin(kGameCommands), std::end(kGameCommands), word) !=
            std::end(kGameCommands))
            return Result::Error("command '" + word +
                                 "' is not available: the game has not registered it");
        Bad("unknown command '" + word + "'");
    }
    std::vector<std::string> args;
    for (std::size_t i = first + 1; i < line.words.size(); ++i) args.push_back(line.Value(i));
    // The context lets the command step frames through this interpreter, as screenshot does.
    return (*fn)(context_, args);
}

}  // namespace gw::app
