// The edgewise program as a user runs it: scripts, the message without a display, bad input, the
// screenshot, the exported sounds and the timing lines.
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Runs the built program as a separate process and judges it by its exit status, its captured
// output and the files it leaves behind. The fixture gives each test its own folder, which is also
// the program's working folder, so relative names in arguments and scripts resolve there. Most
// tests write a script or settings file, call Start, which blocks until the program ends, and then
// look at the returned ProgramRun. The signal test instead uses Spawn and WaitFor, because it has
// to act while the program is still running. In the cases here status 0 is success, 1 a run that
// failed under way and 2 input refused before playing.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// The start of the shell command that runs the program: a home and a runtime folder inside the test's
// folder, so what the sound server's client keeps there (its runtime folder and the link to it) stays
// out of the real ones and out of the system's temporary folder.
std::string OwnHome(const fs::path& dir) {
    // Runs again for each start within a test; create_directories accepts folders that are already
    // there, so what an earlier run left in them is kept.
    fs::create_directories(dir / "home");
    fs::create_directories(dir / "runtime");
    fs::permissions(dir / "runtime", fs::perms::owner_all); // a runtime folder is its owner's alone
    // The text ends in "&& " so that the caller's command follows in the same shell and inherits
    // the exported variables. The single quotes let the paths hold spaces, but a path must not
    // itself contain a single quote.
    return "export HOME='" + (dir / "home").string() + "' XDG_CONFIG_HOME='" +
           (dir / "home" / ".config").string() + "' XDG_RUNTIME_DIR='" + (dir / "runtime").string() + "' && ";
}

// What a finished run left: `status` is the exit code, or -1 when the shell that ran the command
// did not exit normally.
struct ProgramRun {
    int status;
    std::string out;
    std::string err;
};

// A file that is missing or cannot be opened gives an empty string, the same as an empty file. The
// signal test relies on this when it polls an error file that may not exist yet. Binary mode keeps
// PNG and WAV bytes unchanged.
std::string ReadWholeFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class ProgramTest : public ::testing::Test {
protected:
    // Absolute, since it is built from the system's temporary folder, so paths made from it hold
    // good after the command's `cd`.
    fs::path dir;

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test's name keeps tests of one process apart, and the process id keeps apart test
        // programs running at the same time.
        dir = fs::temp_directory_path() /
              (std::string("edgewise-app-test-") + info->name() + "-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    // Runs after a failed ASSERT as well. A process still writing here would disturb the removal,
    // so a spawned one has to have ended by then.
    void TearDown() override { fs::remove_all(dir); }

    // Runs the program in the test's folder with its own data folder; `environment` prefixes the
    // command (env ..., ulimit ... &&). The new profile opens on the menu unless the arguments ask for
    // the tutorial.
    ProgramRun Start(const std::string& arguments, const std::string& environment = "") {
        // The defaults stand before the caller's arguments so that a test can set the same key
        // again later on the command line, as the tutorial scripts do with
        // tutorial_on_first_start=true.
        return StartWithoutDataDir("--data-dir '" + (dir / "data").string() +
                                       "' --set tutorial_on_first_start=false " + arguments,
                                   environment);
    }
    ProgramRun StartWithoutDataDir(const std::string& arguments, const std::string& environment = "") {
        // `environment` lands directly before the program's name, so it may be a command prefix
        // ("env A=b") or a whole command ending in "&&". With "ulimit -f 20 &&" the shell sees:
        // cd, export, ulimit, then the program, and the limit ends with that shell. The
        // redirections belong to the program alone. The limit covers the `out` and `err` files
        // too, so a limited run must print little.
        const std::string command = "cd '" + dir.string() + "' && " + OwnHome(dir) + environment + " '" +
                                    EDGEWISE_PROGRAM + "' " + arguments + " >'" + (dir / "out").string() +
                                    "' 2>'" + (dir / "err").string() + "'";
        // Blocks until the program ends, with no time limit, so the arguments must make the run
        // end by itself.
        const int raw = std::system(command.c_str());
        // std::system returns a wait status, not an exit code, so it has to be unpacked before it
        // can be compared with 0, 1 or 2.
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadWholeFile(dir / "out"),
                ReadWholeFile(dir / "err")};
    }
    // The unnamed stream is destroyed at the end of its statement, which flushes and closes the
    // file before a program is started on it. An existing file is replaced, and the folder part of
    // `name` must already exist.
    fs::path Write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return dir / name;
    }
    // For scripts kept with the test sources; those made up by a test go through Write instead.
    static std::string Source(const std::string& relative) {
        return (fs::path(EDGEWISE_TEST_DATA_DIR) / relative).string();
    }
};

// Counts newline characters, so an unfinished last line is left out: "a\nb" gives 1.
size_t LineCount(const std::string& text) {
    size_t n = 0;
    for (char c : text)
        n += c == '\n';
    return n;
}

// Width and height from a PNG's header.
std::pair<uint32_t, uint32_t> PngSize(const std::string& bytes) {
    // PNG stores its numbers with the highest byte first. Each byte goes through uint8_t because
    // char may be signed, and a byte of 0x80 or more would otherwise spread its sign over the
    // higher bits. The bytes 00 00 02 1C give 2 * 256 + 28 = 540.
    auto be32 = [&](size_t at) {
        return (uint32_t(uint8_t(bytes[at])) << 24) | (uint32_t(uint8_t(bytes[at + 1])) << 16) |
               (uint32_t(uint8_t(bytes[at + 2])) << 8) | uint32_t(uint8_t(bytes[at + 3]));
    };
    // The length is tested first, as the two compares and the reads below need those bytes to
    // exist. 24 bytes are the 8 of the signature, 4 of chunk length, 4 of chunk type and 4 each
    // for width and height. A missing or foreign file gives {0, 0}, which fails the size
    // comparisons in the tests.
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0 || bytes.compare(12, 4, "IHDR") != 0)
        return {0, 0};
    return {be32(16), be32(20)};
}

TEST_F(ProgramTest, WithoutADisplayItSaysSoInOneLineAndExitsWithTwo) {
    // `env -u` takes the variables away for this run only, so the result does not depend on
    // whether the machine running the tests has a display.
    const ProgramRun run = Start("", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(LineCount(run.err), 1u) << run.err;
    EXPECT_NE(run.err.find("--headless"), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;
}

TEST_F(ProgramTest, TheGalleryAndStartUpScriptsPass) {
    for (const char* args : {"--headless --gallery --script '%s/app/gallery.script'",
                             "--headless --script '%s/app/startup.script'"}) {
        std::string arguments = args;
        // Puts the data folder in place of the first "%s"; each string in the loop must contain
        // one, as replace throws when find has nothing to give it.
        arguments.replace(arguments.find("%s"), 2, EDGEWISE_TEST_DATA_DIR);
        const ProgramRun run = Start(arguments);
        EXPECT_EQ(run.status, 0) << arguments << "\n" << run.err;
        EXPECT_NE(run.out.find(": ok ("), std::string::npos) << run.out;
    }
    // The scripts write nothing into the folder they are run from, nor into the home folder.
    for (const auto& entry : fs::directory_iterator(dir)) {
        // The only names a run may leave: `data` from --data-dir, `out` and `err` from the
        // redirections, `home` and `runtime` from OwnHome.
        const auto name = entry.path().filename();
        EXPECT_TRUE(name == "data" || name == "out" || name == "err" || name == "home" || name == "runtime")
            << entry.path();
    }
    EXPECT_TRUE(fs::is_empty(dir / "home"));
}

// Whole matches through the real program, by taps (and one by keys) only, each on a fresh profile. The
// computer's matches are repeatable through their seeds.
TEST_F(ProgramTest, MatchScriptsPlayFromTheMenuToTheResult) {
    // `seed` holds any extra arguments for the run, not just a seed: the tutorial cases use it to
    // turn the first-start tutorial back on.
    struct Case {
        const char* script;
        const char* seed;
    };
    for (const Case& c :
         {Case{"pvp-win", ""}, Case{"pvp-draw", ""}, Case{"pve-easy", "--seed 11"},
          Case{"pve-medium", "--seed 12"}, Case{"pve-hard", "--seed 13"}, Case{"keyboard", ""},
          Case{"campaign-level1", "--seed 1"}, Case{"tutorial", "--set tutorial_on_first_start=true"},
          Case{"tutorial-skip", "--set tutorial_on_first_start=true"}}) {
        SCOPED_TRACE(c.script);
        // The cases share the test's folder, so without this the profile saved by one match would
        // be loaded by the next and change what its script meets.
        fs::remove_all(dir / "data");
        // Offline: a fresh profile has no online nickname, so the player is "Player 1".
        const ProgramRun run =
            Start(std::string("--headless --set backend_url=offline ") + c.seed + " --script '" +
                  Source(std::string("app/") + c.script + ".script") + "'");
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find(": ok ("), std::string::npos) << run.out;
    }
}

TEST_F(ProgramTest, PrintBoardWritesTheMatchBoardAndASeedMustBeANumber) {
    const fs::path script =
        Write("board.script", "wait 5.5\ntap-text Offline\nwait 0.6\ntap-text \"Two Players\"\n"
                              "wait 0.6\ntap Board/Arrows/LeftRow/LeftRow2\nwait 1.5\nprint-board\n");
    ProgramRun run = Start("--headless --seed 5 --script '" + script.string() + "'");
    EXPECT_EQ(run.status, 0) << run.err;
    // rfind with position 0 is a starts-with test. The board is six rows of seven cells split by
    // slashes; the tap on LeftRow2 leaves a single Y at the right end of the third row, and the
    // newline in the expected text pins the end of the board.
    EXPECT_EQ(run.out.rfind("......./......./......Y/......./......./.......\n", 0), 0u) << run.out;

    // Outside a match scene there is no board to read.
    const fs::path gallery = Write("gallery-board.script", "wait 2 frames\nprint-board\n");
    run = Start("--headless --gallery --script '" + gallery.string() + "'");
    // The script reads correctly and fails only when the command runs, hence 1 and not the 2 given
    // for the bad seeds below.
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("line 2 (print-board): no match board in this scene"), std::string::npos)
        << run.err;

    // The seed goes last on the command line so that the bare "--seed" really has no value after
    // it.
    for (const char* seed : {"--seed -3", "--seed twelve", "--seed"}) {
        run = Start(std::string("--headless --frames 1 ") + seed);
        EXPECT_EQ(run.status, 2) << seed << "\n" << run.err;
        EXPECT_NE(run.err.find("--seed"), std::string::npos) << seed << "\n" << run.err;
    }
}

TEST_F(ProgramTest, AFailedExpectationStopsTheScriptWithItsLineAndStatusOne) {
    // "Galery" is misspelt on purpose so that the second command fails. The screenshot after it is
    // there to show that nothing further runs: its file must not appear.
    const fs::path script = Write("bad.script", "wait 2 frames\n"
                                                "expect-text Gallery/Title \"Galery\"\n"
                                                "screenshot never.png\n");
    const ProgramRun run = Start("--headless --gallery --script '" + script.string() + "'");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(
        run.err.find("line 2 (expect-text Gallery/Title \"Galery\"): expected \"Galery\", found \"Gallery\""),
        std::string::npos)
        << run.err;
    EXPECT_FALSE(fs::exists(dir / "never.png"));

    // A wrong widget path is answered with the deepest part that does exist: "Primery" is unknown,
    // so the message offers its parent, Buttons.
    const fs::path missing = Write("missing.script", "tap Gallery/Widgets/Buttons/Primery\n");
    const ProgramRun tap = Start("--headless --gallery --script '" + missing.string() + "'");
    EXPECT_EQ(tap.status, 1);
    EXPECT_NE(tap.err.find("nearest existing path: 'Gallery/Widgets/Buttons'"), std::string::npos) << tap.err;
}

TEST_F(ProgramTest, BadInputIsNamedAndExitsWithTwo) {
    // These files are named without a folder in the cases below, which works because the program
    // is started inside the test's folder.
    Write("malformed.script", "wait 2 frames\njump 3\n");
    Write("bad.json", "{\"backend_url\": \"embedded\", \"no_such_setting\": \"1\"}");
    fs::create_directories(dir / "configs");
    // `mentions` is a fragment that must appear in the error output, enough to show that the
    // message names the offending option, setting, file or script line.
    struct Case {
        std::string arguments;
        std::string mentions;
    } cases[] = {
        {"--bogus", "--bogus"},
        {"--headless --frames 0", "--frames"},
        {"--headless --frames 5 --seconds 2", "excludes"},
        {"--headless --frames 1 --size 10", "WxH"},
        {"--headless --frames 1 --size 0x20", "WxH"},
        {"--headless", "--seconds, --frames"},
        {"--headless --frames 1 --set no_such_setting=1", "unknown setting 'no_such_setting'"},
        {"--headless --frames 1 --set broken", "key=value"},
        {"--headless --frames 1 --set encrypted_store_salt=short", "encrypted_store_salt"},
        {"--headless --frames 1 --config bad.json", "no_such_setting"},
        {"--headless --frames 1 --config nowhere.json", "nowhere.json"},
        {"--headless --frames 1 --config configs", "settings file configs: it is a folder, not a file"},
        {"--headless --frames 1 --config ''", "--config: the file name is empty"},
        {"--headless --script nowhere.script", "nowhere.script"},
        {"--headless --script malformed.script", "line 2"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = Start(c.arguments);
        // The status is checked along with the text, since a message alone would also pass if the
        // program complained and then ran on.
        EXPECT_EQ(run.status, 2) << c.arguments << "\n" << run.err;
        EXPECT_NE(run.err.find(c.mentions), std::string::npos) << c.arguments << "\n" << run.err;
    }
}

TEST_F(ProgramTest, HeadlessRunsStopOnTimeAndWriteTheLastFrame) {
    const ProgramRun run =
        Start("--headless --frames 3 --size 540x960 --screenshot shot.png --print-timings");
    // ASSERT rather than EXPECT: after a failed run the missing picture and timing lines would
    // only bury the real reason.
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(PngSize(ReadWholeFile(dir / "shot.png")), std::make_pair(540u, 960u));
    for (const char* line :
         {"timing: first-frame ", "timing: game-scene-first-frame not reached", "timing: peak-memory "})
        EXPECT_NE(run.out.find(line), std::string::npos) << run.out;
    // The scene loader registers itself once; a normal start has nothing to say about it.
    EXPECT_EQ(run.err.find("Using instance already created"), std::string::npos) << run.err;

    // Five seconds of game time reach the game scene; its figures are printed.
    const ProgramRun longer = Start("--headless --seconds 5.5 --size 270x480 --print-timings");
    ASSERT_EQ(longer.status, 0) << longer.err;
    // This label is printed only once the game scene has been drawn; the three-frame run above
    // reports "not reached" in its place.
    EXPECT_NE(longer.out.find("timing: game-scene-build-to-frame "), std::string::npos) << longer.out;
    // Only the leading "4." of the game time is matched, and the wall time before it not at all,
    // because that depends on the machine.
    EXPECT_NE(longer.out.find(" s wall, at 4."), std::string::npos) << longer.out;
}

// A script is timed as a plain run is: its frames are drawn for the timings, so the game scene's figures
// are there once the script has reached it.
TEST_F(ProgramTest, AScriptedRunPrintsTheTimingsOfWhatItReached) {
    // `shown` lists fragments the output must hold and `absent` one it must not. The two cases
    // mirror each other: a script that gets to the game scene must not say "not reached", and one
    // that stops after three frames must not print that scene's build time.
    struct Case {
        std::string script;
        std::vector<std::string> shown;
        std::string absent;
    } cases[] = {
        {"wait 5.5\nexpect-shown Offline",
         {"timing: first-frame ", "timing: game-scene-build-to-frame ", " s wall, at 4.",
          "timing: peak-memory "},
         "not reached"},
        {"wait 3 frames",
         {"timing: first-frame ", "timing: game-scene-first-frame not reached", "timing: peak-memory "},
         "game-scene-build-to-frame"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = Start("--headless --size 270x480 --print-timings --script '" +
                                     Write("timed.script", c.script + "\n").string() + "'");
        ASSERT_EQ(run.status, 0) << c.script << "\n" << run.err;
        for (const std::string& line : c.shown)
            EXPECT_NE(run.out.find(line), std::string::npos) << c.script << "\n" << run.out;
        EXPECT_EQ(run.out.find(c.absent), std::string::npos) << c.script << "\n" << run.out;
    }
}

// backend_url: the embedded service keeps its database in the data folder; "offline" starts none.
TEST_F(ProgramTest, AnOfflineBackendStartsNoService) {
    for (const bool offline : {false, true}) {
        // The embedded run comes first and leaves its database behind; without this removal the
        // offline run would find that file and seem to have started the service.
        fs::remove_all(dir / "data");
        const ProgramRun run =
            Start(std::string("--headless --frames 2 ") + (offline ? "--set backend_url=offline" : ""));
        ASSERT_EQ(run.status, 0) << run.err;
        // One check serves both runs: the file must exist exactly when `offline` is false. The
        // next check does the same with the service's message, which must be missing exactly when
        // `offline` is true.
        EXPECT_EQ(fs::exists(dir / "data" / "edgewise-service.sqlite"), !offline) << run.err;
        EXPECT_EQ(run.err.find("the embedded service answers at") == std::string::npos, offline) << run.err;
    }
}

TEST_F(ProgramTest, TheWindowedLoopRunsOnADriverAskedForByName) {
    // SDL's offscreen driver stands in for a display when asked for by name. SDL's software renderer
    // (the one a machine without graphics acceleration gets) keeps GL drivers, whose unloaded modules the
    // leak checker cannot tell apart, out of the sanitizer build.
    const std::string window =
        "env SDL_VIDEODRIVER=offscreen SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0";
    // Without --headless the program takes the windowed path. The audio driver is appended to the
    // same `env` prefix, so it applies to this run and not to the second one, which meets whatever
    // sound system the machine has.
    const ProgramRun run = Start("--frames 20 --screenshot window.png", window + " SDL_AUDIODRIVER=dummy");
    ASSERT_EQ(run.status, 0) << run.err;
    // No --size is given, so this is the picture size a windowed run has by default.
    EXPECT_EQ(PngSize(ReadWholeFile(dir / "window.png")), std::make_pair(540u, 960u));
    EXPECT_EQ(run.err.find("no sound"), std::string::npos) << "the mixer did not open:\n" << run.err;

    // Whatever the sound system says while failing to open stays out of the terminal: one warning does.
    const ProgramRun withSystemAudio = Start("--frames 5", window);
    ASSERT_EQ(withSystemAudio.status, 0) << withSystemAudio.err;
    EXPECT_EQ(withSystemAudio.err.find("ALSA lib"), std::string::npos) << withSystemAudio.err;
}

// Several values sit just past a limit: 1000000.5 seconds, 100000001 frames, a side of 16385, a
// wait of 3601. Others are numbers a parser could accept by mistake: nan, inf, hexadecimal, and
// 1e39 or 1e40, which fit a double but overflow a float. A one with 300 zeros is still a finite
// double, so it has to be refused by range and also tests that long values are cut in the message.
TEST_F(ProgramTest, NumbersAreCheckedAgainstTheirBounds) {
    // A flag (arguments) or a script line (script): status 2, the value quoted, what is allowed.
    struct Case {
        // A case fills in either `arguments` or `script`; an empty `script` means that no --script
        // option is passed.
        std::string arguments;
        std::string script;
        std::string mentions;
    } cases[] = {
        {"--seconds nan", "", "--seconds: 'nan' is not a number of seconds (0 < S ≤ 1000000)"},
        {"--seconds inf", "", "--seconds: 'inf' is not a number of seconds"},
        {"--seconds abc", "", "--seconds: 'abc' is not a number of seconds"},
        {"--seconds 0", "", "--seconds: '0' is not a number of seconds"},
        {"--seconds -2", "", "--seconds: '-2' is not a number of seconds"},
        {"--seconds 0x10", "", "--seconds: '0x10' is not a number of seconds"},
        {"--seconds 1000000.5", "", "--seconds: '1000000.5' is not a number of seconds"},
        {"--seconds 1e300", "", "--seconds: '1e300' is not a number of seconds"},
        {"--seconds 1" + std::string(300, '0'), "",
         "--seconds: '1000000000000000000000000000000000000000...'"},
        {"--frames 1e3", "", "--frames: '1e3' is not a whole number of frames (1 ≤ N ≤ 100000000)"},
        {"--frames -5", "", "--frames: '-5' is not a whole number of frames"},
        {"--frames 100000001", "", "--frames: '100000001' is not a whole number of frames"},
        {"--frames 99999999999999999999999", "", "--frames: '99999999999999999999999' is not a whole number"},
        {"--frames 1 --size 99999999999x5", "",
         "--size: '99999999999x5' is not a size WxH (whole sides from 1 to 16384)"},
        {"--frames 1 --size 16385x10", "", "--size: '16385x10' is not a size WxH"},
        {"--frames 1 --size -5x10", "", "--size: '-5x10' is not a size WxH"},
        {"--frames 1 --clock-offset 25x", "",
         "--clock-offset: '25x' is not a duration (parts of digits and a unit d, h, m or s in that order"},
        {"--frames 1 --clock-offset 3651d", "", "--clock-offset: '3651d' is not a duration ("},
        {"--frames 1 --clock-offset 1" + std::string(300, '0') + "s", "",
         "--clock-offset: '1000000000000000000000000000000000000000...' is not a duration"},
        {"", "advance-clock 2h14d", "line 1: advance-clock: '2h14d' is not a duration ("},
        {"", "wait 1e12", "line 1: wait: '1e12' is not a number of seconds (0 ≤ S ≤ 3600)"},
        {"", "wait inf", "line 1: wait: 'inf' is not a number of seconds"},
        {"", "wait 3601", "line 1: wait: '3601' is not a number of seconds"},
        {"", "wait 1e7 frames", "line 1: wait: '1e7' is not a whole number of frames (0 ≤ N ≤ 1000000)"},
        {"", "wait -1 frames", "line 1: wait: '-1' is not a whole number of frames"},
        {"", "drag 1,1 2,2 1e9", "line 1: drag: '1e9' is not a number of seconds (0 < S ≤ 60)"},
        {"", "drag 1,1 2,2 nan", "line 1: drag: 'nan' is not a number of seconds"},
        {"", "scroll 5,5 0 inf",
         "line 1: scroll: 'inf' is not a wheel movement in pixels (-100000 ≤ D ≤ 100000)"},
        {"", "scroll 5,5 1e39 0", "line 1: scroll: '1e39' is not a wheel movement in pixels"},
        {"", "tap 1e40,5",
         "line 1: malformed screen point '1e40,5' (expected x,y, each from -1000000 to 1000000)"},
        {"", "tap world:5,-1e7", "line 1: malformed world point 'world:5,-1e7'"},
    };
    for (const auto& c : cases) {
        std::string arguments = "--headless " + c.arguments;
        if (!c.script.empty())
            arguments += " --script '" + Write("numbers.script", c.script + "\n").string() + "'";
        const ProgramRun run = Start(arguments);
        EXPECT_EQ(run.status, 2) << arguments << "\n" << run.err;
        EXPECT_NE(run.err.find(c.mentions), std::string::npos) << arguments << "\n" << run.err;
        // Finds the start of the line holding the message: the last newline before it, or the
        // start of the text when there is none. The end is found below as the next newline.
        const auto at = run.err.rfind('\n', run.err.find(c.mentions));
        const std::string line = run.err.substr(at == std::string::npos ? 0 : at + 1);
        // The position of the newline is the line's length in bytes. The longest values above have
        // 301 digits, so a message that repeated one in full would go over 300. A line with no
        // newline gives npos and fails as well.
        EXPECT_LT(line.find('\n'), 300u) << "a long value is cut:\n" << line;
    }
}

TEST_F(ProgramTest, AScreenshotIsWrittenWholeOrTheRunFails) {
    fs::create_directories(dir / "shots");
    // A folder with the picture's extension: the script command adds .png to a bare name, as
    // "missing/shot" shows, so the plain `shots` folder could not stand in its way.
    fs::create_directories(dir / "shots.png");
    // Known contents, so that the check after the loop can tell an untouched file from a replaced
    // or cut one.
    Write("old.png", "the previous picture");
    // The file-size limit stops the picture part-way: the write fails and the old file stays.
    const std::string limited = "ulimit -f 20 &&";
    struct Case {
        std::string arguments;
        std::string script;
        std::string environment;
        // Names given by a flag are checked before the run, and an empty name is refused when the
        // script is read: both give 2. A name that only fails when the script command runs, or a
        // write that breaks off, gives 1.
        int status;
        std::string mentions;
    } cases[] = {
        {"--frames 2 --screenshot missing/shot.png", "", "", 2,
         "--screenshot missing/shot.png: the folder missing: No such file or directory"},
        {"--frames 2 --screenshot /dev/full", "", "", 2,
         "--screenshot /dev/full: it is a device, not a file"},
        {"--frames 2 --screenshot shots", "", "", 2, "--screenshot shots: it is a folder, not a file"},
        {"--frames 2 --screenshot ''", "", "", 2, "--screenshot: the file name is empty"},
        {"--frames 2 --screenshot old.png", "", limited, 1, "screenshot old.png: File too large"},
        {"", "screenshot missing/shot", "", 1,
         "line 1 (screenshot missing/shot): cannot write the screenshot missing/shot.png"},
        {"", "screenshot missing/shot", "", 1,
         "screenshot missing/shot.png: the folder missing: No such file"},
        {"", "screenshot shots.png", "", 1, "screenshot shots.png: it is a folder, not a file"},
        {"--gallery", "wait 2 frames\nscreenshot old.png", limited, 1, "screenshot old.png: File too large"},
        {"", "screenshot \"\"", "", 2, "line 1: screenshot needs a file name, got an empty one"},
        // The folder relative names are under must be there, and the names are checked under it.
        {"--frames 2 --screenshot-dir missing --screenshot shot.png", "", "", 2, "missing"},
        {"--frames 2 --screenshot-dir old.png --screenshot shot.png", "", "", 2, "old.png"},
        {"--frames 2 --screenshot-dir shots --screenshot missing/shot.png", "", "", 2,
         "--screenshot shots/missing/shot.png: the folder shots/missing: No such file"},
    };
    for (const auto& c : cases) {
        std::string arguments = "--headless " + c.arguments;
        if (!c.script.empty())
            arguments += " --script '" + Write("shot.script", c.script + "\n").string() + "'";
        const ProgramRun run = Start(arguments, c.environment);
        EXPECT_EQ(run.status, c.status) << arguments << "\n" << run.err;
        EXPECT_NE(run.err.find(c.mentions), std::string::npos) << arguments << "\n" << run.err;
    }
    // Three cases above name old.png, two as a picture cut off by the limit and one as the picture
    // folder; none may have changed it.
    EXPECT_EQ(ReadWholeFile(dir / "old.png"), "the previous picture");
    // A missing folder is reported, not created. The temporary-file check that follows goes by a
    // leading dot in the name.
    EXPECT_FALSE(fs::exists(dir / "missing"));
    // No half-written temporary file is left behind.
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();

    // Written whole: by the flag and by the script command, into the test's own folder.
    Write("good.script", "wait 2 frames\nscreenshot shots/scripted\n");
    // One run writes two pictures, the scripted one after two frames and the flag's one at the
    // end, so both ways of writing are tested with the same size.
    const ProgramRun good =
        Start("--headless --size 270x480 --script good.script --screenshot shots/last.png");
    ASSERT_EQ(good.status, 0) << good.err;
    EXPECT_EQ(PngSize(ReadWholeFile(dir / "shots" / "scripted.png")), std::make_pair(270u, 480u));
    EXPECT_EQ(PngSize(ReadWholeFile(dir / "shots" / "last.png")), std::make_pair(270u, 480u));
    // Masks out the one permission bit of interest. A picture written through a temporary file
    // could keep that file's private permissions, and other users could then not open it. The
    // check expects the umask of the tests to leave that bit alone.
    EXPECT_EQ(fs::status(dir / "shots" / "last.png").permissions() & fs::perms::others_read,
              fs::perms::others_read);

    // Under --screenshot-dir: relative names of both, from wherever the program is run; an absolute
    // name stays where it says.
    fs::create_directories(dir / "pictures" / "sub");
    // The first name is relative and must land under the picture folder; the second is absolute
    // and must be left as it is.
    Write("into.script",
          "wait 2 frames\nscreenshot sub/scripted\nscreenshot " + (dir / "absolute.png").string() + "\n");
    const ProgramRun into = Start("--headless --size 270x480 --script into.script --screenshot-dir '" +
                                  (dir / "pictures").string() + "' --screenshot last.png");
    ASSERT_EQ(into.status, 0) << into.err;
    for (const fs::path& file :
         {dir / "pictures" / "sub" / "scripted.png", dir / "pictures" / "last.png", dir / "absolute.png"})
        EXPECT_EQ(PngSize(ReadWholeFile(file)), std::make_pair(270u, 480u)) << file;
    // The same relative names must not turn up in the working folder, which would mean that the
    // option was ignored for one of them.
    EXPECT_FALSE(fs::exists(dir / "sub"));
    EXPECT_FALSE(fs::exists(dir / "last.png"));
}

// Points are measured on a 1080x1920 screen starting at 0, so y = 1920 is the first value outside
// and 540,960 is the middle. The one passing script starts with the three bytes of a UTF-8 byte
// order mark, which must not become part of its first command.
TEST_F(ProgramTest, ScriptTargetsMustBeOnTheScreenAndScriptsReadAsWritten) {
    const std::string longText(500, 'x');
    struct Case {
        std::string script;
        int status;
        std::string mentions;
    } cases[] = {
        {"tap 2000,5", 1,
         "line 1 (tap 2000,5): cannot tap (2000, 5): the point is outside the 1080x1920 screen"},
        {"tap -1,5", 1, "cannot tap (-1, 5): the point is outside the 1080x1920 screen"},
        {"tap 540,1920", 1, "cannot tap (540, 1920): the point is outside"},
        {"tap world:100,0", 1, "cannot tap world (100, 0) at ("},
        {"drag 540,960 540,-3000 0.3", 1,
         "cannot drag to (540, -3000): the point is outside the 1080x1920 screen"},
        {"drag 540,5000 540,960", 1, "cannot drag from (540, 5000)"},
        {"scroll 540,2500 0 -300", 1, "cannot scroll at (540, 2500): the point is outside"},
        {"\xEF\xBB\xBFwait 2 frames\ntap 540,960", 0, ": ok (2 commands)"},
        {"expect-text Splash/Tagline \"" + longText + "\"", 1,
         "line 1 (expect-text Splash/Tagline \"xxxxxxxxxx"},
    };
    for (const auto& c : cases) {
        const fs::path script = Write("targets.script", c.script + "\n");
        const ProgramRun run = Start("--headless --script '" + script.string() + "'");
        EXPECT_EQ(run.status, c.status) << c.script << "\n" << run.err;
        // A pass is reported on standard output and a failure on standard error, so the stream to
        // search depends on the status.
        EXPECT_NE((run.status == 0 ? run.out : run.err).find(c.mentions), std::string::npos)
            << c.script << "\n"
            << run.out << run.err;
    }
    // The echoed line is cut; the message after it is whole.
    const ProgramRun echoed =
        Start("--headless --script '" +
              Write("long.script", "expect-text Splash/Tagline \"" + longText + "\"\n").string() + "'");
    // Cuts from the bracket that opens the echoed command, so positions found below count from it.
    // If it is missing, substr throws and the test fails here.
    const auto line = echoed.err.substr(echoed.err.find("(expect-text"));
    EXPECT_NE(line.find("...): expected"), std::string::npos) << line;
    // The bracket is at position 0, so an ellipsis at 101 or earlier means that at most 100
    // characters of the command are repeated.
    EXPECT_LE(line.find("...): expected"), 101u) << line;
    EXPECT_LT(line.find('\n'), 300u) << line;
}

// The clock moved at the start and by the script; paused, waits run no frame and input is refused,
// as in a minimised window.
TEST_F(ProgramTest, TheClockMovesAndAPausedScriptRunsNoFrame) {
    // The 30-second wait falls inside the first pause and the clock is still moved there. Play
    // resumes for two frames, then the second pause covers the last wait and the tap, which is the
    // eighth line and the one that must be refused.
    const fs::path paused = Write("paused.script", "pause\nwait 30\nadvance-clock 1d\nresume\nwait 2 frames\n"
                                                   "pause\nwait 1\ntap 540,960\n");
    const ProgramRun run = Start("--headless --clock-offset -3d --script '" + paused.string() + "'");
    EXPECT_EQ(run.status, 1) << run.err;
    // Three days back is -3 * 86400 = -259200 seconds.
    EXPECT_NE(run.err.find("clock: moved by -259200 s"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("line 8 (tap 540,960): cannot tap: the game is paused (resume it first)"),
              std::string::npos)
        << run.err;
}

// Starts the program without waiting; its output goes to the test's files.
pid_t Spawn(const fs::path& dir, const std::string& arguments, const std::string& environment) {
    // `exec` replaces the shell with the program, so the returned pid is the program's own and a
    // signal sent to it does not stop at a shell. For that reason `environment` may only be empty
    // or a command prefix such as `env`; a form ending in "&&" would not work here. Unlike Start,
    // this leaves the tutorial setting alone.
    const std::string command = "cd '" + dir.string() + "' && " + OwnHome(dir) + "exec " + environment +
                                " '" + EDGEWISE_PROGRAM + "' --data-dir '" + (dir / "data").string() + "' " +
                                arguments + " >'" + (dir / "out").string() + "' 2>'" +
                                (dir / "err").string() + "'";
    // The list must end in a null pointer, and `command` has to stay alive until posix_spawn
    // returns. The cast below only satisfies the function's signature.
    const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
    pid_t pid = 0;
    // The result is an error number, not -1 with errno. Callers must check for the -1 returned
    // here before using kill, because kill(-1, ...) signals every process the user may signal.
    if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
        return -1;
    return pid;
}

// The exit status, or -1 after `seconds` (the process is then killed).
int WaitFor(pid_t pid, double seconds) {
    // The steady clock keeps the limit right even if the system time is changed during the wait.
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int raw = 0;
    while (std::chrono::steady_clock::now() < until) {
        // With WNOHANG the call returns 0 while the process runs. Once it returns the pid the
        // process has been reaped, and that pid must not be signalled or waited for again. A
        // process ended by a signal gives -1, just as a timeout does.
        if (waitpid(pid, &raw, WNOHANG) == pid)
            return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // SIGKILL cannot be caught, so the blocking wait after it ends soon. That wait removes the
    // dead process and makes sure it has stopped writing before the test's folder is deleted.
    kill(pid, SIGKILL);
    waitpid(pid, &raw, 0);
    return -1;
}

TEST_F(ProgramTest, SigintAndSigtermStopTheGameThroughItsShutdown) {
    Write("long.script", "wait 3000\n");
    const std::string window = "env SDL_VIDEODRIVER=offscreen SDL_RENDER_DRIVER=software "
                               "SDL_FRAMEBUFFER_ACCELERATION=0 SDL_AUDIODRIVER=dummy";
    // An empty `environment` also marks the headless runs; the picture size expected at the end is
    // chosen by it.
    struct Case {
        std::string arguments;
        std::string environment;
    } runs[] = {
        {"--headless --seconds 100000", ""},
        {"--headless --script long.script", ""},
        {"--seconds 100000", window},
    };
    for (const int signal : {SIGINT, SIGTERM}) {
        const std::string name = signal == SIGINT ? "SIGINT" : "SIGTERM";
        for (const auto& c : runs) {
            SCOPED_TRACE(name + " " + c.arguments);
            // The runs share these names. An old picture would pass for a new one, and an old
            // `err` already containing "settings:" would end the polling before the new program
            // had started.
            fs::remove(dir / "stopped.png");
            fs::remove(dir / "err");
            const pid_t pid =
                Spawn(dir, c.arguments + " --size 270x480 --screenshot stopped.png", c.environment);
            // Stops the test before a failed start's -1 could reach kill below.
            ASSERT_GT(pid, 0);
            // Frames are running once the settings have been logged and a moment has passed.
            for (int i = 0; i < 600 && ReadWholeFile(dir / "err").find("settings:") == std::string::npos; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            // The polling gives up after 600 * 50 ms = 30 s and goes on to here regardless; the
            // checks on the output then show what went wrong.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            kill(pid, signal);
            // 130 for SIGINT (2) and 143 for SIGTERM (15). No shell is left to translate the
            // status and WaitFor gives -1 for a process killed by a signal, so this number shows
            // that the program caught the signal and exited by itself.
            EXPECT_EQ(WaitFor(pid, 60), 128 + signal);
            const std::string err = ReadWholeFile(dir / "err");
            EXPECT_NE(err.find(name + " received; stopping at the end of the frame"), std::string::npos)
                << err;
            EXPECT_NE(err.find("shut down; the world's destruction hooks have run"), std::string::npos)
                << err;
            // The headless picture follows --size, while the windowed one is 540 wide although the
            // same 270x480 was asked for.
            EXPECT_EQ(PngSize(ReadWholeFile(dir / "stopped.png")).first, c.environment.empty() ? 270u : 540u);
        }
    }
}

TEST_F(ProgramTest, AnUnusableDataFolderIsRefusedAtStart) {
    Write("plain-file", "x");
    fs::create_directories(dir / "locked");
    // Read and enter for everyone, write for nobody. Entering must stay allowed so that the
    // refusal comes from making something inside the folder. It stays empty, so it can still be
    // removed afterwards.
    fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                        fs::perms::group_exec | fs::perms::others_read |
                                        fs::perms::others_exec);
    // Permissions do not hold back root: the program then runs as nobody.
    const std::string unprivileged =
        geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups" : "";
    struct Case {
        std::string folder;
        std::string environment;
        // The cases cover different stages: the path is no folder, the folder cannot be made, no
        // file can be made in it, or a file can be made but not filled. For the last, the limit of
        // 2 blocks is 1024 bytes.
        std::string mentions;
    } cases[] = {
        {"plain-file", "", "the user data folder plain-file cannot be used: it is a file, not a folder"},
        {"plain-file/sub", "", "the user data folder plain-file/sub cannot be used: Not a directory"},
        {"/dev/null", "", "the user data folder /dev/null cannot be used: it is a device, not a folder"},
        {"locked/data", unprivileged, "the user data folder locked/data cannot be used: Permission denied"},
        {"locked", unprivileged,
         "the user data folder locked cannot be used: cannot make a file in it: Permission denied"},
        // Files can be made but not filled, as on a full disk.
        {"limited", "ulimit -f 2 &&",
         "the user data folder limited cannot be used: cannot write a file in it"},
    };
    for (const auto& c : cases) {
        // Start would add a --data-dir of its own, so the variant without one is used to pass the
        // folder under test.
        const ProgramRun run =
            StartWithoutDataDir("--data-dir '" + c.folder + "' --headless --frames 1", c.environment);
        EXPECT_EQ(run.status, 2) << c.folder << "\n" << run.err;
        EXPECT_NE(run.err.find(c.mentions), std::string::npos) << c.folder << "\n" << run.err;
    }

    // A log that cannot be moved aside is continued and the reason said, never overwritten.
    fs::create_directories(dir / "data" / "edgewise.log.1" / "in-the-way");
    // The non-empty folder made above holds the name the old log would be moved to, so the move
    // fails. The log's own folder exists already as part of that path.
    Write("data/edgewise.log", "the previous run\n");
    const ProgramRun run = Start("--headless --frames 1");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("cannot keep the previous log as"), std::string::npos) << run.err;
    const std::string log = ReadWholeFile(dir / "data" / "edgewise.log");
    // The old text must still come first, and the new run's "settings:" further on shows that
    // logging went on in the same file.
    EXPECT_EQ(log.rfind("the previous run\n", 0), 0u) << log;
    EXPECT_NE(log.find("settings:"), std::string::npos) << log;
}

TEST_F(ProgramTest, ExportsEveryClipAsWav) {
    const ProgramRun run = Start("--export-sounds sounds");
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* clip :
         {"PositiveClick1", "PositiveClick2", "NegativeClick", "GameWin", "GameLost", "DropPiece", "Music"}) {
        const std::string wav = ReadWholeFile(dir / "sounds" / (std::string(clip) + ".wav"));
        // A plain WAV header takes 44 bytes, so a larger file also holds samples. This must stop
        // the test when it fails, because substr(8, 4) below throws on a file shorter than 8
        // bytes.
        ASSERT_GT(wav.size(), 44u) << clip;
        EXPECT_EQ(wav.substr(0, 4), "RIFF") << clip;
        // Bytes 4 to 7 between the two marks are the length field, which differs from clip to clip
        // and is not checked.
        EXPECT_EQ(wav.substr(8, 4), "WAVE") << clip;
        EXPECT_NE(run.out.find(clip), std::string::npos) << run.out;
    }
    // The music loop is far over the file-size limit: the export fails naming the file and the reason,
    // and no cut-off clip or temporary file stands in the folder.
    const ProgramRun limited = Start("--export-sounds limited", "ulimit -f 20 &&");
    EXPECT_EQ(limited.status, 1) << limited.err;
    EXPECT_NE(limited.err.find("cannot write limited/"), std::string::npos) << limited.err;
    EXPECT_NE(limited.err.find("File too large"), std::string::npos) << limited.err;
    // Clips small enough for the limit may have been written before the failure, so the folder
    // need not be empty. What is there must be a finished name, without the leading dot of a
    // temporary file, and larger than a bare header.
    for (const auto& entry : fs::directory_iterator(dir / "limited")) {
        EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
        EXPECT_GT(fs::file_size(entry.path()), 44u) << entry.path();
    }
}

} // namespace
