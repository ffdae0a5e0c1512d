/*
 * Blends one colour into a surface's pixels in place. Apply checks the format, cuts the rectangle
 * to the surface's clip and locks the surface if it must, then walks the rows: four pixels at a
 * time with SSE2, then singly for what is left of each row. Both loops have to round alike, or the
 * last columns of a fill would differ in shade from the rest.
 */
#include "engine/render/BlendedFill.h"

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::render {

namespace {
// (a * b) / 255 rounded down, as SDL computes it.
inline unsigned Mul255(unsigned a, unsigned b) {
    return a * b / 255;
}
} // namespace

bool BlendedFill::Apply(SDL_Surface* surface, const SDL_Rect& rect, SDL_Color color) {
    if (!surface || !surface->format || surface->format->format != SDL_PIXELFORMAT_ARGB8888)
        return false;
    SDL_Rect area;
    // An empty intersection counts as success: there is nothing to draw, so the caller has nothing
    // to make up for.
    if (!SDL_IntersectRect(&rect, &surface->clip_rect, &area))
        return true;
    const unsigned a = color.a, inva = 255 - a;
    // The colour premultiplied by its alpha, added to each destination channel scaled by 1 - alpha.
    const unsigned r = Mul255(color.r, a), g = Mul255(color.g, a), b = Mul255(color.b, a);
    const bool locked = SDL_MUSTLOCK(surface);
    if (locked && SDL_LockSurface(surface) != 0)
        return false;
#if defined(__SSE2__)
    // Channels widened to 16 bits; x / 255 == (x + 1 + (x >> 8)) >> 8 for every product of two bytes.
    const __m128i scale = _mm_set1_epi16(static_cast<short>(inva));
    // Lanes run blue, green, red, alpha, the byte order of an ARGB8888 pixel in little-endian
    // memory.
    const __m128i add = _mm_setr_epi16(static_cast<short>(b), static_cast<short>(g), static_cast<short>(r),
                                       static_cast<short>(a), static_cast<short>(b), static_cast<short>(g),
                                       static_cast<short>(r), static_cast<short>(a));
    const __m128i one = _mm_set1_epi16(1);
    const __m128i zero = _mm_setzero_si128();
    // Nothing overflows 16 unsigned bits: the largest product, 255 * 255 = 65025, gives 65025 + 1
    // + 254 = 65280, and 65280 >> 8 = 255.
    auto blend = [&](__m128i wide) {
        const __m128i x = _mm_mullo_epi16(wide, scale);
        const __m128i q = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
        return _mm_add_epi16(q, add);
    };
#endif
    for (int y = area.y; y < area.y + area.h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                                static_cast<size_t>(y) * surface->pitch) +
                    area.x;
        int x = 0;
#if defined(__SSE2__)
        for (; x + 4 <= area.w; x += 4) {
            const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
            const __m128i low = blend(_mm_unpacklo_epi8(pixels, zero));
            const __m128i high = blend(_mm_unpackhi_epi8(pixels, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), _mm_packus_epi16(low, high));
        }
#endif
        for (; x < area.w; ++x) {
            const uint32_t p = row[x];
            // No channel can pass 255, since the scaled part is at most inva and the added part at
            // most a. Black at alpha 128 over opaque white leaves 127 + 0 = 127 in each colour and
            // 127 + 128 = 255 in alpha.
            const unsigned pa = Mul255(inva, p >> 24) + a;
            const unsigned pr = Mul255(inva, (p >> 16) & 0xFF) + r;
            const unsigned pg = Mul255(inva, (p >> 8) & 0xFF) + g;
            const unsigned pb = Mul255(inva, p & 0xFF) + b;
            row[x] = (pa << 24) | (pr << 16) | (pg << 8) | pb;
        }
    }
    if (locked)
        SDL_UnlockSurface(surface);
    return true;
}

} // namespace engine::render
