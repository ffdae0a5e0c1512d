/*
 * Turns the first stop signal into a number that the program polls through Received(). Nothing
 * here sets it back to 0, so a stop once asked for stays asked for.
 */
#include "app/StopSignals.h"

#include <csignal>
#include <cstring>

namespace game {

namespace {

// The one kind of variable, besides lock-free atomics, that a signal handler may portably write.
volatile std::sig_atomic_t g_received = 0;

extern "C" void OnStopSignal(int signal) {
    if (g_received != 0) {
        // Asked twice: the default action, which ends the program.
        std::signal(signal, SIG_DFL);
        // The signal is blocked while its own handler runs, so the raised one takes effect when
        // the handler returns.
        std::raise(signal);
        return;
    }
    g_received = signal;
}

} // namespace

void StopSignals::Install() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls that can be restarted go on instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    std::signal(SIGXFSZ, SIG_IGN);
}

int StopSignals::Received() {
    return g_received;
}

std::string StopSignals::Name(int signal) {
    switch (signal) {
    case SIGINT:
        return "SIGINT";
    case SIGTERM:
        return "SIGTERM";
    default:
        return std::string("signal ") + std::to_string(signal);
    }
}

} // namespace game
