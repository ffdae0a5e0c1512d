#pragma once
// Routes the primary pointer to what it touches, one World system per world.
//
// Each frame the event system replays the pointer samples that InputSystem took in for the frame, in
// order. A sample goes to the top-most user-interface element that catches rays at that point: a
// Graphic that is a raycast target, active, containing the point (and inside any RectMask), whose
// control groups all block raycasts. Top-most means the last drawn: root canvases by sorting order
// (nested canvases with override sorting by their own), elements inside a canvas in hierarchy order.
// That element, or else (no element at all under the pointer) the world collider under the pointer
// nearest to the camera whose object or an ancestor handles pointer events, is the pointer's target.
// Handlers are looked for on the target and then its ancestors, the nearest one that implements the
// interface receiving the event (as a press on a button's label reaches the button):
//
//   down  -> IPointerDownHandler; the object that handled it (or the nearest click handler) is pressed
//   move  -> past the drag threshold while pressed: IBeginDragHandler, then IDragHandler per move; a
//            drag cancels the click (the pressed object gets its up event at once unless it drags)
//   up    -> IPointerUpHandler on the pressed object; IPointerClickHandler when the release is over the
//            same click handler that was pressed; IEndDragHandler when dragging
//   hover -> IPointerEnterHandler / IPointerExitHandler as the pointer enters and leaves objects
//   wheel -> the frame's summed scrolling, after its pointer samples, goes to the IScrollHandler nearest
//            the target under the pointer's position (`scrollDelta`, canvas reference pixels)
//
// Whether a widget reacts (an interactable button) is the widget's own decision. Event positions are
// in the reference space of the pressed element's root canvas (for world objects: of the top-most
// canvas, or y-up screen pixels without any); `worldPosition` is the point under the pointer through
// the main camera. Typed text and editing keys go to the selected object: a press selects the nearest
// ITextInputReceiver at the pointer (an input field) and clears the selection anywhere else.
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/physics/Layers.h"
#include "engine/ui/PointerEvents.h"

#include <vector>

namespace engine {
class GameObject;
class InputSystem;
class World;
namespace physics {
class CircleCollider2D;
}
class CameraView;
} // namespace engine

namespace engine::ui {

class Canvas;
class Graphic;

class EventSystem {
public:
    // Reference pixels the pointer must travel while pressed before a drag begins.
    static constexpr float DEFAULT_DRAG_THRESHOLD = 10.0f;

    explicit EventSystem(World& world);
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;
    // The world's event system, created on first use (the game creates it at start-up).
    static EventSystem& Of(World& world);

    struct UiHit {
        Graphic* graphic;
        Canvas* rootCanvas;
        Vec2 canvasPoint;
    };
    // Every element catching a ray at the screen point, top-most first.
    std::vector<UiHit> RaycastUi(Vec2 screenPixels) const;
    // The world colliders on the event mask under the screen point (through the main camera), nearest
    // first; empty without a main camera.
    std::vector<physics::CircleCollider2D*> RaycastWorld(Vec2 screenPixels) const;
    // The object a pointer at the screen point would act on (see above), or null.
    GameObject* TargetAt(Vec2 screenPixels) const;
    // Stacking key of an element: a larger key is drawn later (on top). Null outside any active canvas.
    bool DrawOrderOf(const GameObject& element, std::pair<int, int>& key) const;

    physics::LayerMask WorldEventMask() const { return _worldMask; }
    void SetWorldEventMask(physics::LayerMask mask) { _worldMask = mask; }
    float DragThreshold() const { return _dragThreshold; }
    // Throws std::invalid_argument for a negative threshold.
    void SetDragThreshold(float referencePixels);

    GameObject* Selected() const { return _selected.Get(); }
    // Moves the selection, calling OnDeselect on the previous receiver and OnSelect on the new one.
    void SetSelected(GameObject* object);
    // The object currently pressed by the primary pointer (null when released or after a drag began).
    GameObject* Pressed() const { return _press.Get(); }
    bool IsDragging() const { return _dragging; }

    // Raised after each routed sample (tests and tools observe routing through it).
    Event<GameObject*> OnPointerDownRouted;

private:
    struct DrawUnit;
    CameraView* MainCamera() const;
    GameObject* TargetFrom(const std::vector<UiHit>& ui, Vec2 screenPixels) const;
    void ProcessFrame();
    void Down(Vec2 screen);
    void Move(Vec2 screen);
    void Up(Vec2 screen);
    void Hover(GameObject* over, PointerEventData& data);
    void RouteText();
    void RouteScroll();
    PointerEventData MakeData(Vec2 screen, Canvas* space) const;
    Vec2 ToEventSpace(Vec2 screen, Canvas* space) const;
    std::vector<DrawUnit> DrawUnits() const;

    World& _world;
    InputSystem& _input;
    Subscription _frame;
    physics::LayerMask _worldMask = physics::Layers::DEFAULT_RAYCAST;
    float _dragThreshold = DEFAULT_DRAG_THRESHOLD;

    // The primary pointer.
    bool _held = false;
    bool _dragging = false;
    bool _eligibleForClick = false;
    Vec2 _lastScreen{};
    Vec2 _pressPosition{};
    Handle<Canvas> _space;
    Handle<GameObject> _press;    // receives up and click
    Handle<GameObject> _rawPress; // what was under the pointer at the press
    Handle<GameObject> _dragTarget;
    std::vector<Handle<GameObject>> _hovered; // the hovered object and its ancestors
    Handle<GameObject> _selected;
    bool _processing = false;
    mutable bool _frameCameraLooked = false;
    mutable Handle<CameraView> _frameCamera;
};

} // namespace engine::ui
