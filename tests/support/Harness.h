#pragma once
// The headless game harness: a world stepped with a fixed frame time on a screen of a given size
// (1080 x 1920 by default), scenes built by the game's own builders, and a player's actions through the
// real event system. Failures throw engine::AutomationError with a message saying what is wrong
// ("no object at 'Canvas/Menu/Plya'; nearest existing path: 'Canvas/Menu' (children: ...)"), which fails
// the running test with that message; the predicates (Visible, HasText...) return assertion results.
//
//   struct MenuTest : engine::test::HarnessTest {};
//   TEST_F(MenuTest, PlayOpensTheBoard) {
//       RegisterScenes(app::RegisterScenes);
//       LoadScene(0);
//       Tap("Canvas/Menu/Play");
//       StepSeconds(0.5f);
//       EXPECT_TRUE(Visible("Canvas/Board"));
//       EXPECT_TRUE(ScriptPasses("tap Canvas/Board/Back\nexpect-visible Canvas/Menu"));
//   }
#include "engine/core/AutomationScript.h"
#include "engine/core/World.h"
#include "engine/platform/ApplicationDriver.h"
#include "engine/ui/UiAutomation.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace engine::ui {
class EventSystem;
}

namespace engine::test {

class Harness {
public:
    static constexpr Vec2 DEFAULT_SCREEN{1080, 1920};

    explicit Harness(Vec2 screenSize = DEFAULT_SCREEN,
                     float frameSeconds = ui::UiAutomation::DEFAULT_FRAME_SECONDS);
    virtual ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    World& GetWorld() { return *_world; }
    ui::UiAutomation& Driver() { return *_driver; }
    ui::EventSystem& Events();
    void SetScreenSize(Vec2 pixels);
    Vec2 ScreenSize() const;
    float FrameSeconds() const { return _driver->FrameSeconds(); }

    // ---- scenes, as the game registers them
    void RegisterScene(int index, std::string name, World::SceneBuilder builder);
    void RegisterScenes(std::function<void(World&)> registerAll);
    // Loads the scene at once, then runs one frame so that its Start hooks have run.
    void LoadScene(int index);
    // The game closes and starts again: the world goes (every destruction hook runs, the profile is
    // saved) and a fresh one takes its place, with no object and no singleton, on the same screen and
    // with the same scenes registered. What the old one left on disk stays. No scene is loaded yet.
    void Restart();

    // ---- time (paused, no frame runs: the clock moves by the time instead, as in a script)
    void StepFrames(int frames = 1) { _application->WaitFrames(frames); }
    void StepSeconds(float seconds) { _application->WaitSeconds(seconds); }

    // ---- the game's surroundings, as a script's advance-clock, pause, resume and connection
    // (engine::platform::ApplicationDriver). What a harness changed here is undone when it goes: the
    // clock moved back, the game resumed, the connection restored.
    void AdvanceClock(double seconds) { _application->AdvanceClock(seconds); }
    void Pause() { _application->Pause(); }
    void Resume() { _application->Resume(); }
    void SetConnection(bool online) { _application->SetConnection(online); }
    // The driver that scripts run on: the interface driver with the clock, pause and network.
    AutomationDriver& ApplicationDriver() { return *_application; }

    // ---- objects
    GameObject& Find(const std::string& path) { return _driver->Find(path); }
    template <class T> T& Get(const std::string& path) {
        GameObject& object = Find(path);
        T* component = object.GetComponent<T>();
        if (!component)
            throw AutomationError("'" + path + "' has no component " + TypeName(typeid(T)));
        return *component;
    }

    // ---- a player's actions (each runs the frames the action takes)
    void Tap(const std::string& path) { _application->Tap(PointerTarget::Object(path)); }
    void TapScreen(Vec2 pixels) { _application->Tap(PointerTarget::Screen(pixels)); }
    void TapWorld(Vec2 world) { _application->Tap(PointerTarget::World(world)); }
    void Drag(const PointerTarget& from, const PointerTarget& to, float seconds = 0.2f) {
        _application->Drag(from, to, seconds);
    }
    // Drags from an element's centre by `screenPixels` (y down).
    void DragBy(const std::string& path, Vec2 screenPixels, float seconds = 0.2f);
    void Type(const std::string& utf8) { _application->Type(utf8); }
    void PressKey(KeyCode key) { _application->PressKey(key); }

    // ---- what a player sees
    std::string Text(const std::string& path) { return _driver->ReadText(path); }
    bool IsVisible(const std::string& path) { return _driver->CheckVisible(path).visible; }
    // Another element drawn above the element at its centre would take a tap there.
    bool IsCovered(const std::string& path);
    ::testing::AssertionResult Visible(const std::string& path);
    ::testing::AssertionResult Hidden(const std::string& path);
    // Visible and not covered.
    ::testing::AssertionResult Tappable(const std::string& path);
    ::testing::AssertionResult HasText(const std::string& path, const std::string& expected);

    // ---- scripts (the same interpreter the game's automation option runs)
    AutomationResult RunScript(std::string_view script) {
        return AutomationScript::Run(script, *_application);
    }
    ::testing::AssertionResult ScriptPasses(std::string_view script);
    void SetScreenshotHook(std::function<void(const std::string&)> hook) {
        _driver->SetScreenshotHook(std::move(hook));
    }

    static std::string TypeName(const std::type_info& type);

private:
    void StartWorld(Vec2 screenSize, float frameSeconds);

    // Unless the test chose a user data folder, a temporary one of the harness's own (removed at the
    // end), so that what a scene saves (the profile, preferences) never reaches the real one.
    std::filesystem::path _ownDataDir;
    // What registered the scenes, in order, so a restarted world gets them again.
    std::vector<std::function<void(World&)>> _sceneRegistrations;
    std::unique_ptr<World> _world;
    std::unique_ptr<ui::UiAutomation> _driver;
    std::unique_ptr<platform::ApplicationDriver> _application;
    double _clockMoved = 0; // seconds, undone at the end
    bool _wasPaused = false, _wasOffline = false;
};

// A GoogleTest fixture that is a Harness.
class HarnessTest : public ::testing::Test, public Harness {};

} // namespace engine::test
