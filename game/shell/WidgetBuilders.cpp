/*
 * Assembles interface pieces as object trees: objects are created in the parent's world, given a
 * rect and then components, and the references between those components are set once both ends
 * exist. BuildRect and BuildLabel supply children for the larger builders, and both scroll views
 * get their bars from BuildScrollbar. Builders that take a `parent` add a child under it, while
 * BuildInputField, BuildScrollbar and BuildVerticalScrollView put their components on the object
 * passed in. No state is kept between calls.
 */
#include "game/shell/WidgetBuilders.h"

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ControlGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "game/shell/ButtonClickSound.h"
#include "game/shell/ScrollbarSnap.h"

#include <stdexcept>

namespace game::WidgetBuilders {

using namespace engine;
using namespace engine::ui;

Canvas& BuildCanvas(World& world, const std::string& name, int sortingOrder) {
    GameObject& root = world.CreateObject(name);
    RectTransform::Ensure(root);
    auto& canvas = root.AddComponent<Canvas>();
    canvas.SetSortingOrder(sortingOrder);
    auto& scaler = root.AddComponent<CanvasScaler>();
    scaler.SetReferenceResolution(REFERENCE_RESOLUTION);
    return canvas;
}

RectTransform& BuildRect(GameObject& parent, const std::string& name, Vec2 size, Vec2 position) {
    GameObject& object = parent.GetWorld().CreateObject(name, &parent);
    auto& rect = RectTransform::Ensure(object);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
}

RectTransform& BuildStretched(GameObject& parent, const std::string& name) {
    GameObject& object = parent.GetWorld().CreateObject(name, &parent);
    auto& rect = RectTransform::Ensure(object);
    rect.Stretch();
    return rect;
}

Label& BuildLabel(GameObject& parent, const std::string& name, const std::string& text, float fontSize,
                  Vec2 size, Vec2 position) {
    auto& rect = BuildRect(parent, name, size, position);
    auto& label = rect.GetGameObject().AddComponent<Label>(text);
    label.SetFontSize(fontSize);
    label.SetAlignment(TextAnchor::MiddleCenter);
    label.SetColor(Color::FromRGBA8(40, 40, 56));
    label.SetRaycastTarget(false);
    return label;
}

Color CaptionColorOn(const std::string& sprite) {
    // Searching backwards from position 0 can match only at the very start, so this tests the
    // prefix without scanning the rest of the name.
    auto startsWith = [&](std::string_view prefix) { return sprite.rfind(prefix, 0) == 0; };
    if (startsWith("ButtonPrimary"))
        return Color::FromRGBA8(90, 51, 0);
    // Suffixed names share their family's colour through the prefix, but "BackButton" must match
    // exactly: a longer name starting with it falls through to white.
    if (startsWith("ButtonSecondary") || sprite == "BackButton")
        return Color::FromRGBA8(11, 63, 87);
    if (startsWith("ButtonDisabled"))
        return Color::FromRGBA8(56, 62, 98);
    return Color::White();
}

engine::ui::InputField& BuildInputField(GameObject& object, const std::string& placeholderText,
                                        const InputFieldStyle& style) {
    auto& input = object.AddComponent<engine::ui::InputField>();
    // The size is read once, here, so the caller must size the object before calling.
    const Vec2 size = RectTransform::Ensure(object).SizeDelta();
    // Takes the margin off both sides and 5 units off the top and bottom: a 600 x 120 field with
    // margin 30 leaves 540 x 110.
    const Vec2 inner{size.x - 2 * style.margin, size.y - 10};
    auto& area = BuildRect(object, "TextArea", inner);
    area.Stretch(style.margin, 5, style.margin, 5);
    GameObject& areaObject = area.GetGameObject();
    auto& typed = BuildLabel(areaObject, "Text", "", style.fontSize, inner);
    typed.SetColor(style.ink);
    typed.SetAlignment(TextAnchor::MiddleLeft);
    typed.SetWrap(false);
    auto& placeholder = BuildLabel(areaObject, "Placeholder", placeholderText, style.fontSize, inner);
    // Only the placeholder is stretched over the area; the typed text keeps the fixed `inner` rect
    // it was built with.
    RectTransform::Ensure(placeholder.GetGameObject()).Stretch();
    placeholder.SetColor(style.placeholderInk);
    placeholder.SetAlignment(TextAnchor::MiddleLeft);
    placeholder.SetWrap(false);
    auto& caret = BuildRect(areaObject, "Caret", {4, style.fontSize}).GetGameObject().AddComponent<Image>();
    caret.SetColor(style.ink);
    // The labels already let taps through; the caret must too, or it would take those meant for
    // the field.
    caret.SetRaycastTarget(false);
    input.SetTextComponent(&typed);
    input.SetPlaceholder(&placeholder);
    input.SetTextViewport(&area);
    input.SetCaret(&caret);
    return input;
}

ButtonWithText& BuildTextButton(GameObject& parent, const std::string& name, const std::string& text,
                                Vec2 size, Vec2 position, const std::string& sprite) {
    auto& rect = BuildRect(parent, name, size, position);
    GameObject& object = rect.GetGameObject();
    auto& image = object.AddComponent<Image>();
    image.SetSprite(sprite);
    image.SetType(Image::Type::Sliced);
    object.AddComponent<Button>();
    object.AddComponent<ControlGroup>();
    auto& button = object.AddComponent<ButtonWithText>();
    object.AddComponent<ButtonClickSound>();
    // The caption is 45% of the button's height: a button 100 units tall gets size 45.
    auto& label = BuildLabel(object, "Label", text, size.y * 0.45f, size);
    RectTransform::Ensure(label.GetGameObject()).Stretch();
    // Has to follow BuildLabel, which sets its own dark colour on every label.
    label.SetColor(CaptionColorOn(sprite));
    label.SetFont(CAPTION_FONT);
    button.SetLabel(&label);
    return button;
}

ScrollbarParts BuildScrollbar(GameObject& barObject, SlideDirection direction, Image::Type pictures) {
    auto& barImage = barObject.AddComponent<Image>();
    barImage.SetSprite("ScrollbarBackground");
    barImage.SetType(pictures);
    auto& bar = barObject.AddComponent<Scrollbar>();
    bar.SetDirection(direction);
    auto& area = BuildStretched(barObject, "SlidingArea");
    auto& handle = BuildStretched(area.GetGameObject(), "Handle");
    auto& handleImage = handle.GetGameObject().AddComponent<Image>();
    handleImage.SetSprite("ScrollbarHandle");
    handleImage.SetType(pictures);
    // The handle sits inside the sliding area, not directly on the bar, so insets given to the
    // area through the returned parts also bound the handle.
    bar.SetHandleRect(&handle);
    bar.SetTargetGraphic(&handleImage);
    return {&bar, &area, &handle};
}

HorizontalScrollSnap& BuildPagedScrollView(GameObject& parent, const std::string& name, Vec2 size, int pages,
                                           Vec2 position) {
    // Checked before anything is created, so a refused call leaves no half-built view under the
    // parent.
    if (pages < 2)
        throw std::invalid_argument("a paged scroll view needs at least two pages");
    auto& rect = BuildRect(parent, name, size, position);
    GameObject& root = rect.GetGameObject();
    auto& background = root.AddComponent<Image>();
    background.SetColor(Color::Clear()); // catches drags anywhere on the view
    auto& scroll = root.AddComponent<ScrollRect>();
    scroll.SetHorizontal(true);
    scroll.SetVertical(false);
    scroll.SetMovementType(ScrollRect::MovementType::Clamped);
    scroll.SetInertia(false); // the snap moves it to a page after every drag

    const float barHeight = 24;
    const float buttonsHeight = 120;
    // The height is split into three bands: pages on top, then the bar, then the buttons. For a
    // 1000 x 1200 view the pages get 1000 x 1056, centred 72 above the middle, which puts their
    // top edge at 600, level with the view's own.
    const Vec2 viewSize{size.x, size.y - buttonsHeight - barHeight};
    auto& viewport =
        BuildRect(root, PagedScrollViewNames::VIEWPORT, viewSize, {0, (buttonsHeight + barHeight) / 2});
    viewport.GetGameObject().AddComponent<RectMask>();
    scroll.SetViewport(&viewport);

    // This name and the viewport's together form the path in PagedScrollViewNames::CONTENT, so
    // they must change together.
    GameObject& contentObject = parent.GetWorld().CreateObject("Content", &viewport.GetGameObject());
    auto& content = RectTransform::Ensure(contentObject);
    // Anchored to the viewport's left edge over its full height: the width below is absolute,
    // while a height of 0 means exactly as tall as the viewport. With the pivot on the left,
    // position 0 shows the first page.
    content.SetAnchors({0, 0}, {0, 1});
    content.SetPivot({0, 0.5f});
    content.SetSizeDelta({viewSize.x * static_cast<float>(pages), 0});
    content.SetAnchoredPosition({0, 0});
    scroll.SetContent(&content);
    // Pages lie side by side, each one viewport wide: with a width of 1000, Page1 starts at 0,
    // Page2 at 1000 and Page3 at 2000. Names count from 1, offsets from 0.
    for (int i = 0; i < pages; ++i) {
        GameObject& page = parent.GetWorld().CreateObject("Page" + std::to_string(i + 1), &contentObject);
        auto& pageRect = RectTransform::Ensure(page);
        pageRect.SetAnchors({0, 0}, {0, 1});
        pageRect.SetPivot({0, 0.5f});
        pageRect.SetSizeDelta({viewSize.x, 0});
        pageRect.SetAnchoredPosition({viewSize.x * static_cast<float>(i), 0});
    }

    // The bar under the pages, its handle one page wide.
    const float barY = -size.y / 2 + buttonsHeight + barHeight / 2;
    // For a height of 1200, barY is -600 + 120 + 12 = -468, so the bar spans -480 to -456 and its
    // top meets the bottom of the pages.
    auto& barRect = BuildRect(root, PagedScrollViewNames::SCROLLBAR, {size.x, barHeight}, {0, barY});
    GameObject& barObject = barRect.GetGameObject();
    Scrollbar& bar = *BuildScrollbar(barObject, SlideDirection::LeftToRight, Image::Type::Simple).bar;
    // The handle covers one page's share of the bar: a third of it for three pages.
    bar.SetSize(1.0f / static_cast<float>(pages));
    scroll.SetHorizontalScrollbar(&bar);

    // Created before the bar's ScrollbarSnap, which needs a pointer to it; its own buttons and
    // page text are handed over at the end, once they exist.
    auto& snap = root.AddComponent<HorizontalScrollSnap>();
    barObject.AddComponent<ScrollbarSnap>().SetHorizontalScrollSnap(&snap);

    const float buttonsY = -size.y / 2 + buttonsHeight / 2;
    // Centred 100 units in from the side and 160 wide, each button leaves a gap of 20 to the
    // view's edge.
    auto& prev = BuildTextButton(root, PagedScrollViewNames::PREVIOUS, "<", {160, 100},
                                 {-size.x / 2 + 100, buttonsY}, "ButtonSecondary");
    auto& next = BuildTextButton(root, PagedScrollViewNames::NEXT, ">", {160, 100},
                                 {size.x / 2 - 100, buttonsY}, "ButtonSecondary");
    auto& pageText = BuildLabel(root, PagedScrollViewNames::PAGE_TEXT, "", 56, {300, 100}, {0, buttonsY});
    snap.SetPrevButton(prev.GetButton());
    snap.SetNextButton(next.GetButton());
    snap.SetPageText(&pageText);
    return snap;
}

VerticalScrollParts BuildVerticalScrollView(GameObject& root, float contentHeight, Insets viewportInsets,
                                            float barHeight, float barInset) {
    auto& scroll = root.AddComponent<ScrollRect>();
    scroll.SetHorizontal(false);
    scroll.SetVertical(true);
    scroll.SetMovementType(ScrollRect::MovementType::Elastic);

    auto& viewport = BuildStretched(root, "Viewport");
    // Replaces the full cover with the insets; the arguments run left, bottom, right, top, the
    // field order of Insets.
    viewport.Stretch(viewportInsets.left, viewportInsets.bottom, viewportInsets.right, viewportInsets.top);
    viewport.GetGameObject().AddComponent<RectMask>();
    scroll.SetViewport(&viewport);
    auto& content = RectTransform::Ensure(root.GetWorld().CreateObject("Content", &viewport.GetGameObject()));
    // Anchored across the viewport's top edge with the pivot at the top, so a larger
    // `contentHeight` grows downwards and the first rows stay in place. The width of 0 means as
    // wide as the viewport.
    content.SetAnchors({0, 1}, {1, 1});
    content.SetPivot({0.5f, 1});
    content.SetSizeDelta({0, contentHeight});
    content.SetAnchoredPosition({0, 0});
    scroll.SetContent(&content);

    auto& barRect = BuildRect(root, "Scrollbar", {24, barHeight});
    // BuildRect places from the parent's centre; these anchors move the origin to the middle of
    // the right edge, so the position has to be set after them. An inset of 20 gives x = -20,
    // inside the edge.
    barRect.SetAnchors({1, 0.5f}, {1, 0.5f});
    barRect.SetAnchoredPosition({-barInset, 0});
    scroll.SetVerticalScrollbar(
        BuildScrollbar(barRect.GetGameObject(), SlideDirection::BottomToTop, Image::Type::Sliced).bar);
    return {&scroll, &content};
}

} // namespace game::WidgetBuilders
