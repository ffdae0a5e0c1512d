// Frame costs of the busiest scene on the software renderer, at the window's default size and at the
// reference resolution:
//   FrameWork      one frame's update, layout and draw-list building (everything but SDL's drawing)
//   RenderedFrame  the same plus drawing into the frame and waiting for it
//   FirstFrame     building the scene and drawing its first frame with empty caches (all rasterising)
// Each reports the median and 99th percentile of its iterations, and the peak resident memory.
#include "BusyScene.h"
#include "engine/core/World.h"
#include "engine/platform/Resources.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteLibrary.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <string>
#include <sys/resource.h>
#include <vector>

using namespace engine;
using namespace engine::render;

namespace {

constexpr float FRAME = 1.0f / 60.0f;

void UseBenchArt() {
    platform::Resources::SetRoot(EDGEWISE_BENCH_ART_DIR);
    SpriteLibrary::Clear();
}

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0; // kilobytes on Linux
}

void Report(benchmark::State& state, std::vector<double>& ms) {
    if (ms.empty())
        return;
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, static_cast<size_t>(ms.size() * 0.99))];
    state.counters["peak_MB"] = PeakMegabytes();
}

template <class F> double TimeMs(F&& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

struct Scene {
    World world;
    std::unique_ptr<Renderer> renderer;
    Scene(int w, int h) {
        UseBenchArt();
        renderer = Renderer::CreateHeadless(w, h);
        bench::BuildBusyScene(world);
        // Warm the caches: steady frames are what is measured.
        for (int i = 0; i < 3; ++i) {
            world.Step(FRAME);
            renderer->Render(world);
            renderer->Present();
        }
    }
};

void FrameWork(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    std::vector<double> ms;
    for (auto _ : state) {
        const double t = TimeMs([&] {
            scene.world.Step(FRAME);
            benchmark::DoNotOptimize(scene.renderer->BuildFrame(scene.world).Size());
        });
        state.SetIterationTime(t / 1000);
        ms.push_back(t);
    }
    state.counters["commands"] = static_cast<double>(scene.renderer->LastFrameStats().commands);
    Report(state, ms);
}

void RenderedFrame(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    std::vector<double> ms;
    for (auto _ : state) {
        const double t = TimeMs([&] {
            scene.world.Step(FRAME);
            scene.renderer->Render(scene.world);
            scene.renderer->Present();
        });
        state.SetIterationTime(t / 1000);
        ms.push_back(t);
    }
    Report(state, ms);
}

void FirstFrame(benchmark::State& state) {
    std::vector<double> ms;
    for (auto _ : state) {
        UseBenchArt();
        World world;
        const double t = TimeMs([&] {
            auto renderer =
                Renderer::CreateHeadless(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
            bench::BuildBusyScene(world);
            world.Step(FRAME);
            renderer->Render(world);
            renderer->Present();
        });
        state.SetIterationTime(t / 1000);
        ms.push_back(t);
    }
    Report(state, ms);
}

} // namespace

BENCHMARK(FrameWork)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);
BENCHMARK(RenderedFrame)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);
BENCHMARK(FirstFrame)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// Besides Google Benchmark's flags: --screenshot=FILE writes the measured scene at 540x960 and exits.
int main(int argc, char** argv) {
    const std::string flag = "--screenshot=";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind(flag, 0) != 0)
            continue;
        Scene scene(540, 960);
        scene.world.Step(FRAME);
        scene.renderer->Render(scene.world);
        std::string whyNot;
        if (!scene.renderer->Screenshot(arg.substr(flag.size()), &whyNot)) {
            std::fprintf(stderr, "%s\n", whyNot.c_str());
            return 1;
        }
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
