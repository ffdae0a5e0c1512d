/*
 * Lets the arrow keys move a focus around the board's insertion arrows, and Return or Space play
 * the focused one. The focus is a single index on a ring running clockwise around the board;
 * RingIndex and AtRing convert between it and an arrow's type and line, and Step finds where a key
 * leads. Each Update looks up the focused arrow, handles keys only if a tap could reach it, then
 * shows or hides the ring picture and places it.
 */
#include "game/match/BoardKeyboardControl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiScreen.h"
#include "game/core/Constants.h"
#include "game/match/Arrow.h"
#include "game/match/GameView.h"
#include "game/match/GameboardManager.h"

namespace game {

using Enums::ArrowType;
using engine::KeyCode;

namespace {
constexpr int COLUMNS = Constants::GAMEBOARD_MAX_COLUMNS_COUNT;
constexpr int ROWS = Constants::GAMEBOARD_MAX_ROWS_COUNT;
// The index where each side begins, clockwise from the top left. With 7 columns and 6 rows the
// sides begin at 0, 7, 13 and 20.
constexpr int TOP = 0;
constexpr int RIGHT = COLUMNS;
constexpr int BOTTOM = COLUMNS + ROWS;
constexpr int LEFT = 2 * COLUMNS + ROWS;
} // namespace

// The bottom and left sides count their lines backwards to keep the index running clockwise:
// bottom column 6 is 13 and column 0 is 19, then left row 5 is 20. AtRing must stay the exact
// inverse.
int BoardKeyboardControl::RingIndex(ArrowType type, int line) {
    switch (type) {
    case ArrowType::TopColumn:
        return TOP + line;
    case ArrowType::RightRow:
        return RIGHT + line;
    case ArrowType::BottomColumn:
        return BOTTOM + (COLUMNS - 1 - line);
    case ArrowType::LeftRow:
        return LEFT + (ROWS - 1 - line);
    }
    return 0;
}

std::pair<ArrowType, int> BoardKeyboardControl::AtRing(int index) {
    // The remainder of a negative number is negative in C++, so RING_SIZE is added and the
    // remainder taken again: -1 becomes the last index.
    index = ((index % RING_SIZE) + RING_SIZE) % RING_SIZE;
    if (index < RIGHT)
        return {ArrowType::TopColumn, index - TOP};
    if (index < BOTTOM)
        return {ArrowType::RightRow, index - RIGHT};
    if (index < LEFT)
        return {ArrowType::BottomColumn, COLUMNS - 1 - (index - BOTTOM)};
    return {ArrowType::LeftRow, ROWS - 1 - (index - LEFT)};
}

// A key pointing into the board jumps to the opposite arrow of the same line, a key along the side
// moves one place and turns the corners, and a key pointing off the board gives nothing. From top
// column 2, Down leads to bottom column 2 (index 17), Right to index 3, and Up nowhere.
std::optional<int> BoardKeyboardControl::Step(int index, KeyCode key) {
    const auto [type, line] = AtRing(index);
    auto along = [&](KeyCode forward, KeyCode backward) -> std::optional<int> {
        if (key == forward)
            return (index + 1) % RING_SIZE;
        if (key == backward)
            return (index + RING_SIZE - 1) % RING_SIZE;
        return std::nullopt;
    };
    switch (type) {
    case ArrowType::TopColumn:
        if (key == KeyCode::Down)
            return RingIndex(ArrowType::BottomColumn, line);
        return along(KeyCode::Right, KeyCode::Left);
    case ArrowType::RightRow:
        if (key == KeyCode::Left)
            return RingIndex(ArrowType::LeftRow, line);
        return along(KeyCode::Down, KeyCode::Up);
    case ArrowType::BottomColumn:
        if (key == KeyCode::Up)
            return RingIndex(ArrowType::TopColumn, line);
        return along(KeyCode::Left, KeyCode::Right);
    case ArrowType::LeftRow:
        if (key == KeyCode::Right)
            return RingIndex(ArrowType::RightRow, line);
        return along(KeyCode::Up, KeyCode::Down);
    }
    return std::nullopt;
}

// Searches the available moves afresh on each call, so no arrow pointer is kept between frames.
// Null means that no available arrow matches the focus, and Update then ignores the keys and hides
// the ring.
Arrow* BoardKeyboardControl::FocusedArrow() const {
    GameboardManager* board = GameboardManager::Instance();
    if (!board)
        return nullptr;
    const auto [type, line] = AtRing(_focus);
    for (Arrow* arrow : board->AvailableMoves())
        if (arrow && arrow->ArrowType() == type && arrow->LineIndex() == line)
            return arrow;
    return nullptr;
}

bool BoardKeyboardControl::IsRingShown() const {
    const auto* ring = _ring.Get();
    return ring && ring->GetGameObject().ActiveSelf();
}

// As a tap would find it: the match screen up, and no interface element over the arrow.
bool BoardKeyboardControl::BoardReachable(const Arrow& arrow) const {
    const GameView* view = GameView::Instance();
    if (!view || !view->GetGameObject().ActiveInHierarchy())
        return false;
    auto* camera = engine::render::Camera::Main(GetWorld());
    if (!camera)
        return false;
    const engine::Vec2 screen = engine::ui::UiScreen::Of(GetWorld()).Size();
    const engine::Vec2 at = camera->WorldToScreen(arrow.GetGameObject().Position().XY(), screen);
    return engine::ui::EventSystem::Of(GetWorld()).RaycastUi(at).empty();
}

void BoardKeyboardControl::Update() {
    Arrow* arrow = FocusedArrow();
    const bool reachable = arrow && BoardReachable(*arrow);
    // Typing into a field is not playing.
    const bool typing = engine::ui::EventSystem::Of(GetWorld()).Selected() != nullptr;
    if (reachable && !typing) {
        for (KeyCode key : {KeyCode::Left, KeyCode::Right, KeyCode::Up, KeyCode::Down}) {
            if (!engine::Input::GetKeyDown(key))
                continue;
            // The first key shows the ring where it was; the next ones move it.
            if (_wanted)
                if (auto next = Step(_focus, key))
                    _focus = *next;
            _wanted = true;
        }
        if (engine::Input::GetKeyDown(KeyCode::Return) || engine::Input::GetKeyDown(KeyCode::Space)) {
            if (_wanted) {
                // Looked up again because an arrow key in this same frame may have moved the
                // focus.
                if (Arrow* target = FocusedArrow()) {
                    engine::ui::PointerEventData click;
                    click.worldPosition = target->GetGameObject().Position().XY();
                    click.clickCount = 1;
                    target->OnPointerClick(click);
                }
            }
            _wanted = true;
        }
    }
    // _wanted stays set while the ring is hidden, so it comes back once the focused arrow is
    // reachable again.
    ShowRing(_wanted && reachable);
    if (IsRingShown())
        PlaceRing();
}

void BoardKeyboardControl::ShowRing(bool shown) {
    if (auto* ring = _ring.Get(); ring && ring->GetGameObject().ActiveSelf() != shown)
        ring->GetGameObject().SetActive(shown);
}

void BoardKeyboardControl::PlaceRing() {
    auto* ring = _ring.Get();
    Arrow* arrow = FocusedArrow();
    if (!ring || !arrow)
        return;
    const engine::Vec3 at = arrow->GetGameObject().Position();
    // The small depth offset keeps the ring from sharing the arrow's exact depth.
    ring->GetGameObject().SetPosition({at.x, at.y, at.z - 0.01f});
}

} // namespace game
