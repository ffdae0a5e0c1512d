#include "app/SdlInputBridge.h"

#include "engine/core/InputSystem.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"

#include <optional>

namespace game {

using engine::KeyCode;
using engine::Vec2;

namespace {

// Reference pixels a scroll view moves per wheel notch: a twentieth of the 1920 high screen, about the
// three lines of text a desktop list moves by.
constexpr float WHEEL_STEP_PIXELS = 96.0f;

std::optional<KeyCode> KeyOf(SDL_Keycode key) {
    switch (key) {
    case SDLK_BACKSPACE:
        return KeyCode::Backspace;
    case SDLK_DELETE:
        return KeyCode::Delete;
    case SDLK_LEFT:
        return KeyCode::Left;
    case SDLK_RIGHT:
        return KeyCode::Right;
    case SDLK_HOME:
        return KeyCode::Home;
    case SDLK_END:
        return KeyCode::End;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return KeyCode::Return;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: // the back button of a phone
        return KeyCode::Escape;
    case SDLK_TAB:
        return KeyCode::Tab;
    case SDLK_UP:
        return KeyCode::Up;
    case SDLK_DOWN:
        return KeyCode::Down;
    case SDLK_SPACE:
        return KeyCode::Space;
    default:
        return std::nullopt;
    }
}

std::optional<int> ButtonOf(Uint8 sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return std::nullopt;
    }
}

} // namespace

void SdlInputBridge::Feed(const std::vector<SDL_Event>& events, const engine::render::Renderer& renderer,
                          engine::World& world) {
    engine::InputSystem& input = world.GetSystem<engine::InputSystem>();
    const engine::render::PixelSize window = renderer.WindowSize();
    auto mouse = [&](int x, int y) {
        return renderer.WindowToScreen({static_cast<float>(x), static_cast<float>(y)});
    };
    // Touch positions are fractions of the window.
    auto finger = [&](float x, float y) {
        return renderer.WindowToScreen({x * static_cast<float>(window.w), y * static_cast<float>(window.h)});
    };
    for (const SDL_Event& e : events) {
        switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL repeats touches as mouse events; the touch events already fed them.
            if (e.button.which == SDL_TOUCH_MOUSEID)
                break;
            const auto button = ButtonOf(e.button.button);
            if (!button)
                break;
            const Vec2 p = mouse(e.button.x, e.button.y);
            if (e.type == SDL_MOUSEBUTTONDOWN)
                input.FeedPointerDown(p, *button);
            else
                input.FeedPointerUp(p, *button);
            break;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                input.FeedPointerMove(mouse(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID)
                break;
            // Touchpads report fractions of a notch; SDL's precise values keep them.
            const Vec2 notches{e.wheel.preciseX, e.wheel.preciseY};
            // SDL_MOUSEWHEEL_FLIPPED ("natural" scrolling) marks values the system already turned to the
            // direction the user chose for moving content, as native scroll views apply them: turning
            // them back would undo that choice, so they are taken as they come.
            // SDL's x > 0 is a scroll to the right, which takes the view right: our x > 0 takes it left.
            input.FeedScroll(Vec2{-notches.x, notches.y} * WHEEL_STEP_PIXELS);
            break;
        }
        case SDL_FINGERDOWN:
            // One pointer: a second finger while the first is down is ignored.
            if (_fingerDown)
                break;
            _fingerDown = true;
            _finger = e.tfinger.fingerId;
            input.FeedPointerDown(finger(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERMOTION:
            if (_fingerDown && e.tfinger.fingerId == _finger)
                input.FeedPointerMove(finger(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERUP:
            if (_fingerDown && e.tfinger.fingerId == _finger) {
                _fingerDown = false;
                input.FeedPointerUp(finger(e.tfinger.x, e.tfinger.y));
            }
            break;
        case SDL_TEXTINPUT:
            input.FeedText(e.text.text);
            break;
        case SDL_KEYDOWN:
            if (auto key = KeyOf(e.key.keysym.sym))
                input.FeedKey(*key);
            break;
        default:
            break;
        }
    }
}

void SdlInputBridge::SyncTextInput(engine::World& world) {
    const bool wanted = engine::ui::EventSystem::Of(world).Selected() != nullptr;
    if (_textInputKnown && wanted == _textInput)
        return;
    if (wanted)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
    _textInput = wanted;
    _textInputKnown = true;
}

} // namespace game
