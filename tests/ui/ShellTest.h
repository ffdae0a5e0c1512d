#pragma once
// The fixture of the app-shell tests: the headless harness with every singleton class put back to
// unregistered before and after each test (their static state outlives worlds).
#include "engine/core/World.h"
#include "game/ui/Singleton.h"
#include "tests/support/Harness.h"

#include <functional>

namespace game::testing {

class ShellTest : public engine::test::HarnessTest {
protected:
    ShellTest() { SingletonRegistry::ResetAll(); }
    ~ShellTest() override { SingletonRegistry::ResetAll(); }

    // Builds a scene with `build` (inside the scene's creation batch) and loads it.
    void BuildScene(std::function<void(engine::World&)> build) {
        RegisterScene(0, "Test", std::move(build));
        LoadScene(0);
    }
};

} // namespace game::testing
