/*
 * Turns one frame's input samples into handler calls on game objects. ProcessFrame, run by the
 * input system's frame event, replays pointer samples through Down, Move and Up, then routes the
 * wheel and finally typed text. Targets come from a ray cast over the interface and, when that
 * hits nothing, over world colliders. Press, drag, hover and selection are kept in handles between
 * samples, because handlers may destroy objects; Up relies on what Down and Move stored. Down and
 * Move send hover changes before their press or drag events.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/CameraView.h"
#include "engine/core/GameObject.h"
#include "engine/core/InputSystem.h"
#include "engine/core/World.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ControlGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextInputEvent.h"
#include "engine/ui/UiScreen.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>

namespace engine::ui {

// Run of objects drawn together under one sorting order: a root canvas, or a nested canvas that
// overrides sorting. `root` is kept because canvas points are computed through the root canvas
// even for nested units.
struct EventSystem::DrawUnit {
    Canvas* canvas;
    Canvas* root;
    std::vector<GameObject*> objects; // draw order: hierarchy order
};

namespace {

template <class I> I* HandlerOn(const GameObject& object) {
    for (Component* c : object.GetComponents<Component>())
        if (c->IsActiveAndEnabled())
            if (auto* handler = dynamic_cast<I*>(c))
                return handler;
    return nullptr;
}

// The object or its nearest ancestor that handles I.
template <class I> GameObject* HandlerObject(GameObject* object) {
    for (GameObject* o = object; o; o = o->Parent())
        if (o->ActiveInHierarchy() && HandlerOn<I>(*o))
            return o;
    return nullptr;
}

// Decides whether a world collider can be the pointer's target: enter, exit and scroll handlers do
// not count, so a collider that has only those is passed over.
bool HandlesPointer(GameObject* object) {
    return HandlerObject<IPointerDownHandler>(object) || HandlerObject<IPointerUpHandler>(object) ||
           HandlerObject<IPointerClickHandler>(object) || HandlerObject<IBeginDragHandler>(object) ||
           HandlerObject<IDragHandler>(object) || HandlerObject<IEndDragHandler>(object);
}

// Calls `call` on every active handler of I on the object (several components may handle the same
// event). Handlers may destroy or deactivate anything, so each is re-checked before its call.
template <class I, class Call> bool Execute(GameObject* object, Call call) {
    if (!object || !object->ActiveInHierarchy())
        return false;
    // Handles are collected before the first call, since a handler may change the object's
    // components while they are being gone through.
    std::vector<Handle<Component>> handlers;
    for (Component* c : object->GetComponents<Component>())
        if (dynamic_cast<I*>(c))
            handlers.emplace_back(c);
    bool any = false;
    for (auto& h : handlers) {
        Component* c = h.Get();
        if (!c || !c->IsActiveAndEnabled())
            continue;
        call(*dynamic_cast<I*>(c));
        any = true;
    }
    return any;
}

template <class I, class Call> GameObject* ExecuteHierarchy(GameObject* object, Call call) {
    GameObject* target = HandlerObject<I>(object);
    if (target)
        Execute<I>(target, call);
    return target;
}

} // namespace

EventSystem::EventSystem(World& world) : _world(world), _input(world.GetSystem<InputSystem>()) {
    _frame = _input.OnInputFrame.Subscribe([this] { ProcessFrame(); });
}

EventSystem& EventSystem::Of(World& world) {
    return world.GetSystem<EventSystem>();
}

void EventSystem::SetDragThreshold(float referencePixels) {
    // Written as a negated comparison so that NaN, for which `>= 0` is false, is rejected too.
    if (!(referencePixels >= 0) || !std::isfinite(referencePixels))
        throw std::invalid_argument("drag threshold must not be negative, got " +
                                    std::to_string(referencePixels));
    _dragThreshold = referencePixels;
}

void EventSystem::SetSelected(GameObject* object) {
    if (_selected.Get() == object)
        return;
    // The new selection is stored before OnDeselect runs, so the old receiver already sees it. If
    // OnDeselect itself changes the selection, the check below fails and OnSelect is not sent to
    // an object that is no longer selected.
    Handle<GameObject> previous = _selected;
    _selected = object;
    if (auto* old = previous.Get())
        Execute<ITextInputReceiver>(old, [](ITextInputReceiver& r) { r.OnDeselect(); });
    if (object && _selected.Get() == object)
        Execute<ITextInputReceiver>(object, [](ITextInputReceiver& r) { r.OnSelect(); });
}

// ---- ray casts

std::vector<EventSystem::DrawUnit> EventSystem::DrawUnits() const {
    std::vector<DrawUnit> units;
    struct Walker {
        std::vector<DrawUnit>& units;
        // Units are addressed by index, not by reference, because opening one for a nested canvas
        // can reallocate the vector.
        void Walk(GameObject& object, size_t unit) {
            if (!object.ActiveInHierarchy())
                return;
            units[unit].objects.push_back(&object);
            for (GameObject* child : object.Children()) {
                auto* nested = child->GetComponent<Canvas>();
                if (nested && nested->Enabled() && nested->OverrideSorting() && child->ActiveInHierarchy()) {
                    units.push_back({nested, units[unit].root, {}});
                    Walk(*child, units.size() - 1);
                } else {
                    Walk(*child, unit);
                }
            }
        }
    } walker{units};
    for (Canvas* root : Canvas::RootCanvasesInDrawOrder(_world)) {
        units.push_back({root, root, {}});
        walker.Walk(root->GetGameObject(), units.size() - 1);
    }
    // Stable, so equal orders keep the order of the walk and a nested canvas stays above the unit
    // it left. With roots at 0 and 3 and a canvas nested in the first at 5, the result is 0, 3, 5.
    std::stable_sort(units.begin(), units.end(), [](const DrawUnit& a, const DrawUnit& b) {
        return a.canvas->SortingOrder() < b.canvas->SortingOrder();
    });
    return units;
}

std::vector<EventSystem::UiHit> EventSystem::RaycastUi(Vec2 screen) const {
    std::vector<UiHit> hits;
    const auto units = DrawUnits();
    // Units and objects are in draw order, so both are read backwards to give the top-most hit
    // first.
    for (auto u = units.rbegin(); u != units.rend(); ++u) {
        const Vec2 p = u->root->ScreenToCanvas(screen);
        for (auto o = u->objects.rbegin(); o != u->objects.rend(); ++o) {
            for (Graphic* g : (*o)->GetComponents<Graphic>()) {
                if (!g->IsRaycastHit(p) || !ControlGroup::BlocksRaycasts(**o))
                    continue;
                hits.push_back({g, u->root, p});
                break;
            }
        }
    }
    return hits;
}

std::vector<physics::CircleCollider2D*> EventSystem::RaycastWorld(Vec2 screen) const {
    auto* camera = MainCamera();
    if (!camera)
        return {};
    const Vec2 w = camera->ScreenToWorld(screen, UiScreen::Of(_world).Size());
    return physics::Physics2D::OverlapPointAll(_world, w, _worldMask);
}

GameObject* EventSystem::TargetAt(Vec2 screen) const {
    return TargetFrom(RaycastUi(screen), screen);
}

GameObject* EventSystem::TargetFrom(const std::vector<UiHit>& ui, Vec2 screen) const {
    // An interface hit wins even when nothing on it handles pointers, so panels shield the world
    // behind them.
    if (!ui.empty())
        return &ui.front().graphic->GetGameObject();
    for (auto* collider : RaycastWorld(screen))
        if (HandlesPointer(&collider->GetGameObject()))
            return &collider->GetGameObject();
    return nullptr;
}

bool EventSystem::DrawOrderOf(const GameObject& element, std::pair<int, int>& key) const {
    const auto units = DrawUnits();
    for (size_t u = 0; u < units.size(); ++u) {
        const auto& objs = units[u].objects;
        auto it = std::find(objs.begin(), objs.end(), &element);
        if (it != objs.end()) {
            // Unit index first, then position within the unit, so pairs compare in draw order: the
            // fourth object of the second unit gets {1, 3}, above {0, 9}.
            key = {int(u), int(it - objs.begin())};
            return true;
        }
    }
    return false;
}

// ---- routing

Vec2 EventSystem::ToEventSpace(Vec2 screen, Canvas* space) const {
    if (space)
        return space->ScreenToCanvas(screen);
    return {screen.x, UiScreen::Of(_world).Size().y - screen.y};
}

PointerEventData EventSystem::MakeData(Vec2 screen, Canvas* space) const {
    PointerEventData data;
    data.position = ToEventSpace(screen, space);
    // Both points go through the same space, so the delta is in that space's units; ProcessFrame
    // moves `_lastScreen` on only after the sample has been handled.
    data.delta = data.position - ToEventSpace(_lastScreen, space);
    data.pressPosition = _pressPosition;
    data.dragging = _dragging;
    data.pointerPress = _press.Get();
    data.pointerDrag = _dragTarget.Get();
    data.clickCount = 1;
    if (auto* camera = MainCamera())
        data.worldPosition = camera->ScreenToWorld(screen, UiScreen::Of(_world).Size());
    return data;
}

CameraView* EventSystem::MainCamera() const {
    // Looking the camera up walks the whole scene: once per frame of samples is enough.
    if (_processing) {
        if (!_frameCameraLooked) {
            _frameCamera = CameraView::Main(_world);
            _frameCameraLooked = true;
        }
        return _frameCamera.Get();
    }
    return CameraView::Main(_world);
}

void EventSystem::ProcessFrame() {
    if (_input.PointerSamples().empty() && _input.TextSamples().empty() && _input.ScrollDelta() == Vec2{})
        return;
    _processing = true;
    _frameCameraLooked = false;
    // Clears the flag on scope exit even if a handler throws; otherwise MainCamera would go on
    // returning this frame's cached camera.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{_processing};
    for (const PointerSample& s : _input.PointerSamples()) {
        if (s.button != 0 && s.phase != PointerPhase::Move)
            continue; // the game uses the primary pointer only
        switch (s.phase) {
        case PointerPhase::Down:
            if (!_held)
                Down(s.position);
            break;
        case PointerPhase::Move:
            Move(s.position);
            break;
        case PointerPhase::Up:
            if (_held)
                Up(s.position);
            break;
        }
        _lastScreen = s.position;
    }
    RouteScroll();
    RouteText();
}

void EventSystem::RouteScroll() {
    const Vec2 delta = _input.ScrollDelta();
    if (delta == Vec2{})
        return;
    const Vec2 screen = _input.MousePosition();
    const auto ui = RaycastUi(screen);
    Canvas* space = !ui.empty() ? ui.front().rootCanvas : nullptr;
    PointerEventData data = MakeData(screen, space);
    data.delta = {};
    data.scrollDelta = delta;
    ExecuteHierarchy<IScrollHandler>(TargetFrom(ui, screen), [&](IScrollHandler& h) { h.OnScroll(data); });
}

void EventSystem::Down(Vec2 screen) {
    const auto ui = RaycastUi(screen);
    GameObject* over = TargetFrom(ui, screen);
    Canvas* space = !ui.empty() ? ui.front().rootCanvas : nullptr;
    if (!space) {
        // Over the world or empty space, the last drawn root canvas supplies the coordinates for
        // the whole press; with no canvas `space` stays null and ToEventSpace uses screen pixels.
        const auto roots = Canvas::RootCanvasesInDrawOrder(_world);
        if (!roots.empty())
            space = roots.back();
    }
    // This state is reset before MakeData, which reads the press position, pressed object and drag
    // flag from it; setting `_lastScreen` first makes the delta of a press zero.
    _space = space;
    _lastScreen = screen;
    _held = true;
    _dragging = false;
    _eligibleForClick = true;
    _pressPosition = ToEventSpace(screen, space);
    _press = nullptr;
    _dragTarget = nullptr;
    _rawPress = over;

    PointerEventData data = MakeData(screen, space);
    Hover(over, data);
    Handle<GameObject> overHandle(over);
    GameObject* pressed =
        ExecuteHierarchy<IPointerDownHandler>(over, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    // Read again through the handle because OnPointerDown may have destroyed the object; null then
    // leaves the drag target and the selection empty.
    over = overHandle.Get();
    if (!pressed)
        pressed = HandlerObject<IPointerClickHandler>(over);
    _press = pressed;
    _dragTarget = HandlerObject<IDragHandler>(over);

    // Selection follows the press: an object that takes text keeps it, a press anywhere else clears it.
    SetSelected(HandlerObject<ITextInputReceiver>(overHandle.Get()));
    OnPointerDownRouted.Invoke(pressed);
}

void EventSystem::Move(Vec2 screen) {
    // While held, points stay in the space chosen at the press, so they can be compared with
    // `_pressPosition`; a free pointer uses screen pixels.
    Canvas* space = _held ? _space.Get() : nullptr;
    PointerEventData data = MakeData(screen, space);
    Hover(TargetAt(screen), data);
    if (!_held)
        return;
    if (!_dragging && _dragTarget) {
        const Vec2 moved = data.position - _pressPosition;
        // The distance from the press counts, not the path travelled: at a threshold of 10, an
        // offset of (6, 8) has length 10 and starts the drag.
        if (moved.Length() >= _dragThreshold) {
            _dragging = true;
            data.dragging = true;
            ExecuteHierarchy<IBeginDragHandler>(_dragTarget.Get(),
                                                [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
            // A drag is never a click; the pressed object is released now unless it is the one dragging.
            _eligibleForClick = false;
            if (_press.Get() != _dragTarget.Get()) {
                if (auto* p = _press.Get())
                    Execute<IPointerUpHandler>(p, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
                _press = nullptr;
            }
        }
    }
    // The move that crosses the threshold falls through to here and sends the first OnDrag as
    // well. `pointerPress` is refreshed because the press may just have been dropped.
    if (_dragging) {
        data.pointerPress = _press.Get();
        if (auto* d = _dragTarget.Get())
            Execute<IDragHandler>(d, [&](IDragHandler& h) { h.OnDrag(data); });
    }
}

void EventSystem::Up(Vec2 screen) {
    // A release at a new position first counts as a move, so hover and drag are current and a long
    // enough jump turns the press into a drag instead of a click.
    if (Vec2::Distance(screen, _lastScreen) > 0)
        Move(screen);
    Canvas* space = _space.Get();
    // Event data is built while the press and drag are still recorded; the state is then copied
    // and cleared before the release handlers run, so they already find the pointer released.
    PointerEventData data = MakeData(screen, space);
    GameObject* over = TargetAt(screen);
    Handle<GameObject> overHandle(over);
    Handle<GameObject> press = _press;
    Handle<GameObject> drag = _dragTarget;
    const bool dragging = _dragging;
    const bool eligible = _eligibleForClick;
    _held = false;
    _dragging = false;
    _press = nullptr;
    _dragTarget = nullptr;
    _rawPress = nullptr;

    if (auto* p = press.Get())
        Execute<IPointerUpHandler>(p, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    // Looked up after OnPointerUp, which may have removed objects. Releasing on a child still
    // clicks, since the search climbs to the same handler.
    GameObject* clickTarget = HandlerObject<IPointerClickHandler>(overHandle.Get());
    if (eligible && press && clickTarget == press.Get())
        Execute<IPointerClickHandler>(press.Get(), [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    if (dragging)
        if (auto* d = drag.Get())
            Execute<IEndDragHandler>(d, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    // A touch leaves the screen when it ends.
    Hover(nullptr, data);
}

void EventSystem::Hover(GameObject* over, PointerEventData& data) {
    // The target comes first and the scene root last; entering runs over it in reverse, so parents
    // are entered before children.
    std::vector<GameObject*> chain;
    for (GameObject* o = over; o; o = o->Parent())
        chain.push_back(o);
    auto inChain = [&chain](GameObject* o) {
        return std::find(chain.begin(), chain.end(), o) != chain.end();
    };
    // Ancestors shared by the old and new chain get neither event: going from A/B/C to A/B/D sends
    // exit to C and enter to D. A null target gives an empty chain, so whatever was hovered is
    // exited.
    const auto previous = std::move(_hovered);
    _hovered.clear();
    for (auto& h : previous)
        if (auto* o = h.Get(); o && !inChain(o))
            Execute<IPointerExitHandler>(o, [&](IPointerExitHandler& e) { e.OnPointerExit(data); });
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const bool was =
            std::any_of(previous.begin(), previous.end(), [o = *it](auto& h) { return h.Get() == o; });
        _hovered.emplace_back(*it);
        if (!was)
            Execute<IPointerEnterHandler>(*it, [&](IPointerEnterHandler& e) { e.OnPointerEnter(data); });
    }
}

void EventSystem::RouteText() {
    for (const TextInputSample& s : _input.TextSamples()) {
        // Read for each sample because handling one may move or clear the selection; the rest of
        // the text is dropped once there is no active target.
        GameObject* target = _selected.Get();
        if (!target || !target->ActiveInHierarchy())
            return;
        std::optional<TextInputEvent> event;
        if (s.key)
            event = TextInputEvent::FromKey(*s.key);
        else
            event = TextInputEvent::Insert(s.text);
        if (!event)
            continue;
        Execute<ITextInputReceiver>(target, [&](ITextInputReceiver& r) { r.OnTextInput(*event); });
    }
}

} // namespace engine::ui
