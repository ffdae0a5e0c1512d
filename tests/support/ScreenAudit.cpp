/*
 * Inspects the interface as laid out on the screen and returns one line of text per problem: faint
 * captions, small or overflowing text, small controls, elements outside a window and texts that
 * overlap. Each check takes its objects from Walk, drops those that Seen rejects, and measures the
 * rest in screen pixels with ScreenRect or TextRect. An empty list means the check found nothing,
 * and Join turns a list into a single message.
 */
#include "tests/support/ScreenAudit.h"

#include "engine/core/World.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SvgRasterizer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TextAnchor.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fmt/format.h>
#include <map>
#include <optional>

namespace engine::test {

namespace {

// Falls back to 1 for an object without a rectangle or a canvas, which leaves its sizes unscaled.
float CanvasScale(const GameObject& element) {
    auto* rect = element.GetComponent<ui::RectTransform>();
    ui::Canvas* canvas = rect ? rect->GetRootCanvas() : nullptr;
    return canvas ? canvas->ScaleFactor() : 1;
}

// The element's own scale on the canvas (a pulsing or shrunk element), from its rectangle's corners.
Vec2 OwnScale(const ui::RectTransform& rect) {
    // Both rectangles are in canvas units: one 100 wide locally and 80 in the world gives 0.8. A
    // zero side gives 1 instead of a division by zero.
    const Rect local = rect.GetRect();
    const Rect world = rect.GetWorldRect();
    return {local.width != 0 ? world.width / std::fabs(local.width) : 1,
            local.height != 0 ? world.height / std::fabs(local.height) : 1};
}

// The slack applies to each side separately and its limit is included: with an outer left edge at
// 100 and a slack of 2, an inner edge at 98 passes and one at 97 fails.
bool Inside(const Rect& inner, const Rect& outer, float slack) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack && inner.XMax() <= outer.XMax() + slack &&
           inner.YMax() <= outer.YMax() + slack;
}

std::string Quote(const ui::Label& label) {
    std::string text = label.GetParsedText();
    for (char& c : text)
        if (c == '\n')
            c = ' ';
    // Longer text is cut to 37 bytes plus three dots, 40 in all, to keep the report lines short.
    if (text.size() > 40)
        text = text.substr(0, 37) + "...";
    return "\"" + text + "\"";
}

// Controls a finger aims at; a scroll bar only shows where a list is (the list itself is dragged).
bool IsTarget(const ui::Selectable& control) {
    return control.IsInteractable() && !dynamic_cast<const ui::Scrollbar*>(&control);
}

// The colour in the middle of a sprite's picture, where a caption sits; none when it cannot be drawn.
std::optional<Color> FaceColor(const std::string& reference) {
    // Shared by all audits in the process, so a picture is rasterised once. Failures are stored as
    // well, and a sprite that cannot be drawn is not tried again.
    static std::map<std::string, std::optional<Color>> cache;
    if (auto it = cache.find(reference); it != cache.end())
        return it->second;
    std::optional<Color> face;
    if (auto sprite = render::SpriteLibrary::Resolve(reference)) {
        constexpr int SIDE = 64;
        if (auto surface = render::SvgRasterizer::Rasterize(*sprite, {SIDE, SIDE})) {
            // Steps by pitch, since rows may be wider than their pixels, to the middle row, then
            // four bytes per pixel to the middle column. The packed value has alpha in the top
            // byte, then red, green and blue: 0xFF336699 gives red 0x33, green 0x66, blue 0x99 and
            // full alpha.
            const auto* row = static_cast<const uint8_t*>(surface->pixels) + (SIDE / 2) * surface->pitch;
            uint32_t argb = 0;
            std::memcpy(&argb, row + (SIDE / 2) * 4, 4);
            face =
                Color::FromRGBA8(uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb), uint8_t(argb >> 24));
        }
    }
    cache[reference] = face;
    return face;
}

// Relative luminance as WCAG defines it: the sRGB channels are made linear before they are
// weighted. Alpha is ignored.
float Luminance(Color c) {
    auto linear = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

} // namespace

// The order of the colours does not matter. Black and white give 1.05 / 0.05 = 21, and equal
// colours give 1.
float ScreenAudit::ContrastRatio(Color a, Color b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

std::vector<std::string> ScreenAudit::LowContrastCaptions(const GameObject* root, float minRatio) const {
    std::vector<std::string> found;
    for (GameObject* o : Walk(root)) {
        const auto* label = o->GetComponent<ui::Label>();
        if (!label || label->GetParsedText().empty() || !Seen(*o))
            continue;
        // The button the caption is on: the nearest control above it with a picture.
        const GameObject* button = o->Parent();
        // The search starts at the parent, so a label on the same object as a control is not
        // matched with that control. A control without a picture of its own is passed over, and a
        // caption with no match above it is skipped.
        while (button && !(button->GetComponent<ui::Selectable>() && button->GetComponent<ui::Image>()))
            button = button->Parent();
        if (!button)
            continue;
        const bool interactable = button->GetComponent<ui::Selectable>()->IsInteractable();
        // A note that belongs to a button but stands beside it is on whatever is behind.
        if (!ScreenRect(*button).Contains(TextRect(*o).Center()))
            continue;
        const auto* image = button->GetComponent<ui::Image>();
        if (image->ActiveSprite().empty())
            continue;
        const std::optional<Color> face = FaceColor(image->ActiveSprite());
        // With a mostly transparent middle, what lies behind shows through, and the picture's
        // colour says little about the caption's background.
        if (!face || face->a < 0.5f)
            continue;
        // The face as drawn: the picture times the image's colour and its state's tint (a disabled
        // button is greyed).
        const Color color = image->GetColor(), tint = image->Tint();
        // Multiplied per channel: a face red of 0.8 with an image colour of 1 and a tint of 0.5 is
        // drawn as 0.4.
        const Color shown{face->r * color.r * tint.r, face->g * color.g * tint.g, face->b * color.b * tint.b,
                          1};
        const float ratio = ContrastRatio(label->GetColor(), shown);
        // The disabled limit can lower the caller's ratio but not raise it.
        const float wanted = interactable ? minRatio : std::min(minRatio, DISABLED_MIN_RATIO);
        if (ratio < wanted)
            found.push_back(fmt::format("'{}' {}: contrast {:.1f}:1 on '{}'{} (under {:g}:1)", o->Path(),
                                        Quote(*label), ratio, image->ActiveSprite(),
                                        interactable ? "" : ", disabled", wanted));
    }
    return found;
}

// A null root means the whole world. Children are pushed only after their parent proves active, so
// an inactive object hides its subtree. Parents come before their descendants, but the stack
// yields the last sibling first, which is also the order of the reports.
std::vector<GameObject*> ScreenAudit::Walk(const GameObject* root) const {
    std::vector<GameObject*> out;
    std::vector<GameObject*> stack;
    if (root)
        stack.push_back(const_cast<GameObject*>(root));
    else
        for (GameObject* r : _driver.GetWorld().Roots())
            stack.push_back(r);
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (!o->ActiveInHierarchy())
            continue;
        out.push_back(o);
        for (GameObject* child : o->Children())
            stack.push_back(child);
    }
    return out;
}

// The rectangle is tested first, so objects outside the interface never reach the driver. Covered
// elements are left out, so what lies under an open window is not reported.
bool ScreenAudit::Seen(const GameObject& element) const {
    return element.GetComponent<ui::RectTransform>() && _driver.CheckVisible(element).visible &&
           !_driver.CoveringObject(element);
}

// Turns canvas units into pixels: at a canvas scale of 0.5, an element at x 100 and 200 wide
// becomes x 50 and 100 wide.
Rect ScreenAudit::ScreenRect(const GameObject& element) const {
    const Rect r = ui::RectTransform::Ensure(const_cast<GameObject&>(element)).GetWorldRect();
    const float s = CanvasScale(element);
    return {r.x * s, r.y * s, r.width * s, r.height * s};
}

// Finds the part of the box that the text itself fills; an object without a label gives its whole
// box. The text is measured in the element's local units, then multiplied by the element's own
// scale and the canvas scale to match the box.
Rect ScreenAudit::TextRect(const GameObject& object) const {
    const auto* label = object.GetComponent<ui::Label>();
    const Rect box = ScreenRect(object);
    if (!label)
        return box;
    auto& rect = ui::RectTransform::Ensure(const_cast<GameObject&>(object));
    const Vec2 own = OwnScale(rect);
    const float s = CanvasScale(object);
    const float width = std::fabs(rect.GetRect().width);
    Vec2 measured = label->Measure(label->ResolvedFontSize(), label->Wrap() ? width : 0);
    // A line that ellipsises is drawn cut at the box's edge, whatever its whole text measures.
    if (label->Ellipsis())
        measured.x = std::min(measured.x, width);
    const Vec2 size{measured.x * own.x * s, measured.y * own.y * s};
    // The fractions share out the free space: a 120 px text in a 200 px box at 0.5 starts 40 px
    // in. When the text is larger the space is negative, so a centred 240 px text starts 20 px
    // left of the box and the overflow shows in the result.
    const float h = ui::HorizontalFraction(label->Alignment());
    const float v = ui::VerticalFractionFromTop(label->Alignment());
    // Screen rectangles run upwards: a text at the top of its box has the box's top edge.
    return {box.x + (box.width - size.x) * h, box.YMax() - size.y - (box.height - size.y) * v, size.x,
            size.y};
}

std::vector<std::string> ScreenAudit::Readability(const GameObject* root, float minTextPixels,
                                                  float minTargetPixels) const {
    std::vector<std::string> found;
    for (GameObject* o : Walk(root)) {
        if (!Seen(*o))
            continue;
        if (auto* label = o->GetComponent<ui::Label>(); label && !label->GetParsedText().empty()) {
            auto& rect = ui::RectTransform::Ensure(*o);
            // A font size of 36 on an element at half its scale, with a canvas scale of 1, is 18
            // px. The rounding below works in hundredths, so 11.9996 counts as 12.
            float pixels = label->ResolvedFontSize() * OwnScale(rect).y * CanvasScale(*o);
            // Exactly at the limit is readable (36 reference px on a third of the reference screen).
            pixels = std::round(pixels * 100) / 100;
            if (pixels < minTextPixels)
                found.push_back(fmt::format("'{}' {}: text {:.1f} px tall (under {:g})", o->Path(),
                                            Quote(*label), pixels, minTextPixels));
            const Rect box = ScreenRect(*o);
            const Rect text = TextRect(*o);
            // A line box is taller than the letters in it, so only a real overflow counts upwards.
            const float lineSlack = pixels * (ui::Label::LINE_HEIGHT - 1) + OVERHANG_PIXELS;
            // Width is allowed the overhang alone, height also the line's spare space. A label
            // that ellipsises does not fail on width, since TextRect limits it to the box.
            if (text.width > box.width + OVERHANG_PIXELS || text.height > box.height + lineSlack)
                found.push_back(
                    fmt::format("'{}' {}: text {:.0f}x{:.0f} px runs out of its {:.0f}x{:.0f} box", o->Path(),
                                Quote(*label), text.width, text.height, box.width, box.height));
        }
        for (auto* control : o->GetComponents<ui::Selectable>()) {
            if (!IsTarget(*control))
                continue;
            const Rect r = ScreenRect(*o);
            if (r.width < minTargetPixels || r.height < minTargetPixels)
                found.push_back(fmt::format("'{}': control {:.0f}x{:.0f} px (under {:g})", o->Path(), r.width,
                                            r.height, minTargetPixels));
            // Controls on one object share its rectangle, so the first that counts as a target is
            // enough and the object is reported once.
            break;
        }
    }
    return found;
}

std::vector<std::string> ScreenAudit::OutsideOf(const GameObject& window, float inset) const {
    std::vector<std::string> found;
    const Rect outer = ScreenRect(window);
    const float in = inset * CanvasScale(window);
    // The inset is in canvas units and taken from all four sides: 10 at a scale of 0.5 moves each
    // edge in by 5 px and makes the frame 10 px narrower.
    const Rect frame{outer.x + in, outer.y + in, outer.width - 2 * in, outer.height - 2 * in};
    for (GameObject* o : Walk(&window)) {
        if (o == &window || !Seen(*o))
            continue;
        // Unlike IsTarget, this also counts disabled controls and scroll bars, as they are drawn
        // too. Objects that are neither controls nor labels with text are skipped, so decoration
        // may reach past the frame.
        const bool control = !o->GetComponents<ui::Selectable>().empty();
        const auto* label = o->GetComponent<ui::Label>();
        if (!control && !(label && !label->GetParsedText().empty()))
            continue;
        // A plain label is judged by its text, so an empty part of its box may stick out.
        const Rect r = control ? ScreenRect(*o) : TextRect(*o);
        if (!Inside(r, frame, OVERHANG_PIXELS))
            found.push_back(
                fmt::format("'{}' at {:.0f},{:.0f} {:.0f}x{:.0f} px sticks out of '{}' at {:.0f},{:.0f} "
                            "{:.0f}x{:.0f}",
                            o->Path(), r.x, r.y, r.width, r.height, window.Path(), frame.x, frame.y,
                            frame.width, frame.height));
    }
    return found;
}

// Compares the areas the texts fill, not their boxes, so labels with overlapping boxes pass while
// their texts stay apart. The inner index starts after the outer one, so a pair is reported once
// and no text is compared with itself.
std::vector<std::string> ScreenAudit::OverlappingTexts(const GameObject& root) const {
    std::vector<std::pair<GameObject*, Rect>> texts;
    for (GameObject* o : Walk(&root))
        if (auto* label = o->GetComponent<ui::Label>(); label && !label->GetParsedText().empty() && Seen(*o))
            texts.emplace_back(o, TextRect(*o));
    std::vector<std::string> found;
    for (size_t i = 0; i < texts.size(); ++i)
        for (size_t j = i + 1; j < texts.size(); ++j)
            if (texts[i].second.Overlaps(texts[j].second))
                found.push_back(fmt::format("'{}' {} overlaps '{}' {}", texts[i].first->Path(),
                                            Quote(*texts[i].first->GetComponent<ui::Label>()),
                                            texts[j].first->Path(),
                                            Quote(*texts[j].first->GetComponent<ui::Label>())));
    return found;
}

// Ends every line with a newline; an empty list gives an empty string.
std::string ScreenAudit::Join(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines)
        out += line + "\n";
    return out;
}

} // namespace engine::test
