#pragma once
// Which textures are opaque in every pixel. Blending such a texture at full alpha gives the pixels it
// would copy, but costs SDL's software renderer several times a copy; so textures are marked when they
// are made from their pixels, and drawing copies the marked ones without blending.
#include <SDL.h>

namespace engine::render {

class TextureOpacity {
public:
    // True when every pixel of a 32-bit surface with an alpha channel has alpha 255; false for a surface
    // without alpha bits or of another depth (nothing is assumed about it).
    static bool IsOpaque(const SDL_Surface* surface);
    // Records on the texture whether it is opaque (it starts as not).
    static void Mark(SDL_Texture* texture, bool opaque);
    static bool IsMarkedOpaque(SDL_Texture* texture);
};

} // namespace engine::render
