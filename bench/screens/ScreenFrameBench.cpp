// One frame of every screen, window and popup a player opens from the main menu, in the real game
// scene on the software renderer with the embedded service behind it, after the screen has settled:
// the update and the drawing of a frame, median and 99th percentile, at the size given.
//   ScreenFrame/<screen>/<width>/<height>
#include "bench/screens/GameScene.h"
#include "engine/core/AutomationScript.h"
#include "engine/platform/WebRequest.h"

#include <benchmark/benchmark.h>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Screen {
    const char* name;
    // How a player gets there from the menu (automation script commands).
    const char* script;
};

const Screen SCREENS[] = {
    {"Menu", "wait 1"},
    {"ModeSelection", "tap-text Offline\nwait 0.6"},
    {"Match", "tap-text Offline\nwait 0.6\ntap-text \"Two Players\"\nwait 0.6\n"
              "tap Board/Arrows/TopColumn/TopColumn3\nwait 1.5\ntap Board/Arrows/LeftRow/LeftRow5\nwait 1.5"},
    {"ComputerMatch", "tap-text Offline\nwait 0.6\ntap-text Hard\nwait 0.6\n"
                      "tap Board/Arrows/TopColumn/TopColumn3\nwait 2.5"},
    {"Campaign", "tap-text Campaign\nwait 0.6"},
    {"CampaignLevel", "tap-text Campaign\nwait 0.6\n"
                      "tap GameScreens/LevelSelectionScreen/Map/Viewport/Content/Level1/Button\nwait 0.6"},
    {"HowToPlay", "tap-text Tutorial\nwait 0.6"},
    {"Leaderboards", "tap MainMenu/MainMenuScreen/LeaderboardsButton\nwait 1.5"},
    {"Skins", "tap MainMenu/MainMenuScreen/SkinsButton\nwait 0.8"},
    {"Settings", "tap MainMenu/MainMenuScreen/SettingsButton\nwait 0.8"},
    {"Nickname", "tap MainMenu/MainMenuScreen/SettingsButton\nwait 0.8\n"
                 "tap SettingsCanvas/SettingsWindow/Panel/ChangeNicknameButton\nwait 0.8"},
    {"DailyRewards", "tap MainMenu/MainMenuScreen/DailyRewardsButton\nwait 0.8"},
    {"Ranked", "tap-text Ranked\nwait 1"},
};

void ScreenFrame(benchmark::State& state) {
    const Screen& screen = SCREENS[state.range(0)];
    state.SetLabel(screen.name);
    bench::GameScene scene(static_cast<int>(state.range(1)), static_cast<int>(state.range(2)), true);
    // Signed in and named before the menu is used, as a player returning to it is: the answers need
    // wall time, so the frames are spaced out.
    for (int frame = 0; frame < 240; ++frame) {
        scene.driver->StepFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const auto result = engine::AutomationScript::Parse(screen.script).Run(*scene.driver);
    if (!result.ok) {
        state.SkipWithError(("cannot open the screen: " + result.ToString()).c_str());
        return;
    }
    scene.driver->StepSeconds(1.0f); // every fade and rise over, every picture at its final size
    std::vector<double> frames;
    for (auto _ : state)
        frames.push_back(scene.FrameMs());
    bench::Report(state, frames, "frame_ms");
}

void AllScreens(benchmark::internal::Benchmark* b) {
    for (int size : {0, 1})
        for (int i = 0; i < static_cast<int>(std::size(SCREENS)); ++i)
            b->Args({i, size ? 1080 : 540, size ? 1920 : 960});
}

} // namespace

BENCHMARK(ScreenFrame)->Apply(AllScreens)->Iterations(300)->Unit(benchmark::kMillisecond);
