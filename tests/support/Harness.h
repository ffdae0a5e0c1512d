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
#include "engine/ui/UiAutomation.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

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
    void RegisterScenes(const std::function<void(World&)>& registerAll) { registerAll(*_world); }
    // Loads the scene at once, then runs one frame so that its Start hooks have run.
    void LoadScene(int index);

    // ---- time
    void StepFrames(int frames = 1) { _driver->StepFrames(frames); }
    void StepSeconds(float seconds) { _driver->StepSeconds(seconds); }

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
    void Tap(const std::string& path) { _driver->Tap(PointerTarget::Object(path)); }
    void TapScreen(Vec2 pixels) { _driver->Tap(PointerTarget::Screen(pixels)); }
    void TapWorld(Vec2 world) { _driver->Tap(PointerTarget::World(world)); }
    void Drag(const PointerTarget& from, const PointerTarget& to, float seconds = 0.2f) {
        _driver->Drag(from, to, seconds);
    }
    // Drags from an element's centre by `screenPixels` (y down).
    void DragBy(const std::string& path, Vec2 screenPixels, float seconds = 0.2f);
    void Type(const std::string& utf8) { _driver->Type(utf8); }
    void PressKey(KeyCode key) { _driver->PressKey(key); }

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
    AutomationResult RunScript(std::string_view script) { return AutomationScript::Run(script, *_driver); }
    ::testing::AssertionResult ScriptPasses(std::string_view script);
    void SetScreenshotHook(std::function<void(const std::string&)> hook) {
        _driver->SetScreenshotHook(std::move(hook));
    }

    static std::string TypeName(const std::type_info& type);

private:
    // Unless the test chose a user data folder, a temporary one of the harness's own (removed at the
    // end), so that what a scene saves (the profile, preferences) never reaches the real one.
    std::filesystem::path _ownDataDir;
    std::unique_ptr<World> _world;
    std::unique_ptr<ui::UiAutomation> _driver;
};

// A GoogleTest fixture that is a Harness.
class HarnessTest : public ::testing::Test, public Harness {};

} // namespace engine::test
