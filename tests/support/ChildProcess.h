#pragma once
// Runs part of a test in a forked copy of the test process, for code that leaves process-wide state
// behind for good (the session bus connection that libnotify keeps, for one): each run starts from the
// parent's state and takes nothing back. The child's failed assertions are printed as usual; the
// answer says whether it passed (no failed assertion, no exception, no crash).
//
//   EXPECT_TRUE(engine::test::PassesInChildProcess([] { ... EXPECT_EQ(a, b); ... }));
#include <functional>
#include <gtest/gtest.h>

namespace engine::test {

::testing::AssertionResult PassesInChildProcess(const std::function<void()>& scenario);

} // namespace engine::test
