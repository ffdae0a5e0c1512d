/*
 * Maps a world point to the slot that holds it and hands the click to the arrow or cell there.
 * OnPointerClick does nothing but ask ObjectAt, which measures the point in cells from the grid's
 * top-left corner, answers from the grid when the point is inside it, and otherwise tries the four
 * strips outside its edges. Arrows are looked up in the gameboard manager's list on each call, so
 * no state is kept between taps.
 */
#include "game/match/BoardTouchArea.h"

#include "engine/core/GameObject.h"
#include "game/match/Arrow.h"
#include "game/match/Field.h"
#include "game/match/GameboardManager.h"

#include <cmath>

namespace game {

using Enums::ArrowType;

namespace {

Arrow* FindArrow(GameboardManager& board, ArrowType type, int line) {
    for (Arrow* arrow : board.AvailableMoves())
        if (arrow && arrow->ArrowType() == type && arrow->LineIndex() == line)
            return arrow;
    return nullptr;
}

} // namespace

// Distance from the centre to the outermost corner of the slots. For 6 rows and 7 columns that is
// hypot(4.75, 4.25), about 6.37 units.
float BoardTouchArea::CoveringRadius(int rows, int columns) {
    return std::hypot(columns * 0.5f + TOUCH_REACH, rows * 0.5f + TOUCH_REACH);
}

TutorialLockableObject* BoardTouchArea::ObjectAt(engine::Vec2 worldPoint) const {
    GameboardManager* board = _gameboardManager.Get();
    if (!board)
        return nullptr;
    const FieldGrid& grid = board->Fields2DArray();
    const int rows = grid.GetRowsCount(), columns = grid.GetColumnsCount();
    const Field* topLeft = rows > 0 && columns > 0 ? grid.At(0, 0) : nullptr;
    if (!topLeft)
        return nullptr;
    // Cells are one unit apart, rows downwards: distances from the grid's top-left corner in cells.
    const engine::Vec3 first = topLeft->GetGameObject().Position();
    // The position is a cell's centre, so half a unit leads to its edge. With the first cell at x
    // = -3, a point at x = -1.2 gives across = 2.3, which is column 2.
    const float across = worldPoint.x - (first.x - 0.5f);
    const float down = (first.y + 0.5f) - worldPoint.y;
    // Rounding down, not towards zero, keeps points just outside the grid out of the first column:
    // -0.4 becomes -1, where a plain cast would give 0.
    const int column = static_cast<int>(std::floor(across));
    const int row = static_cast<int>(std::floor(down));
    const bool inColumns = column >= 0 && column < columns;
    const bool inRows = row >= 0 && row < rows;
    if (inRows && inColumns)
        return grid.At(row, column);
    if (inColumns && down < 0 && -down <= TOUCH_REACH)
        return FindArrow(*board, ArrowType::TopColumn, column);
    if (inColumns && down >= rows && down - rows <= TOUCH_REACH)
        return FindArrow(*board, ArrowType::BottomColumn, column);
    if (inRows && across < 0 && -across <= TOUCH_REACH)
        return FindArrow(*board, ArrowType::LeftRow, row);
    if (inRows && across >= columns && across - columns <= TOUCH_REACH)
        return FindArrow(*board, ArrowType::RightRow, row);
    return nullptr;
}

void BoardTouchArea::OnPointerClick(engine::ui::PointerEventData& eventData) {
    if (TutorialLockableObject* target = ObjectAt(eventData.worldPosition))
        target->OnPointerClick(eventData);
}

} // namespace game
