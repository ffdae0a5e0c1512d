#include "app/CommandLine.h"

#include "game/core/Config.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdio>
#include <map>

namespace game {

namespace {

// "1080x1920" -> (1080, 1920); sides from 1 to 16384.
std::optional<std::pair<int, int>> ParseSize(const std::string& text) {
    const auto x = text.find('x');
    if (x == std::string::npos)
        return std::nullopt;
    int w = 0, h = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto [wEnd, wErr] = std::from_chars(begin, begin + x, w);
    auto [hEnd, hErr] = std::from_chars(begin + x + 1, end, h);
    if (wErr != std::errc() || hErr != std::errc() || wEnd != begin + x || hEnd != end)
        return std::nullopt;
    if (w < 1 || h < 1 || w > 16384 || h > 16384)
        return std::nullopt;
    return std::make_pair(w, h);
}

} // namespace

CommandLine::Result CommandLine::Parse(int argc, const char* const* argv) {
    LaunchOptions o;
    CLI::App app{"Edgewise: four in a line on a board fed by arrows.\n"
                 "Without options the game opens its window; --headless runs it without one.",
                 "edgewise"};
    app.add_flag("--headless", o.headless, "Run without a window, frame by frame (1/60 s steps, no waiting)");
    double seconds = 0;
    long frames = 0;
    auto* secondsOption =
        app.add_option("--seconds", seconds, "Stop after S seconds of game time")->check(CLI::PositiveNumber);
    auto* framesOption =
        app.add_option("--frames", frames, "Stop after N frames")->check(CLI::Range(1L, 100'000'000L));
    secondsOption->excludes(framesOption);
    app.add_option("--screenshot", o.screenshot, "Write the last frame as PNG to FILE when the game stops");
    app.add_option("--data-dir", o.dataDir, "User data folder (default $XDG_DATA_HOME/edgewise)");
    app.add_option("--config", o.configFile, "Settings file (default config/edgewise.json)");
    std::vector<std::string> sets;
    app.add_option("--set", sets, "Override a setting: --set key=value (repeatable)")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                const auto eq = text.find('=');
                if (eq == std::string::npos || eq == 0)
                    return "expected key=value, got '" + text + "'";
                return {};
            },
            "KEY=VALUE"));
    // Every setting also has a flag of its own name.
    std::map<std::string, std::string> perKey;
    for (const auto& [key, value] : Config::Defaults()) {
        (void)value;
        app.add_option("--" + key, perKey[key], "Setting '" + key + "'")->group("Settings");
    }
    app.add_option("--script", o.script, "Run an automation script (see the README) and exit with its result")
        ->check(CLI::ExistingFile);
    app.add_flag("--gallery", o.gallery, "Open the gallery of widgets, popups, art and sounds");
    app.add_option("--export-sounds", o.exportSoundsDir,
                   "Write every synthesised clip as WAV into DIR and exit");
    std::string size;
    app.add_option("--size", size, "Headless output size WxH (default 1080x1920)")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                return ParseSize(text) ? std::string()
                                       : "expected WxH with sides 1..16384, got '" + text + "'";
            },
            "WxH"));
    app.add_flag("--print-timings", o.printTimings, "Print start-up timings and peak memory on stdout");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        const int status = app.exit(error);
        return {std::nullopt, status == 0 ? 0 : EXIT_BAD_INPUT};
    }
    if (secondsOption->count())
        o.seconds = seconds;
    if (framesOption->count())
        o.frames = frames;
    if (!size.empty()) {
        auto wh = ParseSize(size);
        o.width = wh->first;
        o.height = wh->second;
    }
    for (const auto& [key, value] : Config::Defaults()) {
        (void)value;
        if (app.get_option("--" + key)->count())
            o.settings.emplace_back(key, perKey[key]);
    }
    for (const std::string& s : sets) {
        const auto eq = s.find('=');
        o.settings.emplace_back(s.substr(0, eq), s.substr(eq + 1));
    }
    return {std::move(o), 0};
}

} // namespace game
