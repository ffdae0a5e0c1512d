#pragma once
// What of a texture is opaque. Blending opaque pixels at full alpha gives the pixels a copy gives, but
// costs SDL's software renderer several times a copy; so textures are measured when they are made from
// their pixels, and drawing copies what is opaque without blending: the whole texture, or the opaque
// rectangle inside a picture with soft edges (a panel with rounded corners and a shadow), with only
// the edges around it blended.
#include <SDL.h>

namespace engine::render {

class TextureOpacity {
public:
    struct Opacity {
        bool whole = false; // every pixel opaque
        SDL_Rect core{};    // otherwise an opaque rectangle inside, in texture pixels (empty: none)
    };

    // True when every pixel of a 32-bit surface with an alpha channel has alpha 255; false for a surface
    // without alpha bits or of another depth (nothing is assumed about it).
    static bool IsOpaque(const SDL_Surface* surface);
    // Whole, or the largest opaque rectangle about the centre found by trimming the opaque rows and
    // columns through it; a rectangle smaller than a quarter of the surface (or 4096 pixels) is none.
    static Opacity Measure(const SDL_Surface* surface);
    // Records on the texture what is opaque (it starts as nothing). `opacity` must live as long as the
    // texture; null takes the record back.
    static void Mark(SDL_Texture* texture, const Opacity* opacity);
    // Records the whole texture as opaque, or not.
    static void Mark(SDL_Texture* texture, bool opaque);
    // The record of the texture, null when nothing of it is known to be opaque.
    static const Opacity* Of(SDL_Texture* texture);
    static bool IsMarkedOpaque(SDL_Texture* texture);
};

} // namespace engine::render
