// What a player sees of the board, drawn by the headless renderer: the four winning tokens lit by their
// halo while the others are not, open arrows bright and blocked ones dimmed, the red ring of an
// unreachable cell. Each frame is also written as a PNG to the test's own temporary folder (removed with
// it), so the screenshot path of the renderer runs too.
#include "engine/render/Renderer.h"
#include "tests/engine/platform/FileText.h"
#include "tests/engine/platform/TempDir.h"
#include "tests/match/MatchFixture.h"

#include <SDL.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <tuple>

namespace game::testing {
namespace {

using Enums::ArrowType;

struct Rgb {
    int r = 0, g = 0, b = 0;
};

class BoardPicture : public MatchFixture {
protected:
    static constexpr engine::Vec2 SIZE{540, 960};

    void Draw(const std::string& name) {
        _renderer->Render(GetWorld());
        _frame = _renderer->ReadPixels();
        const auto file = _pictures / (name + ".png");
        std::string whyNot;
        ASSERT_TRUE(_renderer->Screenshot(file, &whyNot)) << whyNot;
        EXPECT_EQ(engine::platform::testing::ReadFile(file).substr(0, 8), "\x89PNG\r\n\x1a\n");
    }
    Rgb At(engine::Vec2 world) const {
        const auto* camera = engine::render::Camera::Main(const_cast<engine::World&>(GetWorldConst()));
        const engine::Vec2 p = camera->WorldToScreen(world, SIZE);
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const unsigned char*>(_frame->pixels) + static_cast<int>(p.y) * _frame->pitch);
        const std::uint32_t v = row[static_cast<int>(p.x)];
        return {static_cast<int>((v >> 16) & 0xFF), static_cast<int>((v >> 8) & 0xFF),
                static_cast<int>(v & 0xFF)};
    }
    // Just outside a token, on the plate between cells: lit only by a halo.
    Rgb BesideToken(int row, int column) const {
        return At(BoardBuilder::CellCentre(row, column) + engine::Vec2{0.5f, 0});
    }
    const engine::World& GetWorldConst() const { return const_cast<BoardPicture*>(this)->GetWorld(); }

    engine::platform::testing::TempDir _pictures;
    std::unique_ptr<engine::render::Renderer> _renderer = engine::render::Renderer::CreateHeadless(540, 960);
    engine::render::SurfacePtr _frame;
};

bool Warm(Rgb c) {
    return c.r > 150 && c.r > c.b + 60;
}

TEST_F(BoardPicture, TheWinningFourGlowAndNothingElseDoes) {
    StartPvP();
    Preset("......./......./......./..YR.../.YRR.../YRRY...");
    TapArrow(ArrowType::TopColumn, 3);
    StepSeconds(2.0f);
    Draw("won");
    for (Coords cell : {Coords{2, 3}, Coords{3, 2}, Coords{4, 1}, Coords{5, 0}}) {
        const Rgb c = BesideToken(cell.x, cell.y);
        EXPECT_TRUE(Warm(c)) << cell << ": rgb(" << c.r << "," << c.g << "," << c.b << ")";
    }
    for (Coords cell : {Coords{5, 3}, Coords{3, 3}, Coords{5, 1}, Coords{0, 6}}) {
        const Rgb c = BesideToken(cell.x, cell.y);
        EXPECT_FALSE(Warm(c)) << cell << ": rgb(" << c.r << "," << c.g << "," << c.b << ")";
    }
}

// The halo is drawn over the cells: it lights the empty slots beside the line as it lights the plate,
// with no dark cell cut out of it, and leaves the faces of the winning tokens as they were.
TEST_F(BoardPicture, TheHaloLightsTheEmptySlotsBesideTheLineAndLeavesTheTokensFacesClear) {
    StartPvP();
    Preset("......./......./......./..YR.../.YRR.../YRRY...");
    // Round the winning (2, 3): inside the empty slots left of it, above it and right of it, and on the
    // lit lower rim of the one above, which a halo drawn under the cells would leave as a blue ring.
    const engine::Vec2 slots[] = {BoardBuilder::CellCentre(2, 2) + engine::Vec2{0.3f, 0},
                                  BoardBuilder::CellCentre(1, 3) + engine::Vec2{0, -0.3f},
                                  BoardBuilder::CellCentre(2, 4) + engine::Vec2{-0.3f, 0},
                                  BoardBuilder::CellCentre(1, 3) + engine::Vec2{0, -0.43f}};
    // Across the face of the winning (3, 2), short of its rim.
    std::vector<engine::Vec2> face;
    for (float d : {-0.3f, -0.15f, 0.0f, 0.15f, 0.3f})
        face.push_back(BoardBuilder::CellCentre(3, 2) + engine::Vec2{d, d / 2});
    // Drawn a few times, so the pictures are rasterised at their own size rather than scaled from a
    // near one (what the first frames of a new size show).
    for (int i = 0; i < 3; ++i)
        Draw("before-halo");
    std::vector<Rgb> before;
    for (engine::Vec2 at : slots)
        before.push_back(At(at));
    for (engine::Vec2 at : face)
        before.push_back(At(at));

    TapArrow(ArrowType::TopColumn, 3);
    StepSeconds(2.0f);
    Draw("won-halo");
    for (size_t i = 0; i < std::size(slots); ++i) {
        const Rgb was = before[i], now = At(slots[i]);
        EXPECT_GT((now.r - now.b) - (was.r - was.b), 40)
            << "slot " << i << ": rgb(" << was.r << "," << was.g << "," << was.b << ") -> rgb(" << now.r
            << "," << now.g << "," << now.b << ")";
    }
    for (size_t i = 0; i < face.size(); ++i) {
        const Rgb was = before[std::size(slots) + i], now = At(face[i]);
        EXPECT_EQ(std::tie(now.r, now.g, now.b), std::tie(was.r, was.g, was.b)) << "face point " << i;
    }
}

TEST_F(BoardPicture, BlockedArrowsAreDimmedAndAnUnreachableCellShowsItsRedRing) {
    StartPvP();
    TapArrow(ArrowType::LeftRow, 5);
    StepSeconds(1.5f);
    TapCell(2, 3);
    StepFrames(3);
    Draw("open");
    auto brightness = [&](ArrowType type, int line) {
        const Rgb c = At(ArrowOf(type, line).GetGameObject().Position().XY());
        return c.r + c.g + c.b;
    };
    EXPECT_LT(brightness(ArrowType::RightRow, 5), brightness(ArrowType::RightRow, 4) * 3 / 4);
    EXPECT_LT(brightness(ArrowType::BottomColumn, 6), brightness(ArrowType::BottomColumn, 5) * 3 / 4);
    // The ring lies near the cell's edge.
    const Rgb ring = At(BoardBuilder::CellCentre(2, 3) + engine::Vec2{0.4f, 0});
    EXPECT_TRUE(ring.r > 180 && ring.g < 120 && ring.b < 140)
        << "rgb(" << ring.r << "," << ring.g << "," << ring.b << ")";
    const Rgb plain = At(BoardBuilder::CellCentre(2, 4) + engine::Vec2{0.4f, 0});
    EXPECT_LT(plain.r, 120);
}

} // namespace
} // namespace game::testing
