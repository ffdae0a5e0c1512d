#pragma once
// Shared set-up of the renderer tests: the test pictures under tests/render/data as the assets folder,
// fresh sprite caches, and pixel reading of headless frames.
#include "engine/core/World.h"
#include "engine/platform/Resources.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteLibrary.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>

namespace engine::render::testing {

struct Rgba {
    int r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Rgba&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Rgba& c) {
    return out << "rgba(" << c.r << "," << c.g << "," << c.b << "," << c.a << ")";
}

inline Rgba PixelAt(const SDL_Surface& s, int x, int y) {
    const auto* row =
        reinterpret_cast<const uint32_t*>(static_cast<const unsigned char*>(s.pixels) + y * s.pitch);
    const uint32_t p = row[x];
    return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF),
            static_cast<int>(p >> 24)};
}

// Colours within `tolerance` per channel, alpha ignored (cheap enough for loops over a frame).
inline bool Close(Rgba a, Rgba b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// Colours within `tolerance` per channel (alpha ignored unless `withAlpha`).
inline ::testing::AssertionResult Near(Rgba actual, Rgba expected, int tolerance = 2,
                                       bool withAlpha = false) {
    auto off = [&](int a, int b) { return std::abs(a - b) > tolerance; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b) ||
        (withAlpha && off(actual.a, expected.a)))
        return ::testing::AssertionFailure() << actual << " is not " << expected;
    return ::testing::AssertionSuccess();
}

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Resources::SetRoot(std::string(EDGEWISE_TEST_DATA_DIR) + "/render/data");
        SpriteLibrary::Clear();
    }
    void TearDown() override {
        platform::Resources::SetRoot({});
        SpriteLibrary::Clear();
    }

    // Renders `world` and returns a copy of the frame.
    SurfacePtr Frame(Renderer& renderer, World& world) {
        renderer.Render(world);
        SurfacePtr pixels = renderer.ReadPixels();
        EXPECT_NE(pixels, nullptr);
        return pixels;
    }
};

} // namespace engine::render::testing
