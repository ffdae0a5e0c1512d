// Drawing without SDL's per-pixel blending where it changes nothing: opaque textures and fills copied,
// translucent fills blended by our own loop. Each must give SDL's own pixels exactly.
#include "engine/render/BlendedFill.h"
#include "engine/render/DrawList.h"
#include "engine/render/SdlHandles.h"
#include "engine/render/TextureOpacity.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace engine::render {
namespace {

// A surface of random pixels (alpha included), the same for the same seed.
SurfacePtr Noise(int w, int h, uint32_t seed) {
    SurfacePtr s = MakeArgbSurface(w, h);
    std::mt19937 random(seed);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x)
            row[x] = random();
    }
    return s;
}

std::vector<uint32_t> Pixels(SDL_Surface* s) {
    std::vector<uint32_t> out;
    for (int y = 0; y < s->h; ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        out.insert(out.end(), row, row + s->w);
    }
    return out;
}

// A panel as the art has them: opaque inside, a soft translucent rim `rim` pixels wide, and corners cut
// off `corner` pixels deep.
SurfacePtr Panel(int w, int h, int rim, int corner) {
    SurfacePtr s = MakeArgbSurface(w, h);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) {
            const int edge = std::min(std::min(x, w - 1 - x), std::min(y, h - 1 - y));
            const bool cut = std::min(x, w - 1 - x) + std::min(y, h - 1 - y) < corner;
            const uint32_t alpha = cut ? 0 : edge < rim ? 40 + 50 * edge : 255;
            row[x] = (alpha << 24) | 0x00C08040u;
        }
    }
    return s;
}

TEST(BlendingTest, AnOpaqueCoreIsFoundInsideSoftEdgesAndNotInLittleOrHollowPictures) {
    const auto panel = TextureOpacity::Measure(Panel(200, 120, 3, 20).get());
    EXPECT_FALSE(panel.whole);
    // Inside the rim, every pixel of it opaque, and most of the picture.
    const SDL_Rect& c = panel.core;
    EXPECT_GE(c.x, 3);
    EXPECT_GE(c.y, 3);
    EXPECT_LE(c.x + c.w, 197);
    EXPECT_LE(c.y + c.h, 117);
    EXPECT_GT(c.w * c.h, 200 * 120 / 2);
    SurfacePtr probe = Panel(200, 120, 3, 20);
    for (int y = c.y; y < c.y + c.h; ++y)
        for (int x = c.x; x < c.x + c.w; ++x)
            ASSERT_EQ(static_cast<uint32_t*>(probe->pixels)[y * probe->pitch / 4 + x] >> 24, 255u)
                << x << "," << y;

    EXPECT_TRUE(TextureOpacity::Measure(Panel(64, 64, 0, 0).get()).whole);
    for (const auto& [name, surface] :
         {std::pair{"small", Panel(40, 40, 2, 4)}, std::pair{"thin rim only", Panel(200, 120, 70, 0)}}) {
        const auto none = TextureOpacity::Measure(surface.get());
        EXPECT_FALSE(none.whole) << name;
        EXPECT_TRUE(SDL_RectEmpty(&none.core)) << name;
    }
}

TEST(BlendingTest, OpaqueMeansEveryPixelAtFullAlpha) {
    SurfacePtr s = MakeArgbSurface(7, 5);
    SDL_FillRect(s.get(), nullptr, 0xFF336699u);
    EXPECT_TRUE(TextureOpacity::IsOpaque(s.get()));
    // One pixel a shade short of opaque anywhere, the last one included, and the surface is not.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{3, 2}, std::pair{6, 4}}) {
        SurfacePtr one = MakeArgbSurface(7, 5);
        SDL_FillRect(one.get(), nullptr, 0xFF336699u);
        static_cast<uint32_t*>(one->pixels)[y * one->pitch / 4 + x] = 0xFE336699u;
        EXPECT_FALSE(TextureOpacity::IsOpaque(one.get())) << x << "," << y;
    }
    // Without an alpha channel nothing is assumed.
    SurfacePtr rgb(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGB888));
    SDL_FillRect(rgb.get(), nullptr, 0xFFFFFFFFu);
    EXPECT_FALSE(TextureOpacity::IsOpaque(rgb.get()));
    EXPECT_FALSE(TextureOpacity::IsOpaque(nullptr));
}

TEST(BlendingTest, OnlyAnOpaqueSourceAtFullAlphaSkipsBlending) {
    struct Case {
        bool opaqueSource;
        uint8_t alpha;
        SDL_BlendMode expected;
    };
    for (const Case& c : {Case{true, 255, SDL_BLENDMODE_NONE}, Case{true, 254, SDL_BLENDMODE_BLEND},
                          Case{false, 255, SDL_BLENDMODE_BLEND}, Case{false, 128, SDL_BLENDMODE_BLEND}}) {
        DrawCommand command;
        command.color.a = c.alpha;
        EXPECT_EQ(DrawList::BlendOf(command, c.opaqueSource), c.expected)
            << c.opaqueSource << " " << int(c.alpha);
    }

    // A texture is marked as it is made, and a mark can be taken back.
    SurfacePtr target = MakeArgbSurface(4, 4);
    RendererPtr renderer(SDL_CreateSoftwareRenderer(target.get()));
    SurfacePtr s = MakeArgbSurface(4, 4);
    TexturePtr texture(SDL_CreateTextureFromSurface(renderer.get(), s.get()));
    EXPECT_FALSE(TextureOpacity::IsMarkedOpaque(texture.get()));
    TextureOpacity::Mark(texture.get(), true);
    EXPECT_TRUE(TextureOpacity::IsMarkedOpaque(texture.get()));
    TextureOpacity::Mark(texture.get(), false);
    EXPECT_FALSE(TextureOpacity::IsMarkedOpaque(texture.get()));
}

TEST(BlendingTest, OurBlendedFillGivesSdlsPixels) {
    struct Case {
        SDL_Rect rect;
        SDL_Color color;
    };
    // Widths that are and are not multiples of four, edges past the surface, every kind of alpha.
    const Case cases[] = {{{0, 0, 37, 23}, {0, 0, 0, 153}},       {{3, 2, 17, 9}, {255, 200, 10, 1}},
                          {{-5, -4, 20, 40}, {12, 250, 99, 254}}, {{30, 10, 50, 50}, {128, 128, 128, 128}},
                          {{1, 1, 1, 1}, {255, 255, 255, 77}},    {{0, 0, 37, 23}, {9, 8, 7, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rect.x << "," << c.rect.y << " " << c.rect.w << "x" << c.rect.h
                                        << " alpha " << int(c.color.a));
        SurfacePtr bySdl = Noise(37, 23, 7), byUs = Noise(37, 23, 7);
        RendererPtr renderer(SDL_CreateSoftwareRenderer(bySdl.get()));
        SDL_SetRenderDrawBlendMode(renderer.get(), SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer.get(), c.color.r, c.color.g, c.color.b, c.color.a);
        SDL_RenderFillRect(renderer.get(), &c.rect);
        SDL_RenderFlush(renderer.get());
        ASSERT_TRUE(BlendedFill::Apply(byUs.get(), c.rect, c.color));
        EXPECT_EQ(Pixels(byUs.get()), Pixels(bySdl.get()));
    }
    SurfacePtr rgb(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ABGR8888));
    EXPECT_FALSE(BlendedFill::Apply(rgb.get(), {0, 0, 4, 4}, {0, 0, 0, 128})) << "another layout";
}

TEST(BlendingTest, AFrameDrawnWithTheFastPathsEqualsOneDrawnBySdlAlone) {
    // Opaque and translucent textures and fills, clipped and not, under a viewport, as a frame has them.
    auto draw = [](bool fast) {
        SurfacePtr target = Noise(160, 120, 3);
        RendererPtr renderer(SDL_CreateSoftwareRenderer(target.get()));
        SurfacePtr opaque = MakeArgbSurface(20, 10), translucent = Noise(16, 16, 5),
                   panel = Panel(90, 70, 3, 9);
        SDL_FillRect(opaque.get(), nullptr, 0xFF2080C0u);
        TexturePtr a(SDL_CreateTextureFromSurface(renderer.get(), opaque.get()));
        TexturePtr b(SDL_CreateTextureFromSurface(renderer.get(), translucent.get()));
        TexturePtr c(SDL_CreateTextureFromSurface(renderer.get(), panel.get()));
        const TextureOpacity::Opacity panelOpacity = TextureOpacity::Measure(panel.get());
        if (fast) {
            TextureOpacity::Mark(a.get(), TextureOpacity::IsOpaque(opaque.get()));
            TextureOpacity::Mark(b.get(), TextureOpacity::IsOpaque(translucent.get()));
            EXPECT_FALSE(SDL_RectEmpty(&panelOpacity.core));
            TextureOpacity::Mark(c.get(), &panelOpacity);
        }
        DrawList list;
        const Frame frame{{0, 110}, {1, 0}, {0, -1}}; // y up, 110 pixels high
        // The fills first: one drawn over the textures would hide how they were drawn.
        list.AddQuad(nullptr, {}, {}, frame, {0, 0, 50, 30}, Color{0, 0, 0, 0.6f}, std::nullopt);
        list.AddQuad(nullptr, {}, {}, frame, {10, 10, 30, 12}, Color{0.2f, 0.9f, 0.4f, 1},
                     SDL_Rect{12, 0, 20, 40});
        list.AddQuad(nullptr, {}, {}, frame, {-3, 20, 30, 30}, Color{1, 1, 1, 0.3f}, SDL_Rect{0, 0, 20, 40});
        for (Color tint : {Color{1, 1, 1, 1}, Color{1, 0.5f, 0.25f, 1}, Color{1, 1, 1, 0.5f}}) {
            list.AddQuad(a.get(), {20, 10}, {0, 0, 20, 10}, frame, {2, 3, 20, 10}, tint, std::nullopt);
            list.AddQuad(b.get(), {16, 16}, {0, 0, 16, 16}, frame, {25, 5, 16, 16}, tint,
                         SDL_Rect{27, 0, 10, 40});
        }
        // The panel whole and in part (a 9-patch piece), tinted, at full alpha and not, clipped.
        for (Color tint : {Color{1, 1, 1, 1}, Color{0.5f, 1, 1, 1}, Color{1, 1, 1, 0.7f}}) {
            list.AddQuad(c.get(), {90, 70}, {0, 0, 90, 70}, frame, {50, 15, 90, 70}, tint, std::nullopt);
            list.AddQuad(c.get(), {90, 70}, {5, 10, 40, 50}, frame, {8, -12, 40, 50}, tint,
                         SDL_Rect{0, 0, 30, 40});
        }
        const SDL_Rect viewport{5, 4, 150, 110};
        SDL_RenderSetViewport(renderer.get(), &viewport);
        list.Execute(renderer.get(), fast ? target.get() : nullptr);
        SDL_RenderFlush(renderer.get());
        return Pixels(target.get());
    };
    EXPECT_EQ(draw(true), draw(false));
}

} // namespace
} // namespace engine::render
