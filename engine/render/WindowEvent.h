#pragma once
// What happened to the game's window, in the terms the game cares about.
namespace engine::render {

struct WindowEvent {
    enum class Kind {
        Resized,        // the drawable size changed: width and height are the new size in pixels
        Hidden,         // minimised or hidden: the game pauses
        Shown,          // restored or shown again: the game resumes
        CloseRequested, // the user closed the window
    };
    Kind kind;
    int width = 0, height = 0;
    bool operator==(const WindowEvent&) const = default;
};

} // namespace engine::render
