/*
 * Keeps rasterised sprites as SDL textures and decides when a new one is worth making. The getters
 * look in the entries first, then rasterise and pass the surface to Make, which stores either the
 * texture or the failure. GetFitted and GetSliced hold back exact sizes until Steady agrees. All
 * of this hangs on the frame counter, so EndFrame must run once per frame, after the drawing:
 * without it no size turns steady and nothing is evicted. The cache owns the textures it returns.
 */
#include "engine/render/TextureCache.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine::render {

TextureCache::TextureCache(SDL_Renderer* renderer, size_t budgetBytes)
    : _renderer(renderer), _budget(budgetBytes) {}

SDL_Texture* TextureCache::Find(const Key& key) {
    auto found = _entries.find(key);
    if (found == _entries.end())
        return nullptr;
    ++_hits;
    found->second.lastFrame = _frame;
    return found->second.texture.get();
}

SDL_Texture* TextureCache::Make(const Key& key, const Sprite& sprite, SurfacePtr surface,
                                const std::string& reason) {
    ++_misses;
    std::string whyNot = reason;
    TexturePtr texture;
    if (surface) {
        texture.reset(SDL_CreateTextureFromSurface(_renderer, surface.get()));
        if (!texture)
            whyNot = std::string("SDL: ") + SDL_GetError();
    }
    // A failure is remembered by key, so the getters neither rasterise nor log it again until
    // Clear.
    if (!texture) {
        _failed.insert(key);
        Log::Error("sprite {} at {}x{}: {}", sprite.Describe(), key.w, key.h, whyNot);
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), _scaleMode);
    Entry entry{std::move(texture), static_cast<size_t>(key.w) * key.h * 4, _frame,
                TextureOpacity::Measure(surface.get())};
    _bytes += entry.bytes;
    // Mark needs the address of the stored record, not of the local one that was just moved from.
    // Map nodes stay put when others are added or erased, so the pointer holds until this entry
    // goes.
    Entry& stored = _entries.emplace(key, std::move(entry)).first->second;
    // The record lives in the entry, as long as the texture.
    if (stored.opacity.whole || !SDL_RectEmpty(&stored.opacity.core))
        TextureOpacity::Mark(stored.texture.get(), &stored.opacity);
    return stored.texture.get();
}

// A new key starts with frame 0, which means never asked. Asked for in frames 5 and 6, it is
// steady in 6; asked for in 5 and 7, it is not steady in 7. Further requests within one frame
// repeat the first answer.
bool TextureCache::Steady(const Key& key) {
    auto& [frame, steady] = _requests[key];
    if (frame != _frame) {
        steady = frame != 0 && frame + 1 == _frame;
        frame = _frame;
    }
    return steady;
}

SDL_Texture* TextureCache::Get(const Sprite& sprite, PixelSize size) {
    const Key key{sprite.Id(), size.w, size.h};
    if (SDL_Texture* found = Find(key))
        return found;
    if (_failed.contains(key))
        return nullptr;
    std::string whyNot;
    SurfacePtr surface = SvgRasterizer::Rasterize(sprite, size, &whyNot);
    return Make(key, sprite, std::move(surface), whyNot);
}

CachedTexture TextureCache::GetFitted(const Sprite& sprite, PixelSize exact, PixelSize bucket) {
    const bool usable = exact.w >= 1 && exact.h >= 1 && exact.w <= SvgRasterizer::MAX_SIDE &&
                        exact.h <= SvgRasterizer::MAX_SIDE;
    // When both sizes are equal there is nothing to wait for, and Get below makes the texture at
    // once. A failed exact size also ends at the bucket.
    if (usable && !(exact == bucket)) {
        const Key key{sprite.Id(), exact.w, exact.h};
        if (SDL_Texture* found = Find(key))
            return {found, exact};
        if (Steady(key) && !_failed.contains(key))
            if (SDL_Texture* made = Get(sprite, exact))
                return {made, exact};
    }
    return {Get(sprite, bucket), bucket};
}

CachedTexture TextureCache::GetSliced(const Sprite& sprite, PixelSize exact, const SpriteBorder& border) {
    if (exact.w < 1 || exact.h < 1 || exact.w > SvgRasterizer::MAX_SIDE || exact.h > SvgRasterizer::MAX_SIDE)
        return {};
    auto px = [](float v) { return static_cast<int>(std::lround(v)); };
    // Borders are rounded for the key, so 12.1 and 12.4 share one texture. The 1 keeps a composed
    // picture apart from a plain one of the same size.
    const Key key{sprite.Id(),     exact.w,           exact.h,          1,
                  px(border.left), px(border.bottom), px(border.right), px(border.top)};
    if (SDL_Texture* found = Find(key))
        return {found, exact};
    if (!Steady(key) || _failed.contains(key))
        return {};
    std::string whyNot;
    SurfacePtr surface = SvgRasterizer::RasterizeSliced(sprite, exact, border, &whyNot);
    return {Make(key, sprite, std::move(surface), whyNot), exact};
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
    // Only this frame's requests can make next frame's steady.
    std::erase_if(_requests, [this](const auto& request) { return request.second.first < _frame; });
    ++_frame;
}

void TextureCache::Clear() {
    _entries.clear();
    _failed.clear();
    _requests.clear();
    _bytes = 0;
}

} // namespace engine::render
