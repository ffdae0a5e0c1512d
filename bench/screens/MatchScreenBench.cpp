// Two figures of a match as a player meets it, in the real game scene on the software renderer:
//   FullBoardFrame   one frame (update and drawing) of a two-player match whose 42 cells are all
//                    taken, the draw's result window risen over it
//   TapToComputer    from a tap on an arrow to the computer's answering token landing, in game time
//                    (the flights and the computer's designed half-second pause) and in work done
// Each reports the median and 99th percentile of its iterations.
#include "app/MatchBoardText.h"
#include "app/scenes/Scenes.h"
#include "engine/core/InputSystem.h"
#include "engine/core/World.h"
#include "engine/platform/Paths.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiAutomation.h"
#include "game/match/EnemyManager.h"
#include "game/match/GameManager.h"
#include "game/match/MatchData.h"
#include "game/ui/Singleton.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr float FRAME = 1.0f / 60.0f;
// A full board without four in a line for either side: the columns player 1 and player 2 drop into.
constexpr int DRAW_COLUMNS[] = {2, 1, 5, 0, 3, 4, 2, 6, 0, 0, 0, 0, 2, 0, 6, 2, 4, 3, 3, 6, 2,
                                2, 3, 3, 4, 5, 3, 1, 4, 6, 6, 5, 6, 4, 4, 1, 5, 5, 1, 5, 1, 1};

template <class F> double TimeMs(F&& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void Report(benchmark::State& state, std::vector<double> values, const std::string& name) {
    if (values.empty())
        return;
    std::sort(values.begin(), values.end());
    state.counters[name + "_median"] = values[values.size() / 2];
    state.counters[name + "_p99"] =
        values[std::min(values.size() - 1, static_cast<size_t>(values.size() * 0.99))];
}

// The game scene on a headless renderer, past its first frames, driven through the real input path.
struct GameScene {
    std::unique_ptr<render::Renderer> renderer;
    std::unique_ptr<World> world;
    std::unique_ptr<ui::UiAutomation> driver;

    GameScene(int w, int h) {
        const auto data = std::filesystem::temp_directory_path() / "edgewise-bench-screens";
        platform::Paths::SetDataDir(data);
        game::SingletonRegistry::ResetAll();
        renderer = render::Renderer::CreateHeadless(w, h);
        world = std::make_unique<World>();
        game::Scenes::RegisterAll(*world);
        renderer->UpdateScreen(*world);
        world->LoadScene(game::Scenes::GAME);
        driver = std::make_unique<ui::UiAutomation>(*world, FRAME);
        driver->StepFrames(3);
    }
    ~GameScene() {
        driver.reset();
        world.reset();
        game::SingletonRegistry::ResetAll();
    }
    void Tap(const std::string& path) { driver->Tap(PointerTarget::Object(path)); }
};

void FullBoardFrame(benchmark::State& state) {
    GameScene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    game::GameManager::Instance()->StartGame(
        game::MatchData(game::Enums::GameMode::PvP, game::Enums::AIDifficulty::None));
    for (int column : DRAW_COLUMNS) {
        scene.Tap("Board/Arrows/TopColumn/TopColumn" + std::to_string(column));
        scene.driver->StepSeconds(1.5f);
    }
    scene.driver->StepSeconds(1.0f);
    if (game::MatchBoardText::Read().find('.') != std::string::npos)
        state.SkipWithError("the board did not fill");
    std::vector<double> frames;
    for (auto _ : state) {
        frames.push_back(TimeMs([&] {
            scene.world->Step(FRAME);
            scene.renderer->Render(*scene.world);
        }));
    }
    Report(state, frames, "frame_ms");
}

void TapToComputer(benchmark::State& state) {
    const auto difficulty = static_cast<game::Enums::AIDifficulty>(state.range(0));
    GameScene scene(540, 960);
    std::vector<double> gameSeconds, workMs, longestFrameMs;
    for (auto _ : state) {
        game::EnemyManager::Instance()->InitBot(difficulty);
        game::GameManager::Instance()->StartGame(game::MatchData(game::Enums::GameMode::PvE, difficulty));
        scene.driver->StepFrames(1);
        int frames = 0;
        double work = 0, longest = 0;
        auto step = [&] {
            const double ms = TimeMs([&] {
                scene.world->Step(FRAME);
                scene.renderer->Render(*scene.world);
            });
            work += ms;
            longest = std::max(longest, ms);
            ++frames;
        };
        // The tap: pressed in one frame, released in the next, as a player's.
        const Vec2 at =
            scene.driver->ScreenPointOf(PointerTarget::Object("Board/Arrows/TopColumn/TopColumn3"));
        scene.world->GetSystem<InputSystem>().FeedPointerDown(at);
        step();
        scene.world->GetSystem<InputSystem>().FeedPointerUp(at);
        // Until the computer's token has landed (its cell is taken only then).
        while (game::MatchBoardText::Read().find('R') == std::string::npos && frames < 600)
            step();
        gameSeconds.push_back(frames * FRAME);
        workMs.push_back(work);
        longestFrameMs.push_back(longest);
    }
    Report(state, gameSeconds, "tap_to_landing_s");
    Report(state, workMs, "work_ms");
    Report(state, longestFrameMs, "longest_frame_ms");
}

} // namespace

BENCHMARK(FullBoardFrame)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(TapToComputer)->Arg(0)->Arg(1)->Arg(2)->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
