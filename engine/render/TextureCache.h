#pragma once
// The textures of one SDL renderer, keyed by (sprite, pixel size). A texture unused for a frame may be
// dropped, least recently used first, once the cache holds more than its budget of pixels.
#include "engine/render/SdlHandles.h"
#include "engine/render/Sprite.h"
#include "engine/render/SvgRasterizer.h"

#include <cstdint>
#include <map>
#include <set>
#include <tuple>

namespace engine::render {

class TextureCache {
public:
    static constexpr size_t DEFAULT_BUDGET_BYTES = 256u << 20;

    explicit TextureCache(SDL_Renderer* renderer, size_t budgetBytes = DEFAULT_BUDGET_BYTES);
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The sprite rasterised at `size` (pass a bucketed size); null when it cannot be rasterised (logged
    // once per sprite and size).
    SDL_Texture* Get(const Sprite& sprite, PixelSize size);
    // How new textures are sampled when drawn at another size.
    void SetScaleMode(SDL_ScaleMode mode) { _scaleMode = mode; }

    // Marks the end of a frame: evicts over-budget textures not used during it.
    void EndFrame();
    void Clear();

    size_t Count() const { return _entries.size(); }
    size_t Bytes() const { return _bytes; }
    uint64_t Hits() const { return _hits; }
    uint64_t Misses() const { return _misses; }

private:
    using Key = std::tuple<uint64_t, int, int>;
    struct Entry {
        TexturePtr texture;
        size_t bytes = 0;
        uint64_t lastFrame = 0;
    };

    SDL_Renderer* _renderer;
    size_t _budget;
    SDL_ScaleMode _scaleMode = SDL_ScaleModeNearest;
    std::map<Key, Entry> _entries;
    std::set<Key> _failed;
    size_t _bytes = 0;
    uint64_t _frame = 1, _hits = 0, _misses = 0;
};

} // namespace engine::render
