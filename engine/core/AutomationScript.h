#pragma once
// A script of player actions and expectations, one command per line, run against an
// AutomationDriver. Tests and the game's automation option share it. Blank lines and lines starting
// with '#' are skipped; arguments are separated by spaces, and an argument with spaces is written in
// double quotes (\" and \\ inside quotes). A target is an object path, "x,y" screen pixels (y down),
// or "world:x,y" world units.
//
// A file may start with a UTF-8 byte-order mark. Numbers are plain decimals within the bounds below.
//
//   wait 0.5                     let 0.5 s of frames pass
//   wait 10 frames               run 10 frames
//   tap Canvas/Menu/Play         tap an element's centre (or: tap 540,960 / tap world:0,2.5)
//   drag Canvas/List 540,300 0.4 press at the first target, move to the second over 0.4 s (default 0.2)
//   scroll Canvas/List 0 -300    the wheel over a target, in reference pixels (y > 0: up the list)
//   type "Ann Lee"               type into the focused input field
//   key Backspace                press a key (Backspace Delete Left Right Home End Return Escape Tab)
//   expect-text Canvas/Title "Level 3"
//   expect-visible Canvas/Popup  active, not transparent, on screen
//   expect-hidden Canvas/Popup   the opposite
//   expect-tappable Canvas/Popup/OK  visible and not covered by another element at its centre
//   screenshot main-menu         hand a name to the screenshot hook
//   tap-text "Two Players"       tap the one visible, tappable button with that caption or accessible label
//   expect-shown "Player 1 Wins!"  some visible element reads that text
//   wait-until-shown "Magnus" 20   run frames until some visible element reads that text, for at most
//                                20 s of the wall clock (default 30): for answers from outside the
//                                game (the online service), which come in real time however fast the
//                                frames run
//   wait-until-idle 20           run frames until no request to the network has been in flight for
//                                IDLE_FRAMES frames in a row, for at most 20 s of the wall clock
//                                (default 30): the sign-in and whatever it sets off have landed
//   expect-board ......./......./......./......./......./...Y...   the game's board reads so
//   print-board                  print the game's board on standard output
//   advance-clock 25h            move the game's clock (and the online service's) by a duration:
//                                parts d, h, m, s in that order, an optional leading - (-3d, 14d2h, 90s)
//   pause / resume               what minimising and restoring the window do; while paused no frame
//                                runs, a wait moves the clock by its time instead, and commands that
//                                need frames (tap, wait-until-shown...) fail
//   connection off / on          the game loses the network (every request fails as a refused
//                                connection does) and gets it back
#include "engine/core/AutomationDriver.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A malformed script, found before anything runs.
class AutomationScriptError : public std::runtime_error {
public:
    AutomationScriptError(int line, const std::string& message);
    int Line() const { return _line; }
    // The message without the line number.
    const std::string& Message() const { return _message; }

private:
    int _line;
    std::string _message;
};

struct AutomationResult {
    bool ok = true;
    int line = 0;        // the failing line (1-based), 0 when ok
    std::string command; // the failing line's text
    std::string message;
    int commandsRun = 0; // commands that completed
    // "line 4 (expect-text Title "A"): expected "A", found "B"", or "ok (N commands)".
    std::string ToString() const;
};

class AutomationScript {
public:
    // The bounds of the numbers a script takes; larger values are a malformed script.
    static constexpr float MAX_WAIT_SECONDS = 3600;   // one wait: an hour of game time
    static constexpr int MAX_WAIT_FRAMES = 1'000'000; // or a million frames
    static constexpr float MAX_DRAG_SECONDS = 60;
    // How long wait-until-shown runs frames without a limit of its own, in real seconds.
    static constexpr float DEFAULT_UNTIL_SECONDS = 30;
    // wait-until-idle: frames in a row without a request in flight (a chain of requests, each sent
    // from the answer to the one before, never leaves a frame between them).
    static constexpr int IDLE_FRAMES = 10;
    static constexpr float MAX_SCROLL = 100'000;       // reference pixels of wheel movement per axis
    static constexpr float MAX_COORDINATE = 1'000'000; // screen pixels or world units of a point
    // A failing line is echoed cut to this many bytes; values quoted in messages to SHORT_VALUE.
    static constexpr size_t LONGEST_ECHO = 100;
    static constexpr size_t SHORT_VALUE = 40;

    enum class Op {
        WaitSeconds,
        WaitFrames,
        Tap,
        Drag,
        Scroll,
        Type,
        Key,
        ExpectText,
        ExpectVisible,
        ExpectHidden,
        ExpectTappable,
        Screenshot,
        TapText,
        ExpectShown,
        WaitUntilShown,
        WaitUntilIdle,
        ExpectBoard,
        PrintBoard,
        AdvanceClock,
        Pause,
        Resume,
        Connection
    };

    struct Command {
        Op op;
        int line = 0;
        std::string source;
        std::string text; // path, typed text or screenshot name
        std::string expected;
        float number = 0;        // seconds (game time, real time for wait-until-shown) or frames
        double clockSeconds = 0; // advance-clock
        bool online = false;     // connection
        KeyCode key = KeyCode::Return;
        PointerTarget from, to;
        Vec2 delta; // wheel movement
    };

    // Throws AutomationScriptError on the first malformed line.
    static AutomationScript Parse(std::string_view text);
    static AutomationScript Load(const std::string& filePath);

    const std::vector<Command>& Commands() const { return _commands; }
    // Runs the commands in order and stops at the first failure.
    AutomationResult Run(AutomationDriver& driver) const;
    // Parses and runs; a malformed script is a failed result on its line.
    static AutomationResult Run(std::string_view text, AutomationDriver& driver);

    // Splits a line into arguments, honouring double quotes; throws std::invalid_argument on an
    // unterminated quote.
    static std::vector<std::string> Tokenize(std::string_view line);
    // "Canvas/Play", "540,960" or "world:1.5,-2"; throws std::invalid_argument for a malformed point.
    static PointerTarget ParseTarget(const std::string& token);
    // `text` cut to at most `longest` bytes at a character boundary, with "..." when cut.
    static std::string Shorten(std::string_view text, size_t longest = SHORT_VALUE);

private:
    std::vector<Command> _commands;
};

} // namespace engine
