/*
 * Builds the shared screen and window pieces by creating objects through WidgetBuilders, adding
 * components and returning the result for the caller to adjust. The screen pieces are placed from
 * the parent's centre, while FromTop measures from a panel's top edge and carries RibbonTitle and
 * CloseButton. For a window, CanvasWindow comes first: its frame supplies the panel and title that
 * the ribbon title and close button work on. Nothing is stored between calls.
 */
#include "app/scenes/ScreenWidgets.h"

#include "app/scenes/SceneColors.h"
#include "engine/core/World.h"
#include "engine/ui/AccessibleLabel.h"
#include "engine/ui/ControlGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/shell/BackKeyTarget.h"
#include "game/shell/InitChildrenAtStart.h"
#include "game/shell/InterfaceScalerRatioSetup.h"
#include "game/shell/WidgetBuilders.h"

namespace game::ScreenWidgets {

using namespace engine;
using namespace engine::ui;
namespace wb = WidgetBuilders;

Image& Background(GameObject& parent, float bandY, float bandHeight) {
    auto& background = wb::BuildStretched(parent, "Background").GetGameObject().AddComponent<Image>();
    background.SetColor(SceneColors::TABLE);
    // Catches taps, so nothing under an opaque screen can be reached through it.
    background.SetRaycastTarget(true);
    // The band is a child of the background, so it is drawn over it. It spans the 1080 reference
    // width; the background, not the band, is what the caller gets back.
    auto& band = wb::BuildRect(background.GetGameObject(), "Band", {1080, bandHeight}, {0, bandY})
                     .GetGameObject()
                     .AddComponent<Image>();
    band.SetColor(Color::FromRGBA8(46, 66, 146));
    band.SetRaycastTarget(false);
    return background;
}

Image& Picture(GameObject& parent, const std::string& name, const std::string& sprite, Vec2 size, Vec2 at) {
    auto& image = wb::BuildRect(parent, name, size, at).GetGameObject().AddComponent<Image>();
    image.SetSprite(sprite);
    image.SetPreserveAspect(true);
    // Pictures may lie on buttons, as the tokens and stars of the mode selection do, so taps must
    // pass through them.
    image.SetRaycastTarget(false);
    return image;
}

Image& Box(GameObject& parent, const std::string& name, Vec2 size, Vec2 at, Color color,
           const std::string& slicedSprite) {
    auto& image = wb::BuildRect(parent, name, size, at).GetGameObject().AddComponent<Image>();
    image.SetColor(color);
    // An empty name leaves a plain coloured rectangle; a named sprite is sliced, so its borders
    // keep their size when the box is stretched.
    if (!slicedSprite.empty()) {
        image.SetSprite(slicedSprite);
        image.SetType(Image::Type::Sliced);
    }
    image.SetRaycastTarget(false);
    return image;
}

Label& Text(GameObject& parent, const std::string& name, const std::string& text, float fontSize, Vec2 size,
            Vec2 at, Color color, bool bold) {
    auto& label = wb::BuildLabel(parent, name, text, fontSize, size, at);
    label.SetColor(color);
    if (bold)
        label.SetFont("DejaVu Sans Bold");
    return label;
}

ButtonWithText& TextButton(GameObject& parent, const std::string& name, const std::string& text, Vec2 size,
                           Vec2 at, const std::string& sprite) {
    auto& button = wb::BuildTextButton(parent, name, text, size, at, sprite);
    if (auto* label = button.GetLabel()) {
        // One line, smaller when long.
        label->SetWrap(false);
        // The upper size is 40% of the button's height: 170 gives 68, 150 gives 60. The max keeps
        // it from falling below the lower bound on low buttons.
        label->SetBestFit(true, wb::MIN_TEXT_SIZE, std::max(wb::MIN_TEXT_SIZE, size.y * 0.40f));
        // Clear of the rim at the bottom of the button picture.
        RectTransform::Ensure(label->GetGameObject()).Stretch(28, 14, 28, 8);
    }
    return button;
}

Button& IconButton(GameObject& parent, const std::string& name, const std::string& sprite,
                   const std::string& accessibleLabel, Vec2 size, Vec2 at) {
    GameObject& object = wb::BuildRect(parent, name, size, at).GetGameObject();
    auto& image = object.AddComponent<Image>();
    image.SetSprite(sprite);
    image.SetPreserveAspect(true);
    object.AddComponent<ControlGroup>();
    object.AddComponent<AccessibleLabel>(accessibleLabel);
    return object.AddComponent<Button>();
}

Button& BackButton(GameObject& parent) {
    // In the 1080 x 1920 space the top-left corner is at (-540, 960). A 150 square centred here
    // leaves 20 free at the left and 35 at the top.
    return IconButton(parent, "BackButton", "BackButton", "Back", {BACK_BUTTON_SIDE, BACK_BUTTON_SIDE},
                      {-445, 850});
}

PopupBuilders::WindowParts CanvasWindow(World& world, const std::string& canvasName,
                                        const std::string& windowName, Vec2 panelSize, int sortingOrder,
                                        const std::string& title) {
    Canvas& canvas = wb::BuildCanvas(world, canvasName, sortingOrder);
    GameObject& container = canvas.GetGameObject();
    container.AddComponent<InterfaceScalerRatioSetup>();
    container.AddComponent<InitChildrenAtStart>();
    return PopupBuilders::BuildWindowFrame(container, windowName, panelSize, title);
}

RectTransform& FromTop(GameObject& panel, const std::string& name, Vec2 size, float x, float fromTop) {
    auto& rect = wb::BuildRect(panel, name, size);
    rect.SetAnchors({0.5f, 1}, {0.5f, 1});
    // y points up, so the distance is negated: a fromTop of 100 becomes -100 from the top edge.
    rect.SetAnchoredPosition({x, -fromTop});
    return rect;
}

Label& RibbonTitle(PopupBuilders::WindowParts& frame, const std::string& text, float fontSize, Vec2 size,
                   float fromTop) {
    GameObject& panel = *frame.panel;
    // The frame's own title is destroyed at once, so a reference taken to it earlier is no longer
    // valid, nor is frame.title until it is set again below. The frame must arrive with both its
    // panel and its title.
    panel.GetWorld().DestroyImmediate(&frame.title->GetGameObject());
    auto& title = wb::BuildLabel(FromTop(panel, "Title", size, 0, fromTop).GetGameObject(), "Text", text,
                                 fontSize, size);
    title.SetFont("DejaVu Sans Bold");
    title.SetColor(SceneColors::INK);
    frame.title = &title;
    return title;
}

Button& CloseButton(GameObject& panel, float side, float x, float fromTop) {
    GameObject& object = FromTop(panel, "BackButton", {side, side}, x, fromTop).GetGameObject();
    auto& image = object.AddComponent<Image>();
    image.SetSprite("CloseButton");
    auto& button = object.AddComponent<Button>();
    button.SetTargetGraphic(&image);
    object.AddComponent<BackKeyTarget>(); // Escape closes the window
    // The button has a picture and no caption, so this gives it a name to be found by.
    object.AddComponent<AccessibleLabel>("Close");
    return button;
}

} // namespace game::ScreenWidgets
