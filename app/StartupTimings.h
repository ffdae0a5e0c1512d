#pragma once
// How long the program takes to come up, for --print-timings and the start-up benchmark: process start
// to the first frame drawn, the game scene's build to its first frame, process start to that frame
// (wall time, and the game time that had passed, which headless runs simulate instead of waiting), and
// the peak memory of the process.
#include <chrono>
#include <optional>
#include <ostream>

namespace game {

class StartupTimings {
public:
    using Clock = std::chrono::steady_clock;

    // The moment the program's static data was set up: as close to the process start as we can see.
    static Clock::time_point ProcessStart();

    // Call when a frame has been drawn; `gameSceneActive` when the game scene is the active scene.
    void FrameDrawn(bool gameSceneActive, double gameSeconds);
    // Call when the game scene starts being built.
    void GameSceneBuildStarted();

    bool GameSceneReached() const { return _gameFrame.has_value(); }
    // Lines of the form "timing: <what> <value> <unit>", one per figure.
    void Print(std::ostream& out) const;
    // The largest resident set of the process so far, in bytes (getrusage).
    static long PeakMemoryBytes();

private:
    std::optional<Clock::time_point> _firstFrame, _gameBuild, _gameFrame;
    double _gameFrameGameSeconds = 0;
};

} // namespace game
