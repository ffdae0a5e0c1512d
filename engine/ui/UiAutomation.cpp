/*
 * Drives a running world the way a player would: it finds objects by path or by the text they
 * show, checks that they can be seen and reached, feeds pointer, text or key input, and steps
 * frames so that the input is processed. Targets are resolved to screen points first, and the
 * checks come before any input is fed. The Check methods return a Visibility with a reason, while
 * the actions throw AutomationError with a message meant to explain the refusal. Time moves only
 * through StepFrames, which also asks the stop hook after each frame.
 */
#include "engine/ui/UiAutomation.h"

#include "engine/core/AutomationScript.h"
#include "engine/core/CameraView.h"
#include "engine/core/InputSystem.h"
#include "engine/ui/AccessibleLabel.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ControlGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiScreen.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace engine::ui {

namespace {

// Lists at most 12 names for an error message: 15 objects give 12 names followed by ", ... (3
// more)".
std::string JoinNames(const std::vector<GameObject*>& objects) {
    std::string out;
    size_t shown = 0;
    for (auto* o : objects) {
        if (shown == 12) {
            out += fmt::format(", ... ({} more)", objects.size() - shown);
            break;
        }
        if (shown++)
            out += ", ";
        out += "'" + o->Name() + "'";
    }
    return out.empty() ? "none" : out;
}

bool InSubtree(const GameObject& object, const GameObject& root) {
    return &object == &root || object.IsChildOf(root);
}

// Rectangles that do not meet give a zero size instead of a negative one: spans 0 to 10 and 15 to
// 20 have x1 - x0 = -5, stored as width 0. Callers test for width or height <= 0.
Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.XMax(), b.XMax()), y1 = std::min(a.YMax(), b.YMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

} // namespace

UiAutomation::UiAutomation(World& world, float frameSeconds)
    : _world(world), _events(EventSystem::Of(world)), _frameSeconds(DEFAULT_FRAME_SECONDS) {
    // Goes through the setter so that a bad frame time is rejected here too, as
    // std::invalid_argument.
    SetFrameSeconds(frameSeconds);
}

void UiAutomation::SetFrameSeconds(float seconds) {
    // Written as !(seconds > 0) because NaN fails every comparison and would slip past seconds <=
    // 0.
    if (!(seconds > 0) || !std::isfinite(seconds))
        throw std::invalid_argument(fmt::format("frame time must be positive, got {}", seconds));
    _frameSeconds = seconds;
}

Vec2 UiAutomation::ScreenSize() const {
    return UiScreen::Of(_world).Size();
}

void UiAutomation::StepFrames(int frames) {
    if (frames < 0)
        throw AutomationError(fmt::format("cannot run {} frames", frames));
    for (int i = 0; i < frames; ++i) {
        _world.Step(_frameSeconds);
        // The stop hook is asked after the frame has run, so the world has already advanced when
        // the error is thrown, and a call with 0 frames never asks it.
        if (_stop && _stop())
            throw AutomationError(_stopReason ? _stopReason() : "stopped");
    }
}

void UiAutomation::StepSeconds(float seconds) {
    // Whole frames; the small allowance keeps 0.5 s at 1/60 s from becoming 31 frames through rounding.
    const double frames = std::ceil(double(seconds) / _frameSeconds - 1e-4);
    // Checked before the cast to int below, since a NaN or too large double cannot be converted. A
    // wait that is not a whole number of frames rounds up: 0.51 s at 1/60 s is 30.6 frames and
    // runs 31.
    if (!(seconds >= 0) || !std::isfinite(seconds) || frames > MAX_STEP_FRAMES)
        throw AutomationError(fmt::format("cannot wait {:g} seconds (at most {} frames of {:g} s)", seconds,
                                          MAX_STEP_FRAMES, _frameSeconds));
    StepFrames(int(std::max(0.0, frames)));
}

// ---- objects

void UiAutomation::RequireOnScreen(Vec2 point, const PointerTarget& target, const char* action) const {
    const Vec2 size = ScreenSize();
    // The right and bottom limits are exclusive: on an 800 wide screen x = 799.5 passes and x =
    // 800 does not.
    if (point.x >= 0 && point.y >= 0 && point.x < size.x && point.y < size.y)
        return;
    // A screen target is nothing but its coordinates, so only the other kinds are named as well as
    // located.
    const std::string what = target.kind == PointerTarget::Kind::Screen
                                 ? fmt::format("({:g}, {:g})", point.x, point.y)
                                 : fmt::format("{} at ({:g}, {:g})", target.ToString(), point.x, point.y);
    throw AutomationError(
        fmt::format("cannot {} {}: the point is outside the {:g}x{:g} screen", action, what, size.x, size.y));
}

std::string UiAutomation::DescribeMissing(const World& world, const std::string& path) {
    std::string prefix = path;
    // Cuts one path segment per round until something exists: for 'Menu/Panel/Ok' it tries
    // 'Menu/Panel', then 'Menu'. A path without a slash goes straight to the list of roots.
    while (true) {
        const auto slash = prefix.rfind('/');
        if (slash == std::string::npos)
            break;
        prefix.resize(slash);
        if (GameObject* near = world.Find(prefix))
            return fmt::format("no object at '{}'; nearest existing path: '{}' (children: {})",
                               AutomationScript::Shorten(path, AutomationScript::LONGEST_ECHO), near->Path(),
                               JoinNames(near->Children()));
    }
    return fmt::format("no object at '{}'; no part of it exists (roots: {})",
                       AutomationScript::Shorten(path, AutomationScript::LONGEST_ECHO),
                       JoinNames(world.Roots()));
}

GameObject& UiAutomation::Find(const std::string& path) const {
    GameObject* found = _world.Find(path);
    // An object already marked destroyed counts as missing even if the world still finds it.
    if (!found || found->IsDestroyed())
        throw AutomationError(DescribeMissing(_world, path));
    return *found;
}

// An element is aimed at through the centre of its rectangle, converted from canvas to screen
// units; an object without a RectTransform through its position as the main camera shows it.
// Throws when there is no canvas or camera to convert with.
Vec2 UiAutomation::ScreenPointOf(const GameObject& object) const {
    if (auto* rect = object.GetComponent<RectTransform>()) {
        Canvas* canvas = rect->GetRootCanvas();
        if (!canvas)
            throw AutomationError("'" + object.Path() + "' is an element outside any canvas");
        return canvas->CanvasToScreen(rect->GetWorldRect().Center());
    }
    auto* camera = CameraView::Main(_world);
    if (!camera)
        throw AutomationError("no active camera shows '" + object.Path() + "'");
    return camera->WorldToScreen(object.Position().XY(), ScreenSize());
}

// Only object targets are looked up; a screen point is returned as given, without a bounds check,
// which is why the actions call RequireOnScreen afterwards.
Vec2 UiAutomation::ScreenPointOf(const PointerTarget& target) const {
    switch (target.kind) {
    case PointerTarget::Kind::Object:
        return ScreenPointOf(Find(target.path));
    case PointerTarget::Kind::Screen:
        return target.point;
    case PointerTarget::Kind::World: {
        auto* camera = CameraView::Main(_world);
        if (!camera)
            throw AutomationError("no active camera to aim at " + target.ToString());
        return camera->WorldToScreen(target.point, ScreenSize());
    }
    }
    return {};
}

// ---- what a player sees

Visibility UiAutomation::CheckVisible(const GameObject& object) const {
    // The tests run from general to specific and the first failure supplies the reason, so later
    // steps can rely on earlier ones, such as the canvas being non-null. Visible here means that
    // some part shows; whether something else covers it is left to CoveringObject.
    const std::string path = object.Path();
    if (object.IsDestroyed())
        return {false, "'" + path + "' is destroyed"};
    if (!object.ActiveInHierarchy()) {
        // Walks up from the object to the first one switched off itself, so the message names the
        // cause. If the object and its grandparent are both off, the object is reported.
        const GameObject* off = &object;
        for (const GameObject* o = &object; o; o = o->Parent()) {
            if (!o->ActiveSelf()) {
                off = o;
                break;
            }
        }
        if (off == &object)
            return {false, "'" + path + "' is inactive"};
        return {false, "'" + path + "' is inactive because '" + off->Path() + "' is inactive"};
    }
    auto* rect = object.GetComponent<RectTransform>();
    // World objects are judged by their position alone: the point must lie in the camera's view,
    // whatever the size of what is drawn there.
    if (!rect) {
        auto* camera = CameraView::Main(_world);
        if (!camera)
            return {false, "no active camera shows '" + path + "'"};
        if (!camera->ViewRect(ScreenSize()).Contains(object.Position().XY()))
            return {false, "'" + path + "' is outside the camera's view"};
        return {true, {}};
    }
    Canvas* canvas = rect->GetRootCanvas();
    if (!canvas)
        return {false, "'" + path + "' is outside any canvas"};
    if (!canvas->Enabled())
        return {false, "the canvas of '" + path + "' is disabled"};
    const float groupAlpha = ControlGroup::EffectiveAlpha(object);
    if (groupAlpha <= 0)
        return {false, "'" + path + "' is transparent (control group alpha 0)"};
    // An element without a Graphic, such as a plain container, skips these tests and is judged by
    // its rectangle.
    if (auto* graphic = object.GetComponent<Graphic>()) {
        if (!graphic->Enabled())
            return {false, "the graphic of '" + path + "' is disabled"};
        if (graphic->EffectiveColor().a <= 0)
            return {false, "'" + path + "' is transparent (colour alpha 0)"};
    }
    const Rect r = rect->GetWorldRect();
    if (r.width <= 0 || r.height <= 0)
        return {false, "'" + path + "' has no area"};
    const Vec2 size = canvas->Size();
    // Any overlap is enough: an element 100 wide at x = -90 still shows 10 units and passes.
    Rect onScreen = Intersect(r, Rect{0, 0, size.x, size.y});
    if (onScreen.width <= 0 || onScreen.height <= 0)
        return {false, fmt::format("'{}' is off screen (at {:g},{:g} size {:g}x{:g} on a {:g}x{:g} canvas)",
                                   path, r.x, r.y, r.width, r.height, size.x, size.y)};
    // The mask is applied to what is left after the canvas cut, so an element passes only if some
    // part lies inside both at once.
    if (auto clip = RectMask::ClipRectFor(object)) {
        onScreen = Intersect(onScreen, *clip);
        if (onScreen.width <= 0 || onScreen.height <= 0)
            return {false, "'" + path + "' is clipped away by a mask"};
    }
    return {true, {}};
}

// Looks at one point only, the object's aiming point, so an element overlapping just a corner is
// not reported. Null means that nothing was found to cover it.
GameObject* UiAutomation::CoveringObject(const GameObject& object) const {
    const Vec2 p = ScreenPointOf(object);
    const auto hits = _events.RaycastUi(p);
    if (!object.GetComponent<RectTransform>()) // any element stops a world tap
        return hits.empty() ? nullptr : &hits.front().graphic->GetGameObject();
    std::pair<int, int> mine{};
    // Without a draw order there is nothing to compare, so the object is reported as uncovered.
    if (!_events.DrawOrderOf(object, mine))
        return nullptr;
    // Every path through the body returns, so only the first hit decides.
    for (const auto& hit : hits) {
        GameObject& o = hit.graphic->GetGameObject();
        // A hit on a descendant counts as a hit on the object itself, for example a button's own
        // label.
        if (InSubtree(o, object))
            return nullptr;
        std::pair<int, int> theirs{};
        // Pairs compare by their first number and then by the second, so (1, 0) lies above (0, 9).
        if (_events.DrawOrderOf(o, theirs) && theirs > mine)
            return &o;
        return nullptr; // the first hit lies below the object: nothing covers it
    }
    return nullptr;
}

// A label on the object itself wins over one below it. Throws when there is none, unlike
// CaptionOf, which returns an empty string.
std::string UiAutomation::LabelText(const GameObject& object) const {
    const Label* label = object.GetComponent<Label>();
    if (!label)
        label = object.GetComponentInChildren<Label>(true);
    if (!label)
        throw AutomationError("no label on or under '" + object.Path() + "'");
    return label->GetParsedText();
}

// Reports obstacles as a result, but a path that does not exist still throws from Find.
Visibility UiAutomation::CheckTappable(const std::string& path) {
    const GameObject& object = Find(path);
    Visibility v = CheckVisible(object);
    if (!v.visible)
        return v;
    const Vec2 centre = ScreenPointOf(object);
    const Vec2 size = ScreenSize();
    // Needed besides CheckVisible, which accepts a partly visible element: one 100 wide at x = -90
    // is visible, yet its centre is at -40.
    if (!(centre.x >= 0 && centre.y >= 0 && centre.x < size.x && centre.y < size.y))
        return {false, fmt::format("'{}' has its centre at ({:g}, {:g}), outside the {:g}x{:g} screen", path,
                                   centre.x, centre.y, size.x, size.y)};
    if (GameObject* cover = CoveringObject(object))
        return {false, "'" + path + "' is covered by '" + cover->Path() + "' at its centre"};
    return v;
}

// ---- actions

void UiAutomation::RequireTappable(const GameObject& object, const char* action) const {
    // The throwing counterpart of CheckTappable for the actions. It leaves out the screen bounds,
    // which Tap, Drag and Scroll test with RequireOnScreen once they have the point.
    const Visibility v = CheckVisible(object);
    if (!v.visible)
        throw AutomationError(fmt::format("cannot {}: {}", action, v.reason));
    if (GameObject* cover = CoveringObject(object))
        throw AutomationError(fmt::format("cannot {} '{}': covered by '{}' at its centre", action,
                                          object.Path(), cover->Path()));
}

void UiAutomation::Tap(const PointerTarget& target) {
    // Screen and world targets name no object, so nothing is checked for visibility or cover; they
    // only have to land on the screen.
    if (target.kind == PointerTarget::Kind::Object)
        RequireTappable(Find(target.path));
    const Vec2 p = ScreenPointOf(target);
    RequireOnScreen(p, target, "tap");
    TapAt(p);
}

// Press and release get a frame each, so the world runs once with the pointer down before it is
// let go.
void UiAutomation::TapAt(Vec2 p) {
    InputSystem& input = _world.GetSystem<InputSystem>();
    input.FeedPointerDown(p);
    StepFrames(1);
    input.FeedPointerUp(p);
    StepFrames(1);
}

void UiAutomation::Drag(const PointerTarget& from, const PointerTarget& to, float seconds) {
    if (!(seconds > 0) || !std::isfinite(seconds))
        throw AutomationError(fmt::format("a drag takes a positive time, got {}", seconds));
    // Only the start has to be reachable; the end may be hidden or covered as long as its point is
    // on the screen.
    if (from.kind == PointerTarget::Kind::Object)
        RequireTappable(Find(from.path));
    // Both ends are fixed before the press, so a target that moves during the drag is not
    // followed.
    const Vec2 a = ScreenPointOf(from);
    const Vec2 b = ScreenPointOf(to);
    RequireOnScreen(a, from, "drag from");
    RequireOnScreen(b, to, "drag to");
    InputSystem& input = _world.GetSystem<InputSystem>();
    input.FeedPointerDown(a);
    StepFrames(1);
    // At 1/60 s per frame 0.5 s gives 30 moves, while 0.01 s rounds to 1 and is raised to 2. The
    // press and the release add a frame each.
    const int moves = std::max(2, int(std::lround(seconds / _frameSeconds)));
    for (int i = 1; i <= moves; ++i) {
        // The last round has a fraction of exactly 1, so the pointer has spent a frame at the end
        // point before the release.
        input.FeedPointerMove(Vec2::Lerp(a, b, float(i) / moves));
        StepFrames(1);
    }
    input.FeedPointerUp(b);
    StepFrames(1);
}

void UiAutomation::Scroll(const PointerTarget& target, Vec2 delta) {
    if (target.kind == PointerTarget::Kind::Object)
        RequireTappable(Find(target.path), "scroll");
    const Vec2 p = ScreenPointOf(target);
    RequireOnScreen(p, target, "scroll at");
    InputSystem& input = _world.GetSystem<InputSystem>();
    // The pointer is moved first and in the same frame, so the scroll applies at p and not where
    // the pointer was left.
    input.FeedPointerMove(p);
    input.FeedScroll(delta);
    StepFrames(1);
}

void UiAutomation::Type(const std::string& utf8) {
    // Checked up front so that text typed with nothing selected raises an error instead of being
    // fed.
    if (!_events.Selected())
        throw AutomationError("cannot type \"" + AutomationScript::Shorten(utf8) +
                              "\": no input field has the focus");
    _world.GetSystem<InputSystem>().FeedText(utf8);
    StepFrames(1);
}

// Unlike Type, this needs no selected object.
void UiAutomation::PressKey(KeyCode key) {
    _world.GetSystem<InputSystem>().FeedKey(key);
    StepFrames(1);
}

// Runs no frame, so the hook is called with the world as the last step left it.
void UiAutomation::Screenshot(const std::string& name) {
    if (!_screenshot)
        throw AutomationError("no screenshot hook is set (screenshot '" + name + "')");
    _screenshot(name);
}

// ---- by what a player reads

namespace {

// Line breaks become a visible \n, which keeps a caption of several lines on one line of the
// message.
std::string QuotedText(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    out += '"';
    return out;
}

// Up to `limit` quoted texts, each once, in the order met.
std::string ListTexts(const std::vector<std::string>& texts, size_t limit = 24) {
    std::vector<std::string> seen;
    std::string out;
    for (const auto& t : texts) {
        if (t.empty() || std::find(seen.begin(), seen.end(), t) != seen.end())
            continue;
        // Tested after duplicates and empty texts are skipped, so the dots appear only when a
        // further distinct text exists.
        if (seen.size() == limit) {
            out += ", ...";
            break;
        }
        seen.push_back(t);
        if (!out.empty())
            out += ", ";
        out += QuotedText(t);
    }
    return out.empty() ? "none" : out;
}

} // namespace

// A label on the button itself is preferred to one among its children; no label gives an empty
// string.
std::string UiAutomation::CaptionOf(const GameObject& button) {
    const Label* label = button.GetComponent<Label>();
    if (!label)
        label = button.GetComponentInChildren<Label>(false);
    return label ? label->GetParsedText() : std::string();
}

std::string UiAutomation::AccessibleLabelOf(const GameObject& button) {
    const auto* accessible = button.GetComponent<AccessibleLabel>();
    return accessible ? accessible->Text() : std::string();
}

std::vector<GameObject*> UiAutomation::FindButtonsReading(const std::string& text) const {
    std::vector<GameObject*> out;
    for (Button* button : _world.FindObjectsOfType<Button>(false)) {
        GameObject& object = button->GetGameObject();
        if (object.IsDestroyed())
            continue;
        // The whole text must match exactly, including case. A button whose caption and accessible
        // label both match is still added once.
        if (CaptionOf(object) == text || AccessibleLabelOf(object) == text)
            out.push_back(&object);
    }
    return out;
}

// Adds to the visibility and cover tests that a Button must be interactable; an object without a
// Button skips that last test.
Visibility UiAutomation::CheckButtonTappable(const GameObject& object) const {
    Visibility v = CheckVisible(object);
    if (!v.visible)
        return v;
    if (GameObject* cover = CoveringObject(object))
        return {false, fmt::format("'{}' is covered by '{}' at its centre", object.Path(), cover->Path())};
    if (const auto* button = object.GetComponent<Button>(); button && !button->IsInteractable())
        return {false, fmt::format("'{}' does not take taps now (not interactable)", object.Path())};
    return v;
}

void UiAutomation::TapText(const std::string& text) {
    std::vector<GameObject*> tappable;
    std::vector<std::string> refused;
    // Sorting the matches by whether they can be tapped means that a hidden or covered button with
    // the same text does not make the request ambiguous; its reason is kept for the error message.
    for (GameObject* object : FindButtonsReading(text)) {
        const Visibility v = CheckButtonTappable(*object);
        if (v.visible)
            tappable.push_back(object);
        else
            refused.push_back(v.reason);
    }
    if (tappable.size() == 1) {
        TapAt(ScreenPointOf(*tappable.front()));
        return;
    }
    // Several candidates are an error that lists their paths, so the tap never depends on the
    // order in which buttons are found.
    if (tappable.size() > 1) {
        std::string paths;
        for (auto* o : tappable) {
            if (!paths.empty())
                paths += ", ";
            paths += fmt::format("'{}'", o->Path());
        }
        throw AutomationError(fmt::format("{} buttons reading {} could be tapped: {}", tappable.size(),
                                          QuotedText(text), paths));
    }
    // No match could be tapped, so the message lists what could be, followed by why each matching
    // button was refused.
    std::vector<std::string> offered;
    for (Button* button : _world.FindObjectsOfType<Button>(false)) {
        const GameObject& object = button->GetGameObject();
        if (object.IsDestroyed() || !CheckButtonTappable(object).visible)
            continue;
        const std::string caption = CaptionOf(object);
        // A button with only an icon is listed by its accessible label; if that is empty too,
        // ListTexts drops it.
        offered.push_back(caption.empty() ? AccessibleLabelOf(object) : caption);
    }
    std::string message = fmt::format("no visible, tappable button reads {}; buttons that can be tapped: {}",
                                      QuotedText(text), ListTexts(offered));
    for (const auto& why : refused)
        message += "; " + why;
    throw AutomationError(message);
}

// Visible labels are compared first, then accessible labels. The texts gathered for the failure
// message come from labels only.
Visibility UiAutomation::CheckShown(const std::string& text) {
    std::vector<std::string> shown;
    for (Label* label : _world.FindObjectsOfType<Label>(false)) {
        const GameObject& object = label->GetGameObject();
        if (object.IsDestroyed() || !CheckVisible(object).visible)
            continue;
        const std::string parsed = label->GetParsedText();
        if (parsed == text)
            return {true, {}};
        shown.push_back(parsed);
    }
    for (AccessibleLabel* accessible : _world.FindObjectsOfType<AccessibleLabel>(false)) {
        const GameObject& object = accessible->GetGameObject();
        // The text is compared before CheckVisible, so visibility is worked out only for matches.
        if (!object.IsDestroyed() && accessible->Text() == text && CheckVisible(object).visible)
            return {true, {}};
    }
    return {false, fmt::format("no visible element reads {}; shown: {}", QuotedText(text), ListTexts(shown))};
}

// Returns the hook's text unchanged and throws when no hook is set.
std::string UiAutomation::ReadBoard() {
    if (!_board)
        throw AutomationError("no board to read here (the game sets a board hook for its match board)");
    return _board();
}

} // namespace engine::ui
