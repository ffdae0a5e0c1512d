/*
 * Splits a string with simple markup into runs: text in one color, a sprite or a line break. The
 * parser scans once from left to right and gathers text in _pending, which is flushed into _runs
 * under the color on top of a stack; a flush therefore has to come before that color changes. A
 * tag that cannot be read stays in the output as literal text. Escape keeps plain text from being
 * read as tags, and VisibleText flattens runs back into a string.
 */
#include "engine/ui/RichText.h"

#include <cctype>

namespace engine::ui {

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast matters: std::tolower is undefined for negative values, which bytes above 127
    // become where char is signed.
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool StartsWith(std::string_view s, std::string_view prefix) {
    // substr stops at the end of `s`, so a string shorter than the prefix just compares unequal.
    return s.substr(0, prefix.size()) == prefix;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

// A value with matching double or single quotes loses them; a lone or mismatched quote is unreadable.
std::optional<std::string_view> Unquote(std::string_view v) {
    v = Trim(v);
    if (v.empty())
        return std::nullopt;
    const char q = v.front();
    if (q == '"' || q == '\'') {
        // The length check is for a single quote mark, which is both front and back.
        if (v.size() < 2 || v.back() != q)
            return std::nullopt;
        v = v.substr(1, v.size() - 2);
        // The same quote inside is refused, but the other kind may appear, as in "it's". An empty
        // pair of quotes gives an empty view, not nullopt.
        if (v.find(q) != std::string_view::npos)
            return std::nullopt;
        return v;
    }
    if (v.find('"') != std::string_view::npos || v.find('\'') != std::string_view::npos)
        return std::nullopt;
    return v;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The sprite name of `<sprite name=X>` (attributes separated by blanks; other attributes ignored).
std::optional<std::string> SpriteName(std::string_view body) {
    std::string_view rest = Trim(body);
    while (!rest.empty()) {
        const size_t eq = rest.find('=');
        // A word without '=' makes the tag unreadable, but only if it comes before the name: the
        // name returns at once and what follows is not looked at.
        if (eq == std::string_view::npos)
            return std::nullopt;
        const std::string key = Lower(Trim(rest.substr(0, eq)));
        rest = Trim(rest.substr(eq + 1));
        std::string_view value;
        if (!rest.empty() && (rest.front() == '"' || rest.front() == '\'')) {
            const size_t close = rest.find(rest.front(), 1);
            if (close == std::string_view::npos)
                return std::nullopt;
            // The quotes stay on the value, since Unquote takes them off. For index=3 name="coin",
            // the first round skips index and the second returns coin.
            value = rest.substr(0, close + 1);
            rest = rest.substr(close + 1);
        } else {
            size_t end = 0;
            while (end < rest.size() && !std::isspace(static_cast<unsigned char>(rest[end])))
                ++end;
            value = rest.substr(0, end);
            rest = rest.substr(end);
        }
        // Only a quoted value can fail here: name="a"b has text stuck to the closing quote.
        if (!rest.empty() && !std::isspace(static_cast<unsigned char>(rest.front())))
            return std::nullopt;
        rest = Trim(rest);
        if (key == "name") {
            auto name = Unquote(value);
            if (!name || name->empty())
                return std::nullopt;
            return std::string(*name);
        }
    }
    return std::nullopt;
}

// Holds the state of a single parse. Run moves _runs out at the end, so use a new Parser for each
// text.
class Parser {
public:
    Parser(Color base, bool markup) : _base(base), _markup(markup) {}

    std::vector<TextRun> Run(std::string_view text) {
        size_t i = 0;
        while (i < text.size()) {
            const char c = text[i];
            if (c == '\n') {
                Break();
                ++i;
            } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                // Only the '\r' is dropped here; the '\n' makes the break in the next round. A
                // '\r' on its own is kept as text.
                ++i; // a Windows line end is one break
            } else if (c == '<' && _markup) {
                const size_t close = text.find('>', i + 1);
                const size_t nextOpen = text.find('<', i + 1);
                // Another '<' before the next '>' means this one opens nothing. In "a<b<br>" the
                // first '<' becomes text and scanning goes on at 'b', so the break is still found.
                if (close == std::string_view::npos || nextOpen < close) {
                    _pending += c; // not a tag: a lone '<'
                    ++i;
                    continue;
                }
                // Keeps both brackets, so that a refused tag goes into the text whole.
                const std::string_view tag = text.substr(i, close - i + 1);
                if (!Tag(tag.substr(1, tag.size() - 2)))
                    _pending += tag;
                i = close + 1;
            } else {
                _pending += c;
                ++i;
            }
        }
        // The last stretch has no tag or break after it to flush it. Colors still open simply end
        // with the text.
        Flush();
        return std::move(_runs);
    }

private:
    Color Current() const { return _spans.empty() ? _base : _spans.back(); }

    void Flush() {
        if (_pending.empty())
            return;
        // Joins text that a tag split without changing its color: "a<color=red></color>b" gives
        // one run "ab".
        if (!_runs.empty() && _runs.back().IsText() && _runs.back().color == Current())
            _runs.back().text += _pending;
        else
            _runs.push_back(TextRun{_pending, Current(), {}, false});
        _pending.clear();
    }
    void Break() {
        // The color stack is left alone, so an open color carries on in the next line.
        Flush();
        _runs.push_back(TextRun{{}, Current(), {}, true});
    }

    // Interprets a tag body (between '<' and '>'); false when it stays literal text.
    bool Tag(std::string_view body) {
        const std::string lower = Lower(Trim(body));
        if (lower == "lt") {
            // Goes into the pending text without a flush, so "1 <lt> 2" stays one run.
            _pending += '<';
            return true;
        }
        if (lower == "br" || lower == "br/" || lower == "br /") {
            Break();
            return true;
        }
        if (lower == "/color") {
            // A closing tag with no open color stays visible as text.
            if (_spans.empty())
                return false;
            Flush();
            _spans.pop_back();
            return true;
        }
        if (StartsWith(lower, "color")) {
            // Skips the five letters of "color". The '=' test then refuses longer words such as
            // "colorful".
            const std::string_view rest = Trim(Trim(body).substr(5));
            if (rest.empty() || rest.front() != '=')
                return false;
            auto value = Unquote(rest.substr(1));
            if (!value)
                return false;
            std::optional<Color> color =
                StartsWith(*value, "#") ? RichText::HexColor(*value) : RichText::NamedColor(*value);
            if (!color)
                return false;
            Flush();
            // Faded base text fades its colored parts as well. The factor is the base alpha, not
            // that of the enclosing color, so nested tags are not faded twice.
            color->a *= _base.a;
            _spans.push_back(*color);
            return true;
        }
        // A blank must follow the word, so "<sprite=x>" stays literal; the length test keeps
        // lower[6] in range.
        if (StartsWith(lower, "sprite") && lower.size() > 6 &&
            std::isspace(static_cast<unsigned char>(lower[6]))) {
            // Cut from `body` rather than `lower`, so the sprite name keeps its case.
            auto name = SpriteName(Trim(body).substr(6));
            if (!name)
                return false;
            Flush();
            _runs.push_back(TextRun{{}, Current(), *name, false});
            return true;
        }
        return false;
    }

    Color _base;
    bool _markup;
    // Open color tags, innermost last; empty means the base color applies.
    std::vector<Color> _spans;
    std::vector<TextRun> _runs;
    // Text read but not yet in a run; it belongs to the current color.
    std::string _pending;
};

} // namespace

std::vector<TextRun> RichText::Parse(std::string_view text, Color baseColor, bool markup) {
    return Parser(baseColor, markup).Run(text);
}

// Only '<' needs replacing, as '>' has a meaning only after it. Use the result with markup on;
// without it, "<lt>" would show as written.
std::string RichText::Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c == '<')
            out += "<lt>";
        else
            out += c;
    }
    return out;
}

std::string RichText::VisibleText(const std::vector<TextRun>& runs) {
    std::string out;
    for (const TextRun& r : runs) {
        if (r.newline)
            out += '\n';
        else if (r.IsSprite())
            out += "[" + r.sprite + "]";
        else
            out += r.text;
    }
    return out;
}

std::optional<Color> RichText::NamedColor(std::string_view name) {
    struct Named {
        const char* name;
        Color color;
    };
    // The key is lowered before the search, so names added here must be in lower case to be found.
    static const Named TABLE[] = {
        {"white", Color::FromRGBA8(255, 255, 255)}, {"black", Color::FromRGBA8(0, 0, 0)},
        {"red", Color::FromRGBA8(255, 0, 0)},       {"green", Color::FromRGBA8(0, 255, 0)},
        {"blue", Color::FromRGBA8(0, 0, 255)},      {"yellow", Color::FromRGBA8(255, 255, 0)},
        {"orange", Color::FromRGBA8(255, 128, 0)},  {"purple", Color::FromRGBA8(160, 32, 240)},
        {"grey", Color::FromRGBA8(128, 128, 128)},  {"gray", Color::FromRGBA8(128, 128, 128)},
        {"cyan", Color::FromRGBA8(0, 255, 255)},    {"magenta", Color::FromRGBA8(255, 0, 255)},
        {"brown", Color::FromRGBA8(165, 42, 42)},   {"lime", Color::FromRGBA8(191, 255, 0)},
        {"pink", Color::FromRGBA8(255, 192, 203)},
    };
    const std::string key = Lower(name);
    for (const Named& n : TABLE)
        if (key == n.name)
            return n.color;
    return std::nullopt;
}

std::optional<Color> RichText::HexColor(std::string_view value) {
    if (value.empty() || value.front() != '#')
        return std::nullopt;
    value.remove_prefix(1);
    // Both lengths are even, so value[i + 1] in the loop is in range.
    if (value.size() != 6 && value.size() != 8)
        return std::nullopt;
    // Six digits leave the last byte at 255, fully opaque: "#FF8000" gives 255, 128, 0, 255.
    uint8_t bytes[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < value.size(); i += 2) {
        const int hi = HexDigit(value[i]), lo = HexDigit(value[i + 1]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        bytes[i / 2] = static_cast<uint8_t>(hi * 16 + lo);
    }
    return Color::FromRGBA8(bytes[0], bytes[1], bytes[2], bytes[3]);
}

} // namespace engine::ui
