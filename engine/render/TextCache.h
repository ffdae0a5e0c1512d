#pragma once
// Laid-out, rasterised text of one SDL renderer. A label that did not change since the last frame (same
// runs, style, box and sprite sheet) gets its texture back without any layout or rasterising; entries
// unused for a while are dropped.
#include "engine/render/SdlHandles.h"
#include "engine/render/TextLayout.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine::render {

struct RenderedText {
    SDL_Texture* texture = nullptr; // null for empty text or when nothing could be drawn
    TextLayoutResult layout;
};

class TextCache {
public:
    // Frames an entry survives without being used.
    static constexpr uint64_t KEEP_FRAMES = 120;

    explicit TextCache(SDL_Renderer* renderer);
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The text laid out in a box of `box` pixels; inline sprites come from `spriteSheet`.
    const RenderedText& Get(const std::vector<TextRun>& runs, const TextStyle& style, Vec2 box,
                            std::string_view spriteSheet);

    void EndFrame();
    void Clear();

    size_t Count() const { return _entries.size(); }
    // Texts laid out and rasterised so far by this cache.
    uint64_t Rasterized() const { return _rasterized; }
    uint64_t Hits() const { return _hits; }

    // Draws a layout into a new ARGB surface of its size (null when empty).
    static SurfacePtr Rasterize(const TextLayoutResult& layout, FontStyle font);
    // Straight-alpha "over" of `src` onto `dst` at (x, y); both ARGB8888.
    static void BlendOver(SDL_Surface* dst, const SDL_Surface* src, int x, int y);

private:
    struct Entry {
        RenderedText text;
        TexturePtr texture;
        uint64_t lastFrame = 0;
    };

    SDL_Renderer* _renderer;
    std::unordered_map<std::string, Entry> _entries;
    uint64_t _frame = 1, _rasterized = 0, _hits = 0;
};

} // namespace engine::render
