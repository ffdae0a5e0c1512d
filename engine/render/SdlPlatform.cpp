/*
 * Drains SDL's event queue into one PolledEvents value, then acts on it in a second step. Poll
 * changes nothing in the application itself, so a caller can hand `other` to the input layer and
 * pass the same value to Apply.
 */
#include "engine/render/SdlPlatform.h"

#include "engine/platform/Application.h"
#include "engine/render/Renderer.h"

namespace engine::render {

PolledEvents SdlPlatform::Poll(Renderer* renderer) {
    PolledEvents out;
    // Headless runs never start SDL's video or event subsystems: nothing to poll.
    if (!SDL_WasInit(SDL_INIT_EVENTS))
        return out;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) {
            out.quitRequested = true;
            continue;
        }
        // Window events end here even when the renderer is null or reports nothing for them, so
        // they never show up in `other`.
        if (event.type == SDL_WINDOWEVENT) {
            if (renderer)
                if (auto windowEvent = renderer->HandleEvent(event)) {
                    if (windowEvent->kind == WindowEvent::Kind::CloseRequested)
                        out.quitRequested = true;
                    out.window.push_back(*windowEvent);
                }
            continue;
        }
        out.other.push_back(event);
    }
    return out;
}

void SdlPlatform::Apply(const PolledEvents& events) {
    for (const auto& e : events.window) {
        if (e.kind == WindowEvent::Kind::Hidden)
            platform::Application::SetPaused(true);
        else if (e.kind == WindowEvent::Kind::Shown)
            platform::Application::SetPaused(false);
    }
    // Pauses and resumes are applied first, in arrival order: hidden then shown in one poll leaves
    // the application running.
    if (events.quitRequested)
        platform::Application::Quit();
}

} // namespace engine::render
