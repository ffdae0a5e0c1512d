/*
 * Records a few moments of the start-up on the steady clock and prints the differences between
 * them. Each moment is kept only the first time it is reported, so the calls may be repeated every
 * frame or for every scene build without disturbing the figures.
 */
#include "app/StartupTimings.h"

#include <fmt/format.h>
#include <sys/resource.h>

namespace game {

namespace {
// Initialised with the program's static data, before main.
const StartupTimings::Clock::time_point PROCESS_START = StartupTimings::Clock::now();

double Seconds(StartupTimings::Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}
} // namespace

StartupTimings::Clock::time_point StartupTimings::ProcessStart() {
    return PROCESS_START;
}

// One clock reading serves both marks, so when the very first frame already shows the game scene
// the two times are identical.
void StartupTimings::FrameDrawn(bool gameSceneActive, double gameSeconds) {
    const auto now = Clock::now();
    if (!_firstFrame)
        _firstFrame = now;
    if (gameSceneActive && !_gameFrame) {
        _gameFrame = now;
        // Stored together with the wall time, so both figures on the printed line describe the
        // same frame.
        _gameFrameGameSeconds = gameSeconds;
    }
}

void StartupTimings::GameSceneBuildStarted() {
    if (!_gameBuild)
        _gameBuild = Clock::now();
}

long StartupTimings::PeakMemoryBytes() {
    // Zeroed first, so that a failing getrusage gives 0 instead of an undefined value.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss * 1024L; // Linux reports kilobytes
}

void StartupTimings::Print(std::ostream& out) const {
    if (_firstFrame)
        out << fmt::format("timing: first-frame {:.4f} s\n", Seconds(*_firstFrame - PROCESS_START));
    // Needs both marks; a run that never reported a build start leaves this line out.
    if (_gameBuild && _gameFrame)
        out << fmt::format("timing: game-scene-build-to-frame {:.4f} s\n",
                           Seconds(*_gameFrame - *_gameBuild));
    if (_gameFrame)
        out << fmt::format("timing: game-scene-first-frame {:.4f} s wall, at {:.3f} s game time\n",
                           Seconds(*_gameFrame - PROCESS_START), _gameFrameGameSeconds);
    else
        out << "timing: game-scene-first-frame not reached\n";
    // Bytes to MiB: 51200 kilobytes are 52428800 bytes, printed as 50.0.
    out << fmt::format("timing: peak-memory {:.1f} MiB\n", PeakMemoryBytes() / (1024.0 * 1024.0));
}

} // namespace game
