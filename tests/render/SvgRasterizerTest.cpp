#include "engine/render/SvgRasterizer.h"

#include "RenderFixture.h"

using namespace engine;
using namespace engine::render;
using namespace engine::render::testing;

using SvgRasterizerTest = RenderTest;

TEST(SvgRasterizerBuckets, SizesRoundUpToEighthOctaveSteps) {
    struct Case {
        float pixels;
        int bucket;
    };
    const Case cases[] = {{0, 4},     {3, 4},     {4.5f, 5},    {15, 15},
                          {16, 16},   {17, 18},   {33, 36},     {100, 104},
                          {104, 104}, {105, 112}, {1000, 1024}, {5000, SvgRasterizer::MAX_SIDE}};
    for (const auto& c : cases)
        EXPECT_EQ(SvgRasterizer::BucketLength(c.pixels), c.bucket) << c.pixels;
    // Every size maps to a bucket at least as large and less than an eighth larger.
    for (float p = 16; p < 4000; p += 7.3f) {
        const int b = SvgRasterizer::BucketLength(p);
        EXPECT_GE(b, p);
        EXPECT_LE(b, p * 1.125f + 1);
    }
}

TEST(SvgRasterizerBuckets, BucketSizeKeepsTheNativeAspect) {
    // A 200x50 picture wanted at 97x30 pixels: 30 px high needs 120 px wide, bucketed to 120.
    EXPECT_EQ(SvgRasterizer::BucketSize({200, 50}, {97, 30}), (PixelSize{120, 30}));
    EXPECT_EQ(SvgRasterizer::BucketSize({100, 100}, {96, 96}), (PixelSize{96, 96}));
    EXPECT_EQ(SvgRasterizer::BucketSize({100, 100}, {97, 97}), (PixelSize{104, 104}));
}

TEST_F(SvgRasterizerTest, RasterisesAtTheAskedSizeWithStraightAlpha) {
    const uint64_t before = SvgRasterizer::RasterizeCount();
    auto soft = SpriteLibrary::Load("Sprites", "Soft");
    ASSERT_NE(soft, nullptr);
    std::string whyNot;
    SurfacePtr pixels = SvgRasterizer::Rasterize(*soft, {37, 23}, &whyNot);
    ASSERT_NE(pixels, nullptr) << whyNot;
    EXPECT_EQ(pixels->w, 37);
    EXPECT_EQ(pixels->h, 23);
    EXPECT_EQ(pixels->format->format, SDL_PIXELFORMAT_ARGB8888);
    // Half-transparent red stays full red with half alpha (cairo would give 128,0,0 premultiplied).
    EXPECT_TRUE(Near(PixelAt(*pixels, 18, 11), {255, 0, 0, 128}, 2, true));
    EXPECT_EQ(SvgRasterizer::RasterizeCount(), before + 1);

    // Antialiased edges of an opaque disc keep its colour; only alpha falls off.
    auto disc = SpriteLibrary::Load("Sprites", "Disc");
    ASSERT_NE(disc, nullptr);
    SurfacePtr edge = SvgRasterizer::Rasterize(*disc, {100, 100});
    ASSERT_NE(edge, nullptr);
    int partial = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            const Rgba p = PixelAt(*edge, x, y);
            if (p.a > 20 && p.a < 235) {
                ++partial;
                // 8-bit premultiplied input: a channel is known to within 255 / (2 alpha).
                EXPECT_TRUE(Near(p, {255, 128, 0}, 2 + 255 / (2 * p.a))) << x << "," << y;
            }
        }
    EXPECT_GE(partial, 100); // the rim of the disc
    EXPECT_EQ(PixelAt(*edge, 0, 0).a, 0);
    EXPECT_EQ(PixelAt(*edge, 50, 50), (Rgba{255, 128, 0, 255}));
}

TEST_F(SvgRasterizerTest, StretchesToNonNativeAspectAndDrawsPlaceholders) {
    auto panel = SpriteLibrary::Load("Sprites", "Panel");
    ASSERT_NE(panel, nullptr);
    // 200x50: the 10 px frame becomes 20 px left and right, 5 px top and bottom.
    SurfacePtr wide = SvgRasterizer::Rasterize(*panel, {200, 50});
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(PixelAt(*wide, 15, 25), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(PixelAt(*wide, 25, 25), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(PixelAt(*wide, 100, 2), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(PixelAt(*wide, 100, 8), (Rgba{255, 255, 255, 255}));

    auto placeholder = Sprite::MakePlaceholder("Sprites", "Nothing", "");
    SurfacePtr box = SvgRasterizer::Rasterize(*placeholder, {64, 64});
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(Near(PixelAt(*box, 1, 32), {255, 0, 255, 255}, 2, true));  // outline
    EXPECT_TRUE(Near(PixelAt(*box, 32, 32), {255, 0, 255, 255}, 2, true)); // cross
    EXPECT_TRUE(Near(PixelAt(*box, 32, 10), {255, 0, 255, 64}, 2, true));  // translucent fill

    std::string whyNot;
    EXPECT_EQ(SvgRasterizer::Rasterize(*panel, {0, 10}, &whyNot), nullptr);
    EXPECT_NE(whyNot.find("0x10"), std::string::npos) << whyNot;
}
