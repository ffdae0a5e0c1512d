/*
 * Keeps finished text textures in a map keyed by a string that spells out the inputs of the
 * layout. A lookup that hits just refreshes the entry's frame stamp; a miss lays the text out,
 * draws it on a surface, uploads that as a texture and stores the result. EndFrame must be called
 * once per frame, since it both drops stale entries and advances the counter the stamps are taken
 * from. The drawing and blending helpers are static and touch no cache state.
 */
#include "engine/render/TextCache.h"

#include "engine/core/Log.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SvgRasterizer.h"

#include <cmath>
#include <fmt/format.h>

namespace engine::render {

namespace {

void AppendColor(std::string& key, Color c) {
    // Four decimals are finer than one step of an 8-bit channel (about 0.0039), so colours that
    // draw differently get different keys.
    key += fmt::format("{:.4f},{:.4f},{:.4f},{:.4f};", c.r, c.g, c.b, c.a);
}

std::string MakeKey(const std::vector<TextRun>& runs, const TextStyle& style, Vec2 box,
                    std::string_view sheet) {
    std::string key;
    key.reserve(64 + runs.size() * 24);
    // Sizes are rounded in the key, so box widths of 100.01 and 100.04 share one entry.
    key += fmt::format(
        "{}|{:.2f}|{:.2f}|{:.2f}|{:.3f}|{}|{}|{}|{}|{}|{:.1f}x{:.1f}|", static_cast<int>(style.font),
        style.fontSize, style.minSize, style.maxSize, style.lineSpacing, static_cast<int>(style.horizontal),
        static_cast<int>(style.vertical), style.wrap, style.bestFit, style.ellipsis, box.x, box.y);
    AppendColor(key, style.color);
    key += sheet;
    for (const auto& run : runs) {
        // Control characters mark where a run and its text begin, so the runs "ab", "c" and "a",
        // "bc" do not produce the same key.
        key += '\x1f';
        if (!run.sprite.empty()) {
            key += "S:" + run.sprite;
            continue;
        }
        // A run without its own colour adds nothing here, because the style colour it falls back
        // to is already in the key.
        if (run.color)
            AppendColor(key, *run.color);
        key += '\x1e';
        key += run.text;
    }
    return key;
}

SDL_Color ToSdl(Color c) {
    auto b = [](float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

} // namespace

TextCache::TextCache(SDL_Renderer* renderer) : _renderer(renderer) {}

// The returned reference points into the map. It survives later insertions, but not the removal of
// its entry by EndFrame or Clear.
const RenderedText& TextCache::Get(const std::vector<TextRun>& runs, const TextStyle& style, Vec2 box,
                                   std::string_view spriteSheet) {
    std::string key = MakeKey(runs, style, box, spriteSheet);
    if (auto found = _entries.find(key); found != _entries.end()) {
        ++_hits;
        found->second.lastFrame = _frame;
        return found->second.text;
    }
    const std::string sheet(spriteSheet);
    auto resolver = [&sheet](const std::string& name) -> std::shared_ptr<const Sprite> {
        std::string whyNot;
        if (auto sprite = SpriteLibrary::LoadFromSheet(sheet, name, &whyNot))
            return sprite;
        // A sprite that fails to load is replaced by the library's placeholder, asked for by the
        // sheet's path when one is found and by the sheet name otherwise.
        auto path = SpriteLibrary::SheetPath(sheet);
        return SpriteLibrary::LoadOrPlaceholder(path.value_or(sheet), name, sheet);
    };
    Entry entry;
    entry.lastFrame = _frame;
    entry.text.layout = TextLayout::Layout(runs, style, box, resolver);
    ++_rasterized;
    if (SurfacePtr surface = Rasterize(entry.text.layout, style.font)) {
        entry.texture.reset(SDL_CreateTextureFromSurface(_renderer, surface.get()));
        if (entry.texture) {
            SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
            // A plain pointer for the caller; the entry's own handle keeps ownership and moves
            // into the map with it.
            entry.text.texture = entry.texture.get();
        } else {
            Log::Error("text: cannot make a texture: {}", SDL_GetError());
        }
    }
    // Stored even without a texture, so empty text is not laid out again on every call.
    return _entries.emplace(std::move(key), std::move(entry)).first->second.text;
}

void TextCache::EndFrame() {
    for (auto it = _entries.begin(); it != _entries.end();) {
        // An entry last used in frame 10 stays through frame 130 and goes at the end of 131.
        // Adding on the left avoids the unsigned wrap that `_frame - KEEP_FRAMES` would have in
        // the first frames.
        if (it->second.lastFrame + KEEP_FRAMES < _frame)
            it = _entries.erase(it);
        else
            ++it;
    }
    ++_frame;
}

void TextCache::Clear() {
    _entries.clear();
}

SurfacePtr TextCache::Rasterize(const TextLayoutResult& layout, FontStyle fontStyle) {
    if (!layout.hasFont || layout.size.x < 1 || layout.size.y < 1)
        return nullptr;
    // This must be the pixel size the layout was measured with, or the glyphs would not match the
    // item positions.
    TTF_Font* font = FontLibrary::Get(fontStyle, layout.fontPixels);
    if (!font)
        return nullptr;
    SurfacePtr out = MakeArgbSurface(static_cast<int>(layout.size.x), static_cast<int>(layout.size.y));
    if (!out)
        return nullptr;
    for (const auto& line : layout.lines) {
        for (const auto& item : line.items) {
            const int x = static_cast<int>(std::lround(item.x)), y = static_cast<int>(std::lround(line.y));
            if (item.sprite) {
                const int h = static_cast<int>(std::lround(layout.glyphHeight));
                const int w = static_cast<int>(std::lround(item.width));
                // Drawn at the width the layout reserved and the height of the glyphs. Both are
                // kept at 1 or more, because the rasteriser refuses a zero side.
                if (SurfacePtr pic = SvgRasterizer::Rasterize(*item.sprite, {std::max(1, w), std::max(1, h)}))
                    BlendOver(out.get(), pic.get(), x, y);
                continue;
            }
            if (item.text.empty())
                continue;
            SurfacePtr glyphs(TTF_RenderUTF8_Blended(font, item.text.c_str(), ToSdl(item.color)));
            if (!glyphs) {
                Log::Error("text: cannot render \"{}\": {}", item.text, TTF_GetError());
                continue;
            }
            // BlendOver reads pixels as 32-bit words with alpha on top, so other formats are
            // converted first.
            if (glyphs->format->format != SDL_PIXELFORMAT_ARGB8888)
                glyphs.reset(SDL_ConvertSurfaceFormat(glyphs.get(), SDL_PIXELFORMAT_ARGB8888, 0));
            if (glyphs)
                BlendOver(out.get(), glyphs.get(), x, y);
        }
    }
    return out;
}

void TextCache::BlendOver(SDL_Surface* dst, const SDL_Surface* src, int x, int y) {
    // Clips the source to the destination: at x = -3 a 10 pixel wide source starts with its column
    // 3.
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(dst->w, x + src->w), y1 = std::min(dst->h, y + src->h);
    for (int py = y0; py < y1; ++py) {
        auto* d = reinterpret_cast<uint32_t*>(static_cast<unsigned char*>(dst->pixels) +
                                              static_cast<size_t>(py) * dst->pitch);
        const auto* s = reinterpret_cast<const uint32_t*>(static_cast<const unsigned char*>(src->pixels) +
                                                          static_cast<size_t>(py - y) * src->pitch);
        for (int px = x0; px < x1; ++px) {
            const uint32_t sp = s[px - x];
            const uint32_t sa = sp >> 24;
            if (sa == 0)
                continue;
            uint32_t& dp = d[px];
            const uint32_t da = dp >> 24;
            // Nothing to mix when the source is opaque or the destination is empty. Past this
            // point the source alpha is above zero, so the division below is defined.
            if (sa == 255 || da == 0) {
                dp = sp;
                continue;
            }
            // out = s*sa + d*da*(1-sa), divided by the resulting alpha (straight alpha on both sides).
            const uint32_t dw = da * (255 - sa);  // scaled by 255
            const uint32_t oa255 = sa * 255 + dw; // alpha * 255
            auto ch = [&](int shift) {
                const uint32_t sc = (sp >> shift) & 0xFF, dc = (dp >> shift) & 0xFF;
                // White at alpha 128 over opaque black: dw is 32385, oa255 is 65025, and the
                // channel becomes 128. The sum stays below 2^24, well inside 32 bits.
                return ((sc * sa * 255 + dc * dw) + oa255 / 2) / oa255;
            };
            const uint32_t oa = (oa255 + 127) / 255;
            dp = (oa << 24) | (ch(16) << 16) | (ch(8) << 8) | ch(0);
        }
    }
}

} // namespace engine::render
