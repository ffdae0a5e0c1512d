/*
 * Works out once per grid size the arrows, the lines of four and the list of lines through each
 * cell, then shares the result. Get validates the size and returns the single instance for it,
 * which lives until the program ends, so boards can hold a plain pointer and compare geometries by
 * address. The constructor's order matters: GetArrow computes positions from the order of the
 * arrow groups, and masks and cell lists refer to arrows and windows by index.
 */
#include "game/core/BoardGeometry.h"

#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>

namespace game {

using Enums::ArrowType;

const BoardGeometry& BoardGeometry::Get(int rowsCount, int columnsCount) {
    // The arrow limit is separate from the cell limit: 1 x 64 has 64 cells but would need 130
    // arrows, so it is refused.
    if (rowsCount < 1 || columnsCount < 1 || rowsCount * columnsCount > MAX_CELLS ||
        2 * (rowsCount + columnsCount) > MAX_ARROWS) {
        throw std::invalid_argument("Board -- a grid needs 1 to " + std::to_string(MAX_CELLS) +
                                    " cells and at most " + std::to_string(MAX_ARROWS) + " arrows, got " +
                                    std::to_string(rowsCount) + " x " + std::to_string(columnsCount));
    }
    // Keeps a single instance of this size. A second one in the map would make equal boards
    // compare as different, because Board compares geometry pointers.
    if (rowsCount == 6 && columnsCount == 7) {
        return Standard();
    }
    static std::mutex mutex;
    static std::map<std::pair<int, int>, std::unique_ptr<BoardGeometry>> geometries;
    // Held through construction, so two threads asking for a new size cannot both build it. The
    // reference outlives the lock because no entry is ever removed.
    std::lock_guard lock(mutex);
    auto& slot = geometries[{rowsCount, columnsCount}];
    if (!slot) {
        slot.reset(new BoardGeometry(rowsCount, columnsCount));
    }
    return *slot;
}

const BoardGeometry& BoardGeometry::Standard() {
    static const BoardGeometry standard(6, 7);
    return standard;
}

// GetCellsCount is usable in the initialiser list because the row and column counts are declared,
// and so initialised, before the vectors.
BoardGeometry::BoardGeometry(int rowsCount, int columnsCount)
    : _rowsCount(rowsCount), _columnsCount(columnsCount), _arrowsAtCell(GetCellsCount(), 0),
      _arrowMaskAtCell(GetCellsCount(), 0) {
    // Shifting a 64-bit value by 64 is undefined, hence the separate case for a full 64 cells.
    _fullMask = GetCellsCount() == 64 ? ~std::uint64_t{0} : CellBit(GetCellsCount()) - 1;
    for (int r = 0; r < _rowsCount; ++r) {
        // With an even number of columns this takes the right one of the middle two: column 4 of
        // 8.
        _centreColumnMask |= CellBit(CellIndex({r, _columnsCount / 2}));
    }

    for (int c = 0; c < _columnsCount; ++c) {
        AddArrow(ArrowType::TopColumn, c);
    }
    for (int c = 0; c < _columnsCount; ++c) {
        AddArrow(ArrowType::BottomColumn, c);
    }
    for (int r = 0; r < _rowsCount; ++r) {
        AddArrow(ArrowType::LeftRow, r);
    }
    for (int r = 0; r < _rowsCount; ++r) {
        AddArrow(ArrowType::RightRow, r);
    }

    // Start cells are limited so that all four cells fit; a side shorter than four yields none. On
    // 6 x 7 this gives 21 vertical, 24 horizontal and 12 windows for each diagonal, 69 in all.
    for (int c = 0; c < _columnsCount; ++c) {
        for (int s = 0; s < _rowsCount - 3; ++s) {
            AddWindow({s, c}, 1, 0);
        }
    }
    for (int r = 0; r < _rowsCount; ++r) {
        for (int s = 0; s < _columnsCount - 3; ++s) {
            AddWindow({r, s}, 0, 1);
        }
    }
    for (int r = 0; r < _rowsCount - 3; ++r) {
        for (int c = 0; c < _columnsCount - 3; ++c) {
            AddWindow({r, c}, 1, 1);
        }
    }
    for (int r = 0; r < _rowsCount - 3; ++r) {
        for (int c = 3; c < _columnsCount; ++c) {
            AddWindow({r, c}, 1, -1);
        }
    }
    if (static_cast<int>(_windows.size()) > MAX_WINDOWS) {
        throw std::logic_error("BoardGeometry -- more lines of four than MAX_WINDOWS");
    }

    // Group the windows by cell, each cell's windows in window order.
    _cellWindowsBegin.assign(GetCellsCount() + 1, 0);
    // The windows of a cell lie side by side in _cellWindows, from its own offset up to the next
    // cell's. Cell 0 of the 6 x 7 grid is in three windows, so cell 1 starts at offset 3.
    for (int cell = 0; cell < GetCellsCount(); ++cell) {
        _cellWindowsBegin[cell] = static_cast<int>(_cellWindows.size());
        for (std::size_t w = 0; w < _windows.size(); ++w) {
            int placeValue = 1;
            for (int position = 0; position < WINDOW_CELLS; ++position) {
                if (_windows[w].cells[position] == cell) {
                    // The place value matches the digit weights in Board::CalculateScore: at
                    // position 2 it is 9, so a player's token there adds 9 to the code and an
                    // opponent's adds 18.
                    _cellWindows.push_back({static_cast<std::uint16_t>(w),
                                            static_cast<std::uint8_t>(placeValue),
                                            static_cast<std::uint8_t>(position)});
                }
                placeValue *= 3;
            }
        }
    }
    // The extra last offset closes the run of the final cell, so GetWindowsOfCell needs no special
    // case.
    _cellWindowsBegin[GetCellsCount()] = static_cast<int>(_cellWindows.size());
}

void BoardGeometry::AddArrow(ArrowType type, int lineIndex) {
    const bool isColumn = static_cast<int>(type) < 2;
    const bool fromStart = type == ArrowType::TopColumn || type == ArrowType::LeftRow;
    const int length = isColumn ? _rowsCount : _columnsCount;
    auto cellAt = [&](int along) {
        return isColumn ? CellIndex({along, lineIndex}) : CellIndex({lineIndex, along});
    };

    ArrowLine arrow;
    arrow.firstCell = cellAt(fromStart ? 0 : length - 1);
    arrow.farCell = cellAt(fromStart ? length - 1 : 0);
    for (int along = 0; along < length; ++along) {
        arrow.lineMask |= CellBit(cellAt(along));
    }
    // Always positive; towardsHigherBits tells the landing code whether to subtract or add it. In
    // column 3 of a 6 x 7 grid, a top arrow blocked at cell 31 lands at 31 - 7 = 24.
    arrow.step = isColumn ? _columnsCount : 1;
    arrow.towardsHigherBits = fromStart;
    arrow.move = Move(type, CellCoords(arrow.firstCell));
    _arrows.push_back(arrow);
    _moves.push_back(arrow.move);
    ++_arrowsAtCell[arrow.firstCell];
    // Uses the size after push_back, so the bit is this arrow's own index. Cell 0 on 6 x 7 gets
    // bits 0 and 14, for the top arrow of column 0 and the left arrow of row 0.
    _arrowMaskAtCell[arrow.firstCell] |= std::uint64_t{1} << (_arrows.size() - 1);
}

// Does no bounds check: a start too near the edge would wrap into the neighbouring row, so the
// caller's loops must keep the fourth cell on the grid.
void BoardGeometry::AddWindow(Coords start, int rowStep, int columnStep) {
    Window window;
    for (int i = 0; i < WINDOW_CELLS; ++i) {
        const int cell = CellIndex({start.x + i * rowStep, start.y + i * columnStep});
        window.cells[i] = cell;
        window.mask |= CellBit(cell);
    }
    _windows.push_back(window);
}

const BoardGeometry::ArrowLine& BoardGeometry::GetArrow(ArrowType type, int lineIndex) const {
    const int group = static_cast<int>(type);
    if (group < 0 || group > 3) {
        throw std::invalid_argument("Board -- " + std::to_string(group) + " is not an arrow type");
    }
    const bool isColumn = group < 2;
    const int lines = isColumn ? _columnsCount : _rowsCount;
    if (lineIndex < 0 || lineIndex >= lines) {
        throw std::out_of_range("Board -- no " + std::string(Enums::GetEnumName(type)) + " arrow for " +
                                (isColumn ? "column " : "row ") + std::to_string(lineIndex) + " on a " +
                                std::to_string(_rowsCount) + " x " + std::to_string(_columnsCount) + " grid");
    }
    // Groups in order: columns, columns, rows, rows.
    const int offset = group == 0   ? 0
                       : group == 1 ? _columnsCount
                       : group == 2 ? 2 * _columnsCount
                                    : 2 * _columnsCount + _rowsCount;
    return _arrows[offset + lineIndex];
}

} // namespace game
