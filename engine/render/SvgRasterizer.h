#pragma once
// Turns sprites into pixels with librsvg and cairo. Sizes are bucketed (eight steps per octave) so that
// a sprite drawn at slightly different sizes, or animated in scale, reuses a few textures instead of
// rasterising every frame; the renderer scales the bucketed picture to the exact size.
#include "engine/core/Math.h"
#include "engine/render/SdlHandles.h"
#include "engine/render/Sprite.h"

#include <cstdint>
#include <string>

namespace engine::render {

struct PixelSize {
    int w = 0, h = 0;
    bool operator==(const PixelSize&) const = default;
};

class SvgRasterizer {
public:
    // Largest side of a rasterised picture; beyond it the renderer scales up.
    static constexpr int MAX_SIDE = 4096;
    static constexpr int MIN_SIDE = 4;

    SvgRasterizer() = delete;

    // The smallest bucket length at least `pixels` (at least MIN_SIDE, at most MAX_SIDE).
    static int BucketLength(float pixels);
    // The pixel size to rasterise a picture of `native` size so that it covers `wanted` pixels: the
    // native aspect kept, the longer side bucketed.
    static PixelSize BucketSize(Vec2 native, Vec2 wanted);

    // The sprite at exactly `size`, stretched to it, as ARGB8888 with straight alpha (the form SDL
    // blends); a placeholder sprite comes out as a magenta-outlined box. Null with a reason on failure.
    static SurfacePtr Rasterize(const Sprite& sprite, PixelSize size, std::string* whyNot = nullptr);
    static SurfacePtr Rasterize(const SvgDocument& document, PixelSize size, std::string* whyNot = nullptr);

    // A 9-patch composed at exactly `size`: the corners drawn at `border` pixels (left, bottom, right, top
    // of the output), the edges and centre stretched between them, each piece drawn from the vector art.
    static SurfacePtr RasterizeSliced(const Sprite& sprite, PixelSize size, const SpriteBorder& border,
                                      std::string* whyNot = nullptr);

    // cairo's premultiplied ARGB32 to straight alpha, in place.
    static void Unpremultiply(uint32_t* pixels, size_t count);

    // Pictures rasterised in this process so far (cache tests, benchmarks).
    static uint64_t RasterizeCount();
};

} // namespace engine::render
