#pragma once
// The text markup the game's labels understand, parsed into runs a renderer can draw:
//   <color="name">, <color=name>, <color=#rrggbb>, <color=#rrggbbaa> ... </color>   (spans nest)
//   <sprite name="X">, <sprite name=X>                                             (an inline icon)
//   "\n" and <br>                                                                  (line breaks)
//   <lt>                                                                           (a literal '<')
// Tag and colour names are case-insensitive. Anything that is not one of these tags, or is one with a
// value we cannot read (an unknown colour, a </color> with no open span, a '<' without '>'), stays in
// the text literally, so a typo shows up on screen instead of silently eating text.
#include "engine/core/Math.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::ui {

// One piece of a parsed text: characters, an icon or a line break (exactly one of the three).
struct TextRun {
    std::string text;   // the characters, UTF-8
    Color color;        // the label's colour, or the colour of the innermost open span
    std::string sprite; // the icon's sprite name
    bool newline = false;

    bool IsText() const { return !newline && sprite.empty(); }
    bool IsSprite() const { return !sprite.empty(); }
    bool operator==(const TextRun&) const = default;
};

class RichText {
public:
    RichText() = delete;

    // Splits `text` into runs. A span's colour keeps its own alpha times the base colour's alpha. With
    // `markup` false only line breaks ("\n") are interpreted.
    static std::vector<TextRun> Parse(std::string_view text, Color baseColor, bool markup = true);
    // Markup that shows `text` as the characters it is, for text the game did not write (a player's
    // name) set inside the game's own markup: every '<' becomes <lt>, so no tag can open inside it.
    static std::string Escape(std::string_view text);
    // The visible characters: text runs as they are, line breaks as "\n", icons as "[name]".
    static std::string VisibleText(const std::vector<TextRun>& runs);
    // The markup colour table (white, black, red, green, blue, yellow, orange, purple, grey / gray,
    // cyan, magenta, brown, lime, pink); none for another name.
    static std::optional<Color> NamedColor(std::string_view name);
    // "#rrggbb" or "#rrggbbaa"; none for anything else.
    static std::optional<Color> HexColor(std::string_view value);
};

} // namespace engine::ui
