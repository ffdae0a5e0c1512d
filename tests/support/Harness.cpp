/*
 * Runs a game world for a test without a real application around it. StartWorld builds the world,
 * then the UI automation that acts on it, then the application driver that also moves the game
 * clock; Restart and the destructor take them down in reverse. Scene registrations are kept so
 * that a restarted world gets them again. Clock, pause state, offline state and data folder are
 * process-wide, so the destructor puts them back.
 */
#include "tests/support/Harness.h"

#include "engine/platform/Application.h"
#include "engine/platform/Paths.h"
#include "engine/platform/WebRequest.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiScreen.h"
#include "game/core/Clock.h"

#include <cstdlib>
#include <cxxabi.h>
#include <stdexcept>

namespace engine::test {

namespace {

// An empty result means that the test chose a folder itself; the destructor then leaves that
// folder alone.
std::filesystem::path MakeDataDirUnlessChosen() {
    try {
        if (platform::Paths::DataDir() != platform::Paths::DefaultDataDir())
            return {};
    } catch (const std::exception&) {
        // No default folder known: a temporary one is needed all the more.
    }
    // mkdtemp replaces the X's in place, so afterwards the string holds the real folder name.
    std::string pattern = (std::filesystem::temp_directory_path() / "edgewise-harness-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("Harness: cannot make a temporary user data folder");
    platform::Paths::SetDataDir(pattern);
    return pattern;
}

} // namespace

// The folder is settled in the initialiser list, before the world exists, so nothing in the world
// can write to the user's own folder.
Harness::Harness(Vec2 screenSize, float frameSeconds) : _ownDataDir(MakeDataDirUnlessChosen()) {
    StartWorld(screenSize, frameSeconds);
    _wasPaused = platform::Application::IsPaused();
    _wasOffline = platform::WebRequest::IsOffline();
}

void Harness::StartWorld(Vec2 screenSize, float frameSeconds) {
    _world = std::make_unique<World>();
    ui::UiScreen::Of(*_world).SetSize(screenSize);
    _driver = std::make_unique<ui::UiAutomation>(*_world, frameSeconds);
    _application =
        std::make_unique<platform::ApplicationDriver>(*_driver, frameSeconds, [this](double seconds) {
            // The same seconds go to the clock and into the sum: three steps of 0.5 leave 1.5,
            // which the destructor takes back.
            game::Clock::Advance(game::TimeSpan::FromSeconds(seconds));
            _clockMoved += seconds;
        });
    // Empty on the first start; after a Restart it repeats the registrations in their original
    // order.
    for (const auto& registration : _sceneRegistrations)
        registration(*_world);
}

void Harness::Restart() {
    // Both values are read before the resets, because the drivers that hold them are about to go.
    // The clock's progress and the data folder carry over.
    const Vec2 screen = ScreenSize();
    const float frameSeconds = FrameSeconds();
    _application.reset();
    _driver.reset();
    _world.reset();
    StartWorld(screen, frameSeconds);
}

// The drivers refer to the world; they go first. The process-wide state a test changed through the
// harness comes back afterwards, so that the next test starts as this one did.
Harness::~Harness() {
    _application.reset();
    _driver.reset();
    _world.reset();
    if (_clockMoved != 0)
        game::Clock::Advance(game::TimeSpan::FromSeconds(-_clockMoved));
    platform::Application::SetPaused(_wasPaused);
    platform::WebRequest::SetOffline(_wasOffline);
    if (!_ownDataDir.empty()) {
        // The folder goes out of use before it is deleted. The error code keeps a failed removal
        // from throwing out of the destructor.
        platform::Paths::SetDataDir({});
        std::error_code ec;
        std::filesystem::remove_all(_ownDataDir, ec);
    }
}

ui::EventSystem& Harness::Events() {
    return _driver->Events();
}

void Harness::SetScreenSize(Vec2 pixels) {
    ui::UiScreen::Of(*_world).SetSize(pixels);
}

Vec2 Harness::ScreenSize() const {
    return _driver->ScreenSize();
}

void Harness::RegisterScene(int index, std::string name, World::SceneBuilder builder) {
    // The lambda is kept for later worlds, so it hands out copies of the name and builder and
    // keeps its own.
    RegisterScenes([index, name = std::move(name), builder = std::move(builder)](World& world) {
        world.RegisterScene(index, name, builder);
    });
}

void Harness::RegisterScenes(std::function<void(World&)> registerAll) {
    // Has to run before the move below, which leaves registerAll without its function.
    registerAll(*_world);
    _sceneRegistrations.push_back(std::move(registerAll));
}

void Harness::LoadScene(int index) {
    _world->LoadScene(index);
    StepFrames(1);
}

void Harness::DragBy(const std::string& path, Vec2 screenPixels, float seconds) {
    // The end point is relative to where the object is now: from (100, 200), a drag by (50, 0)
    // ends at (150, 200).
    const Vec2 from = _driver->ScreenPointOf(PointerTarget::Object(path));
    _driver->Drag(PointerTarget::Object(path), PointerTarget::Screen(from + screenPixels), seconds);
}

bool Harness::IsCovered(const std::string& path) {
    return _driver->CoveringObject(Find(path)) != nullptr;
}

::testing::AssertionResult Harness::Visible(const std::string& path) {
    const Visibility v = _driver->CheckVisible(path);
    if (v.visible)
        return ::testing::AssertionSuccess() << "'" << path << "' is visible";
    return ::testing::AssertionFailure() << v.reason;
}

::testing::AssertionResult Harness::Hidden(const std::string& path) {
    const Visibility v = _driver->CheckVisible(path);
    // The reason goes with the success too, so a failing EXPECT_FALSE can say why the object was
    // hidden.
    if (!v.visible)
        return ::testing::AssertionSuccess() << v.reason;
    return ::testing::AssertionFailure() << "'" << path << "' is visible";
}

::testing::AssertionResult Harness::Tappable(const std::string& path) {
    const Visibility v = _driver->CheckTappable(path);
    // In the result of CheckTappable, visible also means that nothing covers the object.
    if (v.visible)
        return ::testing::AssertionSuccess() << "'" << path << "' is visible and uncovered";
    return ::testing::AssertionFailure() << v.reason;
}

::testing::AssertionResult Harness::HasText(const std::string& path, const std::string& expected) {
    const std::string found = Text(path);
    if (found == expected)
        return ::testing::AssertionSuccess() << "'" << path << "' reads \"" << found << "\"";
    return ::testing::AssertionFailure()
           << "'" << path << "' reads \"" << found << "\", expected \"" << expected << "\"";
}

::testing::AssertionResult Harness::ScriptPasses(std::string_view script) {
    const AutomationResult result = RunScript(script);
    if (result.ok)
        return ::testing::AssertionSuccess() << result.ToString();
    return ::testing::AssertionFailure() << result.ToString();
}

std::string Harness::TypeName(const std::type_info& type) {
    int status = 0;
    // The demangled name is allocated with malloc, hence the free below, which accepts null. If
    // demangling fails, the raw name is used.
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : type.name();
    std::free(name);
    return out;
}

} // namespace engine::test
