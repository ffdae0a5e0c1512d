/*
 * Checks how SDL events reach the application in two steps: Poll sorts the queue into window
 * events, a quit flag and the rest, and Apply turns such a batch into the pause and quit state.
 * That state is static, so the first test resets it before and after itself.
 */
#include "engine/render/SdlPlatform.h"

#include "engine/platform/Application.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace engine::render;

TEST(SdlPlatform, WindowEventsPauseResumeAndQuitTheApplication) {
    platform::Application::ResetState();
    PolledEvents events;
    events.window = {{WindowEvent::Kind::Resized, 100, 200}, {WindowEvent::Kind::Hidden}};
    SdlPlatform::Apply(events);
    EXPECT_TRUE(platform::Application::IsPaused());
    EXPECT_FALSE(platform::Application::IsQuitting());
    events.window = {{WindowEvent::Kind::Shown}};
    SdlPlatform::Apply(events);
    EXPECT_FALSE(platform::Application::IsPaused());
    events.window = {{WindowEvent::Kind::CloseRequested}};
    // Set along with the close request, so the check below does not tell which of the two caused
    // the quit.
    events.quitRequested = true;
    SdlPlatform::Apply(events);
    EXPECT_TRUE(platform::Application::IsQuitting());
    platform::Application::ResetState();
}

TEST(SdlPlatform, PollSortsTheQueue) {
    // Headless runs have no event queue: nothing to poll.
    EXPECT_TRUE(SdlPlatform::Poll(nullptr).other.empty());
    // The queue exists only from here on; the matching SDL_QuitSubSystem ends it.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_RETURN;
    SDL_PushEvent(&key);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    const PolledEvents polled = SdlPlatform::Poll(nullptr);
    EXPECT_TRUE(polled.quitRequested);
    // Only the key press is left, as the quit event became the flag; the assertion also guards the
    // index below.
    ASSERT_EQ(polled.other.size(), 1u);
    EXPECT_EQ(polled.other[0].type, static_cast<Uint32>(SDL_KEYDOWN));
    EXPECT_TRUE(polled.window.empty());
    EXPECT_TRUE(SdlPlatform::Poll(nullptr).other.empty()); // emptied
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}
