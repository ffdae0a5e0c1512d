/*
 * Creates an SDL renderer for a window or a memory surface and takes it through each frame. Both
 * factories end in Initialise, which builds the caches and frame builder on top of the SDL
 * renderer and works out the viewport. Render refreshes the output size, has the frame builder
 * fill the shared draw list, then executes it inside the viewport; Present follows and closes the
 * frame. The flag _frameDrawn links these steps to ReadPixels and Screenshot, which give a picture
 * only while it is set.
 */
#include "engine/render/Renderer.h"

#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMeasurer.h"
#include "engine/ui/UiScreen.h"

#include <SDL_image.h>
#include <cmath>
#include <cstring>

namespace engine::render {

namespace {

// Accepts 1 to 16384 inclusive on each side and throws otherwise. It runs before SDL is asked for
// anything, so a bad size leaves nothing to undo.
void CheckSize(int width, int height) {
    if (width < 1 || height < 1 || width > 16384 || height > 16384)
        throw RendererError(RendererError::Kind::Failed, "renderer: bad output size " +
                                                             std::to_string(width) + "x" +
                                                             std::to_string(height));
}

} // namespace

std::unique_ptr<Renderer> Renderer::CreateHeadless(int width, int height) {
    CheckSize(width, height);
    // No video device: the software renderer draws straight into a surface.
    std::unique_ptr<Renderer> r(new Renderer());
    r->_target = Target::Headless;
    r->_surface.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!r->_surface)
        throw RendererError(RendererError::Kind::Failed,
                            std::string("renderer: no surface: ") + SDL_GetError());
    r->_renderer.reset(SDL_CreateSoftwareRenderer(r->_surface.get()));
    if (!r->_renderer)
        throw RendererError(RendererError::Kind::Failed,
                            std::string("renderer: no software renderer: ") + SDL_GetError());
    r->Initialise();
    return r;
}

std::unique_ptr<Renderer> Renderer::CreateWindow(const std::string& title, int width, int height) {
    CheckSize(width, height);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw RendererError(RendererError::Kind::NoDisplay, std::string("no display: ") + SDL_GetError());
    std::unique_ptr<Renderer> r(new Renderer());
    // Set as soon as the video subsystem is up: if a later step throws, the destructor of `r`
    // shuts it down again.
    r->_ownsVideo = true;
    r->_target = Target::Window;
    // Without a display SDL falls back to drivers that show nothing; that is only wanted when asked for.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    // A silent driver passes only if SDL_VIDEODRIVER names exactly that driver. With the variable
    // unset and SDL on "dummy", this throws NoDisplay; with it set to "dummy", the window is made.
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
        !(requested && std::strcmp(requested, driver) == 0))
        throw RendererError(RendererError::Kind::NoDisplay,
                            std::string("no display to open a window on (SDL found only the \"") + driver +
                                "\" video driver)");
    r->_window.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                      height,
                                      SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN));
    if (!r->_window)
        throw RendererError(RendererError::Kind::NoDisplay,
                            std::string("cannot open a window: ") + SDL_GetError());
    SDL_SetWindowMinimumSize(r->_window.get(), 90, 160);
    r->_renderer.reset(
        SDL_CreateRenderer(r->_window.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    // Second try without acceleration or vsync. Initialise reads the flags back from SDL, so
    // _accelerated and _vsync describe the renderer obtained, not the one requested.
    if (!r->_renderer)
        r->_renderer.reset(SDL_CreateRenderer(r->_window.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!r->_renderer)
        throw RendererError(RendererError::Kind::Failed,
                            std::string("cannot make a renderer: ") + SDL_GetError());
    r->Initialise();
    return r;
}

// Needs _renderer to be set. The order matters: the caches take the raw renderer, the builder
// keeps references to both caches, and SetSmoothScaling dereferences _textures. Resize runs it
// again for its new renderer.
void Renderer::Initialise() {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(_renderer.get(), &info);
    _driver = info.name ? info.name : "";
    _accelerated = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
    _vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    _textures = std::make_unique<TextureCache>(_renderer.get());
    _texts = std::make_unique<TextCache>(_renderer.get());
    _builder = std::make_unique<FrameBuilder>(*_textures, *_texts);
    // Accelerated scaling is cheap; in software nearest sampling is about three times faster.
    SetSmoothScaling(_accelerated);
    TextMeasurer::Install();
    UpdateOutputSize();
}

// The resets are explicit because members are otherwise destroyed after this body, which would be
// after the video subsystem has quit. The renderer goes before the window or surface it draws to.
Renderer::~Renderer() {
    // Textures belong to the renderer: free them first.
    _builder.reset();
    _texts.reset();
    _textures.reset();
    _renderer.reset();
    _window.reset();
    _surface.reset();
    if (_ownsVideo)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

PixelSize Renderer::WindowSize() const {
    if (!_window)
        return _output;
    int w = 0, h = 0;
    SDL_GetWindowSize(_window.get(), &w, &h);
    return {w, h};
}

// A 960 unit wide window with 1920 output pixels gives 2. Headless, WindowSize returns the output
// itself, so the result is 1; a zero-width window also gives 1 instead of dividing by zero.
float Renderer::PixelDensity() const {
    const PixelSize window = WindowSize();
    return window.w > 0 ? static_cast<float>(_output.w) / window.w : 1.0f;
}

void Renderer::SetLetterbox(bool enabled) {
    _letterbox = enabled;
    UpdateOutputSize();
}

void Renderer::SetSmoothScaling(bool smooth) {
    _textures->SetScaleMode(smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    _textures->Clear();
}

void Renderer::UpdateOutputSize() {
    int w = 0, h = 0;
    // A failed query or an empty output becomes at least 1x1, so the viewport never has a zero
    // side.
    if (SDL_GetRendererOutputSize(_renderer.get(), &w, &h) != 0 || w < 1 || h < 1) {
        w = std::max(1, w);
        h = std::max(1, h);
    }
    _output = {w, h};
    _viewport = {0, 0, w, h};
    if (!_letterbox)
        return;
    // Each is the side the area would have if it filled the other one. Output 1920x1080: fitW is
    // 608, so the area starts at x 656 with bars left and right. Output 1080x2400: fitW is 1350
    // and does not fit, fitH is 1920, so it starts at y 240.
    const int fitW = static_cast<int>(std::lround(h * LAYOUT_ASPECT));
    const int fitH = static_cast<int>(std::lround(w / LAYOUT_ASPECT));
    // A pixel of difference is rounding, not another aspect.
    if (fitW < w - 1)
        _viewport = {(w - fitW) / 2, 0, fitW, h};
    else if (fitH < h - 1)
        _viewport = {0, (h - fitH) / 2, w, fitH};
}

// Scales to output pixels first, since the viewport offset is in those. With density 2 and the
// viewport at x 656, window point (400, 100) becomes (144, 200). Points over the bars come out
// negative or beyond ScreenSize.
Vec2 Renderer::WindowToScreen(Vec2 windowPoint) const {
    const float density = PixelDensity();
    return {windowPoint.x * density - _viewport.x, windowPoint.y * density - _viewport.y};
}

void Renderer::UpdateScreen(World& world) {
    UpdateOutputSize();
    auto& uiScreen = ui::UiScreen::Of(world);
    if (uiScreen.Size() != ScreenSize())
        uiScreen.SetSize(ScreenSize());
}

// The returned list is the renderer's own and is refilled by the next BuildFrame or Render. The
// screen update comes first so that the interface and the builder work with the same size.
const DrawList& Renderer::BuildFrame(World& world) {
    UpdateScreen(world);
    _list.Clear();
    _builder->Build(world, ScreenSize(), _list);
    return _list;
}

void Renderer::Render(World& world) {
    BuildFrame(world);
    SDL_Renderer* r = _renderer.get();
    // The clear paints the whole output in the bar colour; the background then covers just the
    // viewport, and what stays visible around it is the bars.
    SDL_RenderSetViewport(r, nullptr);
    SDL_RenderSetClipRect(r, nullptr);
    const SDL_Color bars = DrawList::ToSdl(_barColor);
    SDL_SetRenderDrawColor(r, bars.r, bars.g, bars.b, 255);
    SDL_RenderClear(r);
    // From here SDL counts coordinates from the viewport's corner, the same origin WindowToScreen
    // uses.
    SDL_RenderSetViewport(r, &_viewport);
    const Camera* camera = Camera::Main(world);
    const SDL_Color background = DrawList::ToSdl(camera ? camera->BackgroundColor() : Color::Black());
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, background.r, background.g, background.b, 255);
    SDL_RenderFillRect(r, nullptr);
    _list.Execute(r, _target == Target::Headless ? _surface.get() : nullptr);
    SDL_RenderSetViewport(r, nullptr);
    _textures->EndFrame();
    _texts->EndFrame();
    _frameDrawn = true;
}

void Renderer::Flush() {
    SDL_RenderFlush(_renderer.get());
}

// Headless, _frameDrawn stays set because the surface keeps its pixels, so a screenshot still
// works afterwards. A window's back buffer is not dependable once presented, so there the flag is
// cleared.
void Renderer::Present() {
    if (_target == Target::Headless) {
        Flush();
        return;
    }
    SDL_RenderPresent(_renderer.get());
    _frameDrawn = false;
    // Vsync paces on its own unless a rate is asked for; without it we hold frames to the target rate.
    const int rate = platform::Application::TargetFrameRate();
    // A requested rate wins even with vsync; with no request, vsync gives 0, meaning no waiting,
    // and its absence gives 60.
    const int fps = rate > 0 ? rate : (_vsync ? 0 : 60);
    const uint64_t now = SDL_GetPerformanceCounter(), freq = SDL_GetPerformanceFrequency();
    // Zero marks the first Present, which has no earlier frame to measure from. At 60 fps with 10
    // ms elapsed, about 6.67 ms remain and the cast shortens the delay to 6 ms.
    if (fps > 0 && _lastPresent != 0) {
        const double elapsed = static_cast<double>(now - _lastPresent) / freq;
        const double wait = 1.0 / fps - elapsed;
        if (wait > 0.001)
            SDL_Delay(static_cast<Uint32>(wait * 1000));
    }
    // Read again after the delay, so the next interval does not include this wait.
    _lastPresent = SDL_GetPerformanceCounter();
}

SurfacePtr Renderer::ReadPixels() {
    if (!_frameDrawn)
        return nullptr;
    SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, _output.w, _output.h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!out)
        return nullptr;
    if (SDL_RenderReadPixels(_renderer.get(), nullptr, SDL_PIXELFORMAT_ARGB8888, out->pixels, out->pitch) !=
        0)
        return nullptr;
    return out;
}

bool Renderer::Screenshot(const std::filesystem::path& file, std::string* whyNot) {
    // Always returns false, so callers can report and leave in one statement. `whyNot` may be null
    // and is left untouched on success.
    auto fail = [&](std::string reason) {
        if (whyNot)
            *whyNot = "screenshot " + file.string() + ": " + reason;
        return false;
    };
    if (!_frameDrawn)
        return fail("no frame drawn since the last Present");
    SurfacePtr pixels = ReadPixels();
    if (!pixels)
        return fail(std::string("cannot read the frame: ") + SDL_GetError());
    // Frames are opaque; the PNG says so.
    for (int y = 0; y < pixels->h; ++y) {
        // Rows are stepped by pitch, in bytes, since a surface row may be longer than its pixels.
        auto* row =
            reinterpret_cast<uint32_t*>(static_cast<unsigned char*>(pixels->pixels) + y * pixels->pitch);
        for (int x = 0; x < pixels->w; ++x)
            row[x] |= 0xFF000000u;
    }
    // A directory error is not reported here; the save below then fails and gives the reason.
    std::error_code ec;
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path(), ec);
    if (IMG_SavePNG(pixels.get(), file.c_str()) != 0)
        return fail(std::string("cannot write: ") + IMG_GetError());
    return true;
}

// The new surface is made before anything is released, so a bad size or failed allocation leaves
// the current frame usable. References obtained earlier from Textures, Texts or LastFrameStats end
// here, as those objects are rebuilt.
void Renderer::Resize(int width, int height) {
    if (_target != Target::Headless)
        throw std::logic_error("Renderer::Resize: a window is resized by its user");
    CheckSize(width, height);
    // The software renderer is bound to its surface: make both anew, and the textures with them.
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface)
        throw RendererError(RendererError::Kind::Failed,
                            std::string("renderer: no surface: ") + SDL_GetError());
    _builder.reset();
    _texts.reset();
    _textures.reset();
    _renderer.reset(SDL_CreateSoftwareRenderer(surface.get()));
    // The old surface is freed only now, after the renderer bound to it has been replaced.
    _surface = std::move(surface);
    if (!_renderer)
        throw RendererError(RendererError::Kind::Failed,
                            std::string("renderer: no software renderer: ") + SDL_GetError());
    _frameDrawn = false;
    Initialise();
}

std::optional<WindowEvent> Renderer::HandleEvent(const SDL_Event& event) {
    if (!_window || event.type != SDL_WINDOWEVENT || event.window.windowID != SDL_GetWindowID(_window.get()))
        return std::nullopt;
    switch (event.window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        UpdateOutputSize();
        // Reports output pixels, not the window units carried by SDL's event.
        return WindowEvent{WindowEvent::Kind::Resized, _output.w, _output.h};
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
        return WindowEvent{WindowEvent::Kind::Hidden};
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
        return WindowEvent{WindowEvent::Kind::Shown};
    case SDL_WINDOWEVENT_CLOSE:
        return WindowEvent{WindowEvent::Kind::CloseRequested};
    default:
        return std::nullopt;
    }
}

} // namespace engine::render
