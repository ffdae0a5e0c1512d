#pragma once
// Draws a world with SDL2 on one of two targets: a real window (accelerated when the machine offers
// it, SDL's software renderer otherwise; vsync where available and pacing to the target frame rate)
// or, headless, SDL's software renderer on a memory surface with no video device at all. Both draw the
// same frame.
//
// The game is laid out in a 9:16 portrait area. When the output has another aspect the area is centred
// and the rest shows bars (letterboxing); the interface screen size (ui::UiScreen) and the camera see the
// area, not the whole output. Main thread only.
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/SdlHandles.h"
#include "engine/render/TextCache.h"
#include "engine/render/TextureCache.h"
#include "engine/render/WindowEvent.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace engine {
class World;
}

namespace engine::render {

// Why a renderer could not be made. NoDisplay: there is no display to open a window on.
class RendererError : public std::runtime_error {
public:
    enum class Kind { NoDisplay, Failed };
    RendererError(Kind kind, const std::string& message) : std::runtime_error(message), _kind(kind) {}
    Kind GetKind() const { return _kind; }

private:
    Kind _kind;
};

class Renderer {
public:
    enum class Target { Window, Headless };
    // Width over height of the game's layout area.
    static constexpr float LAYOUT_ASPECT = 9.0f / 16.0f;

    // A resizable, high-density-aware window of `width` x `height` screen units. Throws RendererError
    // (NoDisplay when only SDL's offscreen or dummy video driver is left and none was asked for).
    static std::unique_ptr<Renderer> CreateWindow(const std::string& title, int width, int height);
    // A memory surface of `width` x `height` pixels; throws RendererError for a bad size.
    static std::unique_ptr<Renderer> CreateHeadless(int width, int height);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    Target GetTarget() const { return _target; }
    bool IsAccelerated() const { return _accelerated; }
    bool HasVsync() const { return _vsync; }
    // Name of SDL's render driver ("software", "opengl"...).
    const std::string& DriverName() const { return _driver; }

    // Pixels drawn: the window's drawable size (more than WindowSize on a high-density screen) or the
    // surface.
    PixelSize OutputSize() const { return _output; }
    // The window's size in screen units (the surface size headless).
    PixelSize WindowSize() const;
    // Output pixels per window unit.
    float PixelDensity() const;
    // The area the game is drawn in, in output pixels.
    SDL_Rect Viewport() const { return _viewport; }
    // The size of that area: the screen the camera and the canvases see.
    Vec2 ScreenSize() const { return {static_cast<float>(_viewport.w), static_cast<float>(_viewport.h)}; }
    // Gives `world` the current screen size (ui::UiScreen). Render does it every frame; call it before
    // building a scene so that creation hooks fitting the camera or the interface see the real screen.
    void UpdateScreen(World& world);
    // Letterboxing on (default): a 9:16 area; off: the whole output.
    void SetLetterbox(bool enabled);
    bool Letterbox() const { return _letterbox; }
    // Colour of the bars.
    void SetBarColor(Color color) { _barColor = color; }
    // Sampling of textures drawn at another size than rasterised (nearest by default in software).
    void SetSmoothScaling(bool smooth);

    // A window position (SDL's mouse and touch coordinates, in window units) in pixels of the game's
    // area, top-left origin: what the camera's and the canvases' screen conversions take.
    Vec2 WindowToScreen(Vec2 windowPoint) const;

    // Draws the frame of `world`: bars, the camera's background, world sprites, then the interface.
    void Render(World& world);
    // Builds the frame's draw list without drawing it (benchmarks of the frame's own work).
    const DrawList& BuildFrame(World& world);
    // Waits until drawing is done (software targets draw lazily).
    void Flush();
    // Shows the frame (window), pacing to the target frame rate; headless it only ends the frame.
    void Present();

    // Writes the last frame as PNG; false with the reason when there is none or it cannot be written.
    // Windowed, call it after Render and before Present.
    bool Screenshot(const std::filesystem::path& file, std::string* whyNot = nullptr);
    // A copy of the last frame (ARGB8888, output size); null when there is none.
    SurfacePtr ReadPixels();

    // Headless: a new surface size (textures are kept). Throws RendererError for a bad size; windowed,
    // throws std::logic_error.
    void Resize(int width, int height);
    // Reads a window event of this window; none for other events. Resizes update the output size.
    std::optional<WindowEvent> HandleEvent(const SDL_Event& event);

    TextureCache& Textures() { return *_textures; }
    TextCache& Texts() { return *_texts; }
    const FrameStats& LastFrameStats() const { return _builder->Stats(); }
    SDL_Renderer* SdlRenderer() const { return _renderer.get(); }
    SDL_Window* SdlWindow() const { return _window.get(); }

private:
    Renderer() = default;
    void Initialise();
    void UpdateOutputSize();

    Target _target = Target::Headless;
    WindowPtr _window;
    SurfacePtr _surface;
    RendererPtr _renderer;
    std::string _driver;
    bool _accelerated = false, _vsync = false, _ownsVideo = false;
    PixelSize _output;
    SDL_Rect _viewport{};
    bool _letterbox = true;
    Color _barColor = Color::Black();
    bool _frameDrawn = false;
    uint64_t _lastPresent = 0;
    std::unique_ptr<TextureCache> _textures;
    std::unique_ptr<TextCache> _texts;
    std::unique_ptr<FrameBuilder> _builder;
    DrawList _list;
};

} // namespace engine::render
