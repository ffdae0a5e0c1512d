#pragma once
// SIGINT and SIGTERM ask the game to stop: the handler only records the signal, and the frame loop and
// the script runner see it at the end of the frame and stop through the same shutdown as closing the
// window (destruction hooks, screenshot, timings). A second signal while the first is pending ends the
// program at once, for a shutdown that hangs.
#include <string>

namespace game {

class StopSignals {
public:
    StopSignals() = delete;

    // Installs the handlers (and ignores SIGXFSZ, so a file-size limit is a failed write, not a crash).
    static void Install();
    // The signal received, or 0.
    static int Received();
    // "SIGINT", "SIGTERM".
    static std::string Name(int signal);
};

} // namespace game
