/*
 * Turns the argument list into a LaunchOptions, or into an exit status when help was shown or
 * input refused. Parse declares the options with CLI11, and values with rules of their own stay
 * plain text while CLI11 runs the checks. The small parsers serve twice: inside a check, to accept
 * a value or name the problem, and after the parse, to convert the accepted text. The second use
 * relies on the first, so a check must not accept what its parser refuses.
 */
#include "app/CommandLine.h"

#include "engine/core/Duration.h"
#include "game/core/Config.h"

#include <CLI/CLI.hpp>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fmt/format.h>
#include <map>

namespace game {

namespace {

// "1080x1920" -> (1080, 1920); sides from 1 to MAX_SIDE, digits only.
std::optional<std::pair<int, int>> ParseSize(const std::string& text) {
    const auto x = text.find('x');
    if (x == std::string::npos)
        return std::nullopt;
    int w = 0, h = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    // from_chars stops at the first character it cannot use, so the end pointers show whether a
    // whole side was read: "10x20x5" splits at the first x, the height stops after 20, and hEnd
    // falls short of the end.
    auto [wEnd, wErr] = std::from_chars(begin, begin + x, w);
    auto [hEnd, hErr] = std::from_chars(begin + x + 1, end, h);
    if (wErr != std::errc() || hErr != std::errc() || wEnd != begin + x || hEnd != end)
        return std::nullopt;
    // from_chars accepts a minus sign for int, so "-5x10" gets this far and fails on the lower
    // bound.
    if (w < 1 || h < 1 || w > CommandLine::MAX_SIDE || h > CommandLine::MAX_SIDE)
        return std::nullopt;
    return std::make_pair(w, h);
}

// A value quoted in a message: long values are cut, so that a pasted page stays one readable line.
std::string Quote(const std::string& text) {
    constexpr size_t LONGEST = 40;
    return "'" + (text.size() <= LONGEST ? text : text.substr(0, LONGEST) + "...") + "'";
}

// Plain decimal digits with an optional fraction and exponent: no sign, hex, infinity or NaN.
std::optional<double> ParseSeconds(const std::string& text) {
    // from_chars itself would take "inf", "nan" and a leading minus. The character set drops the
    // words and the test of the first character drops the sign; a sign may still follow an
    // exponent, as in "1e-3".
    if (text.empty() || text.find_first_not_of("0123456789.eE+-") != std::string::npos ||
        (!std::isdigit(static_cast<unsigned char>(text.front())) && text.front() != '.'))
        return std::nullopt;
    double value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // "1.2.3" stops after 1.2 and fails on the pointer; "1e999" fails on the error code.
    if (ec != std::errc() || ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Digits only, at most `max`.
std::optional<long> ParseCount(const std::string& text, long max) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    long value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // A number too large for long gives an error code instead of wrapping. Zero passes, so
    // FramesProblem sets the lower bound.
    if (ec != std::errc() || ptr != end || value > max)
        return std::nullopt;
    return value;
}

// CLI11's convention for checks: an empty string accepts the value, other text is the error
// message. Zero is refused here, since ParseSeconds lets it through.
std::string SecondsProblem(const std::string& text) {
    const auto s = ParseSeconds(text);
    if (s && *s > 0 && *s <= CommandLine::MAX_SECONDS)
        return {};
    return fmt::format("{} is not a number of seconds (0 < S ≤ {})", Quote(text), CommandLine::MAX_SECONDS);
}

std::string FramesProblem(const std::string& text) {
    const auto n = ParseCount(text, CommandLine::MAX_FRAMES);
    if (n && *n >= 1)
        return {};
    return fmt::format("{} is not a whole number of frames (1 ≤ N ≤ {})", Quote(text),
                       CommandLine::MAX_FRAMES);
}

// The empty description keeps the check from adding text to the option's type name in the help.
CLI::Validator Check(std::string (*problem)(const std::string&)) {
    return CLI::Validator([problem](std::string& text) { return problem(text); }, "");
}

// Only the pointer is captured, so the text must outlive the check; the callers pass string
// literals.
CLI::Validator NotEmpty(const char* what) {
    return CLI::Validator(
        [what](std::string& text) {
            return text.empty() ? fmt::format("the {} is empty", what) : std::string();
        },
        "");
}

// A seed: a whole number that fits 64 bits, no sign.
std::optional<std::uint64_t> ParseSeed(const std::string& text) {
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars takes no minus sign for an unsigned type, so "-1" is refused instead of wrapping
    // to a huge seed.
    if (text.empty() || ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

} // namespace

// CLI11 keeps references to the variables bound below and fills them during app.parse, so they
// must stay alive and in place until then.
CommandLine::Result CommandLine::Parse(int argc, const char* const* argv) {
    LaunchOptions o;
    CLI::App app{"Edgewise: four in a line on a board fed by arrows.\n"
                 "Without options the game opens its window; --headless runs it without one.",
                 "edgewise"};
    app.add_flag("--headless", o.headless, "Run without a window, frame by frame (1/60 s steps, no waiting)");
    std::string seconds, frames;
    auto* secondsOption =
        app.add_option("--seconds", seconds,
                       fmt::format("Stop after S seconds of game time (0 < S ≤ {})", MAX_SECONDS))
            ->check(Check(SecondsProblem))
            ->type_name("S");
    auto* framesOption =
        app.add_option("--frames", frames, fmt::format("Stop after N frames (1 ≤ N ≤ {})", MAX_FRAMES))
            ->check(Check(FramesProblem))
            ->type_name("N");
    // Giving both is a parse error, so at most one of the two limits is set below.
    secondsOption->excludes(framesOption);
    app.add_option("--screenshot", o.screenshot, "Write the last frame as PNG to FILE when the game stops")
        ->check(NotEmpty("file name"));
    app.add_option("--screenshot-dir", o.screenshotDir,
                   "Folder that relative screenshot names (--screenshot, a script's screenshot) are under "
                   "(default: the current folder)")
        ->check(NotEmpty("folder name"))
        ->check(CLI::ExistingDirectory);
    app.add_option("--data-dir", o.dataDir, "User data folder (default $XDG_DATA_HOME/edgewise)")
        ->check(NotEmpty("folder name"));
    app.add_option("--config", o.configFile, "Settings file (default config/edgewise.json)")
        ->check(NotEmpty("file name"));
    app.add_option("--assets", o.assetsDir,
                   "Assets folder (default: the one installed or built with the program)")
        ->check(NotEmpty("folder name"));
    std::vector<std::string> sets;
    app.add_option("--set", sets, "Override a setting: --set key=value (repeatable)")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                const auto eq = text.find('=');
                // "=5" is refused for want of a key, while "key=" passes with an empty value.
                // Whether the key exists is not checked here.
                if (eq == std::string::npos || eq == 0)
                    return "expected key=value, got '" + text + "'";
                return {};
            },
            "KEY=VALUE"));
    // Every setting also has a flag of its own name.
    std::map<std::string, std::string> perKey;
    for (const auto& [key, value] : Config::Defaults()) {
        (void)value;
        // CLI11 holds a reference to perKey[key], which stays valid because std::map does not move
        // its elements on insertion. A setting must not share its name with another option: CLI11
        // throws on a duplicate, and this runs before the try block.
        app.add_option("--" + key, perKey[key], "Setting '" + key + "'")->group("Settings");
    }
    app.add_option("--script", o.script, "Run an automation script (see the README) and exit with its result")
        ->check(CLI::ExistingFile);
    app.add_flag("--gallery", o.gallery, "Open the gallery of widgets, popups, art and sounds");
    app.add_option("--export-sounds", o.exportSoundsDir,
                   "Write every synthesised clip as WAV into DIR and exit")
        ->check(NotEmpty("folder name"));
    std::string size;
    app.add_option("--size", size,
                   fmt::format("Headless output size WxH (default 1080x1920, sides 1 to {})", MAX_SIDE))
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                return ParseSize(text) ? std::string()
                                       : fmt::format("{} is not a size WxH (whole sides from 1 to {})",
                                                     Quote(text), MAX_SIDE);
            },
            "WxH"));
    app.add_flag("--print-timings", o.printTimings, "Print start-up timings and peak memory on stdout");
    std::string seed;
    auto* seedOption =
        app.add_option(
               "--seed", seed,
               "Seed the game's random choices (coin tosses, nicknames, the computer's moves, the embedded "
               "service's default names) so that a run can be repeated")
            ->check(CLI::Validator(
                [](std::string& text) -> std::string {
                    return ParseSeed(text)
                               ? std::string()
                               : "expected a whole number from 0 to 18446744073709551615, got " + Quote(text);
                },
                "N"));
    std::string clockOffset;
    auto* clockOffsetOption =
        app.add_option("--clock-offset", clockOffset,
                       "Start with the game's clock, and the embedded online service's, moved by a duration "
                       "(25h, -3d, 14d2h, 90s)")
            ->check(CLI::Validator(
                [](std::string& text) -> std::string {
                    return engine::Duration::ParseSeconds(text)
                               ? std::string()
                               : fmt::format("{} is not a duration ({})", Quote(text),
                                             engine::Duration::FORM);
                },
                "DURATION"));

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // app.exit prints the help or the error and returns CLI11's own code: 0 for help, while
        // its various error codes all become EXIT_BAD_INPUT.
        const int status = app.exit(error);
        return {std::nullopt, status == 0 ? 0 : EXIT_BAD_INPUT};
    }
    if (secondsOption->count())
        o.seconds = ParseSeconds(seconds);
    if (framesOption->count())
        o.frames = ParseCount(frames, MAX_FRAMES);
    if (seedOption->count())
        o.seed = ParseSeed(seed);
    // The dereference relies on the check having accepted the same text.
    if (clockOffsetOption->count())
        o.clockOffsetSeconds = *engine::Duration::ParseSeconds(clockOffset);
    // The check refuses an empty size, so an empty string here means the option was absent, and
    // ParseSize cannot fail inside.
    if (!size.empty()) {
        auto wh = ParseSize(size);
        o.width = wh->first;
        o.height = wh->second;
    }
    for (const auto& [key, value] : Config::Defaults()) {
        (void)value;
        // Tested by count, not by content, so that a setting given as empty is still passed on.
        if (app.get_option("--" + key)->count())
            o.settings.emplace_back(key, perKey[key]);
    }
    // Appended after the flags: GameProgram::Prepare applies the list in order, so for the same
    // key --set comes last, wherever it stood on the command line.
    for (const std::string& s : sets) {
        // Splitting at the first '=' lets a value contain more of them: "a=b=c" sets a to "b=c".
        const auto eq = s.find('=');
        o.settings.emplace_back(s.substr(0, eq), s.substr(eq + 1));
    }
    return {std::move(o), 0};
}

} // namespace game
