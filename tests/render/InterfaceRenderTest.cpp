// Headless frames of the user interface: hierarchy and canvas order, control-group alpha, clipping of
// scroll views, 9-patch and filled images, the scaler's width-or-height match.
#include "RenderFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ControlGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

using namespace engine;
using namespace engine::render;
using namespace engine::render::testing;

namespace {

const Rgba BLACK{0, 0, 0}, RED{255, 0, 0}, BLUE{0, 0, 255}, WHITE{255, 255, 255}, GREEN{0, 255, 0};

class InterfaceRenderTest : public RenderTest {
protected:
    World world;
    // Half the reference resolution: one output pixel per two reference pixels.
    std::unique_ptr<Renderer> renderer = Renderer::CreateHeadless(540, 960);
    GameObject& canvasObject = MakeCanvas("Canvas", 0);

    GameObject& MakeCanvas(const char* name, int order) {
        auto& o = world.CreateObject(name);
        ui::RectTransform::Ensure(o);
        o.AddComponent<ui::Canvas>().SetSortingOrder(order);
        o.AddComponent<ui::CanvasScaler>();
        return o;
    }

    // An element centred on `centre` (reference pixels from the canvas centre) of `size`.
    ui::RectTransform& Element(const char* name, GameObject& parent, Vec2 centre, Vec2 size) {
        auto& o = world.CreateObject(name, &parent);
        auto& rt = ui::RectTransform::Ensure(o);
        rt.SetAnchoredPosition(centre);
        rt.SetSizeDelta(size);
        return rt;
    }

    ui::Image& Picture(const char* name, GameObject& parent, Vec2 centre, Vec2 size, std::string sprite,
                       Color color = Color::White()) {
        auto& image = Element(name, parent, centre, size).GetGameObject().AddComponent<ui::Image>();
        image.SetSprite(std::move(sprite));
        image.SetColor(color);
        return image;
    }

    // The output pixel at a point given in reference pixels from the canvas centre.
    static Rgba At(const SurfacePtr& frame, Vec2 fromCentre) {
        return PixelAt(*frame, static_cast<int>(270 + fromCentre.x / 2),
                       static_cast<int>(480 - fromCentre.y / 2));
    }
};

} // namespace

TEST_F(InterfaceRenderTest, DrawsInHierarchyOrderAboveTheWorldAndByCanvasOrder) {
    // The world below: a camera and a sprite filling the screen.
    world.CreateObject("Camera").AddComponent<Camera>(5.0f);
    world.CreateObject("Back")
        .AddComponent<SpriteRenderer>(SpriteLibrary::Load("Sprites", "White"))
        .SetSize(Vec2{20, 20});

    Picture("Plain", canvasObject, {0, 0}, {400, 400}, "", Color(1, 0, 0)); // no sprite: a colour box
    auto& blue = Picture("Blue", canvasObject, {200, 0}, {400, 400}, "Sprites/Blue");
    SurfacePtr frame = Frame(*renderer, world);
    EXPECT_EQ(At(frame, {-150, 0}), RED);
    EXPECT_EQ(At(frame, {100, 0}), BLUE);  // the later sibling is on top
    EXPECT_EQ(At(frame, {0, 400}), WHITE); // the world shows where there is no interface
    EXPECT_EQ(renderer->LastFrameStats().images, 2);

    blue.GetGameObject().SetAsFirstSibling();
    frame = Frame(*renderer, world);
    EXPECT_EQ(At(frame, {100, 0}), RED);

    // A canvas with a higher sorting order draws over one made earlier.
    auto& top = MakeCanvas("Top", 5);
    Picture("Green", top, {0, 0}, {100, 100}, "", Color(0, 1, 0));
    auto& bottom = MakeCanvas("Bottom", -5);
    Picture("Hidden", bottom, {-150, 0}, {50, 50}, "", Color(0, 1, 0));
    frame = Frame(*renderer, world);
    EXPECT_EQ(At(frame, {0, 0}), GREEN);
    EXPECT_EQ(At(frame, {-150, 0}), RED);

    // Inactive objects and disabled images are not drawn.
    top.SetActive(false);
    blue.SetEnabled(false);
    frame = Frame(*renderer, world);
    EXPECT_EQ(At(frame, {0, 0}), RED);
    EXPECT_EQ(At(frame, {250, 0}), WHITE);
}

TEST_F(InterfaceRenderTest, ControlGroupAlphaMultipliesDownTheTree) {
    struct Case {
        float outer, inner, image;
        int grey; // white over black
    };
    const Case cases[] = {
        {1, 1, 1, 255}, {0.5f, 1, 1, 128}, {0.5f, 0.5f, 1, 64}, {1, 0.5f, 0.5f, 64}, {0, 1, 1, 0}};
    auto& outer = Element("Outer", canvasObject, {0, 0}, {600, 600}).GetGameObject();
    auto& inner = Element("Inner", outer, {0, 0}, {600, 600}).GetGameObject();
    auto& outerGroup = outer.AddComponent<ui::ControlGroup>();
    auto& innerGroup = inner.AddComponent<ui::ControlGroup>();
    auto& image = Picture("White", inner, {0, 0}, {200, 200}, "Sprites/White");
    for (const auto& c : cases) {
        outerGroup.SetAlpha(c.outer);
        innerGroup.SetAlpha(c.inner);
        image.SetColor(Color::White().WithAlpha(c.image));
        SurfacePtr frame = Frame(*renderer, world);
        EXPECT_TRUE(Near(At(frame, {0, 0}), {c.grey, c.grey, c.grey}, 2))
            << c.outer << " " << c.inner << " " << c.image;
    }
}

TEST_F(InterfaceRenderTest, ScrollViewsClipToTheirViewport) {
    // A 400x400 viewport with a mask; its content is a wide strip scrolled to the right.
    auto& viewport = Element("Viewport", canvasObject, {0, 0}, {400, 400});
    viewport.GetGameObject().AddComponent<ui::RectMask>();
    auto& content = Element("Content", viewport.GetGameObject(), {-150, 0}, {1000, 200});
    auto& strip = Picture("Strip", content.GetGameObject(), {0, 0}, {1000, 200}, "Sprites/Red");
    Picture("Outside", canvasObject, {-400, 300}, {100, 100}, "", Color(0, 0, 1));
    SurfacePtr frame = Frame(*renderer, world);
    EXPECT_EQ(At(frame, {-190, 0}), RED);
    EXPECT_EQ(At(frame, {190, 0}), RED);
    EXPECT_EQ(At(frame, {-250, 0}), BLACK); // the strip goes on outside the viewport, unseen
    EXPECT_EQ(At(frame, {250, 0}), BLACK);
    EXPECT_EQ(At(frame, {0, 150}), BLACK);   // above the strip, inside the viewport
    EXPECT_EQ(At(frame, {-400, 300}), BLUE); // masks clip only their own subtree

    // Scrolled out of the viewport altogether: nothing shows.
    content.SetAnchoredPosition({0, 500});
    frame = Frame(*renderer, world);
    EXPECT_EQ(At(frame, {0, 0}), BLACK);
    (void)strip;
}

TEST_F(InterfaceRenderTest, SlicedImagesKeepTheirBordersAndFilledImagesShowTheirAmount) {
    // Panel.svg: a 10 px blue frame around white, sliced 20 px in. At 600x300 reference pixels sliced,
    // the frame stays 10 reference pixels wide; stretched, it would be 60 wide and 30 high.
    struct Case {
        ui::Image::Type type;
        Rgba at30, at150;
    };
    const Case slices[] = {{ui::Image::Type::Sliced, WHITE, WHITE}, {ui::Image::Type::Simple, BLUE, WHITE}};
    for (const auto& c : slices) {
        World w;
        auto& canvas = w.CreateObject("Canvas");
        ui::RectTransform::Ensure(canvas);
        canvas.AddComponent<ui::Canvas>();
        canvas.AddComponent<ui::CanvasScaler>();
        auto& o = w.CreateObject("Panel", &canvas);
        auto& rt = ui::RectTransform::Ensure(o);
        rt.SetSizeDelta({600, 300});
        auto& image = o.AddComponent<ui::Image>();
        image.SetSprite("Sprites/Panel");
        image.SetType(c.type);
        // The first frame draws nine pieces; once steady, one texture composed at the final size.
        for (int i = 0; i < 3; ++i) {
            SurfacePtr frame = Frame(*renderer, w);
            EXPECT_EQ(At(frame, {-300 + 6, 0}), BLUE);
            EXPECT_EQ(At(frame, {-300 + 30, 0}), c.at30);
            EXPECT_EQ(At(frame, {-300 + 150, 0}), c.at150);
            EXPECT_EQ(At(frame, {0, 150 - 5}), BLUE);
            EXPECT_EQ(At(frame, {0, 150 - 20}), c.type == ui::Image::Type::Sliced ? WHITE : BLUE);
        }
    }

    // Filled 200x200 images: (method, origin, amount, point that shows, point that does not).
    struct Fill {
        ui::Image::FillMethod method;
        int origin;
        float amount;
        Vec2 shown, notShown;
    };
    const Fill fills[] = {
        {ui::Image::FillMethod::Horizontal, 0, 0.5f, {-50, 0}, {50, 0}},
        {ui::Image::FillMethod::Horizontal, 1, 0.25f, {80, 0}, {20, 0}},
        {ui::Image::FillMethod::Vertical, 0, 0.25f, {0, -80}, {0, -20}},
        {ui::Image::FillMethod::Vertical, 1, 0.5f, {0, 50}, {0, -50}},
        // From the top, clockwise: a quarter is the upper-right quadrant.
        {ui::Image::FillMethod::Radial360, 2, 0.25f, {50, 50}, {-50, 50}},
        {ui::Image::FillMethod::Radial360, 2, 0.25f, {50, 50}, {50, -50}},
        // Three quarters from the bottom, clockwise: everything but the lower-right quadrant.
        {ui::Image::FillMethod::Radial360, 0, 0.75f, {-60, 60}, {60, -60}},
        {ui::Image::FillMethod::Radial360, 0, 0.75f, {-60, -60}, {60, -60}},
    };
    auto& filled = Picture("Filled", canvasObject, {0, 0}, {200, 200}, "Sprites/White");
    filled.SetType(ui::Image::Type::Filled);
    for (const auto& f : fills) {
        filled.SetFillMethod(f.method);
        filled.SetFillOrigin(f.origin);
        filled.SetFillAmount(f.amount);
        SurfacePtr frame = Frame(*renderer, world);
        EXPECT_EQ(At(frame, f.shown), WHITE)
            << static_cast<int>(f.method) << " " << f.origin << " " << f.amount;
        EXPECT_EQ(At(frame, f.notShown), BLACK)
            << static_cast<int>(f.method) << " " << f.origin << " " << f.amount;
    }
}

TEST_F(InterfaceRenderTest, TurnedImagesAndMissingSprites) {
    auto& spinner = Picture("Spinner", canvasObject, {0, 0}, {200, 200}, "Sprites/Red");
    spinner.GetGameObject().SetLocalRotation(45);
    Picture("Missing", canvasObject, {0, 500}, {200, 200}, "Sprites/NoSuchPicture");
    SurfacePtr frame = Frame(*renderer, world);
    EXPECT_EQ(At(frame, {0, 130}), RED);   // a corner of the turned square, outside the unturned one
    EXPECT_EQ(At(frame, {90, 90}), BLACK); // an unturned corner
    EXPECT_TRUE(Near(At(frame, {-98, 500}), {255, 0, 255}, 2)); // the placeholder's magenta outline
}

TEST_F(InterfaceRenderTest, ScalerMatchesWidthOrHeight) {
    // A square output without bars: the canvas scales by its width (1000 / 1080) or its height (1000 / 1920).
    renderer->Resize(1000, 1000);
    renderer->SetLetterbox(false);
    auto& corner = Element("Corner", canvasObject, {100, -100}, {200, 200});
    corner.SetAnchors({0, 1}, {0, 1});
    corner.GetGameObject().AddComponent<ui::Image>().SetColor(Color(0, 1, 0));
    auto* scaler = canvasObject.GetComponent<ui::CanvasScaler>();
    scaler->SetMatchWidthOrHeight(0);
    SurfacePtr frame = Frame(*renderer, world);
    EXPECT_EQ(PixelAt(*frame, 150, 150), GREEN); // 200 * 0.926 = 185 pixels
    EXPECT_EQ(PixelAt(*frame, 190, 150), BLACK);
    scaler->SetMatchWidthOrHeight(1);
    frame = Frame(*renderer, world);
    EXPECT_EQ(PixelAt(*frame, 100, 100), GREEN); // 200 * 0.521 = 104 pixels
    EXPECT_EQ(PixelAt(*frame, 150, 150), BLACK);
}
