// edgewise-cli: the rules and the computer opponent from the command line.
//
//   edgewise-cli bestmove --difficulty hard --board ......./......./......./......./......./...R...
//   edgewise-cli evaluate --board BOARD --side opponent
//   edgewise-cli play --first hard --second easy --games 100 --seed 1
//   edgewise-cli demo
//
// Wrong input is reported on stderr with exit status 2.
#include "game/core/BoardNotation.h"
#include "game/core/MinMaxAlgorithm.h"
#include "game/core/Randomizer.h"
#include "tools/BotMatch.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <fmt/core.h>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace game {
namespace {

using Enums::AIDifficulty;
using Enums::TurnType;

// Exit status for refused input, whether the option parser or the board parser refuses it.
// Internal errors end with 1 instead.
constexpr int EXIT_BAD_INPUT = 2;
// Small enough for the int that receives the number of games, so the cast in AddWhole loses
// nothing.
constexpr std::uint64_t MAX_GAMES = 1'000'000;
// Each move fills one cell, so a match from the empty board cannot last longer than the board has
// cells: 42 for six rows of seven.
constexpr std::uint64_t MAX_DEMO_MOVES =
    Constants::GAMEBOARD_MAX_ROWS_COUNT * Constants::GAMEBOARD_MAX_COLUMNS_COUNT;

// The keys must be lower case, because AddChoice lowers the typed word before looking it up. A key
// with a capital would pass the check and then make at() throw.
const std::map<std::string, AIDifficulty> DIFFICULTIES{
    {"easy", AIDifficulty::Easy}, {"medium", AIDifficulty::Medium}, {"hard", AIDifficulty::Hard}};
const std::map<std::string, TurnType> SIDES{{"player", TurnType::PlayerTurn},
                                            {"opponent", TurnType::OpponentTurn}};

// A word option from a fixed set, stored as that word's value; the help shows the words only.
template <typename T>
CLI::Option* AddChoice(CLI::App& command, const std::string& name, T& value,
                       const std::map<std::string, T>& choices, const std::string& description) {
    // Only the words go to the membership check. They come in the map's sorted order, so easy is
    // followed by hard, then medium.
    std::vector<std::string> words;
    for (const auto& [word, choice] : choices) {
        words.push_back(word);
    }
    // The callback keeps references to value and choices, so both must outlive the parse. The
    // check runs before the callback and ignores case: HARD is accepted, lowered to hard and
    // found, so at() cannot miss.
    return command
        .add_option_function<std::string>(
            name,
            [&value, &choices](const std::string& word) { value = choices.at(CLI::detail::to_lower(word)); },
            description)
        ->check(CLI::IsMember(words, CLI::ignore_case))
        ->type_name("WORD");
}

// Parses the text only to learn whether it is well formed. CLI11 takes an empty string as
// acceptance and any other as the error message. The parsed board is dropped, and the command
// parses the text again when it runs.
CLI::Validator BoardValidator() {
    return CLI::Validator(
        [](std::string& text) {
            try {
                BoardNotation::Parse(text);
                return std::string();
            } catch (const BoardNotationError& error) {
                return std::string(error.what());
            }
        },
        "BOARD");
}

// A value quoted in a message, cut when long.
std::string Quote(const std::string& text) {
    // A text of 40 characters is shown whole; one of 41 keeps its first 40, followed by three
    // dots.
    constexpr std::size_t LONGEST = 40;
    return "'" + (text.size() <= LONGEST ? text : text.substr(0, LONGEST) + "...") + "'";
}

// Decimal digits only, without a sign, spaces or leading zeros, at most `max`.
std::optional<std::uint64_t> ParseWhole(const std::string& text, std::uint64_t max) {
    // The size test lets a lone 0 through while 007 is refused.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos ||
        (text.size() > 1 && text.front() == '0')) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    // from_chars reports overflow instead of wrapping: 18446744073709551616, one more than 64 bits
    // can hold, gives an error and so no value. Smaller numbers are then held against max.
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || ptr != end || value > max) {
        return std::nullopt;
    }
    return value;
}

// A whole-number option from `min` to `max`; anything else is refused with the value and the range.
template <typename T>
CLI::Option* AddWhole(CLI::App& command, const std::string& name, T& value, std::uint64_t min,
                      std::uint64_t max, const std::string& what, const std::string& description) {
    // The option is taken as text, so that ParseWhole and not the library decides what a number
    // looks like. The callback may dereference the result unchecked, because the check has already
    // accepted the same text with the same max. The cast serves both a plain int and an optional,
    // which it fills.
    return command
        .add_option_function<std::string>(
            name, [&value, max](const std::string& text) { value = static_cast<T>(*ParseWhole(text, max)); },
            fmt::format("{} ({} to {})", description, min, max))
        ->check(CLI::Validator(
            [min, max, what](std::string& text) {
                // The lambda owns copies of min, max and what, since it runs during the parse,
                // long after AddWhole has returned. For --games 0 the message begins: '0' is not a
                // number of games (a whole number from 1 to 1000000.
                const auto parsed = ParseWhole(text, max);
                return parsed && *parsed >= min ? std::string()
                                                : fmt::format("{} is not {} (a whole number from {} to {}: "
                                                              "digits only, no sign or leading zero)",
                                                              Quote(text), what, min, max);
            },
            ""))
        ->type_name("N");
}

// The optional stays empty unless the option is given, which keeps an explicit seed of 0 apart
// from no seed at all.
void AddSeedOption(CLI::App& command, std::optional<std::uint64_t>& seed) {
    AddWhole(command, "--seed", seed, 0, std::numeric_limits<std::uint64_t>::max(), "a seed",
             "Seed of the random source for a repeatable run, fresh when not given");
}

// Without a seed the random source is left as it is.
void ApplySeed(const std::optional<std::uint64_t>& seed) {
    if (seed) {
        Randomizer::SetSeed(*seed);
    }
}

// Scores are whole numbers (line weights, or the float win scores); printed without a fraction.
std::string FormatScore(float score) {
    if (std::isinf(score)) {
        return score > 0 ? "inf" : "-inf";
    }
    return fmt::format("{:.0f}", static_cast<double>(score));
}

nlohmann::json ScoreToJson(float score) {
    if (!std::isfinite(score)) {
        return nullptr; // JSON has no infinity; only Easy refusing every move leaves one
    }
    // Written as an integer, so that a score of 12 appears as 12 and not as 12.0.
    return static_cast<std::int64_t>(score);
}

// Gives the arrow's name and its line index, as in TopColumn 3.
std::string DescribeMove(const Move& move) {
    return fmt::format("{} {}", Enums::GetEnumName(move.arrowType), move.GetLineIndex());
}

std::string_view BotName(AIDifficulty difficulty) {
    return Enums::GetEnumName(difficulty);
}

void PrintBoard(const Board& board) {
    // Row and column numbers around the grid, so that "TopColumn 3" or "5,3" can be found at a glance.
    std::string text = "    ";
    // The four spaces before the column numbers match the start of each row below: two spaces, the
    // row digit and a space. Numbers and cells both take a space and one character, so the columns
    // line up as long as the indices have one digit.
    for (int c = 0; c < board.GetColumnsCount(); ++c) {
        text += fmt::format(" {}", c);
    }
    text += "\n";
    for (int r = 0; r < board.GetRowsCount(); ++r) {
        text += fmt::format("  {} ", r);
        for (int c = 0; c < board.GetColumnsCount(); ++c) {
            text += ' ';
            text += BoardNotation::ToChar(board.GetCell({r, c}));
        }
        text += "\n";
    }
    // Goes to the same stdout stream as the fmt output around it, so grids and text keep their
    // order.
    std::fputs(text.c_str(), stdout);
}

// Why a board has no move to choose, or nothing when it has: a side already has four in a line, or
// every arrow's first cell is taken.
std::optional<std::string> WhyFinished(const Board& board) {
    // A board typed in by hand can hold a line for each side, so both are tested before a winner
    // is named. Wins come before the arrow test, so a full board with a line is reported as won.
    const bool red = board.IsWinningMove(TurnType::OpponentTurn);
    const bool yellow = board.IsWinningMove(TurnType::PlayerTurn);
    if (red && yellow) {
        return fmt::format("won by {} and {}", BoardNotation::OPPONENT, BoardNotation::PLAYER);
    }
    if (red || yellow) {
        return fmt::format("won by {}", red ? BoardNotation::OPPONENT : BoardNotation::PLAYER);
    }
    if (board.GetValidMoves().empty()) {
        return std::string("no open arrow");
    }
    return std::nullopt;
}

int RunBestMove(AIDifficulty difficulty, const std::string& boardText, bool json) {
    const Board board = BoardNotation::Parse(boardText);
    // A finished board is a fair question with no move for an answer.
    if (const auto finished = WhyFinished(board)) {
        if (json) {
            // ordered_json prints keys in the order they were added; the plain json type would
            // sort them. The finished key appears only in this answer.
            nlohmann::ordered_json out;
            out["arrowType"] = nullptr;
            out["line"] = nullptr;
            out["score"] = nullptr;
            out["finished"] = *finished;
            fmt::print("{}\n", out.dump());
        } else if (finished->starts_with("won")) {
            fmt::print("none: the board is already {}\n", *finished);
        } else {
            fmt::print("none: no arrow is open (every edge cell is taken)\n");
        }
        return 0;
    }
    const SearchResult result = MinMaxAlgorithm::FindBestMove(board, difficulty);
    if (json) {
        nlohmann::ordered_json out;
        // The wrapping in ordered_json gives both branches of the conditional a common type, with
        // nullptr becoming JSON null. The move is optional, so a search may come back without one
        // even on an open board.
        out["arrowType"] =
            result.move ? nlohmann::ordered_json(Enums::GetEnumName(result.move->arrowType)) : nullptr;
        out["line"] = result.move ? nlohmann::ordered_json(result.move->GetLineIndex()) : nullptr;
        out["score"] = ScoreToJson(result.score);
        fmt::print("{}\n", out.dump());
    } else {
        fmt::print("{}\n", result.move ? DescribeMove(*result.move) : "none");
    }
    return 0;
}

// Scores the position as it stands, with no search and no test for a finished game.
int RunEvaluate(const std::string& boardText, TurnType side) {
    const Board board = BoardNotation::Parse(boardText);
    fmt::print("{}\n", FormatScore(board.CalculateScore(side)));
    return 0;
}

int RunPlay(AIDifficulty first, AIDifficulty second, int games) {
    // The first bot plays the computer's side (R), the second the player's (Y); the first bot starts the
    // odd-numbered games.
    const bool interactive = isatty(fileno(stderr));
    // Counted from the first bot's point of view. It plays the opponent's side, so OpponentWon is
    // a win here and PlayerWon a loss.
    int wins = 0;
    int draws = 0;
    int losses = 0;
    long long moves = 0;
    for (int game = 0; game < games; ++game) {
        // The index counts from 0, so an even index is an odd-numbered game. Each pass builds a
        // new match and with it a new board.
        BotMatch match(first, second, game % 2 == 0 ? TurnType::OpponentTurn : TurnType::PlayerTurn);
        // Ends because each turn fills a cell, and the match becomes a draw at the latest when no
        // empty cell is left.
        while (!match.IsOver()) {
            match.PlayNextTurn();
        }
        moves += match.GetMovesCount();
        switch (match.GetOutcome()) {
        case BotMatch::Outcome::OpponentWon:
            ++wins;
            break;
        case BotMatch::Outcome::PlayerWon:
            ++losses;
            break;
        // Only draws arrive here, since the loop above does not leave a match in progress.
        default:
            ++draws;
            break;
        }
        const int played = game + 1;
        // A terminal gets an update after each game, other outputs about ten in all: 250 games
        // report every 25. With fewer than ten games the division gives 0, and max raises it to 1
        // to avoid a remainder by zero. The test for the last game covers totals such as 105,
        // where the step of 10 misses the end.
        if (interactive || played == games || played % std::max(1, games / 10) == 0) {
            // On a terminal the carriage return rewrites one line, and only the last game ends it.
            // The numbers never shrink, so each text fully covers the one before.
            std::fprintf(stderr, "%sgame %d/%d: %d wins, %d draws, %d losses%s", interactive ? "\r" : "",
                         played, games, wins, draws, losses, interactive && played < games ? "" : "\n");
            std::fflush(stderr);
        }
    }
    // The summary goes to stdout and the progress to stderr, so redirected output holds the
    // results alone.
    fmt::print("{} (first) against {} (second), {} games, the first bot starting every other game\n",
               BotName(first), BotName(second), games);
    fmt::print("first bot: {} wins, {} draws, {} losses\n", wins, draws, losses);
    // The option's minimum of 1 keeps this from dividing by zero.
    fmt::print("mean moves per game: {:.1f}\n", static_cast<double>(moves) / games);
    return 0;
}

int RunDemo(int maxMoves) {
    BotMatch match(AIDifficulty::Hard, AIDifficulty::Easy, TurnType::OpponentTurn);
    fmt::print("Edgewise: the Hard bot (R) against the Easy bot (Y), from an empty board.\n\n");
    PrintBoard(match.GetBoard());
    // Stops at the move limit or at the end of the match, whichever comes first; PlayNextTurn
    // would throw after the end.
    for (int move = 1; move <= maxMoves && !match.IsOver(); ++move) {
        const BotMatch::Turn turn = match.PlayNextTurn();
        const char token =
            turn.side == TurnType::OpponentTurn ? BoardNotation::OPPONENT : BoardNotation::PLAYER;
        // The bot is looked up by turn.side, because the match has already passed the move on and
        // GetSideToMove would name the other bot.
        fmt::print("\nMove {}: {} ({}) plays {}, landing on {}\n", move, BotName(match.GetBot(turn.side)),
                   token, DescribeMove(turn.move), turn.landing.ToString());
        PrintBoard(match.GetBoard());
    }
    switch (match.GetOutcome()) {
    case BotMatch::Outcome::OpponentWon:
        fmt::print("\nThe Hard bot wins after {} moves.\n", match.GetMovesCount());
        break;
    case BotMatch::Outcome::PlayerWon:
        fmt::print("\nThe Easy bot wins after {} moves.\n", match.GetMovesCount());
        break;
    case BotMatch::Outcome::Draw:
        fmt::print("\nDraw after {} moves.\n", match.GetMovesCount());
        break;
    // The move limit came first, so the position is printed in one line of board notation instead
    // of a result.
    case BotMatch::Outcome::InProgress:
        fmt::print("\nBoard: {}\n", BoardNotation::Format(match.GetBoard()));
        break;
    }
    return 0;
}

int Main(int argc, char** argv) {
    CLI::App app{"Edgewise rules and computer opponent.\nBoards are six rows of seven cells, top row first, "
                 "separated by '/': '.' empty, 'Y' the player's token, 'R' the computer's token.\nRows count "
                 "from 0 at the top, columns from 0 at the left, in moves, messages and the demo's grid."};

    // The options write into these locals through references, so they are declared here and
    // outlive the parse. The seed serves three commands and boardText two.
    std::optional<std::uint64_t> seed;
    AIDifficulty difficulty = AIDifficulty::Hard;
    std::string boardText;
    bool json = false;
    CLI::App* bestMove = app.add_subcommand("bestmove", "The move the computer (R, to move) chooses");
    AddChoice(*bestMove, "--difficulty", difficulty, DIFFICULTIES, "easy, medium or hard")->required();
    bestMove
        ->add_option("--board", boardText,
                     "The position, e.g. ......./......./......./......./......./...R...")
        ->required()
        ->check(BoardValidator());
    bestMove->add_flag("--json", json,
                       "Print {\"arrowType\", \"line\", \"score\"} (score null when infinite)");
    AddSeedOption(*bestMove, seed);

    TurnType side = TurnType::OpponentTurn;
    CLI::App* evaluate = app.add_subcommand("evaluate", "The static score of a position for one side");
    evaluate->add_option("--board", boardText, "The position")->required()->check(BoardValidator());
    AddChoice(*evaluate, "--side", side, SIDES, "player (Y) or opponent (R)")->required();

    AIDifficulty first = AIDifficulty::Hard;
    AIDifficulty second = AIDifficulty::Easy;
    // The 0 is never played: --games is required with play and starts at 1.
    int games = 0;
    CLI::App* play = app.add_subcommand("play", "A series of bot-against-bot matches from the empty board");
    AddChoice(*play, "--first", first, DIFFICULTIES, "The first bot, playing R: easy, medium or hard")
        ->required();
    AddChoice(*play, "--second", second, DIFFICULTIES, "The second bot, playing Y: easy, medium or hard")
        ->required();
    AddWhole(*play, "--games", games, 1, MAX_GAMES, "a number of games",
             "Number of matches; the bots take turns starting")
        ->required();
    AddSeedOption(*play, seed);

    // Must agree with the default named in the help text of --moves.
    int demoMoves = 10;
    CLI::App* demo = app.add_subcommand("demo", "The Hard bot's first moves against Easy, board by board");
    AddWhole(*demo, "--moves", demoMoves, 1, MAX_DEMO_MOVES, "a number of moves",
             "How many moves to show (default 10)");
    AddSeedOption(*demo, seed);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // exit prints the help or the error and returns the library's own code. Help gives 0 and
        // stays 0; the various error codes all become 2.
        const int status = app.exit(error);
        return status == 0 ? 0 : EXIT_BAD_INPUT;
    }

    // Comes before the commands, so that the seed is set before any search starts.
    ApplySeed(seed);
    if (bestMove->parsed()) {
        return RunBestMove(difficulty, boardText, json);
    }
    if (evaluate->parsed()) {
        return RunEvaluate(boardText, side);
    }
    if (play->parsed()) {
        return RunPlay(first, second, games);
    }
    if (demo->parsed()) {
        return RunDemo(demoMoves);
    }
    // Reached when no command was given, as the parser is not told that one is required.
    std::fprintf(stderr, "A command is required: bestmove, evaluate, play or demo\nRun with --help for more "
                         "information.\n");
    return EXIT_BAD_INPUT;
}

} // namespace
} // namespace game

// Turns exceptions into exit statuses. Handlers are tried in order, so the board error stands
// before the general one and gives 2. Anything else derived from std::exception, such as the
// logic_error thrown by BotMatch, ends as an internal error with 1.
int main(int argc, char** argv) {
    try {
        return game::Main(argc, argv);
    } catch (const game::BoardNotationError& error) {
        std::fprintf(stderr, "edgewise-cli: %s\n", error.what());
        return game::EXIT_BAD_INPUT;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "edgewise-cli: internal error: %s\n", error.what());
        return 1;
    }
}
