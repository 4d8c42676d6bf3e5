#pragma once
// The gatewarden program as a function, so tests can run it like a shell would.
#include <istream>
#include <ostream>

namespace gw::app {

/// Parses the command line and runs the game; returns the exit status: 0 success, 1 a
/// failure (a scene that does not load, a failed automation command, an unwritable data
/// dir), 2 a usage error. Automation replies go to `out`, the standard input for `--script -`
/// is `in`; logs go to the process's stderr, usage and fatal messages to `err`.
int RunProgram(int argc, const char* const* argv, std::istream& in, std::ostream& out,
               std::ostream& err);
/// The same on the process's standard streams.
int RunProgram(int argc, char** argv);

}  // namespace gw::app
