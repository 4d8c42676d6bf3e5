#pragma once
// Logging goes to stderr; stdout belongs to automation results.
//
// A default run prints warnings and errors only. Debug lines (what the game is doing, for the
// developer following a run) appear with --verbose or GW_VERBOSE=1 in the environment.
#include <string_view>

namespace gw {
/// A developer's trace line: shown only when the log is verbose.
void Log(std::string_view message);
/// Something the user may want to know about a run (the seed it used): always shown.
void LogInfo(std::string_view message);
/// Something was wrong but the game carries on (a skipped entry, a missing template).
void LogWarning(std::string_view message);
void LogError(std::string_view message);

/// Verbosity starts from GW_VERBOSE (any value but "" or "0"); --verbose turns it on.
void SetLogVerbose(bool verbose);
bool LogVerbose();
}  // namespace gw
