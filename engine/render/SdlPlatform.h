#pragma once
// Polls SDL's event queue once per frame and sorts what came in: window events of the renderer's window
// (resize, hidden, shown, close), a quit request, and everything else (pointer, touch, keyboard, text)
// left for the input layer. Apply() turns the window events into the application's pause, resume and quit.
#include "engine/render/WindowEvent.h"

#include <SDL.h>
#include <vector>

namespace engine::render {

class Renderer;

struct PolledEvents {
    std::vector<WindowEvent> window;
    std::vector<SDL_Event> other;
    bool quitRequested = false; // the window was closed or the system asked the program to quit
};

class SdlPlatform {
public:
    SdlPlatform() = delete;

    // Empties SDL's queue. `renderer` may be null (headless: nothing comes from a window).
    static PolledEvents Poll(Renderer* renderer);
    // Hidden pauses the application, shown resumes it, a quit request asks the frame loop to stop.
    static void Apply(const PolledEvents& events);
};

} // namespace engine::render
