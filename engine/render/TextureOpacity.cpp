#include "engine/render/TextureOpacity.h"

#include <cstdint>

namespace engine::render {

namespace {
// The texture's user data points here when it is opaque; any other value means it may not be.
char OPAQUE_TAG;
} // namespace

bool TextureOpacity::IsOpaque(const SDL_Surface* surface) {
    if (!surface || !surface->format || surface->format->BytesPerPixel != 4 || surface->format->Amask == 0)
        return false;
    const Uint32 mask = surface->format->Amask;
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(surface->pixels) +
                                                          static_cast<size_t>(y) * surface->pitch);
        for (int x = 0; x < surface->w; ++x)
            if ((row[x] & mask) != mask)
                return false;
    }
    return true;
}

void TextureOpacity::Mark(SDL_Texture* texture, bool opaque) {
    if (texture)
        SDL_SetTextureUserData(texture, opaque ? &OPAQUE_TAG : nullptr);
}

bool TextureOpacity::IsMarkedOpaque(SDL_Texture* texture) {
    return texture && SDL_GetTextureUserData(texture) == &OPAQUE_TAG;
}

} // namespace engine::render
