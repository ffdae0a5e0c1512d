/*
 * Turns styled runs of text and inline sprites into positioned lines for one font size, and
 * searches for a size when best fit is on. Runs are first split into words, blanks, newlines and
 * sprites; a line builder then places these at a moving cursor, wrapping and breaking words as
 * needed. Over-wide lines are cut next, and alignment comes last because it needs the final
 * widths. The best-fit search repeats this whole process per candidate size and relies on the
 * `fits` flag it yields.
 */
#include "engine/render/TextLayout.h"

#include <SDL_ttf.h>
#include <algorithm>
#include <cmath>

namespace engine::render {

namespace {

enum class PieceKind { Text, Space, Newline, Sprite };

struct Piece {
    PieceKind kind;
    std::string text;
    Color color;
    std::shared_ptr<const Sprite> sprite;
};

float Measure(TTF_Font* font, const std::string& text) {
    if (text.empty())
        return 0;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0)
        return 0;
    return static_cast<float>(w);
}

// Length of the character starting at `at`, read from its lead byte: 0xC3 starts a two-byte one. A
// stray byte counts as 1 so that callers keep advancing, and the result never reaches past the end
// of the string. `at` must be inside it.
size_t Utf8Length(const std::string& s, size_t at) {
    const auto c = static_cast<unsigned char>(s[at]);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    return std::min(n, s.size() - at);
}

std::vector<Piece> Split(const std::vector<TextRun>& runs, const TextStyle& style,
                         const TextLayout::SpriteResolver& sprites) {
    std::vector<Piece> out;
    for (const auto& run : runs) {
        const Color color = run.color.value_or(style.color);
        if (!run.sprite.empty()) {
            // A sprite that cannot be resolved, or a missing resolver, leaves no piece behind, so
            // the text on both sides closes up.
            auto sprite = sprites ? sprites(run.sprite) : nullptr;
            if (sprite)
                out.push_back({PieceKind::Sprite, {}, color, std::move(sprite)});
            continue;
        }
        for (size_t i = 0; i < run.text.size();) {
            const char c = run.text[i];
            if (c == '\n') {
                out.push_back({PieceKind::Newline, {}, color, nullptr});
                ++i;
                continue;
            }
            // Dropped, so "\r\n" makes one line break.
            if (c == '\r') {
                ++i;
                continue;
            }
            const bool space = c == ' ' || c == '\t';
            size_t j = i;
            // Scanning bytes is enough, as no byte of a multi-byte UTF-8 character equals a blank
            // or a line break. The piece ends where blanks turn into text or the reverse.
            while (j < run.text.size() && run.text[j] != '\n' && run.text[j] != '\r' &&
                   (run.text[j] == ' ' || run.text[j] == '\t') == space)
                ++j;
            std::string piece = run.text.substr(i, j - i);
            if (space)
                std::replace(piece.begin(), piece.end(), '\t', ' ');
            out.push_back({space ? PieceKind::Space : PieceKind::Text, std::move(piece), color, nullptr});
            i = j;
        }
    }
    return out;
}

// Holds the line being filled. `x` is the right end of what has been placed; blanks wait in
// `pendingSpace` until something follows them, so trailing ones never count towards a line's
// width. `brokeWord` stays set across lines.
struct LineBuilder {
    TTF_Font* font;
    float glyphHeight;
    std::vector<TextLine> lines;
    TextLine line;
    float x = 0;
    std::string pendingSpace;
    bool brokeWord = false;

    // Closes the line even when it has no items, which is how blank lines keep their place.
    void Finish() {
        line.width = x;
        lines.push_back(std::move(line));
        line = {};
        x = 0;
        pendingSpace.clear();
    }

    // Places a word part at the cursor, after the pending spaces; same-coloured text joins the previous
    // item so it is measured (kerning) and drawn as one.
    void Place(const Piece& part) {
        const float spaceWidth = Measure(font, pendingSpace);
        if (part.kind == PieceKind::Text && !line.items.empty()) {
            TextItem& last = line.items.back();
            // Joining needs the same colour and no sprite in between. The blanks become part of
            // the text, and the whole string is measured again because kerning can make it differ
            // from the sum of its parts.
            if (!last.sprite && last.color == part.color && last.x + last.width >= x - 0.01f) {
                last.text += pendingSpace + part.text;
                last.width = Measure(font, last.text);
                x = last.x + last.width;
                pendingSpace.clear();
                return;
            }
        }
        // Without joining, the blanks are just a gap before the new item.
        x += spaceWidth;
        pendingSpace.clear();
        TextItem item;
        item.x = x;
        item.color = part.color;
        if (part.kind == PieceKind::Sprite) {
            item.sprite = part.sprite;
            // Sprites are as tall as the glyphs: height 20 and aspect 1.5 give 30. LayoutAtSize
            // uses the same formula when it decides on wrapping, so the two must stay in step.
            item.width = std::round(glyphHeight * part.sprite->Aspect());
        } else {
            item.text = part.text;
            item.width = Measure(font, part.text);
        }
        x += item.width;
        line.items.push_back(std::move(item));
    }

    // A text part too long for any line: as many characters per line as fit (at least one).
    void PlaceBroken(const Piece& part, float maxWidth) {
        std::string rest = part.text;
        while (!rest.empty()) {
            const float start = x + Measure(font, pendingSpace);
            size_t bytes = 0;
            while (bytes < rest.size()) {
                const size_t next = bytes + Utf8Length(rest, bytes);
                // The whole prefix is measured each time, so kerning between its characters is
                // included.
                if (start + Measure(font, rest.substr(0, next)) > maxWidth)
                    break;
                bytes = next;
            }
            // Not even one character fits. First a new line is tried, then the leading blanks are
            // given up, and at last one character is placed regardless. Each step removes an
            // obstacle, so the loop ends even in a box narrower than a glyph.
            if (bytes == 0) {
                if (!line.items.empty()) {
                    Finish();
                    continue;
                }
                if (!pendingSpace.empty()) {
                    pendingSpace.clear();
                    continue;
                }
                bytes = Utf8Length(rest, 0);
            }
            Piece head = part;
            head.text = rest.substr(0, bytes);
            Place(head);
            rest.erase(0, bytes);
            // The last remainder stays on the open line, so the next word can follow it.
            if (!rest.empty()) {
                brokeWord = true;
                Finish();
            }
        }
    }
};

// Cuts `line` to `maxWidth` with an ellipsis at its end: whole items past the room go, the last text
// item loses characters (and then trailing blanks) until the ellipsis fits after it.
void CutWithEllipsis(TextLine& line, TTF_Font* font, float maxWidth, Color baseColor) {
    const std::string ellipsis(TextLayout::ELLIPSIS);
    // When the ellipsis alone is wider than the line this is negative; every item then goes and
    // the ellipsis stands alone at 0.
    const float room = maxWidth - Measure(font, ellipsis);
    auto& items = line.items;
    while (!items.empty()) {
        TextItem& last = items.back();
        if (last.x + last.width <= room)
            break;
        if (last.sprite || last.x >= room) {
            items.pop_back();
            continue;
        }
        // Drop whole characters from the end until the rest fits.
        while (!last.text.empty() && last.x + Measure(font, last.text) > room) {
            // Steps back over UTF-8 continuation bytes (10xxxxxx) so that a character is removed
            // whole.
            size_t cut = last.text.size() - 1;
            while (cut > 0 && (static_cast<unsigned char>(last.text[cut]) & 0xC0) == 0x80)
                --cut;
            last.text.erase(cut);
        }
        while (!last.text.empty() && last.text.back() == ' ')
            last.text.pop_back();
        last.width = Measure(font, last.text);
        if (last.text.empty())
            items.pop_back();
        // One shortened item is enough: it began before `room`, so whatever precedes it already
        // fits.
        break;
    }
    // The ellipsis joins a text item in its colour; after a sprite, or on an emptied line, it
    // becomes an item of its own.
    if (!items.empty() && !items.back().sprite) {
        TextItem& last = items.back();
        last.text += ellipsis;
        last.width = Measure(font, last.text);
    } else {
        TextItem item;
        item.x = items.empty() ? 0 : items.back().x + items.back().width;
        item.text = ellipsis;
        item.color = items.empty() ? baseColor : items.back().color;
        item.width = Measure(font, ellipsis);
        items.push_back(std::move(item));
    }
    line.width = items.back().x + items.back().width;
}

} // namespace

TextLayoutResult TextLayout::LayoutAtSize(const std::vector<TextRun>& runs, const TextStyle& style, Vec2 box,
                                          const SpriteResolver& sprites, int pixels) {
    TextLayoutResult result;
    result.fontPixels = std::clamp(pixels, FontLibrary::MIN_PIXELS, FontLibrary::MAX_PIXELS);
    TTF_Font* font = FontLibrary::Get(style.font, result.fontPixels);
    if (!font) {
        result.hasFont = false;
        result.fits = false;
        return result;
    }
    result.glyphHeight = static_cast<float>(TTF_FontHeight(font));
    // A negative spacing counts as 0, which puts the lines on top of each other.
    result.lineHeight =
        std::round(static_cast<float>(TTF_FontLineSkip(font)) * std::max(0.0f, style.lineSpacing));
    const float maxWidth = std::max(1.0f, box.x);

    // Sprites are resolved anew for each size tried, so the resolver may run several times per
    // text.
    const auto pieces = Split(runs, style, sprites);
    LineBuilder b{font, result.glyphHeight, {}, {}, 0, {}, false};
    // Tells text without any piece, which gets no lines, from a lone newline, which gets two: one
    // closed by the newline and one by the final Finish.
    bool any = false;
    for (size_t i = 0; i < pieces.size();) {
        const Piece& p = pieces[i];
        any = true;
        if (p.kind == PieceKind::Newline) {
            b.Finish();
            ++i;
            continue;
        }
        if (p.kind == PieceKind::Space) {
            b.pendingSpace += p.text;
            ++i;
            continue;
        }
        // A word: consecutive text and sprite pieces, with no break opportunity inside.
        size_t end = i;
        // The width covers the whole word even when its parts come from different runs, so a
        // colour change inside a word is no place to wrap.
        float width = 0;
        while (end < pieces.size() &&
               (pieces[end].kind == PieceKind::Text || pieces[end].kind == PieceKind::Sprite)) {
            width += pieces[end].kind == PieceKind::Sprite
                         ? std::round(result.glyphHeight * pieces[end].sprite->Aspect())
                         : Measure(font, pieces[end].text);
            ++end;
        }
        // Spaces at a wrap point vanish with it.
        if (style.wrap && !b.line.items.empty() && b.x + Measure(font, b.pendingSpace) + width > maxWidth)
            b.Finish();
        for (size_t k = i; k < end; ++k) {
            const Piece& part = pieces[k];
            const float partWidth = part.kind == PieceKind::Sprite
                                        ? std::round(result.glyphHeight * part.sprite->Aspect())
                                        : Measure(font, part.text);
            // The word has already had its chance of a fresh line, so a part that still does not
            // fit is split by characters. A sprite cannot be split: it moves to the next line, or
            // overflows if it is already first.
            if (style.wrap && b.x + Measure(font, b.pendingSpace) + partWidth > maxWidth) {
                if (part.kind == PieceKind::Text) {
                    b.PlaceBroken(part, maxWidth);
                    continue;
                }
                if (!b.line.items.empty()) {
                    b.brokeWord = true;
                    b.Finish();
                }
            }
            b.Place(part);
        }
        i = end;
    }
    if (any)
        b.Finish();

    result.lines = std::move(b.lines);
    // Whether the whole text fits is judged on the uncut lines, so best fit still shrinks first.
    bool tooWide = false;
    // This has to run before the alignment below, since cutting works with item positions that
    // start at 0 and changes line widths.
    for (auto& line : result.lines) {
        if (line.width <= maxWidth + 0.5f)
            continue;
        tooWide = true;
        if (style.ellipsis) {
            CutWithEllipsis(line, font, maxWidth, style.color);
            result.truncated = true;
        }
    }
    float widest = 0;
    for (size_t i = 0; i < result.lines.size(); ++i) {
        result.lines[i].y = i * result.lineHeight;
        widest = std::max(widest, result.lines[i].width);
    }
    // The last line counts with its glyph height instead of the line step: three lines with step
    // 20 and glyphs of 18 are 58 high.
    const float height =
        result.lines.empty() ? 0 : (result.lines.size() - 1) * result.lineHeight + result.glyphHeight;
    result.size = {std::ceil(widest), std::ceil(height)};
    const bool tallEnough = result.size.y <= box.y + 0.5f;
    const float hk = style.horizontal == HorizontalAlignment::Left     ? 0
                     : style.horizontal == HorizontalAlignment::Center ? 0.5f
                                                                       : 1;
    const float vk = style.vertical == VerticalAlignment::Top      ? 0
                     : style.vertical == VerticalAlignment::Middle ? 0.5f
                                                                   : 1;
    for (auto& line : result.lines) {
        // Lines are aligned inside the text block, and the block inside the box by `offset`. A
        // centred 60 pixel line in a 100 pixel block and a 200 pixel box moves by 20, and the
        // block by 50.
        const float shift = std::round((result.size.x - line.width) * hk);
        for (auto& item : line.items)
            item.x += shift;
    }
    result.offset = {std::round((box.x - result.size.x) * hk), std::round((box.y - result.size.y) * vk)};
    // A broken word counts as not fitting even if the lines are narrow enough, which makes best
    // fit prefer a smaller size.
    result.fits = !b.brokeWord && !tooWide && result.size.x <= box.x + 0.5f && tallEnough;
    return result;
}

TextLayoutResult TextLayout::Layout(const std::vector<TextRun>& runs, const TextStyle& style, Vec2 box,
                                    const SpriteResolver& sprites) {
    if (!style.bestFit)
        return LayoutAtSize(runs, style, box, sprites, static_cast<int>(std::lround(style.fontSize)));
    int lo = std::max(FontLibrary::MIN_PIXELS, static_cast<int>(std::lround(style.minSize)));
    // A maximum below the minimum is raised to it, so the range is never reversed.
    int hi = std::max(lo, static_cast<int>(std::lround(style.maxSize)));
    // The largest size goes first, so text with ample room needs a single layout.
    TextLayoutResult best = LayoutAtSize(runs, style, box, sprites, hi);
    if (best.fits || !best.hasFont)
        return best;
    TextLayoutResult smallest = LayoutAtSize(runs, style, box, sprites, lo);
    // Nothing in the range is expected to fit, so the smallest size is returned with its overflow
    // or ellipsis.
    if (!smallest.fits)
        return smallest;
    best = std::move(smallest);
    // Largest fitting size in (lo, hi): lo fits, hi does not.
    while (hi - lo > 1) {
        // With lo 10, hi 20 and 13 the largest that fits, the sizes tried are 15, 12, 13 and 14,
        // and `best` ends as the layout at 13. This assumes that a size below a fitting one fits
        // too.
        const int mid = (lo + hi) / 2;
        TextLayoutResult at = LayoutAtSize(runs, style, box, sprites, mid);
        if (at.fits) {
            lo = mid;
            best = std::move(at);
        } else {
            hi = mid;
        }
    }
    return best;
}

} // namespace engine::render
