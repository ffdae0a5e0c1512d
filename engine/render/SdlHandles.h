#pragma once
// Owning pointers for SDL objects.
#include <SDL.h>
#include <memory>

namespace engine::render {

struct SdlDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};

using SurfacePtr = std::unique_ptr<SDL_Surface, SdlDeleter>;
using TexturePtr = std::unique_ptr<SDL_Texture, SdlDeleter>;
using RendererPtr = std::unique_ptr<SDL_Renderer, SdlDeleter>;
using WindowPtr = std::unique_ptr<SDL_Window, SdlDeleter>;

// A new transparent 32-bit ARGB surface with straight (not premultiplied) alpha; null when w or h < 1.
inline SurfacePtr MakeArgbSurface(int w, int h) {
    if (w < 1 || h < 1)
        return nullptr;
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (s)
        SDL_memset(s->pixels, 0, static_cast<size_t>(s->pitch) * h);
    return s;
}

} // namespace engine::render
