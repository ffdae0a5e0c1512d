/*
 * Runs automation scripts against a recording driver and compares the calls it received, the
 * result's line and message, and the number of frames run. A script is parsed as a whole first,
 * then its commands reach the driver one after the other until one fails. The driver plays the
 * game: its fields decide what is visible or shown, how many requests are in flight at each frame
 * and whether the game is paused. Waits that depend on the game ask it again as frames run, and
 * are bounded by real time.
 */
#include "engine/core/AutomationScript.h"

#include <chrono>
#include <fmt/format.h>
#include <gtest/gtest.h>

using namespace engine;

namespace {

// Records the calls a script makes; fails "expect" reads on demand.
struct RecordingDriver : AutomationDriver {
    // Commands that act, and the path checks, are recorded here in order. `CheckShown`,
    // `RequestsInFlight` and `IsPaused` leave no entry, since a wait may ask them any number of
    // times and the expected lists would depend on it.
    std::vector<std::string> calls;
    std::string text = "Level 3";
    bool visible = true;
    // `text` is shown once this many frames have run (never when negative), like an answer that
    // arrives from outside the game.
    int shownAfterFrames = 0;
    // Drives both scripted answers: `CheckShown` compares it with `shownAfterFrames`, and
    // `RequestsInFlight` uses it as an index. It advances only in `WaitFrames`, so time in seconds
    // changes neither.
    int framesRun = 0;

    // `std::to_string` prints six decimals, and four characters keep two of them for values below
    // 10: 0.5 becomes "0.500000" and then "0.50".
    void WaitSeconds(float s) override { calls.push_back("wait " + std::to_string(s).substr(0, 4)); }
    void WaitFrames(int n) override {
        framesRun += n;
        // "frames " is seven characters long, so the count starts at index 7. Waiting 3 frames and
        // then 1 turns "frames 3" into "frames 4"; a call of another kind in between starts a new
        // entry.
        if (calls.empty() || calls.back().rfind("frames ", 0) != 0)
            calls.push_back("frames " + std::to_string(n));
        else // a run of single frames is one line
            calls.back() = "frames " + std::to_string(std::stoi(calls.back().substr(7)) + n);
    }
    // Requests in flight at each frame (by frame number), and after the last.
    std::vector<size_t> requests;
    size_t requestsAfterwards = 0;
    size_t RequestsInFlight() override {
        // The first entry is what a script sees before any frame has run. Once the frame number is
        // past the list, the count stays at `requestsAfterwards`.
        return size_t(framesRun) < requests.size() ? requests[size_t(framesRun)] : requestsAfterwards;
    }
    // The whole text has to match, not a part of it. The reason given on failure is fixed, so
    // tests can look for it in the script's message whatever `text` holds.
    Visibility CheckShown(const std::string& shown) override {
        if (shown == text && shownAfterFrames >= 0 && framesRun >= shownAfterFrames)
            return {true, {}};
        return {false, "shown: \"Loading\""};
    }
    void Tap(const PointerTarget& t) override { calls.push_back("tap " + t.ToString()); }
    void Drag(const PointerTarget& a, const PointerTarget& b, float s) override {
        calls.push_back("drag " + a.ToString() + " " + b.ToString() + " " + std::to_string(s).substr(0, 4));
    }
    void Scroll(const PointerTarget& t, Vec2 d) override {
        calls.push_back("scroll " + t.ToString() + " " + std::to_string(int(d.x)) + " " +
                        std::to_string(int(d.y)));
    }
    void Type(const std::string& s) override { calls.push_back("type " + s); }
    void PressKey(KeyCode k) override { calls.push_back("key " + std::string(ToString(k))); }
    // The same text comes back for any path, so a test sets `text` to choose between a passing and
    // a failing `expect-text`.
    std::string ReadText(const std::string& path) override {
        calls.push_back("read " + path);
        return text;
    }
    Visibility CheckVisible(const std::string& path) override {
        calls.push_back("visible " + path);
        return visible ? Visibility{true, {}} : Visibility{false, "'" + path + "' is inactive"};
    }
    Visibility CheckTappable(const std::string& path) override {
        calls.push_back("tappable " + path);
        return {true, {}};
    }
    void Screenshot(const std::string& name) override { calls.push_back("shot " + name); }
    // Set by the test alone: `Pause` and `Resume` only record their call and do not change what
    // `IsPaused` answers.
    bool paused = false;
    // The `g` format drops trailing zeros and the decimal point, so 90000 seconds are recorded as
    // "clock 90000". It keeps six significant digits, so a longer number would be rounded or
    // written with an exponent.
    void AdvanceClock(double seconds) override { calls.push_back(fmt::format("clock {:g}", seconds)); }
    void Pause() override { calls.push_back("pause"); }
    void Resume() override { calls.push_back("resume"); }
    bool IsPaused() override { return paused; }
    void SetConnection(bool online) override { calls.push_back(online ? "online" : "offline"); }
};

} // namespace

TEST(AutomationScript, RunsEveryCommandInOrder) {
    RecordingDriver driver;
    // The raw string keeps the quotes and backslashes as a script file would hold them, so the
    // escapes in the `type` line are undone by the script's own tokenizer and not by C++. The
    // indented line shows that leading blanks are allowed.
    const auto result = AutomationScript::Run(R"(# a comment, then a blank line

wait 0.5
wait 3 frames
tap Canvas/Menu/Play
tap "Canvas/Main Menu/Play"
tap 540,960
tap world:-1.5,2
drag Canvas/List 540,300 0.4
drag world:0,0 world:0,1
scroll Canvas/List 0 -300
type "Ann \"Lee\""
key Backspace
  expect-text Canvas/Title "Level 3"
expect-visible Canvas/Title
expect-tappable Canvas/Play
screenshot main-menu
)",
                                              driver);
    ASSERT_TRUE(result.ok) << result.ToString();
    // The comment and the blank line are not counted. Each of the 15 commands makes one driver
    // call, so the list below has 15 entries too; the second drag names no duration and gets 0.20.
    EXPECT_EQ(result.commandsRun, 15);
    EXPECT_EQ(driver.calls, (std::vector<std::string>{
                                "wait 0.50",
                                "frames 3",
                                "tap 'Canvas/Menu/Play'",
                                "tap 'Canvas/Main Menu/Play'",
                                "tap screen (540, 960)",
                                "tap world (-1.5, 2)",
                                "drag 'Canvas/List' screen (540, 300) 0.40",
                                "drag world (0, 0) world (0, 1) 0.20",
                                "scroll 'Canvas/List' 0 -300",
                                "type Ann \"Lee\"",
                                "key Backspace",
                                "read Canvas/Title",
                                "visible Canvas/Title",
                                "tappable Canvas/Play",
                                "shot main-menu",
                            }));
}

TEST(AutomationScript, FailingExpectationStopsWithItsLineAndMessage) {
    RecordingDriver driver;
    driver.text = "Level 4";
    auto result =
        AutomationScript::Run("tap Play\n\nexpect-text Canvas/Title \"Level 3\"\ntap Never\n", driver);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.line, 3);
    EXPECT_EQ(result.command, "expect-text Canvas/Title \"Level 3\"");
    EXPECT_EQ(result.message, "expected \"Level 3\", found \"Level 4\"");
    EXPECT_EQ(result.ToString(),
              "line 3 (expect-text Canvas/Title \"Level 3\"): expected \"Level 3\", found \"Level 4\"");
    EXPECT_EQ(result.commandsRun, 1);
    EXPECT_EQ(driver.calls.back(), "read Canvas/Title"); // nothing ran after the failure

    driver.visible = false;
    result = AutomationScript::Run("expect-hidden A\nexpect-visible A", driver);
    EXPECT_EQ(result.line, 2);
    EXPECT_EQ(result.message, "'A' is inactive");
    driver.visible = true;
    result = AutomationScript::Run("expect-hidden A", driver);
    EXPECT_EQ(result.message, "'A' is visible");
}

TEST(AutomationScript, MalformedScriptsAreRefusedBeforeAnythingRuns) {
    struct Case {
        const char* script;
        int line;
        const char* message;
    };
    // The ranges differ in whether zero is allowed: `wait` takes 0, while a drag and the bounds of
    // the waits must be above it. Text that a number parser may accept, such as "nan" or "inf", is
    // refused as well. A target that starts like a point but does not finish as one is an error
    // and not an object name.
    const Case cases[] = {
        {"tap A\nfly B", 2, "unknown command 'fly'"},
        {"wait", 1, "usage: wait SECONDS | wait N frames"},
        {"wait -1", 1, "wait: '-1' is not a number of seconds (0 ≤ S ≤ 3600)"},
        {"wait 1e12", 1, "wait: '1e12' is not a number of seconds (0 ≤ S ≤ 3600)"},
        {"wait nan", 1, "wait: 'nan' is not a number of seconds (0 ≤ S ≤ 3600)"},
        {"wait 2.5 frames", 1, "wait: '2.5' is not a whole number of frames (0 ≤ N ≤ 1000000)"},
        {"wait 1e7 frames", 1, "wait: '1e7' is not a whole number of frames (0 ≤ N ≤ 1000000)"},
        {"wait 2 minutes", 1, "usage: wait SECONDS | wait N frames"},
        {"tap", 1, "usage: tap PATH | tap X,Y | tap world:X,Y"},
        {"tap 1,2,3", 1, "malformed screen point '1,2,3' (expected x,y, each from -1000000 to 1000000)"},
        {"tap 1e9,2", 1, "malformed screen point '1e9,2' (expected x,y, each from -1000000 to 1000000)"},
        {"tap world:1", 1,
         "malformed world point 'world:1' (expected world:x,y, each from -1000000 to 1000000)"},
        {"drag A", 1, "usage: drag FROM TO [SECONDS]"},
        {"drag A B 0", 1, "drag: '0' is not a number of seconds (0 < S ≤ 60)"},
        {"drag A B inf", 1, "drag: 'inf' is not a number of seconds (0 < S ≤ 60)"},
        {"scroll A 0", 1, "usage: scroll TARGET DX DY"},
        {"scroll A 0 up", 1, "scroll: 'up' is not a wheel movement in pixels (-100000 ≤ D ≤ 100000)"},
        {"scroll A 1e6 0", 1, "scroll: '1e6' is not a wheel movement in pixels (-100000 ≤ D ≤ 100000)"},
        {"screenshot \"\"", 1, "screenshot needs a file name, got an empty one"},
        {"key Enter", 1,
         "unknown key 'Enter' (Backspace Delete Left Right Up Down Home End Return Space Escape Tab)"},
        {"tap-text", 1, "usage: tap-text \"TEXT\""},
        {"tap-text \"\"", 1, "tap-text needs a text that is not empty"},
        {"expect-shown A B", 1, "usage: expect-shown \"TEXT\""},
        {"wait-until-shown", 1, "usage: wait-until-shown \"TEXT\" [SECONDS]"},
        {"wait-until-shown \"\"", 1, "wait-until-shown needs a text that is not empty"},
        {"wait-until-shown A 0", 1, "wait-until-shown: '0' is not a number of seconds (0 < S ≤ 3600)"},
        {"wait-until-shown A soon", 1, "wait-until-shown: 'soon' is not a number of seconds (0 < S ≤ 3600)"},
        {"wait-until-idle 1 2", 1, "usage: wait-until-idle [SECONDS]"},
        {"wait-until-idle -1", 1, "wait-until-idle: '-1' is not a number of seconds (0 < S ≤ 3600)"},
        {"expect-board", 1, "usage: expect-board BOARD"},
        {"print-board now", 1, "usage: print-board"},
        {"expect-text A", 1, "usage: expect-text PATH \"TEXT\""},
        {"\n\ntype \"open", 3, "unterminated quote"},
        {"advance-clock", 1, "usage: advance-clock DURATION"},
        {"advance-clock 1h 2m", 1, "usage: advance-clock DURATION"},
        {"pause 5", 1, "usage: pause"},
        {"resume now", 1, "usage: resume"},
        {"connection", 1, "usage: connection on|off"},
        {"connection lost", 1, "usage: connection on|off"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        RecordingDriver driver;
        const auto result = AutomationScript::Run(c.script, driver);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.line, c.line);
        EXPECT_EQ(result.message, c.message);
        // The first case has a valid tap before the bad line, so an empty list shows that the
        // whole script is checked before its first command runs.
        EXPECT_TRUE(driver.calls.empty());
        // `Run` turns the error into a result, while `Parse` throws it.
        EXPECT_THROW(AutomationScript::Parse(c.script), AutomationScriptError);
    }
    EXPECT_THROW(AutomationScript::Load("no/such/script.txt"), std::runtime_error);
}

TEST(AutomationScript, TargetsAndTokens) {
    // In the raw string the backslash is doubled, and inside quotes the pair stands for one. The
    // two blanks after `tap` separate tokens just as one would, and give no empty token.
    EXPECT_EQ(AutomationScript::Tokenize(R"(tap  "a b\\c"  x)"),
              (std::vector<std::string>{"tap", "a b\\c", "x"}));
    // A comma alone does not make a point: both sides would have to be numbers, and "Canvas/Row"
    // is not.
    EXPECT_EQ(AutomationScript::ParseTarget("Canvas/Row,3").kind, PointerTarget::Kind::Object);
    EXPECT_EQ(AutomationScript::ParseTarget("12.5,-3").kind, PointerTarget::Kind::Screen);
    EXPECT_EQ(AutomationScript::ParseTarget("12.5,-3").point, (Vec2{12.5f, -3}));
    EXPECT_EQ(AutomationScript::ParseTarget("world:0.5,2").point, (Vec2{0.5f, 2}));
    // A quoted point is a name.
    RecordingDriver driver;
    // The quotes have to be remembered beyond tokenizing, since the bare text 1,2 would be a
    // screen point.
    ASSERT_TRUE(AutomationScript::Run("tap \"1,2\"", driver).ok);
    EXPECT_EQ(driver.calls.back(), "tap '1,2'");
}

TEST(AutomationScript, AByteOrderMarkIsSkippedAndLongLinesAreEchoedCut) {
    RecordingDriver driver;
    // The three bytes are the UTF-8 byte order mark. Left in place they would become part of the
    // first word, and `tap` would be an unknown command. The last hex escape ends at the `t` only
    // because that is no hex digit.
    ASSERT_TRUE(AutomationScript::Run("\xEF\xBB\xBFtap A\n", driver).ok);
    EXPECT_EQ(driver.calls, (std::vector<std::string>{"tap 'A'"}));

    driver.visible = false;
    // "é" is two bytes: the cut never splits it.
    const std::string path = "A/" + std::string(300, 'x') + "é";
    const auto result = AutomationScript::Run("expect-visible " + path, driver);
    ASSERT_FALSE(result.ok);
    const std::string echoed = result.ToString();
    EXPECT_NE(echoed.find("(expect-visible A/xxx"), std::string::npos) << echoed;
    // The path appears twice in the output, in the echoed command and in the message. Looking for
    // the dots together with the closing bracket makes sure that it is the echo that was cut.
    EXPECT_NE(echoed.find("...): "), std::string::npos) << echoed;
    EXPECT_LT(echoed.find("...): "), AutomationScript::LONGEST_ECHO + 20) << echoed;
    // The two bytes of "é" are at index 2 and 3, so a cut after 3 bytes would split it and falls
    // back to 2. A text of exactly the limit is returned whole, without dots.
    EXPECT_EQ(AutomationScript::Shorten("ab\xC3\xA9", 3), "ab...");
    EXPECT_EQ(AutomationScript::Shorten("abc", 3), "abc");
}

// An answer from the online service comes in real time, however fast the frames run: the wait runs
// frames until the text is there, and gives up on the wall clock, not on a count of frames.
TEST(AutomationScript, WaitUntilShownRunsFramesUntilTheTextIsThereBoundedByTheWallClock) {
    struct Case {
        int shownAfterFrames;
        const char* expectedFrames;
    };
    // Text that is already there costs no frame, so no entry is expected. The 2500 frames have to
    // fit into the default bound, which they do because this driver's frames take almost no time.
    for (const Case& c : {Case{0, nullptr}, Case{1, "frames 1"}, Case{2500, "frames 2500"}}) {
        SCOPED_TRACE(c.shownAfterFrames);
        RecordingDriver driver;
        driver.text = "Magnus";
        driver.shownAfterFrames = c.shownAfterFrames;
        const auto result = AutomationScript::Run("wait-until-shown Magnus\ntap Row1", driver);
        ASSERT_TRUE(result.ok) << result.ToString();
        std::vector<std::string> expected;
        if (c.expectedFrames)
            expected.push_back(c.expectedFrames);
        expected.push_back("tap 'Row1'");
        EXPECT_EQ(driver.calls, expected);
    }

    RecordingDriver driver;
    driver.text = "Magnus";
    // A negative number means never, so only the bound can end the wait.
    driver.shownAfterFrames = -1;
    // The clock starts before `Run`, so the measured time includes the whole wait and cannot come
    // out shorter than it.
    const auto start = std::chrono::steady_clock::now();
    const auto result = AutomationScript::Run("wait-until-shown Magnus 0.05\ntap Row1", driver);
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_FALSE(result.ok);
    EXPECT_EQ(result.line, 1);
    // `rfind` with position 0 tests for a prefix. The number of frames that follows depends on the
    // machine's speed, so it is left out of the comparison.
    EXPECT_EQ(result.message.rfind("\"Magnus\" was not shown within 0.05 s (", 0), 0u) << result.message;
    EXPECT_NE(result.message.find("frames): shown: \"Loading\""), std::string::npos) << result.message;
    EXPECT_GE(waited, 0.05);            // it waited the whole bound...
    EXPECT_GT(driver.framesRun, 0);     // ...running frames all along
    // The frames are merged into one entry, so a second entry could only be the tap.
    EXPECT_EQ(driver.calls.size(), 1u); // and tapped nothing after
}

// The sign-in is a chain of requests, each sent from the answer to the one before; a short gap (a
// retry's pause) is not the end of it, only IDLE_FRAMES quiet frames in a row are.
TEST(AutomationScript, WaitUntilIdleWaitsOutEveryRequestAndGivesUpOnTheWallClock) {
    constexpr int IDLE = AutomationScript::IDLE_FRAMES;
    struct Case {
        const char* name;
        std::vector<size_t> requests;
        int framesRun;
    };
    // In the last case frames 2 and 3 are quiet, but the requests at 4 and 5 start the count
    // again: 6 frames up to the last busy one, then IDLE more. It holds only while `IDLE_FRAMES`
    // is above 2, as a shorter limit would end the wait inside the gap.
    const Case cases[] = {
        {"nothing in flight", {}, IDLE},
        {"one request over three frames", {1, 1, 1}, 3 + IDLE},
        {"a short gap between two requests", {2, 1, 0, 0, 1, 1}, 6 + IDLE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingDriver driver;
        driver.requests = c.requests;
        const auto result = AutomationScript::Run("wait-until-idle\ntap Leaderboards", driver);
        ASSERT_TRUE(result.ok) << result.ToString();
        EXPECT_EQ(driver.framesRun, c.framesRun);
        EXPECT_EQ(driver.calls.back(), "tap 'Leaderboards'");
    }

    RecordingDriver driver;
    // The per-frame list is empty, so this count applies from the first look on and no quiet frame
    // ever comes.
    driver.requestsAfterwards = 1; // a request that never lands within the bound
    const auto result = AutomationScript::Run("wait-until-idle 0.05\ntap Leaderboards", driver);
    ASSERT_FALSE(result.ok);
    EXPECT_EQ(result.line, 1);
    EXPECT_EQ(result.message.rfind("requests were still in flight after 0.05 s (", 0), 0u) << result.message;
    EXPECT_NE(result.message.find("frames, 1 now)"), std::string::npos) << result.message;
    EXPECT_EQ(driver.calls.size(), 1u); // only the frames ran, nothing was tapped
}

TEST(AutomationScript, ClockPauseAndConnectionCommandsReachTheDriver) {
    RecordingDriver driver;
    // 25 hours are 25 * 3600 = 90000 seconds and three days back are -3 * 86400 = -259200, so the
    // clock may be moved either way.
    const auto result = AutomationScript::Run(
        "advance-clock 25h\nadvance-clock -3d\npause\nresume\nconnection off\nconnection on\n", driver);
    ASSERT_TRUE(result.ok) << result.ToString();
    EXPECT_EQ(driver.calls, (std::vector<std::string>{"clock 90000", "clock -259200", "pause", "resume",
                                                      "offline", "online"}));
}

// A paused game runs no frame, so what a frame-by-frame wait waits for would never come: it fails at
// once with the reason instead of running out its bound. What is already there still passes.
TEST(AutomationScript, WaitsThatRunFramesFailAtOnceWhilePaused) {
    for (const char* command : {"wait-until-shown Magnus 20", "wait-until-idle 20"}) {
        SCOPED_TRACE(command);
        RecordingDriver driver;
        driver.paused = true;
        driver.text = "Loading";
        // Together with the text "Loading" this leaves both commands with something to wait for,
        // so neither can succeed before it finds the game paused.
        driver.requestsAfterwards = 1;
        const auto result = AutomationScript::Run(command, driver);
        ASSERT_FALSE(result.ok);
        // The message names the command without its arguments, so the expected text takes the part
        // up to the first space.
        EXPECT_EQ(result.message,
                  fmt::format("cannot {}: the game is paused (resume it first)",
                              std::string_view(command).substr(0, std::string_view(command).find(' '))));
        EXPECT_EQ(driver.framesRun, 0);
    }
    RecordingDriver driver;
    driver.paused = true;
    driver.text = "Magnus";
    // The text is looked for before the pause is, so a wait that needs no frame succeeds in a
    // paused game.
    EXPECT_TRUE(AutomationScript::Run("wait-until-shown Magnus", driver).ok);
}
