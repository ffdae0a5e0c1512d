/*
 * Finds which pixels of a surface are fully opaque and attaches the finding to a texture. Measure
 * first tries the whole surface, then grows a rectangle out from the centre. Mark stores only a
 * pointer in the texture's user data and Of reads it back, so nothing is copied and the record
 * must outlive its use.
 */
#include "engine/render/TextureOpacity.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine::render {

namespace {
// Static storage lets any number of textures point here for as long as they live.
const TextureOpacity::Opacity WHOLE{true, {}};

bool HasAlpha(const SDL_Surface* surface) {
    return surface && surface->format && surface->format->BytesPerPixel == 4 && surface->format->Amask != 0;
}

// Pitch counts bytes and may include padding, so the step is made before the cast to pixels.
// Callers check HasAlpha first, which guarantees four bytes per pixel.
const Uint32* Row(const SDL_Surface* surface, int y) {
    return reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(surface->pixels) +
                                           static_cast<size_t>(y) * surface->pitch);
}
} // namespace

bool TextureOpacity::IsOpaque(const SDL_Surface* surface) {
    if (!HasAlpha(surface))
        return false;
    const Uint32 mask = surface->format->Amask;
    for (int y = 0; y < surface->h; ++y) {
        const Uint32* row = Row(surface, y);
        for (int x = 0; x < surface->w; ++x)
            if ((row[x] & mask) != mask)
                return false;
    }
    return true;
}

TextureOpacity::Opacity TextureOpacity::Measure(const SDL_Surface* surface) {
    if (IsOpaque(surface))
        return WHOLE;
    Opacity none;
    if (!HasAlpha(surface) || surface->w < 3 || surface->h < 3)
        return none;
    const Uint32 mask = surface->format->Amask;
    const int w = surface->w, h = surface->h, cx = w / 2, cy = h / 2;
    auto opaque = [&](int x, int y) { return (Row(surface, y)[x] & mask) == mask; };
    if (!opaque(cx, cy))
        return none;
    // The opaque column through the centre, and the opaque run of each of its rows.
    int top = cy, bottom = cy + 1;
    while (top > 0 && opaque(cx, top - 1))
        --top;
    while (bottom < h && opaque(cx, bottom))
        ++bottom;
    // Runs are half-open, from left up to but not including right, and each contains the centre
    // column. Only rows from top to bottom are filled in and read.
    std::vector<int> left(h), right(h);
    for (int y = top; y < bottom; ++y) {
        int l = cx, r = cx + 1;
        while (l > 0 && opaque(l - 1, y))
            --l;
        while (r < w && opaque(r, y))
            ++r;
        left[y] = l;
        right[y] = r;
    }
    // Rounded corners shorten the first and last rows: trim rows off both ends while that pays.
    SDL_Rect best{};
    // The widest span shared by all remaining rows is opaque throughout. With 100 rows whose outer
    // four at each end are 60 wide and the rest 100, no trim gives 6000 pixels and a trim of 4
    // gives 9200. Trims go 0 to 4, then 6, 9, 13, 19, so tall pictures need few passes.
    for (int trim = 0; 2 * trim < bottom - top; trim = trim < 4 ? trim + 1 : trim * 3 / 2) {
        const int y0 = top + trim, y1 = bottom - trim;
        const int x0 = *std::max_element(left.begin() + y0, left.begin() + y1);
        const int x1 = *std::min_element(right.begin() + y0, right.begin() + y1);
        if (x1 > x0 && static_cast<long>(x1 - x0) * (y1 - y0) > static_cast<long>(best.w) * best.h)
            best = {x0, y0, x1 - x0, y1 - y0};
    }
    // In a 256x256 picture a 128x128 core just passes.
    const long area = static_cast<long>(best.w) * best.h;
    if (area < 4096 || area * 4 < static_cast<long>(w) * h)
        return none;
    return {false, best};
}

void TextureOpacity::Mark(SDL_Texture* texture, const Opacity* opacity) {
    if (texture)
        SDL_SetTextureUserData(texture, const_cast<Opacity*>(opacity));
}

void TextureOpacity::Mark(SDL_Texture* texture, bool opaque) {
    Mark(texture, opaque ? &WHOLE : nullptr);
}

const TextureOpacity::Opacity* TextureOpacity::Of(SDL_Texture* texture) {
    return texture ? static_cast<const Opacity*>(SDL_GetTextureUserData(texture)) : nullptr;
}

// False for a texture with only an opaque core; Of gives that rectangle.
bool TextureOpacity::IsMarkedOpaque(SDL_Texture* texture) {
    const Opacity* opacity = Of(texture);
    return opacity && opacity->whole;
}

} // namespace engine::render
