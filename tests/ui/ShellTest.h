#pragma once
// The fixture of the app-shell tests: the headless harness (a world of the test's own, so no singleton
// of another test is there), and the user data folder in a temporary folder of the test's own, so what
// the game stores never lands in the real one.
#include "engine/core/World.h"
#include "engine/platform/Paths.h"
#include "tests/engine/platform/TempDir.h"
#include "tests/support/Harness.h"

#include <functional>

namespace game::testing {

// The data folder of one test; a base of the fixture so it outlives the harness's world, whose
// destruction hooks may still store something.
class TestDataDir {
protected:
    TestDataDir() { engine::platform::Paths::SetDataDir(_dataDir.Path()); }
    ~TestDataDir() { engine::platform::Paths::SetDataDir({}); }
    const std::filesystem::path& DataDir() const { return _dataDir.Path(); }

private:
    engine::platform::testing::TempDir _dataDir;
};

class ShellTest : public TestDataDir, public engine::test::HarnessTest {
protected:
    // Builds a scene with `build` (inside the scene's creation batch) and loads it.
    void BuildScene(std::function<void(engine::World&)> build) {
        RegisterScene(0, "Test", std::move(build));
        LoadScene(0);
    }
};

} // namespace game::testing
