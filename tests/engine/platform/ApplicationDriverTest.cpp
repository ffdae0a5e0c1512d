// Pausing, moving the clock and cutting the connection, through a script as the program runs one.
#include "engine/platform/Application.h"
#include "engine/platform/WebRequest.h"
#include "game/core/Clock.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

namespace engine::platform {
namespace {

using game::Clock;
using game::TimeSpan;

class ApplicationDriverTest : public ::testing::Test {
protected:
    // Stopped, so that only what the script does moves it.
    void SetUp() override { Clock::Set(Clock::UtcNow()); }
    void TearDown() override { Clock::UseSystemClock(); }
};

// A minimised game runs no frame while its wall clock goes on: paused, a wait runs no frame and moves
// the clock by its time, then raises OnWhilePaused once; resumed, waits run frames again.
TEST_F(ApplicationDriverTest, APausedGameRunsNoFrameAndItsWaitsMoveTheClock) {
    test::Harness harness;
    std::vector<std::string> events;
    auto onPause = Application::OnPause.Subscribe([&] { events.push_back("pause"); });
    auto onResume = Application::OnResume.Subscribe([&] { events.push_back("resume"); });
    auto whilePaused = Application::OnWhilePaused.Subscribe([&] {
        events.push_back("while paused at +" +
                         std::to_string(long(harness.GetWorld().GetClock().frameCount)));
    });
    const game::DateTime start = Clock::UtcNow();
    const long frames = harness.GetWorld().GetClock().frameCount;

    ASSERT_TRUE(harness.ScriptPasses("pause\nwait 2\nwait 30 frames\nadvance-clock 1h"));
    EXPECT_TRUE(Application::IsPaused());
    EXPECT_EQ(harness.GetWorld().GetClock().frameCount, frames);
    EXPECT_EQ(Clock::UtcNow() - start, TimeSpan::FromSeconds(2 + 0.5 + 3600));
    // In the harness too: a step of a paused game moves the clock instead.
    harness.StepSeconds(1);
    EXPECT_EQ(harness.GetWorld().GetClock().frameCount, frames);

    ASSERT_TRUE(harness.ScriptPasses("resume\nwait 30 frames\nadvance-clock -1d"));
    EXPECT_EQ(harness.GetWorld().GetClock().frameCount, frames + 30);
    EXPECT_EQ(Clock::UtcNow() - start, TimeSpan::FromSeconds(2 + 0.5 + 3600 + 1 - 86400));
    const std::string at = "while paused at +" + std::to_string(frames);
    EXPECT_EQ(events, (std::vector<std::string>{"pause", at, at, at, at, "resume"}));
}

// Misuse is an error of the script on its line, with the reason; whatever the script changed is put
// back when the harness goes, so the next test starts running and online.
TEST_F(ApplicationDriverTest, MisuseFailsOnItsLineWithTheReason) {
    struct Case {
        const char* script;
        int line;
        const char* message;
    };
    const Case cases[] = {
        {"resume", 1, "the game is not paused"},
        {"pause\npause", 2, "the game is paused already"},
        {"pause\ntap 10,10", 2, "cannot tap: the game is paused (resume it first)"},
        {"pause\ntap-text OK", 2, "cannot tap: the game is paused (resume it first)"},
        {"pause\ndrag 1,1 2,2", 2, "cannot drag: the game is paused (resume it first)"},
        {"pause\nscroll 5,5 0 1", 2, "cannot scroll: the game is paused (resume it first)"},
        {"pause\ntype abc", 2, "cannot type: the game is paused (resume it first)"},
        {"pause\nkey Return", 2, "cannot press a key: the game is paused (resume it first)"},
        {"pause\nwait-until-shown Hello 5", 2,
         "cannot wait-until-shown: the game is paused (resume it first)"},
        {"connection on", 1, "the connection is on already"},
        {"connection off\nconnection off", 2, "the connection is off already"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        {
            test::Harness harness;
            const AutomationResult result = harness.RunScript(c.script);
            EXPECT_FALSE(result.ok);
            EXPECT_EQ(result.line, c.line);
            EXPECT_EQ(result.message, c.message);
        }
        EXPECT_FALSE(Application::IsPaused());
        EXPECT_FALSE(WebRequest::IsOffline());
    }
}

} // namespace
} // namespace engine::platform
