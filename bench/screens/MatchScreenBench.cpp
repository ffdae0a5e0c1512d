// Two figures of a match as a player meets it, in the real game scene on the software renderer:
//   FullBoardFrame   one frame (update and drawing) of a two-player match whose 42 cells are all
//                    taken, the draw's result window risen over it
//   TapToComputer    from a tap on an arrow to the computer's answering token landing, in game time
//                    (the flights and the computer's designed half-second pause) and in work done
// Each reports the median and 99th percentile of its iterations.
#include "app/MatchBoardText.h"
#include "bench/screens/GameScene.h"
#include "engine/core/InputSystem.h"
#include "game/match/EnemyManager.h"
#include "game/match/GameManager.h"
#include "game/match/MatchData.h"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

using namespace engine;
using bench::FRAME;
using bench::GameScene;
using bench::Report;
using bench::TimeMs;

namespace {

// A full board without four in a line for either side: the columns player 1 and player 2 drop into.
constexpr int DRAW_COLUMNS[] = {2, 1, 5, 0, 3, 4, 2, 6, 0, 0, 0, 0, 2, 0, 6, 2, 4, 3, 3, 6, 2,
                                2, 3, 3, 4, 5, 3, 1, 4, 6, 6, 5, 6, 4, 4, 1, 5, 5, 1, 5, 1, 1};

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
        frames.push_back(scene.FrameMs());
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
BENCHMARK_MAIN(); // for every benchmark of bench/screens
