#pragma once
// Lays out rich text in a box: runs of coloured text and inline sprites, explicit line breaks, greedy
// word wrapping, horizontal and vertical alignment and best-fit shrinking. Sizes are in pixels of the
// output; the result says where every piece goes, relative to the top-left corner of the text's own
// bounds, and where those bounds sit in the box.
#include "engine/core/Math.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/Sprite.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::render {

// A piece of marked-up text: plain text (with '\n' for line breaks) in a colour, or an inline sprite.
struct TextRun {
    std::string text;
    std::optional<Color> color; // none: the text's base colour
    std::string sprite;         // non-empty: an inline sprite of this name; `text` is ignored
    bool operator==(const TextRun&) const = default;
};

enum class HorizontalAlignment { Left, Center, Right };
enum class VerticalAlignment { Top, Middle, Bottom };

struct TextStyle {
    FontStyle font = FontStyle::Regular;
    float fontSize = 36; // pixels
    Color color = Color::Black();
    HorizontalAlignment horizontal = HorizontalAlignment::Left;
    VerticalAlignment vertical = VerticalAlignment::Top;
    bool wrap = true;
    float lineSpacing = 1; // multiplies the font's distance between lines
    // Shrinks the font, never below minSize, until the text fits the box without breaking a word.
    bool bestFit = false;
    float minSize = 10;
    float maxSize = 72; // with bestFit the layout starts here rather than at fontSize
    // A line wider than the box is cut at the last character that fits with an ellipsis ("…") after it
    // (with bestFit, only once the smallest size is still too wide).
    bool ellipsis = false;
};

struct TextItem {
    float x = 0, width = 0;
    std::string text; // empty for a sprite
    Color color;
    std::shared_ptr<const Sprite> sprite;
};

struct TextLine {
    float y = 0, width = 0; // y of the line's top
    std::vector<TextItem> items;
};

struct TextLayoutResult {
    int fontPixels = 0;
    float lineHeight = 0;  // distance between lines
    float glyphHeight = 0; // height of one line's glyphs (sprites are this tall)
    std::vector<TextLine> lines;
    Vec2 size;        // of the text's bounds
    Vec2 offset;      // of the bounds' top-left corner inside the box (may be negative when it overflows)
    bool fits = true; // within the box, no word broken (judged before an ellipsis cut)
    bool truncated = false; // a line was cut with an ellipsis
    bool hasFont = true;    // false when no font could be opened: nothing to draw
};

class TextLayout {
public:
    static constexpr std::string_view ELLIPSIS = "\xE2\x80\xA6"; // U+2026
    // Finds inline sprites by name; may return null (the sprite is then left out).
    using SpriteResolver = std::function<std::shared_ptr<const Sprite>(const std::string& name)>;

    TextLayout() = delete;

    static TextLayoutResult Layout(const std::vector<TextRun>& runs, const TextStyle& style, Vec2 box,
                                   const SpriteResolver& sprites);
    // The layout at exactly `pixels`, ignoring best fit.
    static TextLayoutResult LayoutAtSize(const std::vector<TextRun>& runs, const TextStyle& style, Vec2 box,
                                         const SpriteResolver& sprites, int pixels);
};

} // namespace engine::render
