#pragma once
// Code that builds the common interface pieces the way the scenes use them, in the 1080 x 1920
// reference space: a canvas, labels, text buttons and a paged scroll view. Call them inside a
// World::CreationBatch (scene builders and prefabs run in one) so every piece exists before any hook.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/SlideDirection.h"
#include "game/shell/ButtonWithText.h"
#include "game/shell/HorizontalScrollSnap.h"

#include <string>

namespace engine {
class World;
}
namespace engine::ui {
class InputField;
class Scrollbar;
} // namespace engine::ui

namespace game::WidgetBuilders {

inline constexpr engine::Vec2 REFERENCE_RESOLUTION{1080, 1920};
// The smallest text that stays readable on a 360 x 640 phone (12 px there), in reference pixels.
inline constexpr float MIN_TEXT_SIZE = 36;
// The smallest control a thumb hits on a 360 x 640 phone (48 px there, the 48 dp the phone guidelines
// ask), in reference pixels.
inline constexpr float MIN_TARGET_SIZE = 144;

// A root object with a canvas (drawn above canvases of lower sorting order) and the portrait scaler.
engine::ui::Canvas& BuildCanvas(engine::World& world, const std::string& name, int sortingOrder = 0);

// An element of `size` whose centre sits at `position` from the centre of its parent.
engine::ui::RectTransform& BuildRect(engine::GameObject& parent, const std::string& name, engine::Vec2 size,
                                     engine::Vec2 position = {});
// An element covering its parent.
engine::ui::RectTransform& BuildStretched(engine::GameObject& parent, const std::string& name);

// A centred label that lets pointer rays through (taps reach the control below).
engine::ui::Label& BuildLabel(engine::GameObject& parent, const std::string& name, const std::string& text,
                              float fontSize, engine::Vec2 size, engine::Vec2 position = {});

// The colour of a caption on a button picture: the dark edge of the picture itself (brown on the
// yellow buttons, deep teal on the blue ones), so every caption stands out from its face alike; white
// on a picture without a light face.
engine::Color CaptionColorOn(const std::string& sprite);
inline constexpr const char* CAPTION_FONT = "DejaVu Sans Bold";

// A button with an image, a control group (for its greyed-out state), its click sound and a "Label"
// child: a bold caption in the picture's caption colour.
ButtonWithText& BuildTextButton(engine::GameObject& parent, const std::string& name, const std::string& text,
                                engine::Vec2 size, engine::Vec2 position = {},
                                const std::string& sprite = "ButtonPrimary");

// A one-line input field on `parent`'s own object (which carries the plate image): the typed text and
// the placeholder in a "TextArea" inset by `margin` that clips them, the text sliding left to keep
// the caret in view, and a caret bar shown while typing.
struct InputFieldStyle {
    float fontSize = 54;
    float margin = 30;
    engine::Color ink = engine::Color::FromRGBA8(40, 40, 56);
    // Lighter than the ink, yet 4.5:1 on the cream field: a hint still read easily.
    engine::Color placeholderInk = engine::Color::FromRGBA8(104, 84, 52);
};
engine::ui::InputField& BuildInputField(engine::GameObject& object, const std::string& placeholder,
                                        const InputFieldStyle& style);

// The parts of a scrollbar built by BuildScrollbar.
struct ScrollbarParts {
    engine::ui::Scrollbar* bar;
    engine::ui::RectTransform* slidingArea;
    engine::ui::RectTransform* handle;
};

// Makes `barObject`, placed by the caller, a scrollbar that slides `direction`: the bar's picture, a
// "SlidingArea" covering it and a "Handle" covering the area, both pictures drawn as `pictures` (sliced
// where the bar or the handle is stretched).
ScrollbarParts BuildScrollbar(engine::GameObject& barObject, engine::ui::SlideDirection direction,
                              engine::ui::Image::Type pictures);

// Object names inside a paged scroll view built by BuildPagedScrollView.
struct PagedScrollViewNames {
    static constexpr const char* VIEWPORT = "Viewport";
    static constexpr const char* CONTENT = "Viewport/Content";
    static constexpr const char* NEXT = "NextButton";
    static constexpr const char* PREVIOUS = "PrevButton";
    static constexpr const char* PAGE_TEXT = "PageText";
    static constexpr const char* SCROLLBAR = "Scrollbar";
};

// A horizontally paged scroll view of `pages` pages ("Viewport/Content/Page1", ...) the size of its
// viewport, with next and previous buttons, a page text and a scroll bar that snaps to pages.
HorizontalScrollSnap& BuildPagedScrollView(engine::GameObject& parent, const std::string& name,
                                           engine::Vec2 size, int pages, engine::Vec2 position = {});

// Distances from a parent's edges, in reference pixels.
struct Insets {
    float left = 0;
    float bottom = 0;
    float right = 0;
    float top = 0;
};

// The parts of a vertical scroll view built by BuildVerticalScrollView.
struct VerticalScrollParts {
    engine::ui::ScrollRect* scroll;
    engine::ui::RectTransform* content;
};

// Makes `root` a vertical scroll view: a masked "Viewport" inset by `viewportInsets` (left, bottom,
// right, top), a "Viewport/Content" column `contentHeight` tall anchored to its top, and a
// "Scrollbar" `barHeight` tall standing `barInset` from the right edge.
VerticalScrollParts BuildVerticalScrollView(engine::GameObject& root, float contentHeight,
                                            Insets viewportInsets, float barHeight, float barInset);

} // namespace game::WidgetBuilders
