#pragma once
// Where the board takes taps that miss the pictures, so that every target is large enough for a finger
// on a small phone. The board is cut into slots one unit across: a cell's slot is its square of the
// grid, and an arrow's is the strip of its line outside the grid's edge, reaching TOUCH_REACH units out
// (the space beside its picture). A tap anywhere in a slot goes to what stands there, through the same
// gates as a tap on it; neighbouring slots meet only along their edges, so a tap names one arrow or cell
// at most (none in the corners beyond the grid or past the reach).
//
// It sits behind the cells' and arrows' own colliders, which lie inside their slots, so either way a
// tap reaches the same object.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerEvents.h"

namespace game {

class GameboardManager;
class TutorialLockableObject;

class BoardTouchArea : public engine::Component, public engine::ui::IPointerClickHandler {
public:
    // From the grid's edge outwards: 1.25 units is 50 px on a 360 x 640 screen, 150 px at 1080 x 1920.
    static constexpr float TOUCH_REACH = 1.25f;

    // Set by the board builder.
    void SetGameboardManager(GameboardManager* gameboardManager) { _gameboardManager = gameboardManager; }
    // The collider's radius that takes in every slot, for a board centred on the collider.
    static float CoveringRadius(int rows, int columns);

    // The arrow or cell whose slot holds the world point, or null.
    TutorialLockableObject* ObjectAt(engine::Vec2 worldPoint) const;
    void OnPointerClick(engine::ui::PointerEventData& eventData) override;

private:
    engine::Handle<GameboardManager> _gameboardManager;
};

} // namespace game
