/*
 * The handler only stores the signal's number, and the program's loop polls it through StopSignal.
 */
#include "app/StopSignal.h"

#include <csignal>

namespace gw::app {

namespace {
// A volatile sig_atomic_t can be written safely from a signal handler.
volatile std::sig_atomic_t gStopSignal = 0;

extern "C" void OnStopSignal(int signal) { gStopSignal = signal; }
}  // namespace

void InstallStopSignalHandlers() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int StopSignal() { return gStopSignal; }

}  // namespace gw::app
