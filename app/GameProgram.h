#pragma once
// The `edgewise` program from start to exit: the user data folder and log, the settings, the renderer
// (a window, or a memory surface headless), the audio device, the world with its scenes, and one of
// three ways to run it: the main loop (window events and input in, a frame stepped, drawn and
// presented), an automation script, or exporting the sounds.
//
// Exit status: 0 done, 1 a failed script or a fault while running, 2 bad input or no display, 128 + N
// stopped by signal N (130 SIGINT, 143 SIGTERM) after the full shutdown.
#include "app/LaunchOptions.h"
#include "app/SdlInputBridge.h"
#include "app/StartupTimings.h"
#include "game/core/Config.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class World;
namespace render {
class Renderer;
struct PolledEvents;
} // namespace render
} // namespace engine

namespace game {

class OnlineService;

class GameProgram {
public:
    static constexpr int EXIT_OK = 0;
    static constexpr int EXIT_FAILED = 1;
    static constexpr int EXIT_BAD_INPUT = 2;
    static constexpr int EXIT_SIGNAL_BASE = 128;
    // Headless frames are this long, and are never waited for.
    static constexpr float HEADLESS_FRAME_SECONDS = 1.0f / 60.0f;
    // A windowed frame never advances the game by more than this, however long it took.
    static constexpr float MAX_FRAME_SECONDS = 0.1f;
    // The window opens at half the reference resolution.
    static constexpr int WINDOW_WIDTH = 540;
    static constexpr int WINDOW_HEIGHT = 960;
    static constexpr int TARGET_FRAME_RATE = 60;

    explicit GameProgram(LaunchOptions options);
    ~GameProgram();
    GameProgram(const GameProgram&) = delete;
    GameProgram& operator=(const GameProgram&) = delete;

    int Run();

    // The settings file used when --config is not given: config/edgewise.json of the shipped config
    // folder (engine::ProgramFolders: installed, or the source tree of the build), else in the working
    // folder.
    static std::optional<std::filesystem::path> DefaultConfigFile();

private:
    int SelectAssets();
    int Prepare();
    int OpenOutput();
    void StartWorld();
    int RunLoop();
    int RunScript();
    int ExportSounds();
    void Shutdown();

    void HandleWindowEvents(const engine::render::PolledEvents& events);
    void DrawFrame(bool present);
    bool WriteScreenshot(const std::string& file);
    // A relative screenshot name is under --screenshot-dir when one is given.
    std::string ScreenshotPath(const std::string& name) const;
    bool Windowed() const { return !_options.headless; }
    bool StopReached(long frames, double gameSeconds) const;
    // True once SIGINT or SIGTERM has arrived; the first time, logs it and asks the loop to quit.
    bool StopSignalled();
    // Why a script must stop now (a signal, the closed window), or empty while it may run on.
    std::string StopReason();

    LaunchOptions _options;
    Config _config;
    std::filesystem::path _configFile;
    std::unique_ptr<engine::render::Renderer> _renderer;
    // Before the world and gone after it: the client's requests end with the world.
    std::unique_ptr<OnlineService> _online;
    std::unique_ptr<engine::World> _world;
    SdlInputBridge _input;
    StartupTimings _timings;
    double _gameSeconds = 0;
    bool _audioOpened = false;
    int _stopSignal = 0;
};

} // namespace game
