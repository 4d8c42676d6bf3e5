#pragma once
// Extension point of the automation layer: the game registers its queries, target resolvers
// and commands here; the interpreter (app/) dispatches to them. A registration lives until
// it is removed or the process ends; handlers must cope with the game scene not being loaded
// (return null values or an error, never crash).
#include <functional>
#include <string>
#include <vector>

#include "engine/io/Json.h"

namespace gw {

class Transform;

namespace automation {

struct Result {
    bool ok = true;
    std::string error;
    Json value;  // merged into the reply object (e.g. {"value":3} or {"time":1.5})

    static Result Ok(Json v = Json::object()) { return {true, {}, std::move(v)}; }
    static Result Error(std::string e) { return {false, std::move(e), Json::object()}; }
};

/// What a command may do besides returning: advance game time frame by frame.
struct Context {
    /// Steps one frame of the headless loop; false when the program is quitting.
    std::function<bool()> stepFrame;
    /// Seconds of one headless frame.
    float frameTime = 1.f / 60.f;
};

/// `query NAME [ARG]` -> {"value": ...}. `argument` is the rest of the line (may be empty).
using QueryFn = std::function<Result(const std::string& argument)>;
void RegisterQuery(const std::string& name, QueryFn fn);
void UnregisterQuery(const std::string& name);

/// Resolves a TARGET of lookat/goto/interact that is not a plain scene path, by prefix:
/// "survivor" receives "current", "queue:2", … . Null when nothing matches.
using TargetFn = std::function<Transform*(const std::string& rest)>;
void RegisterTargetResolver(const std::string& prefix, TargetFn fn);
/// A scene object name or path, or prefix:rest through a resolver. A path's first name may be
/// any object's name (found as a plain name is), not only a root's: "Generator0/SupplyArea".
Transform* ResolveTarget(const std::string& target);

/// A command word the interpreter does not know itself (lookat, goto, interact, drive …).
using CommandFn = std::function<Result(Context& ctx, const std::vector<std::string>& args)>;
void RegisterCommand(const std::string& name, CommandFn fn);
void UnregisterCommand(const std::string& name);

// Lookups for the interpreter.
const QueryFn* FindQuery(const std::string& name);
const CommandFn* FindCommand(const std::string& name);

}  // namespace automation
}  // namespace gw
