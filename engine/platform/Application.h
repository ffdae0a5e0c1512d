#pragma once
// The application as a whole: pause and resume, the target frame rate, opening a web address, quitting.
//
// The window layer raises OnPause when the window is minimised or hidden and OnResume when it comes
// back, through SetPaused. Main thread only.
#include "engine/core/Event.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine::platform {

class Application {
public:
    // Launches an address in the platform's browser or store application; true when it was handed over.
    using UrlOpener = std::function<bool(const std::string& url)>;

    static constexpr int DEFAULT_FRAME_RATE = -1; // the platform's own pace

    Application() = delete;

    static inline Event<> OnPause;
    static inline Event<> OnResume;
    // Raised now and then while paused, when no frame runs: the windowed loop raises it each time its
    // paused wait wakes (about every 100 ms), a script each time a paused wait has moved the clock.
    // Work that goes on in the background (notifications that come due) is done from it.
    static inline Event<> OnWhilePaused;

    // Raises OnPause or OnResume when the state changes; nothing when it already is `paused`.
    static void SetPaused(bool paused);
    static bool IsPaused();

    static int TargetFrameRate();
    // -1 (the platform's pace) or a positive rate; std::invalid_argument otherwise.
    static void SetTargetFrameRate(int framesPerSecond);

    // Opens an http or https address; any other address is refused and logged as an error. The
    // default opener starts xdg-open with the address as its only argument, never through a shell.
    // Answers whether the address was handed over.
    static bool OpenURL(std::string_view url);
    // True for an absolute http or https address with a host and no spaces or control characters.
    static bool IsOpenableURL(std::string_view url);
    // The last address OpenURL accepted; empty when none.
    static const std::string& LastOpenedURL();
    // Replaces how addresses are opened (tests record them instead); an empty function restores xdg-open.
    static void SetUrlOpener(UrlOpener opener);

    // Asks the frame loop to stop after the current frame.
    static void Quit();
    static bool IsQuitting();

    // Back to the start-up state (not paused, default frame rate, not quitting, xdg-open, no
    // address opened), for tests that share one process. Subscriptions to the events are kept.
    static void ResetState();
};

} // namespace engine::platform
