/*
 * Turns the text of an automation script into a list of commands and plays them one by one against
 * an AutomationDriver. Parsing splits each line into tokens, then checks names, argument counts
 * and ranges, so a malformed line anywhere stops the script before its first command has run. The
 * parsing helpers throw std::invalid_argument without knowing where they are, and Parse adds the
 * line number. While running, a failed expectation or driver error is an exception that Run turns
 * into a result naming the line, and the commands after it are not run.
 */
#include "engine/core/AutomationScript.h"

#include "engine/core/Duration.h"
#include "engine/core/TextExcerpt.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <fmt/format.h>
#include <fstream>
#include <sstream>

namespace engine {

namespace {

// The quoted flag survives splitting because it changes the meaning: a quoted target is taken as
// an object path whatever it looks like, and a quoted word is refused as a command name.
struct Token {
    std::string text;
    bool quoted = false;
};

// A quote opens a quoted token only at the token's start; inside a bare word it is an ordinary
// character, so ab"c stays one token. A closing quote ends its token at once, so "a"b gives two,
// and "" gives one empty token. A blank line gives none.
std::vector<Token> Split(std::string_view line) {
    std::vector<Token> out;
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
            continue;
        }
        Token t;
        if (line[i] == '"') {
            t.quoted = true;
            ++i;
            // Running out of characters and closing on the last one both end the loop at the same
            // index, so the flag is what tells them apart.
            bool closed = false;
            while (i < line.size()) {
                const char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                // Within quotes \n becomes a line break and a backslash before another character
                // yields that character, which is how a quote or a backslash is written. In bare
                // words backslashes are kept as they are.
                if (c == '\\' && i < line.size()) {
                    const char e = line[i++];
                    t.text += e == 'n' ? '\n' : e;
                } else {
                    t.text += c;
                }
            }
            if (!closed)
                throw std::invalid_argument("unterminated quote");
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                t.text += line[i++];
        }
        out.push_back(std::move(t));
    }
    return out;
}

// The text must be a number from its first character to its last: "1.5x" and "" are refused, and
// so is a leading plus sign or space, which from_chars does not skip. It does read "inf" and
// "nan", hence the finiteness test. On failure `out` may already have been written.
bool ParseFloat(std::string_view s, float& out) {
    if (s.empty())
        return false;
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// A number from `min` to `max` (above `min` when it is excluded), or std::invalid_argument quoting the
// value and saying what is allowed: "'1e12' is not a number of seconds (0 ≤ S ≤ 3600)".
struct Range {
    // Both strings are wording for the error message: the description of the value and the letter
    // standing for it in the printed limits.
    const char* what;
    const char* symbol;
    float min, max;
    bool minIncluded = true;
    bool whole = false;
};

// The checks and the message share one Range, so the limits told to the user are the ones applied.
// For a whole range 2.5 fails because its floor is 2; with the minimum excluded, a value equal to
// it fails and the message shows < in place of ≤.
float Number(const std::string& command, const std::string& text, const Range& r) {
    float value = 0;
    const bool ok = ParseFloat(text, value) && value <= r.max &&
                    (r.minIncluded ? value >= r.min : value > r.min) &&
                    (!r.whole || value == std::floor(value));
    if (!ok)
        throw std::invalid_argument(fmt::format("{}: '{}' is not {} ({:.10g} {} {} ≤ {:.10g})", command,
                                                AutomationScript::Shorten(text), r.what, r.min,
                                                r.minIncluded ? "≤" : "<", r.symbol, r.max));
    return value;
}

// Splits at the first comma, so in "1,2,3" the second part is "2,3" and is refused as a number.
// The limit holds for the size of each coordinate, negative ones included. `out` may be partly
// filled when the answer is false.
bool ParsePoint(std::string_view s, Vec2& out) {
    const auto comma = s.find(',');
    if (comma == std::string_view::npos)
        return false;
    const float limit = AutomationScript::MAX_COORDINATE;
    return ParseFloat(s.substr(0, comma), out.x) && ParseFloat(s.substr(comma + 1), out.y) &&
           std::abs(out.x) <= limit && std::abs(out.y) <= limit;
}

// Looser than ParsePoint on purpose of its role in TargetOf: "10,,5" counts as an attempt at a
// point and gets an error about points, rather than being looked up as an object path. A path with
// a comma and, say, the letter B does not match.
bool LooksLikePoint(std::string_view s) {
    return !s.empty() && s.find(',') != std::string_view::npos &&
           s.find_first_not_of("0123456789.,-+eE ") == std::string_view::npos;
}

// The order of the tests decides the reading: quotes first, then the world prefix, then the look
// of a screen point, and an object path for the rest. An object really named 3,4 can therefore be
// reached by quoting it.
PointerTarget TargetOf(const Token& t) {
    if (t.quoted)
        return PointerTarget::Object(t.text);
    std::string_view s = t.text;
    // Once the prefix is there the token is committed to being a world point; a bad coordinate is
    // an error and does not fall back to an object path.
    if (s.starts_with("world:")) {
        Vec2 p;
        if (!ParsePoint(s.substr(6), p))
            throw std::invalid_argument(
                fmt::format("malformed world point '{}' (expected world:x,y, each from {:.10g} to {:.10g})",
                            AutomationScript::Shorten(t.text), -AutomationScript::MAX_COORDINATE,
                            AutomationScript::MAX_COORDINATE));
        return PointerTarget::World(p);
    }
    if (LooksLikePoint(s)) {
        Vec2 p;
        if (!ParsePoint(s, p))
            throw std::invalid_argument(
                fmt::format("malformed screen point '{}' (expected x,y, each from {:.10g} to {:.10g})",
                            AutomationScript::Shorten(t.text), -AutomationScript::MAX_COORDINATE,
                            AutomationScript::MAX_COORDINATE));
        return PointerTarget::Screen(p);
    }
    return PointerTarget::Object(t.text);
}

struct OpName {
    AutomationScript::Op op;
    std::string_view name;
};
// An operation can be written in a script only through its row here. WaitFrames has none because
// it shares the word "wait"; ParseCommand tells the two apart by the number of arguments.
constexpr OpName OPS[] = {
    {AutomationScript::Op::WaitSeconds, "wait"},
    {AutomationScript::Op::Tap, "tap"},
    {AutomationScript::Op::Drag, "drag"},
    {AutomationScript::Op::Scroll, "scroll"},
    {AutomationScript::Op::Type, "type"},
    {AutomationScript::Op::Key, "key"},
    {AutomationScript::Op::ExpectText, "expect-text"},
    {AutomationScript::Op::ExpectVisible, "expect-visible"},
    {AutomationScript::Op::ExpectHidden, "expect-hidden"},
    {AutomationScript::Op::ExpectTappable, "expect-tappable"},
    {AutomationScript::Op::Screenshot, "screenshot"},
    {AutomationScript::Op::TapText, "tap-text"},
    {AutomationScript::Op::ExpectShown, "expect-shown"},
    {AutomationScript::Op::WaitUntilShown, "wait-until-shown"},
    {AutomationScript::Op::WaitUntilIdle, "wait-until-idle"},
    {AutomationScript::Op::ExpectBoard, "expect-board"},
    {AutomationScript::Op::PrintBoard, "print-board"},
    {AutomationScript::Op::AdvanceClock, "advance-clock"},
    {AutomationScript::Op::Pause, "pause"},
    {AutomationScript::Op::Resume, "resume"},
    {AutomationScript::Op::Connection, "connection"},
};

// Writes text with the escapes that Split undoes, so a line break in a message shows as \n and the
// quoted text can be copied back into a script.
std::string Quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\')
            out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out + "\"";
}

// The limits count arguments without the command's own name, which is token 0: "wait 5 frames" has
// three tokens and counts as two. The list must not be empty, as the subtraction is unsigned.
void ExpectCount(const std::vector<Token>& args, size_t min, size_t max, const char* usage) {
    if (args.size() - 1 < min || args.size() - 1 > max)
        throw std::invalid_argument(std::string("usage: ") + usage);
}

// Takes the tokens of one non-blank line and fills just the fields that the operation uses. Every
// problem is thrown as std::invalid_argument, the type that Parse catches to add the line number.
AutomationScript::Command ParseCommand(const std::vector<Token>& args) {
    using Op = AutomationScript::Op;
    AutomationScript::Command cmd{};
    const std::string& name = args[0].text;
    const OpName* found = nullptr;
    for (const auto& o : OPS)
        if (o.name == name)
            found = &o;
    // Quoting a command name makes it unknown even when the word itself is in the table.
    if (!found || args[0].quoted)
        throw std::invalid_argument("unknown command '" + AutomationScript::Shorten(name) + "'");
    cmd.op = found->op;
    switch (cmd.op) {
    case Op::WaitSeconds:
    case Op::WaitFrames: {
        ExpectCount(args, 1, 2, "wait SECONDS | wait N frames");
        // Three tokens, as in "wait 30 frames", mean the frame form. The operation found in the
        // table is then replaced, and the number must be whole because Execute converts it to an
        // int.
        if (args.size() == 3) {
            if (args[2].text != "frames" && args[2].text != "frame")
                throw std::invalid_argument("usage: wait SECONDS | wait N frames");
            cmd.op = Op::WaitFrames;
            cmd.number = Number(
                name, args[1].text,
                {"a whole number of frames", "N", 0, float(AutomationScript::MAX_WAIT_FRAMES), true, true});
        } else {
            cmd.number = Number(name, args[1].text,
                                {"a number of seconds", "S", 0, AutomationScript::MAX_WAIT_SECONDS});
        }
        break;
    }
    case Op::Tap:
        ExpectCount(args, 1, 1, "tap PATH | tap X,Y | tap world:X,Y");
        cmd.from = TargetOf(args[1]);
        break;
    case Op::Drag:
        ExpectCount(args, 2, 3, "drag FROM TO [SECONDS]");
        cmd.from = TargetOf(args[1]);
        cmd.to = TargetOf(args[2]);
        // Used when no duration is written. A written one must be above zero, since its range
        // excludes the minimum.
        cmd.number = 0.2f;
        if (args.size() == 4)
            cmd.number = Number(name, args[3].text,
                                {"a number of seconds", "S", 0, AutomationScript::MAX_DRAG_SECONDS, false});
        break;
    case Op::Scroll: {
        ExpectCount(args, 3, 3, "scroll TARGET DX DY");
        cmd.from = TargetOf(args[1]);
        // Both axes share this range, which runs below zero because the sign gives the direction
        // of the wheel.
        const Range pixels{"a wheel movement in pixels", "D", -AutomationScript::MAX_SCROLL,
                           AutomationScript::MAX_SCROLL};
        cmd.delta = {Number(name, args[2].text, pixels), Number(name, args[3].text, pixels)};
        break;
    }
    case Op::Type:
        ExpectCount(args, 1, 1, "type \"TEXT\"");
        // An empty text is accepted here, unlike for the commands that search by text.
        cmd.text = args[1].text;
        break;
    case Op::Key: {
        ExpectCount(args, 1, 1, "key NAME");
        const auto key = ParseKeyCode(args[1].text);
        if (!key)
            throw std::invalid_argument(
                "unknown key '" + AutomationScript::Shorten(args[1].text) +
                "' (Backspace Delete Left Right Up Down Home End Return Space Escape Tab)");
        cmd.key = *key;
        break;
    }
    case Op::ExpectText:
        ExpectCount(args, 2, 2, "expect-text PATH \"TEXT\"");
        // For this operation `text` carries the object path and `expected` the wording to compare;
        // Execute relies on the same split.
        cmd.text = args[1].text;
        cmd.expected = args[2].text;
        break;
    case Op::ExpectVisible:
    case Op::ExpectHidden:
    case Op::ExpectTappable:
        ExpectCount(args, 1, 1, "expect-visible|expect-hidden|expect-tappable PATH");
        cmd.text = args[1].text;
        break;
    case Op::Screenshot:
        ExpectCount(args, 1, 1, "screenshot NAME");
        if (args[1].text.empty())
            throw std::invalid_argument("screenshot needs a file name, got an empty one");
        cmd.text = args[1].text;
        break;
    case Op::TapText:
    case Op::ExpectShown:
        ExpectCount(args, 1, 1, cmd.op == Op::TapText ? "tap-text \"TEXT\"" : "expect-shown \"TEXT\"");
        // Refused while parsing, so that a forgotten text is reported with its line before the
        // game is touched.
        if (args[1].text.empty())
            throw std::invalid_argument(name + " needs a text that is not empty");
        cmd.text = args[1].text;
        break;
    case Op::WaitUntilShown:
        ExpectCount(args, 1, 2, "wait-until-shown \"TEXT\" [SECONDS]");
        if (args[1].text.empty())
            throw std::invalid_argument(name + " needs a text that is not empty");
        cmd.text = args[1].text;
        // The default stands unless a third token gives a limit, which must then be above zero.
        cmd.number = AutomationScript::DEFAULT_UNTIL_SECONDS;
        if (args.size() == 3)
            cmd.number = Number(name, args[2].text,
                                {"a number of seconds", "S", 0, AutomationScript::MAX_WAIT_SECONDS, false});
        break;
    case Op::WaitUntilIdle:
        ExpectCount(args, 0, 1, "wait-until-idle [SECONDS]");
        cmd.number = AutomationScript::DEFAULT_UNTIL_SECONDS;
        if (args.size() == 2)
            cmd.number = Number(name, args[1].text,
                                {"a number of seconds", "S", 0, AutomationScript::MAX_WAIT_SECONDS, false});
        break;
    case Op::ExpectBoard:
        ExpectCount(args, 1, 1, "expect-board BOARD");
        cmd.expected = args[1].text;
        break;
    case Op::PrintBoard:
        ExpectCount(args, 0, 0, "print-board");
        break;
    case Op::AdvanceClock: {
        ExpectCount(args, 1, 1, "advance-clock DURATION");
        // Duration does the reading and also supplies the description of the accepted form for the
        // message.
        const auto seconds = Duration::ParseSeconds(args[1].text);
        if (!seconds)
            throw std::invalid_argument(fmt::format("{}: '{}' is not a duration ({})", name,
                                                    AutomationScript::Shorten(args[1].text), Duration::FORM));
        cmd.clockSeconds = double(*seconds);
        break;
    }
    case Op::Pause:
    case Op::Resume:
        ExpectCount(args, 0, 0, cmd.op == Op::Pause ? "pause" : "resume");
        break;
    case Op::Connection:
        ExpectCount(args, 1, 1, "connection on|off");
        // Anything but the two exact words is refused, so the comparison below can treat "not on"
        // as off.
        if (args[1].text != "on" && args[1].text != "off")
            throw std::invalid_argument("usage: connection on|off");
        cmd.online = args[1].text == "on";
        break;
    }
    return cmd;
}

// A board text as rows under each other ("......./...Y..." -> one row a line), indented.
std::vector<std::string> BoardRows(const std::string& board) {
    // Slashes separate rows and are not kept: "ab/cd" gives "ab" and "cd". An empty board gives
    // one empty row, and a trailing slash adds an empty row at the end.
    std::vector<std::string> rows;
    size_t start = 0;
    while (true) {
        const size_t slash = board.find('/', start);
        rows.push_back(board.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos)
            return rows;
        start = slash + 1;
    }
}

// "expected    found" side by side, a '<' marking the rows that differ.
std::string DescribeBoards(const std::string& expected, const std::string& found) {
    const auto a = BoardRows(expected);
    const auto b = BoardRows(found);
    // Starts at the length of the word "expected", so the heading fits its column even over
    // narrower boards.
    size_t width = 8;
    for (const auto& row : a)
        width = std::max(width, row.size());
    std::string out = fmt::format("the board differs\n  {:<{}}  found\n", "expected", width);
    for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        // When one board has fewer rows, an empty text stands in for the missing one, so an extra
        // non-empty row on the other side is marked as different. The reference keeps the
        // temporary alive for the rest of the loop body.
        const std::string& x = i < a.size() ? a[i] : std::string();
        const std::string& y = i < b.size() ? b[i] : std::string();
        out += fmt::format("  {:<{}}  {}{}\n", x, width, y, x == y ? "" : "   <");
    }
    // The boards follow once more in their one-line form, the notation in which expect-board
    // compares them.
    out += "  expected " + expected + "\n  found    " + found;
    return out;
}

// The waits below run frames one by one; a paused game runs none, so what they wait for never comes.
void RequireFrames(AutomationDriver& driver, const char* command) {
    // Without this a wait on a paused game would go on asking for frames until its time ran out,
    // and then blame the awaited thing.
    if (driver.IsPaused())
        throw AutomationError(fmt::format("cannot {}: the game is paused (resume it first)", command));
}

// Runs frames until `text` is shown, for at most `seconds` of the wall clock: the game's own frames
// may run far faster than real time (headless) or slower (a loaded machine), and what is awaited (an
// answer from the online service) keeps the wall clock's pace either way.
void WaitUntilShown(const std::string& text, float seconds, AutomationDriver& driver) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    long frames = 0;
    for (;;) {
        // Looking comes before the pause and deadline tests. A text already on screen succeeds
        // without running a frame, even in a paused game, and one that appears in a last slow
        // frame still counts although the deadline has passed.
        const Visibility shown = driver.CheckShown(text);
        if (shown.visible)
            return;
        RequireFrames(driver, "wait-until-shown");
        if (Clock::now() >= deadline)
            throw AutomationError(fmt::format("{} was not shown within {:g} s ({} frames): {}", Quoted(text),
                                              seconds, frames,
                                              shown.reason.empty() ? "nothing reads it" : shown.reason));
        driver.WaitFrames(1);
        ++frames;
    }
}

// Runs frames until no request has been in flight for IDLE_FRAMES frames in a row, for at most
// `seconds` of the wall clock (the answers keep its pace, not the frames').
void WaitUntilIdle(float seconds, AutomationDriver& driver) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    long frames = 0;
    int idle = 0;
    for (;;) {
        const size_t inFlight = driver.RequestsInFlight();
        // One look with a request in flight sets the count back to zero. The first look is made
        // before any frame has run, so the comparison is strict: if IDLE_FRAMES were 3, the fourth
        // clear look in a row would end the wait, with three frames between the first and the
        // last.
        idle = inFlight == 0 ? idle + 1 : 0;
        if (idle > AutomationScript::IDLE_FRAMES)
            return;
        RequireFrames(driver, "wait-until-idle");
        if (Clock::now() >= deadline)
            throw AutomationError(fmt::format(
                "requests were still in flight after {:g} s ({} frames, {} now)", seconds, frames, inFlight));
        driver.WaitFrames(1);
        ++frames;
    }
}

// Returns quietly when the command succeeded and throws otherwise. The arguments were checked by
// ParseCommand and are passed on without a second check.
void Execute(const AutomationScript::Command& cmd, AutomationDriver& driver) {
    using Op = AutomationScript::Op;
    switch (cmd.op) {
    case Op::WaitSeconds:
        driver.WaitSeconds(cmd.number);
        break;
    case Op::WaitFrames:
        driver.WaitFrames(int(cmd.number));
        break;
    case Op::Tap:
        driver.Tap(cmd.from);
        break;
    case Op::Drag:
        driver.Drag(cmd.from, cmd.to, cmd.number);
        break;
    case Op::Scroll:
        driver.Scroll(cmd.from, cmd.delta);
        break;
    case Op::Type:
        driver.Type(cmd.text);
        break;
    case Op::Key:
        driver.PressKey(cmd.key);
        break;
    case Op::ExpectText: {
        const std::string found = driver.ReadText(cmd.text);
        // The full texts are compared exactly, including case and spaces; shortening applies to
        // the message alone.
        if (found != cmd.expected)
            throw AutomationError(
                "expected " +
                Quoted(AutomationScript::Shorten(cmd.expected, AutomationScript::LONGEST_ECHO)) + ", found " +
                Quoted(AutomationScript::Shorten(found, AutomationScript::LONGEST_ECHO)));
        break;
    }
    case Op::ExpectVisible:
    case Op::ExpectTappable: {
        // Both checks answer with the same type, so for expect-tappable the `visible` field means
        // that the element can be tapped.
        const Visibility v =
            cmd.op == Op::ExpectVisible ? driver.CheckVisible(cmd.text) : driver.CheckTappable(cmd.text);
        if (!v.visible)
            throw AutomationError(v.reason.empty() ? "not visible" : v.reason);
        break;
    }
    case Op::ExpectHidden:
        // Passes whenever the driver answers "not visible", for whatever reason. An exception from
        // the check itself is not taken as hidden and fails the line.
        if (driver.CheckVisible(cmd.text).visible)
            throw AutomationError("'" + cmd.text + "' is visible");
        break;
    case Op::Screenshot:
        driver.Screenshot(cmd.text);
        break;
    case Op::TapText:
        driver.TapText(cmd.text);
        break;
    case Op::ExpectShown: {
        const Visibility v = driver.CheckShown(cmd.text);
        // The driver's own reason is preferred, with a general sentence for a driver that gives
        // none.
        if (!v.visible)
            throw AutomationError(v.reason.empty() ? "nothing visible reads " + Quoted(cmd.text) : v.reason);
        break;
    }
    case Op::WaitUntilShown:
        WaitUntilShown(cmd.text, cmd.number, driver);
        break;
    case Op::WaitUntilIdle:
        WaitUntilIdle(cmd.number, driver);
        break;
    case Op::ExpectBoard: {
        const std::string found = driver.ReadBoard();
        if (found != cmd.expected)
            throw AutomationError(DescribeBoards(cmd.expected, found));
        break;
    }
    case Op::PrintBoard:
        driver.PrintLine(driver.ReadBoard());
        break;
    case Op::AdvanceClock:
        driver.AdvanceClock(cmd.clockSeconds);
        break;
    case Op::Pause:
        driver.Pause();
        break;
    case Op::Resume:
        driver.Resume();
        break;
    case Op::Connection:
        driver.SetConnection(cmd.online);
        break;
    }
}

} // namespace

std::string PointerTarget::ToString() const {
    switch (kind) {
    case Kind::Object:
        return "'" + path + "'";
    case Kind::Screen:
        return fmt::format("screen ({:g}, {:g})", point.x, point.y);
    case Kind::World:
        return fmt::format("world ({:g}, {:g})", point.x, point.y);
    }
    // The cases above cover the three kinds; this return serves a value outside the enumeration.
    return {};
}

// The text of what() includes the line number while the bare message is kept beside it, so a
// caller that shows the line separately does not print it twice.
AutomationScriptError::AutomationScriptError(int line, const std::string& message)
    : std::runtime_error(fmt::format("line {}: {}", line, message)), _line(line), _message(message) {}

std::string AutomationResult::ToString() const {
    if (ok)
        return fmt::format("ok ({} commands)", commandsRun);
    // An empty command marks a script that failed while being parsed, because Run on a text fills
    // in no command in that case. A failure while running also names the command as it was
    // written.
    if (command.empty())
        return fmt::format("line {}: {}", line, message);
    return fmt::format("line {} ({}): {}", line,
                       AutomationScript::Shorten(command, AutomationScript::LONGEST_ECHO), message);
}

std::string AutomationScript::Shorten(std::string_view text, size_t longest) {
    return TextExcerpt::Of(text, longest);
}

// The quoted flag is dropped here, so a caller cannot tell "3,4" in quotes from the bare form. An
// unterminated quote leaves as std::invalid_argument, with no line number.
std::vector<std::string> AutomationScript::Tokenize(std::string_view line) {
    std::vector<std::string> out;
    for (auto& t : Split(line))
        out.push_back(std::move(t.text));
    return out;
}

// Treats the token as unquoted, so text that looks like a point becomes one. Malformed points
// throw std::invalid_argument.
PointerTarget AutomationScript::ParseTarget(const std::string& token) {
    return TargetOf(Token{token, false});
}

// Blank lines and comment lines yield no command but are counted, so the numbers in errors match
// an editor's. A # starts a comment only as the first visible character of a line; later on it is
// part of a token.
AutomationScript AutomationScript::Parse(std::string_view text) {
    AutomationScript script;
    // Editors on some systems start a UTF-8 file with a byte-order mark.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    int lineNo = 0;
    size_t pos = 0;
    // A last line without a line break ends at the size of the text, which puts `pos` one past it
    // and stops the loop: "a\nb" has size 3 and goes through positions 0, 2 and 4. After a final
    // line break one empty line is visited and skipped.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        // The carriage return counts as blank, so files with Windows line endings read the same.
        const auto first = line.find_first_not_of(" \t\r");
        if (first == std::string_view::npos || line[first] == '#')
            continue;
        try {
            auto args = Split(line);
            Command cmd = ParseCommand(args);
            cmd.line = lineNo;
            // A visible character has been found already, so this search succeeds too. The kept
            // source is the line without its outer blanks, with quotes and escapes as written.
            const auto last = line.find_last_not_of(" \t\r");
            cmd.source = std::string(line.substr(first, last - first + 1));
            script._commands.push_back(std::move(cmd));
        } catch (const std::invalid_argument& e) {
            throw AutomationScriptError(lineNo, e.what());
        }
    }
    return script;
}

AutomationScript AutomationScript::Load(const std::string& filePath) {
    // Binary mode hands the bytes over unchanged; Parse deals with the byte-order mark and
    // carriage returns itself. An empty file gives a script without commands.
    std::ifstream in(filePath, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read the script '" + filePath + "'");
    std::stringstream buffer;
    buffer << in.rdbuf();
    return Parse(buffer.str());
}

// Stops at the first failing command and does not undo what the earlier ones did to the game. The
// count covers finished commands: if the third fails, it is 2.
AutomationResult AutomationScript::Run(AutomationDriver& driver) const {
    AutomationResult result;
    for (const auto& cmd : _commands) {
        try {
            Execute(cmd, driver);
        } catch (const std::exception& e) {
            // Driver errors and anything a game hook throws fail the script on this line.
            result.ok = false;
            result.line = cmd.line;
            result.command = cmd.source;
            result.message = e.what();
            return result;
        }
        ++result.commandsRun;
    }
    return result;
}

// Gives parse errors the same shape as failures while running, so the caller has one result to
// look at. The command is left empty, which ToString uses to choose its wording.
AutomationResult AutomationScript::Run(std::string_view text, AutomationDriver& driver) {
    try {
        return Parse(text).Run(driver);
    } catch (const AutomationScriptError& e) {
        AutomationResult result;
        result.ok = false;
        result.line = e.Line();
        result.message = e.Message();
        return result;
    }
}

} // namespace engine
