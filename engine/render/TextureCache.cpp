#include "engine/render/TextureCache.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <vector>

namespace engine::render {

TextureCache::TextureCache(SDL_Renderer* renderer, size_t budgetBytes)
    : _renderer(renderer), _budget(budgetBytes) {}

SDL_Texture* TextureCache::Get(const Sprite& sprite, PixelSize size) {
    const Key key{sprite.Id(), size.w, size.h};
    if (auto found = _entries.find(key); found != _entries.end()) {
        ++_hits;
        found->second.lastFrame = _frame;
        return found->second.texture.get();
    }
    if (_failed.contains(key))
        return nullptr;
    ++_misses;
    std::string whyNot;
    SurfacePtr surface = SvgRasterizer::Rasterize(sprite, size, &whyNot);
    TexturePtr texture;
    if (surface) {
        texture.reset(SDL_CreateTextureFromSurface(_renderer, surface.get()));
        if (!texture)
            whyNot = std::string("SDL: ") + SDL_GetError();
    }
    if (!texture) {
        _failed.insert(key);
        Log::Error("sprite {} at {}x{}: {}", sprite.Describe(), size.w, size.h, whyNot);
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), _scaleMode);
    Entry entry{std::move(texture), static_cast<size_t>(size.w) * size.h * 4, _frame};
    _bytes += entry.bytes;
    return _entries.emplace(key, std::move(entry)).first->second.texture.get();
}

void TextureCache::EndFrame() {
    if (_bytes > _budget) {
        std::vector<std::pair<uint64_t, Key>> old;
        for (auto& [key, entry] : _entries)
            if (entry.lastFrame < _frame)
                old.emplace_back(entry.lastFrame, key);
        std::sort(old.begin(), old.end());
        for (auto& [frame, key] : old) {
            if (_bytes <= _budget)
                break;
            auto found = _entries.find(key);
            _bytes -= found->second.bytes;
            _entries.erase(found);
        }
    }
    ++_frame;
}

void TextureCache::Clear() {
    _entries.clear();
    _failed.clear();
    _bytes = 0;
}

} // namespace engine::render
