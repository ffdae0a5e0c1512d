#pragma once
// A translucent colour over a rectangle of a 32-bit ARGB surface, pixel for pixel what SDL's software
// renderer makes of a blended fill, four pixels at a time. SDL blends one pixel at a time, and the
// full-screen dimmer behind every window and popup cost a third of such a frame at 1080 x 1920.
#include <SDL.h>

namespace engine::render {

class BlendedFill {
public:
    // Blends `color` (straight alpha) over `rect` cut to the surface's clip rectangle. False, with
    // nothing drawn, for a surface that is not ARGB8888 (the caller leaves those to SDL).
    static bool Apply(SDL_Surface* surface, const SDL_Rect& rect, SDL_Color color);
};

} // namespace engine::render
