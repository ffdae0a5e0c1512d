#pragma once
// What the command line asked the program to do.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace game {

struct LaunchOptions {
    static constexpr int DEFAULT_HEADLESS_WIDTH = 1080;
    static constexpr int DEFAULT_HEADLESS_HEIGHT = 1920;

    bool headless = false;
    std::optional<double> seconds; // stop after this much game time
    std::optional<long> frames;    // stop after this many frames
    std::string screenshot;        // the last frame as PNG when the program stops
    std::string screenshotDir;     // relative screenshot names are under it; empty: the current folder
    std::string dataDir;           // empty: the default user data folder
    std::string configFile;        // empty: config/edgewise.json found beside the program
    std::string assetsDir;         // empty: the assets folder found beside the program
    std::vector<std::pair<std::string, std::string>> settings; // --set key=value, in order
    std::string script;                                        // an automation script to run
    bool gallery = false;
    std::string exportSoundsDir;
    int width = DEFAULT_HEADLESS_WIDTH; // headless output size
    int height = DEFAULT_HEADLESS_HEIGHT;
    bool printTimings = false;
    std::optional<std::uint64_t> seed;   // the game's random source seeded so, for repeatable runs
    std::int64_t clockOffsetSeconds = 0; // the game's clock (and the embedded service's) moved so
};

} // namespace game
