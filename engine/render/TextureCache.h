#pragma once
// The textures of one SDL renderer, keyed by sprite, pixel size and form (plain, or a 9-patch composed
// at its final size). A texture unused for a frame may be dropped, least recently used first, once the
// cache holds more than its budget of bytes.
//
// Software renderers copy a texture fastest when it is exactly the size it is drawn at, but a picture
// whose size changes every frame (a scale animation) must not be rasterised every frame. So a sprite is
// first drawn from its bucketed size, and rasterised at its exact size once that size has been asked
// for in two frames running.
#include "engine/render/SdlHandles.h"
#include "engine/render/Sprite.h"
#include "engine/render/SvgRasterizer.h"
#include "engine/render/TextureOpacity.h"

#include <compare>
#include <cstdint>
#include <map>
#include <set>

namespace engine::render {

struct CachedTexture {
    SDL_Texture* texture = nullptr; // null when the picture cannot be rasterised
    PixelSize size;
};

class TextureCache {
public:
    static constexpr size_t DEFAULT_BUDGET_BYTES = 256u << 20;

    explicit TextureCache(SDL_Renderer* renderer, size_t budgetBytes = DEFAULT_BUDGET_BYTES);
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The sprite rasterised at `size` (pass a bucketed size); null when it cannot be rasterised (logged
    // once per sprite and size).
    SDL_Texture* Get(const Sprite& sprite, PixelSize size);
    // The sprite at `exact` pixels once that size is steady, else at `bucket`.
    CachedTexture GetFitted(const Sprite& sprite, PixelSize exact, PixelSize bucket);
    // The sprite as a 9-patch composed at `exact` pixels with `border` pixel borders, once steady; else
    // none, and the caller draws the nine pieces from a plain texture.
    CachedTexture GetSliced(const Sprite& sprite, PixelSize exact, const SpriteBorder& border);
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
    struct Key {
        uint64_t sprite = 0;
        int w = 0, h = 0;
        int sliced = 0;                               // 0 plain, 1 composed 9-patch
        int left = 0, bottom = 0, right = 0, top = 0; // borders of a composed 9-patch
        auto operator<=>(const Key&) const = default;
    };
    struct Entry {
        TexturePtr texture;
        size_t bytes = 0;
        uint64_t lastFrame = 0;
        TextureOpacity::Opacity opacity; // what the texture's record points to
    };

    SDL_Texture* Find(const Key& key);
    SDL_Texture* Make(const Key& key, const Sprite& sprite, SurfacePtr surface, const std::string& whyNot);
    // True when the same key was also asked for in the previous frame.
    bool Steady(const Key& key);

    SDL_Renderer* _renderer;
    size_t _budget;
    SDL_ScaleMode _scaleMode = SDL_ScaleModeNearest;
    std::map<Key, Entry> _entries;
    std::set<Key> _failed;
    // Frame of the last request, and whether the request was steady then.
    std::map<Key, std::pair<uint64_t, bool>> _requests;
    size_t _bytes = 0;
    uint64_t _frame = 1, _hits = 0, _misses = 0;
};

} // namespace engine::render
