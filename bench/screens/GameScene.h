#pragma once
// What the screen benchmarks share: the game scene on a headless renderer, past its first frames,
// driven through the real input path, and the figures they report.
#include "app/OnlineService.h"
#include "app/scenes/Scenes.h"
#include "engine/core/World.h"
#include "engine/platform/Paths.h"
#include "engine/platform/WebRequest.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiAutomation.h"
#include "game/core/Config.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace bench {

constexpr float FRAME = 1.0f / 60.0f;

template <class F> double TimeMs(F&& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// The median and 99th percentile of `values` as the counters NAME_median and NAME_p99.
inline void Report(benchmark::State& state, std::vector<double> values, const std::string& name) {
    if (values.empty())
        return;
    std::sort(values.begin(), values.end());
    state.counters[name + "_median"] = values[values.size() / 2];
    state.counters[name + "_p99"] =
        values[std::min(values.size() - 1, static_cast<size_t>(values.size() * 0.99))];
}

struct GameScene {
    std::unique_ptr<game::OnlineService> online;
    std::unique_ptr<engine::render::Renderer> renderer;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::ui::UiAutomation> driver;

    // `withService`: a new player on the embedded service of a fresh data folder, the tutorial off, as
    // a player meets the screens after the first start; otherwise offline on a kept folder.
    GameScene(int w, int h, bool withService = false) {
        const auto data = std::filesystem::temp_directory_path() /
                          (withService ? "edgewise-bench-screens-online" : "edgewise-bench-screens");
        if (withService)
            std::filesystem::remove_all(data);
        engine::platform::Paths::SetDataDir(data);
        if (withService) {
            game::Config config;
            config.Set("tutorial_on_first_start", "false");
            game::Config::SetCurrent(config);
            online = std::make_unique<game::OnlineService>(config);
        }
        renderer = engine::render::Renderer::CreateHeadless(w, h);
        world = std::make_unique<engine::World>();
        game::Scenes::RegisterAll(*world);
        renderer->UpdateScreen(*world);
        world->LoadScene(game::Scenes::GAME);
        driver = std::make_unique<engine::ui::UiAutomation>(*world, FRAME);
        driver->StepFrames(3);
    }
    ~GameScene() {
        driver.reset();
        world.reset();
        engine::platform::WebRequest::CloseConnections();
        online.reset();
        game::Config::SetCurrent(game::Config());
    }
    void Tap(const std::string& path) { driver->Tap(engine::PointerTarget::Object(path)); }
    // One frame as the game runs it: update, then drawing.
    double FrameMs() {
        return TimeMs([&] {
            world->Step(FRAME);
            renderer->Render(*world);
        });
    }
};

} // namespace bench
