// Headless frames of world sprites: placement through the camera, sorting, tint, rotation, letterboxing.
#include "RenderFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UiScreen.h"

#include <SDL_image.h>
#include <cstring>
#include <unistd.h>

using namespace engine;
using namespace engine::render;
using namespace engine::render::testing;

namespace {

// Draws world sprites into a headless frame and reads single pixels back. Tests place pictures
// with Sprite, draw, and look at world positions with At, which repeats the camera's mapping by
// hand and so depends on the sizes below.
class WorldRenderTest : public RenderTest {
protected:
    World world;
    // 540x960 with 8 units above and below the centre: 60 pixels per unit, world (0,0) at (270, 480).
    static constexpr float PPU = 60;
    // The mapping in At holds for this frame size with this camera: 960 / (2 * 8) = 60 pixels per
    // unit.
    std::unique_ptr<Renderer> renderer = Renderer::CreateHeadless(540, 960);
    Camera& camera = world.CreateObject("Main Camera").AddComponent<Camera>(8.0f);

    void SetUp() override {
        RenderTest::SetUp();
        // Not black, so that background can be told from letterbox bars, and unlike any sprite
        // colour used here.
        camera.SetBackgroundColor(Color::FromRGBA8(10, 20, 30));
    }

    // Creates an object named after its picture, with a sprite from the Sprites folder. Objects
    // are created in call order, which decides what lies on top when layer and order are equal.
    SpriteRenderer& Sprite(const char* picture, Vec3 position, const char* layer = "Default", int order = 0,
                           GameObject* parent = nullptr) {
        auto& object = world.CreateObject(picture, parent);
        object.SetPosition(position);
        auto& s = object.AddComponent<SpriteRenderer>(SpriteLibrary::Load("Sprites", picture));
        s.SetSortingLayer(layer);
        s.SetSortingOrder(order);
        return s;
    }

    static Rgba At(const SurfacePtr& frame, Vec2 world) {
        // World y points up and frame rows count down, hence the minus. World (-2, 3) is pixel
        // (270 - 120, 480 - 180) = (150, 300).
        return PixelAt(*frame, static_cast<int>(270 + world.x * PPU), static_cast<int>(480 - world.y * PPU));
    }
};

const Rgba BACKGROUND{10, 20, 30};
const Rgba WORLD_RED{255, 0, 0}, WORLD_BLUE{0, 0, 255}, WORLD_WHITE{255, 255, 255};

} // namespace

TEST_F(WorldRenderTest, SpritesSitAtTheCentreOfTheirCellsOfTheBoard) {
    // The board's cells: (r, c) centred at (c - 3, 2.5 - r); a cell sprite is one unit.
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 7; ++c)
            Sprite((r + c) % 2 ? "Red" : "Blue", {c - 3.0f, 2.5f - r, 0});
    // Cell (0, 0) is centred at world (-3, 2.5), pixel (90, 330). Seven columns take 420 of the
    // 540 pixels, so the whole board is in view.
    SurfacePtr frame = Frame(*renderer, world);
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 7; ++c) {
            const Vec2 centre{c - 3.0f, 2.5f - r};
            // Neighbouring cells differ in colour, so a sprite that is one cell off, or too large,
            // shows up as the wrong colour.
            const Rgba want = (r + c) % 2 ? WORLD_RED : WORLD_BLUE;
            EXPECT_EQ(At(frame, centre), want) << r << "," << c;
            // 0.4 units off the centre is still the same cell.
            EXPECT_EQ(At(frame, centre + Vec2{0.4f, -0.4f}), want) << r << "," << c;
        }
    EXPECT_EQ(At(frame, {0, 4}), BACKGROUND); // above the board
    // 6 * 7 = 42, one sprite for each cell.
    EXPECT_EQ(renderer->LastFrameStats().sprites, 42);
}

TEST_F(WorldRenderTest, SortsByLayerThenOrderThenHierarchy) {
    struct Case {
        const char* name;
        const char *layerA, *layerB;
        int orderA, orderB;
        Rgba top; // A is red and created first, B is blue
    };
    // Red is created first, so where neither layer nor order decides, blue wins. Every case where
    // red must win therefore needs the layer or the order to overrule the hierarchy.
    const Case cases[] = {
        {"same layer and order: later in hierarchy on top", "Piece", "Piece", 0, 0, WORLD_BLUE},
        {"higher order on top", "Piece", "Piece", 5, 1, WORLD_RED},
        {"later layer beats order", "Arrow", "Piece", 0, 100, WORLD_RED},
        {"Tutorial above UI", "Tutorial", "UI", 0, 0, WORLD_RED},
        {"Default is at the back", "Default", "FieldBackground", 9, 0, WORLD_BLUE},
    };
    for (const auto& c : cases) {
        // A new world for each case, so no sprites of an earlier case lie over the two being
        // compared.
        World w;
        auto& cam = w.CreateObject("Camera").AddComponent<Camera>(5.0f);
        (void)cam;
        // No position is set: both pictures lie on the origin and cover each other fully, so the
        // middle pixel of the frame shows the upper one. That pixel is the origin whatever the
        // camera's size, which is why a different size does no harm here.
        auto make = [&](const char* picture, const char* layer, int order) {
            auto& o = w.CreateObject(picture);
            auto& s = o.AddComponent<SpriteRenderer>(SpriteLibrary::Load("Sprites", picture));
            s.SetSortingLayer(layer);
            s.SetSortingOrder(order);
        };
        // Red has to come first, as the expected colours assume.
        make("Red", c.layerA, c.orderA);
        make("Blue", c.layerB, c.orderB);
        SurfacePtr frame = Frame(*renderer, w);
        EXPECT_EQ(PixelAt(*frame, 270, 480), c.top) << c.name;
    }
    // A layer name that is not known is refused with an exception instead of falling back to a
    // default.
    EXPECT_THROW(Sprite("Red", {}).SetSortingLayer("Board"), std::invalid_argument);
}

TEST_F(WorldRenderTest, TintAlphaScaleRotationAndFlip) {
    // All the variations go into one frame, at positions far enough apart that no sprite covers a
    // point checked for another.
    auto& tinted = Sprite("White", {-2, 3, 0});
    tinted.SetColor(Color(1, 0.5f, 0, 1));
    auto& faded = Sprite("Red", {0, 3, 0});
    faded.SetAlpha(0.5f);
    // A 2 x 0.5 bar turned a quarter stands upright.
    auto& bar = Sprite("Bar", {2, 2.5f, 0});
    // Upright, the bar covers x 1.75..2.25 and y 1.5..3.5. Without the turn it would miss (2, 3.3)
    // and cover (2.5, 2.5), the two points checked below.
    bar.GetGameObject().SetRotation(90);
    // Scaled by a parent: a unit picture three units wide.
    auto& parent = world.CreateObject("Parent");
    // The child covers x -1.5..1.5 instead of -0.5..0.5, so the points at 1.3 on both sides show
    // the parent's scale.
    parent.SetLocalScale({3, 1, 1});
    Sprite("Blue", {0, -3, 0}, "Default", 0, &parent);
    // Pivoted at its lower-left corner and flipped: it extends to the left of its position.
    auto& pivoted = Sprite("Pivoted", {0, 0, 0});
    // Flipping mirrors about the pivot, not about the middle of the picture: x 0..2 becomes -2..0.
    pivoted.SetFlipX(true);
    auto& hidden = Sprite("Red", {3, -3, 0});
    hidden.SetEnabled(false);

    SurfacePtr frame = Frame(*renderer, world);
    // Tint multiplies the channels: white times (1, 0.5, 0) gives (255, 128, 0) after rounding.
    EXPECT_TRUE(Near(At(frame, {-2, 3}), {255, 128, 0}));
    // Half of each: red (255 + 10) / 2 = 132, green (0 + 20) / 2 = 10, blue (0 + 30) / 2 = 15.
    EXPECT_TRUE(Near(At(frame, {0, 3}), {(255 + 10) / 2, 10, 15}, 3)); // half red over the background
    EXPECT_EQ(At(frame, {2, 3.3f}), (Rgba{0, 255, 0}));                // up the turned bar
    EXPECT_EQ(At(frame, {2.5f, 2.5f}), BACKGROUND);                    // beside it
    EXPECT_EQ(At(frame, {1.3f, -3}), WORLD_BLUE);
    EXPECT_EQ(At(frame, {-1.3f, -3}), WORLD_BLUE);
    EXPECT_EQ(At(frame, {-1, 1}), (Rgba{255, 0, 255})); // flipped to the left, two units high
    EXPECT_EQ(At(frame, {1, 1}), BACKGROUND);
    EXPECT_EQ(At(frame, {3, -3}), BACKGROUND); // disabled
}

TEST_F(WorldRenderTest, TurnsKeepThePictureTheRightWayRound) {
    // TwoTone.svg: red top half, blue bottom half. World rotation is anticlockwise.
    struct Case {
        float rotation;
        bool flipY;
        Vec2 redSide; // unit direction from the centre where red shows
    };
    // The flip applies to the picture before the turn. For 90 with flipY, red first moves from the
    // top to the bottom, (0, -1), and a quarter turn anticlockwise then takes it to the right, (1,
    // 0). Turning first and flipping afterwards would leave it on the left.
    const Case cases[] = {{0, false, {0, 1}},        {90, false, {-1, 0}}, {-90, false, {1, 0}},
                          {180, false, {0, -1}},     {90, true, {1, 0}},   {270, true, {-1, 0}},
                          {45, false, {-0.7f, 0.7f}}};
    auto& s = Sprite("TwoTone", {0, 0, 0});
    s.SetSize(Vec2{2, 2});
    for (const auto& c : cases) {
        // Both values are set in every case, because the sprite is shared and would keep those of
        // the case before.
        s.GetGameObject().SetRotation(c.rotation);
        s.SetFlipY(c.flipY);
        SurfacePtr frame = Frame(*renderer, world);
        // The picture reaches 1 unit from its centre, so 0.6 lies well inside either half, away
        // from the seam and the edge. Checking both sides tells a turn the wrong way from a
        // picture that is missing.
        EXPECT_EQ(At(frame, c.redSide * 0.6f), WORLD_RED) << c.rotation << " " << c.flipY;
        EXPECT_EQ(At(frame, c.redSide * -0.6f), WORLD_BLUE) << c.rotation << " " << c.flipY;
    }
}

TEST_F(WorldRenderTest, SteadySizesGetExactTexturesAndAnimatedOnesReuseBuckets) {
    auto& s = Sprite("Disc", {0, 0, 0});
    s.SetSize(Vec2{1.3f, 1.3f}); // 78 pixels: bucket 80
    auto& cache = renderer->Textures();
    // Three equal frames in a row: the first draws the bucket size, the second sees the size
    // unchanged and adds the exact one, the third finds it in the cache.
    Frame(*renderer, world);
    EXPECT_EQ(cache.Misses(), 1u); // the bucket
    Frame(*renderer, world);
    EXPECT_EQ(cache.Misses(), 2u); // steady: the exact size
    SurfacePtr steady = Frame(*renderer, world);
    EXPECT_EQ(cache.Misses(), 2u);
    // The bucket texture stays beside the exact one.
    EXPECT_EQ(cache.Count(), 2u);
    EXPECT_EQ(At(steady, {0, 0}), (Rgba{255, 128, 0}));

    // Growing every frame for half a second: only the buckets passed through are rasterised.
    for (int i = 0; i < 30; ++i) {
        // Grows from 78 pixels to 78 * (1 + 29/30), about 153. The new buckets on the way are 88,
        // 96, 104, 112, 120, 128, 144 and 160, which gives the 8 below; 80 is already cached.
        s.GetGameObject().SetLocalScale({1 + i / 30.0f, 1 + i / 30.0f, 1});
        Frame(*renderer, world);
    }
    EXPECT_LE(cache.Misses(), 2u + 8u);
}

TEST_F(WorldRenderTest, LetterboxesOutputsThatAreNot9By16) {
    struct Case {
        int w, h;
        SDL_Rect viewport;
    };
    // 1000 high allows 1000 * 9 / 16 = 562.5, rounded to 563 wide, and leaves 437 for the bars,
    // 218 of it on the left. 540 wide allows 960 high and leaves 240, so 120 above.
    const Case cases[] = {
        {1000, 1000, {218, 0, 563, 1000}}, // wider: bars left and right
        {540, 1200, {0, 120, 540, 960}},   // taller: bars above and below
        {541, 960, {0, 0, 541, 960}},      // a pixel off is rounding, not another aspect
    };
    // The camera shows 9 x 16 units at this aspect, so 20 x 20 fills the viewport and any other
    // colour inside it is an error.
    Sprite("Red", {0, 0, 0}).SetSize(Vec2{20, 20}); // covers the whole area
    for (const auto& c : cases) {
        renderer->Resize(c.w, c.h);
        SurfacePtr frame = Frame(*renderer, world);
        const SDL_Rect v = renderer->Viewport();
        EXPECT_EQ(v.x, c.viewport.x);
        EXPECT_EQ(v.y, c.viewport.y);
        EXPECT_EQ(v.w, c.viewport.w);
        EXPECT_EQ(v.h, c.viewport.h);
        // The UI is laid out in the viewport, without the bars, so its screen size is smaller than
        // the output when there are any.
        EXPECT_EQ(ui::UiScreen::Of(world).Size(), Vec2(static_cast<float>(v.w), static_cast<float>(v.h)));
        EXPECT_EQ(PixelAt(*frame, v.x + v.w / 2, v.y + v.h / 2), WORLD_RED);
        // Together with the opposite corner below, this shows that the picture reaches the very
        // edge of the viewport.
        EXPECT_EQ(PixelAt(*frame, v.x, v.y), WORLD_RED);
        EXPECT_EQ(PixelAt(*frame, v.x + v.w - 1, v.y + v.h - 1), WORLD_RED);
        // A bar exists on this side only if the viewport starts after column 0; its last column
        // must be black, not the camera's background.
        if (v.x > 0) {
            EXPECT_EQ(PixelAt(*frame, v.x - 1, c.h / 2), (Rgba{0, 0, 0}));
        }
        if (v.y > 0) {
            EXPECT_EQ(PixelAt(*frame, c.w / 2, v.y - 1), (Rgba{0, 0, 0}));
        }
    }
    // The same square output as in the first case, now without bars: column 5 was inside the left
    // bar before and shows the sprite now.
    renderer->Resize(1000, 1000);
    renderer->SetLetterbox(false);
    SurfacePtr frame = Frame(*renderer, world);
    EXPECT_EQ(renderer->Viewport().w, 1000);
    EXPECT_EQ(PixelAt(*frame, 5, 500), WORLD_RED);
}

TEST_F(WorldRenderTest, ScreenshotsArePngsOfTheFrameAndIdenticalAcrossRuns) {
    // Turned by 0, 17, 34, 51 and 68 degrees, so the frames compared below contain slanted,
    // blended edges and not just flat areas.
    for (int i = 0; i < 5; ++i)
        Sprite(i % 2 ? "Disc" : "Bar", {i - 2.0f, i * 0.5f - 1, 0}).GetGameObject().SetRotation(i * 17.0f);
    // The process id keeps test runs going on at the same time out of each other's folder.
    const auto dir =
        std::filesystem::temp_directory_path() / ("edgewise-render-" + std::to_string(::getpid()));
    std::string whyNot;
    // Has to be tried before the first Frame call, while there is nothing to save.
    EXPECT_FALSE(renderer->Screenshot(dir / "none.png", &whyNot)); // nothing drawn yet
    EXPECT_NE(whyNot.find("no frame"), std::string::npos) << whyNot;

    SurfacePtr first = Frame(*renderer, world);
    // Nothing in the test creates the folder, so Screenshot has to do it.
    ASSERT_TRUE(renderer->Screenshot(dir / "a.png", &whyNot)) << whyNot;
    SurfacePtr loaded(IMG_Load((dir / "a.png").c_str()));
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // A loaded PNG may come in another pixel layout; converted, it can be read with PixelAt like
    // the frame.
    SurfacePtr argb(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    ASSERT_EQ(argb->w, 540);
    ASSERT_EQ(argb->h, 960);
    for (auto [x, y] : {std::pair{270, 480}, {10, 10}, {100, 500}, {400, 300}})
        EXPECT_EQ(PixelAt(*argb, x, y), PixelAt(*first, x, y));

    // A second renderer draws the same bytes.
    auto other = Renderer::CreateHeadless(540, 960);
    SurfacePtr second = Frame(*other, world);
    // The comparison below runs over pitch * h bytes of both buffers, so their rows must have the
    // same length.
    ASSERT_EQ(first->pitch, second->pitch);
    EXPECT_EQ(std::memcmp(first->pixels, second->pixels, static_cast<size_t>(first->pitch) * first->h), 0);
    std::filesystem::remove_all(dir);
}

TEST(RendererTargets, BadSizesAndMissingDisplaysAreClearErrors) {
    EXPECT_THROW(Renderer::CreateHeadless(0, 100), RendererError);
    auto headless = Renderer::CreateHeadless(90, 160);
    EXPECT_EQ(headless->GetTarget(), Renderer::Target::Headless);
    EXPECT_EQ(headless->DriverName(), "software");
    EXPECT_EQ(headless->OutputSize(), (PixelSize{90, 160}));
    // Headless output has no window scaling, so a point comes back unchanged.
    EXPECT_EQ(headless->WindowToScreen({45, 80}), Vec2(45, 80));
    EXPECT_FALSE(headless->HandleEvent(SDL_Event{}).has_value());
    // With any of these set a real window might open, so the error can be expected only without
    // them.
    if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY") && !SDL_getenv("SDL_VIDEODRIVER")) {
        try {
            Renderer::CreateWindow("test", 90, 160);
            // Reached only if CreateWindow did not throw.
            ADD_FAILURE() << "a window opened without a display";
        } catch (const RendererError& e) {
            EXPECT_EQ(e.GetKind(), RendererError::Kind::NoDisplay) << e.what();
        }
    }
}

TEST(RendererTargets, AWindowOnAnExplicitlyChosenOffscreenDriverDrawsTheSameFrame) {
    // Asking for SDL's offscreen driver by name is how a window is opened without a display.
    const char* previous = SDL_getenv("SDL_VIDEODRIVER");
    // Copied at once, because setenv may invalidate the pointer from getenv. Unset and empty are
    // both kept as an empty string, and the variable is then unset at the end.
    const std::string saved = previous ? previous : "";
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // No GL: its libraries are loaded and dropped with the video subsystem, which sanitizers take for leaks.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // A plain TEST has no fixture to point the library at the test pictures, so the root is set
    // here and reset at the end.
    platform::Resources::SetRoot(std::string(EDGEWISE_TEST_DATA_DIR) + "/render/data");
    {
        // The inner block destroys the world and the window before the hints and the driver
        // variable are put back.
        std::unique_ptr<Renderer> window;
        try {
            window = Renderer::CreateWindow("Edgewise test", 270, 480);
        } catch (const RendererError& e) {
            GTEST_SKIP() << "no offscreen video driver: " << e.what();
        }
        EXPECT_EQ(window->GetTarget(), Renderer::Target::Window);
        EXPECT_EQ(window->WindowSize(), (PixelSize{270, 480}));
        EXPECT_EQ(window->OutputSize(), (PixelSize{270, 480}));
        EXPECT_FLOAT_EQ(window->PixelDensity(), 1);

        World world;
        world.CreateObject("Camera").AddComponent<Camera>(8.0f);
        world.CreateObject("Red").AddComponent<SpriteRenderer>(SpriteLibrary::Load("Sprites", "Red"));
        window->Render(world);
        SurfacePtr frame = window->ReadPixels();
        ASSERT_NE(frame, nullptr);
        // 480 / 16 = 30 pixels per unit, so the red unit covers rows 225 to 255 around the centre
        // (135, 240). Row 200 in the next check is above it and shows the black background.
        EXPECT_EQ(PixelAt(*frame, 135, 240), (Rgba{255, 0, 0}));
        EXPECT_EQ(PixelAt(*frame, 135, 200), (Rgba{0, 0, 0}));
        window->Present();
        std::string whyNot;
        // The message names no frame: pixels must be read between Render and Present, as
        // ReadPixels does above.
        EXPECT_FALSE(window->Screenshot("unused.png", &whyNot)); // the frame is gone once presented

        // Window events of this window become the game's events.
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        // Events are matched by window id, so a made-up event has to carry the real one.
        event.window.windowID = SDL_GetWindowID(window->SdlWindow());
        const std::pair<Uint8, WindowEvent::Kind> kinds[] = {
            {SDL_WINDOWEVENT_MINIMIZED, WindowEvent::Kind::Hidden},
            {SDL_WINDOWEVENT_HIDDEN, WindowEvent::Kind::Hidden},
            {SDL_WINDOWEVENT_RESTORED, WindowEvent::Kind::Shown},
            {SDL_WINDOWEVENT_CLOSE, WindowEvent::Kind::CloseRequested}};
        for (auto [sdl, kind] : kinds) {
            event.window.event = sdl;
            auto e = window->HandleEvent(event);
            ASSERT_TRUE(e.has_value());
            EXPECT_EQ(e->kind, kind);
        }
        // An id that belongs to no window of this renderer: the event is ignored, although its
        // kind is one that was accepted a moment ago.
        event.window.windowID += 1000; // another window
        EXPECT_FALSE(window->HandleEvent(event).has_value());
    }
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, nullptr);
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, nullptr);
    if (saved.empty())
        unsetenv("SDL_VIDEODRIVER");
    else
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    platform::Resources::SetRoot({});
    // The library's cache outlives the test; emptying it keeps sprites loaded from this root from
    // reaching later tests.
    SpriteLibrary::Clear();
}
