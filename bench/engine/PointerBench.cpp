// What the winner search and a tap cost: ray casts over a full board, and one tap routed through a
// screen of user-interface elements down to the board.
#include "engine/core/InputSystem.h"
#include "engine/core/World.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <benchmark/benchmark.h>
#include <cmath>

using namespace engine;
using namespace engine::physics;

namespace {

// 6 x 7 cells with a token in each, alternating sides; cell (r, c) at world (c - 3, 2.5 - r).
void BuildBoard(World& world) {
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 7; ++c) {
            auto& cell = world.CreateObject("Cell");
            cell.SetPosition({float(c - 3), 2.5f - r, 0});
            cell.SetLayer(Layers::FIELD);
            cell.AddComponent<CircleCollider2D>(0.5f);
            auto& token = world.CreateObject("Token");
            token.SetPosition({float(c - 3), 2.5f - r, -1});
            token.SetLayer((r + c) % 2 ? Layers::PLAYER_TOKEN : Layers::OPPONENT_TOKEN);
            token.AddComponent<CircleCollider2D>(0.45f);
        }
}

// The four winner rays from every cell of one side: a full, unsuccessful search.
void BM_WinnerSearchRays(benchmark::State& state) {
    World world;
    BuildBoard(world);
    const LayerMask mask = Layers::MaskOf(Layers::PLAYER_TOKEN);
    const float diagonal = 3 * std::sqrt(2.0f);
    size_t hits = 0;
    for (auto _ : state) {
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 7; ++c) {
                if ((r + c) % 2 == 0)
                    continue;
                const Vec2 o{float(c - 3), 2.5f - r};
                hits += Physics2D::RaycastAll(world, o, {1, 0}, 3, mask).size();
                hits += Physics2D::RaycastAll(world, o, {0, 1}, 3, mask).size();
                hits += Physics2D::RaycastAll(world, o, {-1, 1}, diagonal, mask).size();
                hits += Physics2D::RaycastAll(world, o, {1, 1}, diagonal, mask).size();
            }
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * 21 * 4);
}
BENCHMARK(BM_WinnerSearchRays);

// The board under a camera, and `elements` interface elements along the top of the screen, clear of
// the board's centre.
void BuildScreen(World& world, int elements) {
    BuildBoard(world);
    auto& cam = world.CreateObject("Main Camera");
    cam.SetPosition({0, 0, -10});
    cam.AddComponent<render::Camera>(8.0f);
    auto& canvasObj = world.CreateObject("Canvas");
    canvasObj.AddComponent<ui::RectTransform>();
    canvasObj.AddComponent<ui::Canvas>();
    canvasObj.AddComponent<ui::CanvasScaler>();
    for (int i = 0; i < elements; ++i) {
        auto& e = world.CreateObject("Element", &canvasObj);
        auto& rect = e.AddComponent<ui::RectTransform>();
        rect.SetAnchors({0, 1}, {0, 1});
        rect.SetSizeDelta({40, 40});
        rect.SetAnchoredPosition({float(20 + (i % 20) * 50), -float(20 + (i / 20) * 50 % 300)});
        e.AddComponent<ui::Image>();
    }
    ui::EventSystem::Of(world);
}

// A frame with no input, for comparison with the next one.
void BM_FrameWithoutInput(benchmark::State& state) {
    World world;
    BuildScreen(world, int(state.range(0)));
    for (auto _ : state)
        world.Step(1.0f / 60);
}
BENCHMARK(BM_FrameWithoutInput)->Arg(10)->Arg(100)->Arg(500);

// A frame with one tap (down and up) on the board's centre cell.
void BM_FrameWithTap(benchmark::State& state) {
    World world;
    BuildScreen(world, int(state.range(0)));
    auto& input = world.GetSystem<InputSystem>();
    for (auto _ : state) {
        input.FeedPointerDown({540, 960});
        input.FeedPointerUp({540, 960});
        world.Step(1.0f / 60);
    }
}
BENCHMARK(BM_FrameWithTap)->Arg(10)->Arg(100)->Arg(500);

} // namespace

BENCHMARK_MAIN();
