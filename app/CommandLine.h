#pragma once
// The command line of `edgewise`, parsed with CLI11. Help goes to stdout with status 0; a bad flag or
// value is named on stderr with status 2.
#include "app/LaunchOptions.h"

#include <optional>

namespace game {

class CommandLine {
public:
    static constexpr int EXIT_BAD_INPUT = 2;
    // The longest runs --frames and --seconds ask for (about 19 and 11 days at 60 frames a second),
    // and the largest side of --size.
    static constexpr long MAX_FRAMES = 100'000'000;
    static constexpr int MAX_SECONDS = 1'000'000;
    static constexpr int MAX_SIDE = 16384;

    // The options, or the status to exit with at once (help shown, or bad input reported).
    struct Result {
        std::optional<LaunchOptions> options;
        int exitStatus = 0;
    };

    static Result Parse(int argc, const char* const* argv);
};

} // namespace game
