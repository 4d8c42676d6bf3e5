#pragma once
// Ctrl-C and a polite kill end the program the way closing the window does: the loops see
// the request, the scene ends and the preferences are saved.
namespace gw::app {

/// Catches SIGINT and SIGTERM from now on (the process's entry point calls this; tests don't).
void InstallStopSignalHandlers();
/// The signal that asked the program to stop, or 0.
int StopSignal();

}  // namespace gw::app
