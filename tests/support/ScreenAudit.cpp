#include "tests/support/ScreenAudit.h"

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TextAnchor.h"

#include <fmt/format.h>

namespace engine::test {

namespace {

float CanvasScale(const GameObject& element) {
    auto* rect = element.GetComponent<ui::RectTransform>();
    ui::Canvas* canvas = rect ? rect->GetRootCanvas() : nullptr;
    return canvas ? canvas->ScaleFactor() : 1;
}

// The element's own scale on the canvas (a pulsing or shrunk element), from its rectangle's corners.
Vec2 OwnScale(const ui::RectTransform& rect) {
    const Rect local = rect.GetRect();
    const Rect world = rect.GetWorldRect();
    return {local.width != 0 ? world.width / std::fabs(local.width) : 1,
            local.height != 0 ? world.height / std::fabs(local.height) : 1};
}

bool Inside(const Rect& inner, const Rect& outer, float slack) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack && inner.XMax() <= outer.XMax() + slack &&
           inner.YMax() <= outer.YMax() + slack;
}

std::string Quote(const ui::Label& label) {
    std::string text = label.GetParsedText();
    for (char& c : text)
        if (c == '\n')
            c = ' ';
    if (text.size() > 40)
        text = text.substr(0, 37) + "...";
    return "\"" + text + "\"";
}

// Controls a finger aims at; a scroll bar only shows where a list is (the list itself is dragged).
bool IsTarget(const ui::Selectable& control) {
    return control.IsInteractable() && !dynamic_cast<const ui::Scrollbar*>(&control);
}

} // namespace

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

bool ScreenAudit::Seen(const GameObject& element) const {
    return element.GetComponent<ui::RectTransform>() && _driver.CheckVisible(element).visible &&
           !_driver.CoveringObject(element);
}

Rect ScreenAudit::ScreenRect(const GameObject& element) const {
    const Rect r = ui::RectTransform::Ensure(const_cast<GameObject&>(element)).GetWorldRect();
    const float s = CanvasScale(element);
    return {r.x * s, r.y * s, r.width * s, r.height * s};
}

Rect ScreenAudit::TextRect(const GameObject& object) const {
    const auto* label = object.GetComponent<ui::Label>();
    const Rect box = ScreenRect(object);
    if (!label)
        return box;
    auto& rect = ui::RectTransform::Ensure(const_cast<GameObject&>(object));
    const Vec2 own = OwnScale(rect);
    const float s = CanvasScale(object);
    const float width = std::fabs(rect.GetRect().width);
    const Vec2 measured = label->Measure(label->ResolvedFontSize(), label->Wrap() ? width : 0);
    const Vec2 size{measured.x * own.x * s, measured.y * own.y * s};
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
            break;
        }
    }
    return found;
}

std::vector<std::string> ScreenAudit::OutsideOf(const GameObject& window, float inset) const {
    std::vector<std::string> found;
    const Rect outer = ScreenRect(window);
    const float in = inset * CanvasScale(window);
    const Rect frame{outer.x + in, outer.y + in, outer.width - 2 * in, outer.height - 2 * in};
    for (GameObject* o : Walk(&window)) {
        if (o == &window || !Seen(*o))
            continue;
        const bool control = !o->GetComponents<ui::Selectable>().empty();
        const auto* label = o->GetComponent<ui::Label>();
        if (!control && !(label && !label->GetParsedText().empty()))
            continue;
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

std::string ScreenAudit::Join(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines)
        out += line + "\n";
    return out;
}

} // namespace engine::test
