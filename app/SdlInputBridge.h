#pragma once
// Turns SDL's pointer, touch and keyboard events into the input feeds of a world. Mouse and the first
// finger of a touch are the primary pointer, in pixels of the game's 9:16 area (the renderer maps
// window units through its letterbox and pixel density); the wheel scrolls what is under the pointer;
// typed text and the editing keys go to the focused input field. SDL's text input (and so an
// on-screen keyboard where there is one) is on only while an input field has the focus.
#include <SDL.h>
#include <vector>

namespace engine {
class World;
namespace render {
class Renderer;
}
} // namespace engine

namespace game {

class SdlInputBridge {
public:
    // Feeds `events` (SDL events that are not window events) into the world's input.
    void Feed(const std::vector<SDL_Event>& events, const engine::render::Renderer& renderer,
              engine::World& world);
    // Turns SDL's text input on while something has the focus, off otherwise.
    void SyncTextInput(engine::World& world);

private:
    SDL_FingerID _finger = 0;
    bool _fingerDown = false;
    bool _textInput = true; // SDL starts with text input on
    bool _textInputKnown = false;
};

} // namespace game
