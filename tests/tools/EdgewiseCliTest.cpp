// The command-line tool as a user runs it: output, exit status and the messages for wrong input.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

// One finished run of the tool. The status is its exit code, or -1 when the shell did not exit
// normally; both streams are kept whole, so tests can compare them byte for byte.
struct CliRun {
    int status;
    std::string out;
    std::string err;
};

// A file that cannot be opened reads as an empty string, just like an empty one, so a caller
// cannot tell the two apart.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the tool through the shell and waits for it. The arguments are pasted in unquoted, so the
// shell splits them into words and strips quotes: "demo --seed ' 5'" hands over " 5" as one
// argument, and '' hands over an empty one.
CliRun RunCli(const std::string& arguments) {
    // The hash of the arguments keeps the captures of different commands apart. A repeated command
    // gets the same path again, which works because the earlier run removed its directory before
    // returning.
    const auto dir =
        std::filesystem::temp_directory_path() /
        ("edgewise-cli-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
         std::to_string(std::hash<std::string>{}(arguments)));
    std::filesystem::create_directories(dir);
    // The program path and both capture paths are in single quotes so that spaces in them survive
    // the shell.
    const std::string command = std::string("'") + EDGEWISE_CLI + "' " + arguments + " >'" +
                                (dir / "out").string() + "' 2>'" + (dir / "err").string() + "'";
    const int raw = std::system(command.c_str());
    // The raw value is a wait status, not an exit code (on Linux exit code 2 arrives as 512),
    // hence the macros. Both files must be read before the directory is removed.
    CliRun run{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile(dir / "out"), ReadFile(dir / "err")};
    std::filesystem::remove_all(dir);
    return run;
}

// Six rows of seven cells, row 0 first. The last row holds R in columns 0 to 2, so a token in
// column 3 completes RRRR; that is why bestmove answers TopColumn 3.
constexpr const char* THREE_IN_A_ROW = "......./......./......./......./......./RRR....";

TEST(EdgewiseCli, AnswersTheBestMoveAndTheScore) {
    struct Case {
        std::string arguments;
        std::string out;
    };
    // The JSON score is 1e14 as single precision holds it, 100000000376832. The first finished
    // board still has 20 empty cells inside, but its whole rim is taken. The two evaluate results,
    // -8 and 7, are not mirror images, so each side needs its own expected value.
    const std::vector<Case> cases{
        {std::string("bestmove --difficulty hard --board ") + THREE_IN_A_ROW, "TopColumn 3\n"},
        {std::string("bestmove --difficulty Medium --json --board ") + THREE_IN_A_ROW,
         "{\"arrowType\":\"TopColumn\",\"line\":3,\"score\":100000000376832}\n"},
        // Finished boards: a fair question without a move for an answer.
        {"bestmove --difficulty easy --board YRYRYRY/R.....R/Y.....Y/R.....R/Y.....Y/RYRYRYR",
         "none: no arrow is open (every edge cell is taken)\n"},
        {"bestmove --difficulty hard --json --board YRYRYRY/R.....R/Y.....Y/R.....R/Y.....Y/RYRYRYR",
         "{\"arrowType\":null,\"line\":null,\"score\":null,\"finished\":\"no open arrow\"}\n"},
        {"bestmove --difficulty hard --board ......./......./......./......./......./RRRR...",
         "none: the board is already won by R\n"},
        {"bestmove --difficulty easy --board ......Y/......Y/......Y/......Y/......./RRR....",
         "none: the board is already won by Y\n"},
        {"bestmove --difficulty hard --json --board ......Y/......Y/......Y/......Y/......./RRRR...",
         "{\"arrowType\":null,\"line\":null,\"score\":null,\"finished\":\"won by R and Y\"}\n"},
        // Seeds: every unsigned 64-bit value.
        {std::string("bestmove --difficulty hard --seed 0 --board ") + THREE_IN_A_ROW, "TopColumn 3\n"},
        {std::string("bestmove --difficulty hard --seed 18446744073709551615 --board ") + THREE_IN_A_ROW,
         "TopColumn 3\n"},
        {std::string("evaluate --side player --board ") + THREE_IN_A_ROW, "-8\n"},
        {std::string("evaluate --side opponent --board ") + THREE_IN_A_ROW, "7\n"},
    };
    // A finished board counts as an answer, so it too must exit with 0 and leave stderr empty.
    for (const auto& c : cases) {
        const CliRun run = RunCli(c.arguments);
        EXPECT_EQ(run.status, 0) << c.arguments << "\n" << run.err;
        EXPECT_EQ(run.out, c.out) << c.arguments;
        EXPECT_EQ(run.err, "") << c.arguments;
    }
}

TEST(EdgewiseCli, RefusesWrongInputWithAMessageAndStatus2) {
    struct Case {
        std::string arguments;
        std::string message;
    };
    // Several values sit one past a limit: 43 moves on a board of 42 cells, 1000001 games, and
    // 18446744073709551616, which is 2 to the 64th. Seed 010 is refused rather than read as 8 or
    // 10. The last case runs the tool with no arguments at all.
    const std::vector<Case> cases{
        // Rows and columns count from 0, as moves and the demo's grid do.
        {"bestmove --difficulty hard --board ......./..x..../......./......./......./.......",
         "row 1, column 2: unexpected character 'x'"},
        {"bestmove --difficulty hard --board ......./.......", "the board has 2 rows"},
        {"evaluate --side player --board ......../......./......./......./......./.......",
         "row 0 has 8 cells"},
        {std::string("bestmove --difficulty extreme --board ") + THREE_IN_A_ROW, "extreme not in"},
        {"bestmove --difficulty hard", "--board is required"},
        {std::string("evaluate --side nobody --board ") + THREE_IN_A_ROW, "nobody not in"},
        {"play --first hard --second easy --games 0",
         "--games: '0' is not a number of games (a whole number from 1 to 1000000"},
        {"play --first hard --second easy --games abc", "'abc' is not a number of games"},
        {"play --first hard --second easy --games 1e3", "'1e3' is not a number of games"},
        {"play --first hard --second easy --games 1000001", "'1000001' is not a number of games"},
        {"demo --moves 43", "--moves: '43' is not a number of moves (a whole number from 1 to 42"},
        {"play --first hard --games 3", "--second is required"},
        {"bestmove --difficulty hard --seed -4 --board " + std::string(THREE_IN_A_ROW),
         "--seed: '-4' is not a seed"},
        {"demo --seed 99999999999999999999999",
         "'99999999999999999999999' is not a seed (a whole number from 0 to 18446744073709551615"},
        {"demo --seed 18446744073709551616", "'18446744073709551616' is not a seed"},
        {"demo --seed +5", "'+5' is not a seed"},
        {"demo --seed ' 5'", "' 5' is not a seed"},
        {"demo --seed ''", "'' is not a seed"},
        {"demo --seed 010", "'010' is not a seed"},
        {"demo --seed 0x10", "'0x10' is not a seed"},
        {"demo --seed 1.5", "'1.5' is not a seed"},
        {"demo --seed " + std::string(300, '9'), "is not a seed"},
        {"teleport", "teleport"},
        {"", "A command is required"},
    };
    for (const auto& c : cases) {
        const CliRun run = RunCli(c.arguments);
        EXPECT_EQ(run.status, 2) << c.arguments;
        EXPECT_EQ(run.out, "") << c.arguments;
        // The message is searched for as a part of stderr, so wording around it may change without
        // breaking the case.
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.arguments << "\nstderr: " << run.err;
    }
}

TEST(EdgewiseCli, HasHelpOnEveryCommand) {
    // The trailing space keeps the command and --help separate words; the empty entry asks for the
    // help of the tool itself.
    for (const std::string command : {"", "bestmove ", "evaluate ", "play ", "demo "}) {
        const CliRun run = RunCli(command + "--help");
        EXPECT_EQ(run.status, 0) << command;
        EXPECT_NE(run.out.find("Usage:"), std::string::npos) << command;
    }
}

TEST(EdgewiseCli, PlaysASeriesWithProgressAndATally) {
    const CliRun run = RunCli("play --first hard --second easy --games 6 --seed 11");
    ASSERT_EQ(run.status, 0) << run.err;
    // Progress goes to stderr, which leaves stdout with nothing that would disturb the comparison
    // of two runs at the end.
    EXPECT_NE(run.err.find("game 6/6"), std::string::npos) << run.err;
    int wins = -1;
    int draws = -1;
    int losses = -1;
    double meanMoves = 0;
    const auto tally = run.out.find("first bot: ");
    // This has to stop the test: with npos, the pointer passed to sscanf below would lie outside
    // the string.
    ASSERT_NE(tally, std::string::npos) << run.out;
    ASSERT_EQ(std::sscanf(run.out.c_str() + tally, "first bot: %d wins, %d draws, %d losses", &wins, &draws,
                          &losses),
              3);
    EXPECT_EQ(wins + draws + losses, 6);
    const auto mean = run.out.find("mean moves per game: ");
    ASSERT_NE(mean, std::string::npos);
    // 21 is the length of "mean moves per game: "; stod then reads the number and stops at the
    // first character that does not belong to it.
    meanMoves = std::stod(run.out.substr(mean + 21));
    // The side that starts places its fourth token on move 7, after moves 1, 3 and 5, and 42 moves
    // fill the 6 by 7 board.
    EXPECT_GE(meanMoves, 7); // a side needs four tokens
    EXPECT_LE(meanMoves, 42);

    // The same seed plays the same series.
    EXPECT_EQ(RunCli("play --first hard --second easy --games 6 --seed 11").out, run.out);
}

TEST(EdgewiseCli, DemoShowsTheHardBotsFirstMovesBoardByBoard) {
    const CliRun run = RunCli("demo --seed 3");
    ASSERT_EQ(run.status, 0) << run.err;
    // Rows count from 0, so this is the last row of a board with nothing in it.
    EXPECT_NE(run.out.find("  5  . . . . . . .\n"), std::string::npos) << "starts from an empty board";
    EXPECT_NE(run.out.find("Move 1: Hard (R) plays "), std::string::npos);
    EXPECT_NE(run.out.find("Move 2: Easy (Y) plays "), std::string::npos);
    EXPECT_EQ(RunCli("demo --seed 3").out, run.out);
}

} // namespace
