// Costs of a match on the software renderer (540 x 960, the window's default size):
//   FullBoardFrame   one frame of a match whose 42 cells are all taken (update, routines, tweens, draw)
//   WinnerSearch     the frames of the search after the last token of a full board lands, until the draw
//   BotReply/<d>     from the player's token landing to the computer's token landing, per difficulty:
//                    the search runs in the frame after the turn switch; reply_s is the match time (one
//                    frame, the search, the 0.5 s delay, the flight), from_tap_s the same from the player's
//                    move (its flight and the winner search first), median_ms the wall time of the frame
//                    that runs the search
#include "app/scenes/BoardBuilder.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/core/BoardNotation.h"
#include "game/core/Randomizer.h"
#include "game/match/Arrow.h"
#include "game/match/EnemyManager.h"
#include "game/match/Field.h"
#include "game/match/GameManager.h"
#include "game/match/GameboardManager.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <vector>

using namespace game;

namespace {

constexpr float FRAME = 1.0f / 60.0f;

template <class F> double TimeMs(F&& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void Report(benchmark::State& state, std::vector<double>& ms) {
    if (ms.empty())
        return;
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, static_cast<size_t>(ms.size() * 0.99))];
}

struct Match {
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    std::unique_ptr<engine::render::Renderer> renderer = engine::render::Renderer::CreateHeadless(540, 960);

    Match() {
        Randomizer::SetSeed(1);
        world->RegisterScene(0, "Match", [](engine::World& w) {
            engine::World::CreationBatch batch(w);
            auto& camera = w.CreateObject("Main Camera");
            camera.SetPosition({0, 0, -10});
            camera.AddComponent<engine::render::Camera>(8.5f);
            BoardBuilder::Build(w);
        });
        world->LoadScene(0);
        world->Step(FRAME);
    }
    ~Match() { world.reset(); }
    void Preset(const char* text) {
        const Board board = BoardNotation::Parse(text);
        TokenOwnerGrid grid(6, std::vector<Enums::TokenOwner>(7));
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 7; ++c)
                grid[r][c] = board.GetCell({r, c});
        GameboardManager::Instance()->SetupCampaingLevelBoard(grid);
    }
    Arrow& ArrowOf(Enums::ArrowType type, int line) {
        for (Arrow* arrow : GameboardManager::Instance()->AvailableMoves())
            if (arrow->ArrowType() == type && arrow->LineIndex() == line)
                return *arrow;
        throw std::out_of_range("no arrow");
    }
    void Frame() {
        world->Step(FRAME);
        renderer->Render(*world);
    }
};

void FullBoardFrame(benchmark::State& state) {
    Match match;
    GameManager::Instance()->StartGame(MatchData(Enums::GameMode::PvP, Enums::AIDifficulty::None));
    match.Preset("RYRYRRY/YYRRRYR/RRYRRRY/YYYRYYY/RYYYRYR/RYRYRYR");
    for (int i = 0; i < 10; ++i)
        match.Frame(); // rasterise once
    std::vector<double> ms;
    for (auto _ : state)
        ms.push_back(TimeMs([&] { match.Frame(); }));
    Report(state, ms);
}

void WinnerSearch(benchmark::State& state) {
    std::vector<double> ms;
    double frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Match match;
        GameManager::Instance()->StartGame(MatchData(Enums::GameMode::PvP, Enums::AIDifficulty::None));
        match.Preset(".YRYRRY/YYRRRYR/RRYRRRY/YYYRYYY/RYYYRYR/RYRYRYR");
        match.ArrowOf(Enums::ArrowType::LeftRow, 0).Select();
        while (GameboardManager::Instance()->IsTokenInFlight())
            match.world->Step(FRAME);
        state.ResumeTiming();
        int count = 0;
        ms.push_back(TimeMs([&] {
            while (GameManager::Instance()->IsGameStarted()) {
                match.world->Step(FRAME);
                ++count;
            }
        }));
        frames = count;
    }
    Report(state, ms);
    state.counters["frames"] = frames;
}

void BotReply(benchmark::State& state) {
    const auto difficulty = static_cast<Enums::AIDifficulty>(state.range(0));
    std::vector<double> searchMs;
    double replySeconds = 0;
    double fromTapSeconds = 0;
    for (auto _ : state) {
        Match match;
        EnemyManager::Instance()->InitBot(difficulty);
        GameManager::Instance()->StartGame(MatchData(Enums::GameMode::PvE, difficulty));
        // A middle game: 8 tokens a side.
        match.Preset("......./......./...R.../..YY.R./.RYRYY./RYRYYR.");
        const double tapAt = engine::Time::TimeSinceStart();
        match.ArrowOf(Enums::ArrowType::TopColumn, 0).Select();
        while (GameManager::Instance()->CurrentTurn() != Enums::TurnType::OpponentTurn)
            match.world->Step(FRAME);
        const double turnAt = engine::Time::TimeSinceStart();
        // The frame in which the bot searches.
        searchMs.push_back(TimeMs([&] { match.world->Step(FRAME); }));
        auto& board = *GameboardManager::Instance();
        const int before = std::popcount(board.ToBoard().GetTokens(Enums::TokenOwner::Opponent));
        while (std::popcount(board.ToBoard().GetTokens(Enums::TokenOwner::Opponent)) == before &&
               engine::Time::TimeSinceStart() - turnAt < 5)
            match.world->Step(FRAME);
        replySeconds = engine::Time::TimeSinceStart() - turnAt;
        fromTapSeconds = engine::Time::TimeSinceStart() - tapAt;
    }
    Report(state, searchMs);
    state.counters["reply_s"] = replySeconds;
    state.counters["from_tap_s"] = fromTapSeconds;
}

} // namespace

BENCHMARK(FullBoardFrame)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(WinnerSearch)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BotReply)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_MAIN();
