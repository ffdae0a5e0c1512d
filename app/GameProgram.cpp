#include "app/GameProgram.h"

#include "app/MatchBoardText.h"
#include "app/OnlineService.h"
#include "app/ScreenshotFile.h"
#include "app/ScriptDriver.h"
#include "app/StderrCapture.h"
#include "app/StopSignals.h"
#include "app/scenes/Scenes.h"
#include "engine/core/AutomationScript.h"
#include "engine/core/Log.h"
#include "engine/core/ProgramFolders.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/ApplicationDriver.h"
#include "engine/platform/AudioDevice.h"
#include "engine/platform/Paths.h"
#include "engine/platform/WebRequest.h"
#include "engine/platform/WebRequestPolling.h"
#include "engine/platform/WholeFile.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlPlatform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiAutomation.h"
#include "game/audio/GameSounds.h"
#include "game/core/Clock.h"
#include "game/core/Randomizer.h"
#include "game/shell/InterfaceScalerRatioSetup.h"

#include <SDL.h>
#include <algorithm>
#include <fmt/format.h>
#include <iostream>

namespace game {

using engine::Log;
using engine::platform::Application;
using engine::platform::WholeFile;
using engine::render::Renderer;
using engine::render::RendererError;

namespace {

void Complain(const std::string& message) {
    std::cerr << "edgewise: " << message << "\n";
}

} // namespace

GameProgram::GameProgram(LaunchOptions options) : _options(std::move(options)) {}

GameProgram::~GameProgram() {
    Shutdown();
}

std::optional<std::filesystem::path> GameProgram::DefaultConfigFile() {
    const std::filesystem::path name = "edgewise.json";
    std::vector<std::filesystem::path> candidates;
    if (const auto shipped = engine::ProgramFolders::Find("config"))
        candidates.push_back(*shipped / name);
    candidates.push_back(std::filesystem::path("config") / name);
    for (const auto& c : candidates) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(c, ec))
            return c;
    }
    return std::nullopt;
}

int GameProgram::Run() {
    if (int status = SelectAssets(); status != EXIT_OK)
        return status;
    if (!_options.exportSoundsDir.empty())
        return ExportSounds();
    if (_options.headless && _options.script.empty() && !_options.seconds && !_options.frames) {
        Complain("--headless runs until --seconds, --frames or the end of a --script; give one of them");
        return EXIT_BAD_INPUT;
    }
    if (int status = Prepare(); status != EXIT_OK)
        return status;
    if (int status = OpenOutput(); status != EXIT_OK)
        return status;
    try {
        StartWorld();
        const int status = _options.script.empty() ? RunLoop() : RunScript();
        Shutdown();
        if (_options.printTimings)
            _timings.Print(std::cout);
        return status;
    } catch (const std::exception& e) {
        Log::Error("fatal: {}", e.what());
        Shutdown();
        return EXIT_FAILED;
    }
}

int GameProgram::SelectAssets() {
    std::error_code ec;
    if (!_options.assetsDir.empty()) {
        if (!std::filesystem::is_directory(_options.assetsDir, ec)) {
            Complain("--assets " + _options.assetsDir + " is not a folder");
            return EXIT_BAD_INPUT;
        }
        engine::ProgramFolders::SetAssets(_options.assetsDir);
        return EXIT_OK;
    }
    if (!std::filesystem::is_directory(engine::ProgramFolders::Assets(), ec)) {
        Complain(
            "no assets folder: share/edgewise/assets was not found beside the program; use --assets DIR");
        return EXIT_BAD_INPUT;
    }
    return EXIT_OK;
}

int GameProgram::Prepare() {
    try {
        const std::filesystem::path dataDir = _options.dataDir.empty()
                                                  ? engine::platform::Paths::DefaultDataDir()
                                                  : std::filesystem::path(_options.dataDir);
        // Refused before anything is run: progress that cannot be saved would be lost at the end.
        engine::platform::Paths::RequireWritable(dataDir);
        engine::platform::Paths::SetDataDir(dataDir);
    } catch (const std::exception& e) {
        Complain(std::string(e.what()) + " (use --data-dir)");
        return EXIT_BAD_INPUT;
    }
    // A picture that cannot be written is known now, not after the run.
    if (!_options.screenshot.empty()) {
        _options.screenshot = ScreenshotPath(_options.screenshot);
        if (std::string problem = WholeFile::Problem(_options.screenshot); !problem.empty()) {
            Complain(fmt::format("--screenshot {}: {}", _options.screenshot, problem));
            return EXIT_BAD_INPUT;
        }
    }
    std::string file = _options.configFile;
    if (file.empty()) {
        const auto found = DefaultConfigFile();
        if (!found) {
            Complain(
                "no settings file: config/edgewise.json was not found beside the program; use --config FILE");
            return EXIT_BAD_INPUT;
        }
        file = found->string();
    }
    if (std::error_code ec; std::filesystem::is_directory(file, ec)) {
        Complain(fmt::format("settings file {}: it is a folder, not a file", file));
        return EXIT_BAD_INPUT;
    }
    _configFile = std::filesystem::absolute(file);
    try {
        _config.LoadFile(file);
        for (const auto& [key, value] : _options.settings)
            _config.Set(key, value);
        _config.Validate();
        Config::SetCurrent(_config);
    } catch (const std::exception& e) {
        Complain(e.what());
        return EXIT_BAD_INPUT;
    }
    return EXIT_OK;
}

int GameProgram::OpenOutput() {
    try {
        if (Windowed()) {
            // Display libraries complain on their own when there is no display; ours is the one line.
            StderrCapture held;
            try {
                _renderer = Renderer::CreateWindow("Edgewise", WINDOW_WIDTH, WINDOW_HEIGHT);
            } catch (const RendererError& e) {
                if (e.GetKind() != RendererError::Kind::NoDisplay)
                    held.Replay();
                throw;
            }
            held.Replay();
        } else {
            _renderer = Renderer::CreateHeadless(_options.width, _options.height);
            // Headless frames never wait, except for the network: while an answer is awaited they keep
            // to real time, so the online service answers within the frames it would in a window.
            engine::platform::WebRequest::SetRealTimePacing(HEADLESS_FRAME_SECONDS);
        }
    } catch (const RendererError& e) {
        if (e.GetKind() == RendererError::Kind::NoDisplay) {
            // One line: what is wrong and how to run anyway.
            Complain(std::string(e.what()) + "; run with --headless to play without a display");
            return EXIT_BAD_INPUT;
        }
        Complain(e.what());
        return EXIT_FAILED;
    }
    // From here on the log may speak: the start-up went far enough to be worth recording.
    Log::Info("edgewise {}: {} renderer \"{}\", output {}x{}", Windowed() ? "window" : "headless",
              _renderer->IsAccelerated() ? "accelerated" : "software", _renderer->DriverName(),
              _renderer->OutputSize().w, _renderer->OutputSize().h);
    std::string settings;
    for (const auto& [key, value] : Config::Defaults()) {
        (void)value;
        const std::string& v = _config.Get(key);
        settings += fmt::format("{}{}={}", settings.empty() ? "" : ", ", key,
                                Config::IsSecret(key) ? (v.empty() ? "(empty)" : "(set)") : v);
    }
    Log::Info("settings: {}", settings);
    Log::Info("assets {}, settings file {}", engine::ProgramFolders::Assets().string(), _configFile.string());
    if (Windowed()) {
        std::string why;
        // Without a sound card the audio libraries print pages of their own; one warning says it.
        StderrCapture held;
        if (auto device = engine::platform::OpenSdlAudioDevice(&why)) {
            held.Replay();
            engine::platform::AudioDevice::SetCurrent(std::move(device));
            _audioOpened = true;
        } else {
            held.Release();
            Log::Warning("no sound: {}; playing silently", why);
        }
    }
    Application::SetTargetFrameRate(TARGET_FRAME_RATE);
    return EXIT_OK;
}

void GameProgram::StartWorld() {
    if (_options.seed) {
        // Both random sources: the game's own and the platform's (animation variety).
        Randomizer::SetSeed(*_options.seed);
        engine::Random::InitState(*_options.seed);
    }
    if (_options.clockOffsetSeconds != 0) {
        // Before the service starts: it reads the same clock.
        Clock::Advance(TimeSpan::FromSeconds(double(_options.clockOffsetSeconds)));
        Log::Info("clock: moved by {} s; the game's time is now {}", _options.clockOffsetSeconds,
                  Clock::UtcNow().ToIsoString());
    }
    _online = std::make_unique<OnlineService>(_config, _options.seed);
    _world = std::make_unique<engine::World>();
    engine::ui::EventSystem::Of(*_world);
    // Web requests complete in the game's frames, also those started before this world existed.
    _world->GetSystem<engine::platform::WebRequestPolling>();
    Scenes::RegisterAll(*_world, [this](int index) {
        if (index == Scenes::GAME)
            _timings.GameSceneBuildStarted();
    });
    // Creation hooks that fit the camera and the interface must see the real screen.
    _renderer->UpdateScreen(*_world);
    _world->LoadScene(_options.gallery ? Scenes::GALLERY : Scenes::START);
}

void GameProgram::HandleWindowEvents(const engine::render::PolledEvents& events) {
    for (const auto& e : events.window) {
        if (e.kind != engine::render::WindowEvent::Kind::Resized)
            continue;
        _renderer->UpdateScreen(*_world);
        for (auto* setup : _world->FindObjectsOfType<InterfaceScalerRatioSetup>(true))
            setup->Apply();
    }
    engine::render::SdlPlatform::Apply(events);
}

void GameProgram::DrawFrame(bool present) {
    _renderer->Render(*_world);
    _timings.FrameDrawn(_world->ActiveSceneIndex() == Scenes::GAME, _gameSeconds);
    if (present)
        _renderer->Present();
}

bool GameProgram::StopReached(long frames, double gameSeconds) const {
    if (_options.frames && frames >= *_options.frames)
        return true;
    // Frames are whole: stop at the first frame that reaches the time, allowing for rounding.
    return _options.seconds && gameSeconds >= *_options.seconds - 1e-6;
}

int GameProgram::RunLoop() {
    long frames = 0;
    Uint64 last = SDL_GetPerformanceCounter();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    while (!StopSignalled() && !Application::IsQuitting()) {
        float dt = HEADLESS_FRAME_SECONDS;
        if (Windowed()) {
            const auto events = engine::render::SdlPlatform::Poll(_renderer.get());
            HandleWindowEvents(events);
            _input.Feed(events.other, *_renderer, *_world);
            if (Application::IsQuitting())
                break;
            const Uint64 now = SDL_GetPerformanceCounter();
            if (Application::IsPaused()) {
                // Minimised: nothing to draw; wait for the window to come back.
                SDL_WaitEventTimeout(nullptr, 100);
                Application::OnWhilePaused.Invoke();
                last = SDL_GetPerformanceCounter();
                continue;
            }
            dt = frames == 0
                     ? HEADLESS_FRAME_SECONDS
                     : std::clamp(static_cast<float>((now - last) / frequency), 0.0f, MAX_FRAME_SECONDS);
            last = now;
        }
        _world->Step(dt);
        ++frames;
        _gameSeconds += dt;
        if (Windowed())
            _input.SyncTextInput(*_world);
        DrawFrame(true);
        if (StopReached(frames, _gameSeconds) || StopSignalled())
            break;
    }
    if (!_options.screenshot.empty() && !WriteScreenshot(_options.screenshot))
        return EXIT_FAILED;
    return _stopSignal ? EXIT_SIGNAL_BASE + _stopSignal : EXIT_OK;
}

std::string GameProgram::StopReason() {
    if (StopSignalled())
        return "stopped by " + StopSignals::Name(_stopSignal) + " before the script ended";
    if (Application::IsQuitting())
        return Windowed() ? "the window was closed before the script ended"
                          : "the game quit before the script ended";
    return {};
}

bool GameProgram::StopSignalled() {
    if (_stopSignal == 0 && StopSignals::Received() != 0) {
        _stopSignal = StopSignals::Received();
        Log::Info("edgewise: {} received; stopping at the end of the frame", StopSignals::Name(_stopSignal));
        Application::Quit();
    }
    return _stopSignal != 0;
}

int GameProgram::RunScript() {
    engine::AutomationScript script;
    try {
        script = engine::AutomationScript::Load(_options.script);
    } catch (const engine::AutomationScriptError& e) {
        Complain(fmt::format("script {}: {}", _options.script, e.what()));
        return EXIT_BAD_INPUT;
    } catch (const std::exception& e) {
        Complain(fmt::format("script {}: {}", _options.script, e.what()));
        return EXIT_BAD_INPUT;
    }
    engine::ui::UiAutomation automation(*_world, HEADLESS_FRAME_SECONDS);
    // A signal or the closed window ends the script at the end of the frame, even inside a long wait.
    automation.SetStopCheck([this] { return !StopReason().empty(); }, [this] { return StopReason(); });
    automation.SetScreenshotHook([this](const std::string& name) {
        const std::string file =
            ScreenshotPath(std::filesystem::path(name).has_extension() ? name : name + ".png");
        if (!WriteScreenshot(file))
            throw engine::AutomationError("cannot write the screenshot " + file + " (see above)");
        Log::Info("screenshot {}", file);
    });
    automation.SetBoardHook(&MatchBoardText::Read);
    // A window shows every frame the script runs, and closing it ends the script. Headless, frames are
    // drawn only for the start-up timings, so that they mean what they mean in a run without a script.
    engine::Subscription drawEachFrame = _world->OnFrameEnd.Subscribe([this] {
        _gameSeconds += HEADLESS_FRAME_SECONDS;
        if (Windowed()) {
            HandleWindowEvents(engine::render::SdlPlatform::Poll(_renderer.get()));
            DrawFrame(true);
        } else if (_options.printTimings) {
            DrawFrame(false);
        }
    });
    engine::platform::ApplicationDriver application(automation, HEADLESS_FRAME_SECONDS, [](double seconds) {
        Clock::Advance(TimeSpan::FromSeconds(seconds));
    });
    ScriptDriver driver(application, [this] { return StopReason(); });
    const engine::AutomationResult result = script.Run(driver);
    drawEachFrame.Reset();
    if (!result.ok) {
        Complain(fmt::format("script {}: {}", _options.script, result.ToString()));
        if (_stopSignal == 0)
            return EXIT_FAILED;
        // Stopped from outside: the shutdown is the one of a finished run.
        if (!_options.screenshot.empty())
            WriteScreenshot(_options.screenshot);
        return EXIT_SIGNAL_BASE + _stopSignal;
    }
    std::cout << fmt::format("script {}: {}\n", _options.script, result.ToString());
    if (!_options.screenshot.empty() && !WriteScreenshot(_options.screenshot))
        return EXIT_FAILED;
    return EXIT_OK;
}

std::string GameProgram::ScreenshotPath(const std::string& name) const {
    const std::filesystem::path path(name);
    if (_options.screenshotDir.empty() || path.is_absolute())
        return name;
    return (std::filesystem::path(_options.screenshotDir) / path).string();
}

bool GameProgram::WriteScreenshot(const std::string& file) {
    // Twice: pictures first drawn at a new size are rasterised exactly on the second frame.
    _renderer->Render(*_world);
    _renderer->Render(*_world);
    if (std::string why = ScreenshotFile::Write(*_renderer, file); !why.empty()) {
        Log::Error("{}", why);
        return false;
    }
    return true;
}

int GameProgram::ExportSounds() {
    try {
        for (const auto& [name, file] : GameSounds::ExportWav(_options.exportSoundsDir)) {
            const auto& clip = GameSounds::Load()->Clips().at(name);
            std::cout << fmt::format("{}: {:.2f} s, peak {:.3f}, rms {:.3f}\n", file.string(), clip->Length(),
                                     clip->Peak(), clip->Rms());
        }
    } catch (const std::exception& e) {
        Complain(e.what());
        return EXIT_FAILED;
    }
    return EXIT_OK;
}

void GameProgram::Shutdown() {
    // The world first: its destruction hooks run (the profile is saved) while sound and drawing still work.
    if (_world) {
        _world.reset();
        Log::Info("edgewise: shut down; the world's destruction hooks have run");
    }
    // The embedded service waits for its clients' connections to close before it stops: ours go first.
    engine::platform::WebRequest::CloseConnections();
    _online.reset();
    if (_audioOpened) {
        engine::platform::AudioDevice::SetCurrent(nullptr);
        _audioOpened = false;
    }
    _renderer.reset();
}

} // namespace game
