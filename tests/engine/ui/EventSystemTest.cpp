#include "engine/ui/EventSystem.h"

#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Layers.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ControlGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiScreen.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <vector>

using namespace engine;
using namespace engine::ui;

namespace {

// Writes every event it receives as "Name:kind" into a shared log.
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    explicit Recorder(std::vector<std::string>& log) : _log(log) {}
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData& e) override {
        lastClick = e;
        Note("click");
    }
    void OnBeginDrag(PointerEventData&) override { Note("begin"); }
    void OnDrag(PointerEventData& e) override {
        lastDrag = e;
        Note("drag");
    }
    void OnEndDrag(PointerEventData&) override { Note("end"); }

    PointerEventData lastClick, lastDrag;

private:
    void Note(const char* kind) { _log.push_back(GetGameObject().Name() + ":" + kind); }
    std::vector<std::string>& _log;
};

// Only drags, as a scroll list does.
class DragOnly : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    explicit DragOnly(std::vector<std::string>& log) : _log(log) {}
    void OnBeginDrag(PointerEventData&) override { _log.push_back(GetGameObject().Name() + ":begin"); }
    void OnDrag(PointerEventData& e) override {
        lastDrag = e;
        _log.push_back(GetGameObject().Name() + ":drag");
    }
    void OnEndDrag(PointerEventData&) override { _log.push_back(GetGameObject().Name() + ":end"); }
    PointerEventData lastDrag;

private:
    std::vector<std::string>& _log;
};

// Only clicks.
class ClickOnly : public Component, public IPointerClickHandler {
public:
    explicit ClickOnly(std::vector<std::string>& log) : _log(log) {}
    void OnPointerClick(PointerEventData&) override { _log.push_back(GetGameObject().Name() + ":click"); }

private:
    std::vector<std::string>& _log;
};

using Log = std::vector<std::string>;

struct EventSystemFixture : ::testing::Test {
    World world;
    EventSystem& events = EventSystem::Of(world);
    Log log;
    static constexpr float DT = 1.0f / 60;

    Canvas& MakeCanvas(const char* name, int sortingOrder = 0) {
        auto& obj = world.CreateObject(name);
        auto& canvas = obj.AddComponent<Canvas>();
        canvas.SetSortingOrder(sortingOrder);
        obj.AddComponent<CanvasScaler>();
        obj.AddComponent<RectTransform>();
        return canvas;
    }
    // A centred box at `centre` (canvas reference pixels, y up) of `size`.
    GameObject& Box(const char* name, GameObject& parent, Vec2 centre, Vec2 size, bool record = true) {
        auto& obj = world.CreateObject(name, &parent);
        auto& rect = obj.AddComponent<RectTransform>();
        rect.SetAnchors({0, 0}, {0, 0});
        // Boxes are placed in canvas coordinates whatever their parent.
        Vec2 origin{};
        if (auto* parentRect = parent.GetComponent<RectTransform>();
            parentRect && !parent.GetComponent<Canvas>())
            origin = {parentRect->GetWorldRect().x, parentRect->GetWorldRect().y};
        rect.SetAnchoredPosition(centre - origin);
        rect.SetSizeDelta(size);
        obj.AddComponent<Image>();
        if (record)
            obj.AddComponent<Recorder>(log);
        return obj;
    }
    // Canvas point -> screen pixels (the reference screen, scale 1).
    static Vec2 Screen(Vec2 canvas) { return {canvas.x, 1920 - canvas.y}; }
    void Tap(Vec2 canvas) {
        Input::FeedPointerDown(Screen(canvas));
        world.Step(DT);
        Input::FeedPointerUp(Screen(canvas));
        world.Step(DT);
    }
    Log Take() { return std::exchange(log, {}); }
};

} // namespace

TEST_F(EventSystemFixture, TopMostElementWins) {
    Canvas& back = MakeCanvas("Back", 0);
    Canvas& front = MakeCanvas("Front", 5);
    auto& a = Box("A", back.GetGameObject(), {500, 500}, {200, 200});
    Box("B", back.GetGameObject(), {550, 500}, {200, 200});
    Tap({520, 500});
    EXPECT_EQ(Take(), (Log{"B:down", "B:up", "B:click"})); // the later sibling draws on top
    a.SetAsLastSibling();
    Tap({520, 500});
    EXPECT_EQ(Take(), (Log{"A:down", "A:up", "A:click"}));
    Tap({640, 500}); // only B reaches there
    EXPECT_EQ(Take(), (Log{"B:down", "B:up", "B:click"}));

    // A canvas with a higher sorting order is above, though it comes first in the hierarchy.
    back.SetSortingOrder(10);
    front.SetSortingOrder(0);
    Box("F", front.GetGameObject(), {520, 500}, {50, 50});
    Tap({520, 500});
    EXPECT_EQ(Take(), (Log{"A:down", "A:up", "A:click"}));
    back.SetSortingOrder(-1);
    Tap({520, 500});
    EXPECT_EQ(Take(), (Log{"F:down", "F:up", "F:click"}));

    // A nested canvas that overrides sorting draws by its own order.
    auto& nestedObj = world.CreateObject("Nested", &front.GetGameObject());
    nestedObj.AddComponent<RectTransform>().Stretch();
    auto& nested = nestedObj.AddComponent<Canvas>();
    Box("N", nestedObj, {520, 500}, {50, 50});
    Box("G", front.GetGameObject(), {520, 500}, {50, 50});
    Tap({520, 500});
    EXPECT_EQ(Take(), (Log{"G:down", "G:up", "G:click"}));
    nested.SetOverrideSorting(true);
    nested.SetSortingOrder(1);
    Tap({520, 500});
    EXPECT_EQ(Take(), (Log{"N:down", "N:up", "N:click"}));
}

TEST_F(EventSystemFixture, ControlGroupsAndInactiveElementsLetRaysThrough) {
    Canvas& canvas = MakeCanvas("Canvas");
    Box("Below", canvas.GetGameObject(), {500, 500}, {300, 300});
    auto& panel = Box("Panel", canvas.GetGameObject(), {500, 500}, {300, 300}, false);
    auto& button = Box("Button", panel, {500, 500}, {100, 100});
    auto& group = panel.AddComponent<ControlGroup>();

    Tap({500, 500});
    EXPECT_EQ(Take(), (Log{"Button:down", "Button:up", "Button:click"}));
    Tap({580, 500}); // on the panel, which has no handler: it still catches the ray
    EXPECT_EQ(Take(), Log{});

    group.SetBlocksRaycasts(false);
    Tap({500, 500});
    EXPECT_EQ(Take(), (Log{"Below:down", "Below:up", "Below:click"}));

    group.SetBlocksRaycasts(true);
    group.SetAlpha(0); // invisible but still blocking, as a fading window does
    group.SetInteractable(false);
    Tap({500, 500});
    EXPECT_EQ(Take(), (Log{"Button:down", "Button:up", "Button:click"}));

    button.SetActive(false);
    panel.GetComponent<Image>()->SetRaycastTarget(false);
    Tap({500, 500});
    EXPECT_EQ(Take(), (Log{"Below:down", "Below:up", "Below:click"}));
}

TEST_F(EventSystemFixture, EventsBubbleToTheNearestHandler) {
    Canvas& canvas = MakeCanvas("Canvas");
    auto& button = Box("Button", canvas.GetGameObject(), {500, 500}, {300, 100}, false);
    button.AddComponent<ClickOnly>(log);
    auto& label = Box("Label", button, {500, 500}, {200, 80}, false);
    auto& icon = Box("Icon", label, {450, 500}, {40, 40}, false);
    Tap({450, 500});
    EXPECT_EQ(Take(), (Log{"Button:click"}));
    EXPECT_EQ(events.Pressed(), nullptr);
    // A handler nearer the element takes the event instead.
    label.AddComponent<ClickOnly>(log);
    Tap({450, 500});
    EXPECT_EQ(Take(), (Log{"Label:click"}));
    EXPECT_EQ(events.TargetAt(Screen({450, 500})), &icon);
}

TEST_F(EventSystemFixture, ClickNeedsPressAndReleaseOnTheSameElement) {
    Canvas& canvas = MakeCanvas("Canvas");
    Box("A", canvas.GetGameObject(), {200, 500}, {100, 100});
    Box("B", canvas.GetGameObject(), {800, 500}, {100, 100});
    events.SetDragThreshold(10000); // no drags here
    Input::FeedPointerDown(Screen({200, 500}));
    world.Step(DT);
    EXPECT_EQ(events.Pressed()->Name(), "A");
    Input::FeedPointerMove(Screen({800, 500}));
    Input::FeedPointerUp(Screen({800, 500}));
    world.Step(DT);
    EXPECT_EQ(Take(), (Log{"A:down", "A:up"}));

    // Leaving and coming back before the release still clicks.
    Input::FeedPointerDown(Screen({200, 500}));
    Input::FeedPointerMove(Screen({800, 500}));
    Input::FeedPointerMove(Screen({210, 510}));
    Input::FeedPointerUp(Screen({210, 510}));
    world.Step(DT);
    EXPECT_EQ(Take(), (Log{"A:down", "A:up", "A:click"}));

    // A release over nothing: no click.
    Input::FeedPointerDown(Screen({800, 500}));
    Input::FeedPointerUp(Screen({500, 1500}));
    world.Step(DT);
    EXPECT_EQ(Take(), (Log{"B:down", "B:up"}));
}

TEST_F(EventSystemFixture, DragBeginsPastTheThresholdAndCancelsTheClick) {
    Canvas& canvas = MakeCanvas("Canvas");
    auto& list = Box("List", canvas.GetGameObject(), {500, 500}, {600, 600}, false);
    list.AddComponent<DragOnly>(log);
    auto& item = Box("Item", list, {500, 500}, {200, 100}, false);
    item.AddComponent<ClickOnly>(log);
    ASSERT_EQ(events.DragThreshold(), EventSystem::DEFAULT_DRAG_THRESHOLD);

    // A wobble under the threshold is still a tap on the item.
    Input::FeedPointerDown(Screen({500, 500}));
    world.Step(DT);
    Input::FeedPointerMove(Screen({506, 505}));
    world.Step(DT);
    Input::FeedPointerUp(Screen({506, 505}));
    world.Step(DT);
    EXPECT_EQ(Take(), (Log{"Item:click"}));

    // Past the threshold the list drags and the item's click is gone.
    Input::FeedPointerDown(Screen({500, 500}));
    world.Step(DT);
    Input::FeedPointerMove(Screen({500, 508}));
    world.Step(DT);
    EXPECT_FALSE(events.IsDragging());
    Input::FeedPointerMove(Screen({500, 530}));
    world.Step(DT);
    EXPECT_TRUE(events.IsDragging());
    Input::FeedPointerMove(Screen({500, 560}));
    world.Step(DT);
    Input::FeedPointerUp(Screen({500, 560}));
    world.Step(DT);
    EXPECT_EQ(Take(), (Log{"List:begin", "List:drag", "List:drag", "List:end"}));
    const auto* rec = list.GetComponent<DragOnly>();
    EXPECT_FLOAT_EQ(rec->lastDrag.delta.y, 30);
    EXPECT_FLOAT_EQ(rec->lastDrag.pressPosition.y, 500);
    EXPECT_FALSE(events.IsDragging());

    // The element that is pressed and drags (a slider) gets up, end and no click.
    Box("Slider", canvas.GetGameObject(), {300, 300}, {100, 100});
    Input::FeedPointerDown(Screen({300, 300}));
    world.Step(DT);
    Input::FeedPointerMove(Screen({340, 300}));
    Input::FeedPointerUp(Screen({340, 300}));
    world.Step(DT);
    EXPECT_EQ(Take(), (Log{"Slider:down", "Slider:begin", "Slider:drag", "Slider:up", "Slider:end"}));

    // The threshold is in reference pixels: on a half-size window 6 screen pixels are 12.
    UiScreen::Of(world).SetSize({540, 960});
    Input::FeedPointerDown({150, 810});
    Input::FeedPointerMove({156, 810});
    Input::FeedPointerUp({156, 810});
    world.Step(DT);
    EXPECT_EQ(Take(), (Log{"Slider:down", "Slider:begin", "Slider:drag", "Slider:up", "Slider:end"}));
    EXPECT_THROW(events.SetDragThreshold(-1), std::invalid_argument);
}

TEST_F(EventSystemFixture, FallsThroughToWorldColliders) {
    auto& camObj = world.CreateObject("Main Camera");
    camObj.SetPosition({0, 0, -10});
    camObj.AddComponent<render::Camera>(8.0f); // 16 units high: 120 screen pixels per unit
    auto cell = [&](const char* name, Vec2 at, float z, int layer) -> GameObject& {
        auto& obj = world.CreateObject(name);
        obj.SetPosition({at.x, at.y, z});
        obj.SetLayer(layer);
        obj.AddComponent<physics::CircleCollider2D>(0.5f);
        return obj;
    };
    auto& field = cell("Field", {1, 2}, 0, physics::Layers::FIELD);
    field.AddComponent<Recorder>(log);
    cell("Token", {1, 2}, -1, physics::Layers::PLAYER_TOKEN); // in front, but handles nothing
    auto worldToScreen = [](Vec2 w) { return Vec2{540 + w.x * 120, 960 - w.y * 120}; };

    Input::FeedPointerDown(worldToScreen({1.2f, 2.1f}));
    Input::FeedPointerUp(worldToScreen({1.2f, 2.1f}));
    world.Step(DT);
    EXPECT_EQ(Take(), (Log{"Field:down", "Field:up", "Field:click"}));
    const auto& click = field.GetComponent<Recorder>()->lastClick;
    EXPECT_NEAR(click.worldPosition.x, 1.2f, 1e-4f);
    EXPECT_NEAR(click.worldPosition.y, 2.1f, 1e-4f);

    // A handler nearer the camera wins.
    auto& arrow = cell("Arrow", {1.4f, 2}, -2, physics::Layers::ARROW);
    arrow.AddComponent<Recorder>(log);
    Input::FeedPointerDown(worldToScreen({1.2f, 2.1f}));
    Input::FeedPointerUp(worldToScreen({1.2f, 2.1f}));
    world.Step(DT);
    EXPECT_EQ(Take(), (Log{"Arrow:down", "Arrow:up", "Arrow:click"}));
    // ...unless its layer is not on the event mask.
    events.SetWorldEventMask(physics::Layers::GetMask({"Field"}));
    Input::FeedPointerDown(worldToScreen({1.2f, 2.1f}));
    Input::FeedPointerUp(worldToScreen({1.2f, 2.1f}));
    world.Step(DT);
    EXPECT_EQ(Take(), (Log{"Field:down", "Field:up", "Field:click"}));

    // Any element of the interface under the pointer stops the ray before the world.
    Canvas& canvas = MakeCanvas("Canvas");
    auto& panel = Box("Panel", canvas.GetGameObject(), {540 + 120, 960 + 240}, {200, 200}, false);
    Input::FeedPointerDown(worldToScreen({1, 2}));
    Input::FeedPointerUp(worldToScreen({1, 2}));
    world.Step(DT);
    EXPECT_EQ(Take(), Log{});
    panel.AddComponent<ControlGroup>().SetBlocksRaycasts(false);
    Input::FeedPointerDown(worldToScreen({1, 2}));
    Input::FeedPointerUp(worldToScreen({1, 2}));
    world.Step(DT);
    EXPECT_EQ(Take(), (Log{"Field:down", "Field:up", "Field:click"}));

    // Without a camera the world cannot be reached.
    camObj.SetActive(false);
    Input::FeedPointerDown(worldToScreen({1, 2}));
    Input::FeedPointerUp(worldToScreen({1, 2}));
    world.Step(DT);
    EXPECT_EQ(Take(), Log{});
}

TEST_F(EventSystemFixture, HandlersMayDestroyOrHideWhatWasPressed) {
    Canvas& canvas = MakeCanvas("Canvas");
    struct SelfDestruct : Component, IPointerDownHandler {
        void OnPointerDown(PointerEventData&) override { GetWorld().Destroy(&GetGameObject()); }
    };
    struct Hider : Component, IPointerClickHandler {
        int clicks = 0;
        void OnPointerClick(PointerEventData&) override {
            ++clicks;
            GetGameObject().SetActive(false);
        }
    };
    auto& doomed = Box("Doomed", canvas.GetGameObject(), {200, 200}, {100, 100}, false);
    doomed.AddComponent<SelfDestruct>();
    Handle<GameObject> doomedHandle(&doomed);
    Input::FeedPointerDown(Screen({200, 200}));
    Input::FeedPointerMove(Screen({260, 200}));
    Input::FeedPointerUp(Screen({260, 200}));
    world.Step(DT);
    EXPECT_FALSE(doomedHandle);

    auto& popup = Box("Popup", canvas.GetGameObject(), {600, 600}, {100, 100}, false);
    auto& hider = popup.AddComponent<Hider>();
    Tap({600, 600});
    Tap({600, 600});
    EXPECT_EQ(hider.clicks, 1);
}

TEST_F(EventSystemFixture, HoverAndPressStatesFollowThePointer) {
    Canvas& canvas = MakeCanvas("Canvas");
    auto& obj = Box("Button", canvas.GetGameObject(), {500, 500}, {200, 100}, false);
    auto& button = obj.AddComponent<Button>();
    Input::FeedPointerMove(Screen({500, 500}));
    world.Step(DT);
    EXPECT_EQ(button.CurrentState(), Selectable::State::Highlighted);
    Input::FeedPointerDown(Screen({500, 500}));
    world.Step(DT);
    EXPECT_EQ(button.CurrentState(), Selectable::State::Pressed);
    Input::FeedPointerMove(Screen({900, 900}));
    world.Step(DT);
    EXPECT_FALSE(button.IsPointerInside());
    Input::FeedPointerUp(Screen({900, 900}));
    world.Step(DT);
    EXPECT_EQ(button.CurrentState(), Selectable::State::Normal);
}

// A 600 x 800 list view (y 560 to 1360) over a 2000 high content whose top is at the view's top, a row
// inside it that only takes clicks, and a panel elsewhere that takes no wheel.
struct WheelFixture : EventSystemFixture {
    Canvas& canvas = MakeCanvas("Canvas");
    GameObject& view = Box("View", canvas.GetGameObject(), {540, 960}, {600, 800}, false);
    RectTransform& content = world.CreateObject("Content", &view).AddComponent<RectTransform>();
    ScrollRect& scroll = view.AddComponent<ScrollRect>();

    WheelFixture() {
        content.SetAnchors({0, 1}, {1, 1});
        content.SetPivot({0.5f, 1});
        content.SetSizeDelta({0, 2000});
        scroll.SetContent(&content);
        scroll.SetHorizontal(false);
        scroll.SetMovementType(ScrollRect::MovementType::Clamped);
        Box("Row", content.GetGameObject(), {540, 1200}, {500, 300});
        Box("Panel", canvas.GetGameObject(), {540, 300}, {400, 200});
        world.Step(DT);
    }
    // One frame with the pointer at a canvas point and the wheel moved by `delta` reference pixels.
    void Wheel(Vec2 at, std::initializer_list<Vec2> deltas) {
        Input::FeedPointerMove(Screen(at));
        for (Vec2 d : deltas)
            Input::FeedScroll(d);
        world.Step(DT);
    }
    float Top() const { return content.AnchoredPosition().y; } // 0 at the top, 1200 at the bottom
};

TEST_F(WheelFixture, WheelScrollsTheViewUnderThePointerThroughItsRows) {
    ASSERT_FLOAT_EQ(scroll.VerticalNormalizedPosition(), 1);
    // Over a row, which has no wheel handler: the view it sits in takes the wheel.
    Wheel({540, 1200}, {{0, -120}}); // towards the user: down the list
    EXPECT_NEAR(Top(), 120, 1e-3f);
    EXPECT_NEAR(scroll.VerticalNormalizedPosition(), 0.9f, 1e-5f);
    EXPECT_EQ(Input::ScrollDelta(), (Vec2{0, -120}));
    // The wheel belongs to one frame: the next one without any moves nothing.
    world.Step(DT);
    EXPECT_EQ(Input::ScrollDelta(), Vec2{});
    EXPECT_NEAR(Top(), 120, 1e-3f);
    // Steps within a frame add up; over the view's empty part as over a row.
    Wheel({800, 700}, {{0, -100}, {0, -200}});
    EXPECT_NEAR(Top(), 420, 1e-3f);
    // Away from the user goes back up, held at the top by the clamped view.
    Wheel({540, 1200}, {{0, 1000}});
    EXPECT_NEAR(Top(), 0, 1e-3f);
    EXPECT_FLOAT_EQ(scroll.VerticalNormalizedPosition(), 1);
    EXPECT_EQ(Take(), Log{}); // the wheel is no press, no click on the row
}

TEST_F(WheelFixture, WheelOverNothingScrollableDoesNothing) {
    const struct {
        const char* where;
        Vec2 at;
    } cases[] = {{"panel without a wheel handler", {540, 300}}, {"empty canvas", {100, 1800}}};
    for (const auto& c : cases) {
        Wheel(c.at, {{0, -300}});
        EXPECT_NEAR(Top(), 0, 1e-3f) << c.where;
    }
    // A panel drawn over the view takes the ray, so the view under it does not scroll.
    Box("Cover", canvas.GetGameObject(), {540, 960}, {300, 300}, false);
    Wheel({540, 960}, {{0, -300}});
    EXPECT_NEAR(Top(), 0, 1e-3f);
    // A disabled scroll view takes no wheel either.
    scroll.SetEnabled(false);
    Wheel({540, 1200}, {{0, -300}});
    EXPECT_NEAR(Top(), 0, 1e-3f);
    EXPECT_EQ(Take(), Log{});
}
