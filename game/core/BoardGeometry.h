#pragma once
// Everything about a grid of a given size that never changes during a match: the arrows in the scene's
// order, the lines of four cells, which lines pass through each cell. Built once per size and shared, so
// a board is only two bit masks and the search never recomputes a line.
//
// Cell (r, c) is bit r * columns + c of a 64-bit mask, so a grid holds at most 64 cells.
#include "game/core/Move.h"

#include <array>
#include <bit>
#include <cstdint>
#include <span>
#include <vector>

namespace game {

class BoardGeometry {
public:
    static constexpr int MAX_CELLS = 64;
    // The most lines of four that a grid of at most 64 cells has (8 x 8).
    static constexpr int MAX_WINDOWS = 130;
    static constexpr int WINDOW_CELLS = 4;
    // Arrows are numbered in one 64-bit mask: 2 * (rows + columns) of them.
    static constexpr int MAX_ARROWS = 64;

    // One arrow: where its token enters, which cells it can reach and which way it travels.
    struct ArrowLine {
        Move move;
        int firstCell = 0;
        // Where the token stops when the whole line is empty.
        int farCell = 0;
        std::uint64_t lineMask = 0;
        // Bit distance between neighbouring cells of the line, in the direction of travel.
        int step = 0;
        // True when travel goes towards higher bit indices (TopColumn, LeftRow).
        bool towardsHigherBits = true;
    };

    // A line of four cells, in the order the evaluation reads it.
    struct Window {
        std::array<int, WINDOW_CELLS> cells{};
        std::uint64_t mask = 0;
    };

    // A window through a cell and the cell's place value (3 to the power of its position) in the window's
    // base-3 code.
    struct CellWindow {
        std::uint16_t window = 0;
        std::uint8_t placeValue = 0;
        // The cell's position in the window, 0 to 3.
        std::uint8_t position = 0;
    };

    // The shared geometry of a grid size. Fails with std::invalid_argument for an empty grid or one of more
    // than 64 cells.
    static const BoardGeometry& Get(int rowsCount, int columnsCount);
    // The game's 6 x 7 grid.
    static const BoardGeometry& Standard();

    int GetRowsCount() const { return _rowsCount; }
    int GetColumnsCount() const { return _columnsCount; }
    int GetCellsCount() const { return _rowsCount * _columnsCount; }
    bool Contains(Coords coords) const {
        return coords.x >= 0 && coords.x < _rowsCount && coords.y >= 0 && coords.y < _columnsCount;
    }
    int CellIndex(Coords coords) const { return coords.x * _columnsCount + coords.y; }
    Coords CellCoords(int cell) const { return {cell / _columnsCount, cell % _columnsCount}; }

    // Every arrow of the board, in the scene's fixed order: TopColumn 0.., BottomColumn 0.., LeftRow 0..,
    // RightRow 0...
    std::span<const ArrowLine> GetArrows() const { return _arrows; }
    std::span<const Move> GetMoves() const { return _moves; }
    // The arrow of this type feeding the given row or column; fails with std::out_of_range when the line
    // is not on the grid.
    const ArrowLine& GetArrow(Enums::ArrowType type, int lineIndex) const;

    // Every line of four: vertical, horizontal, then the two diagonals, as the evaluation walks them.
    std::span<const Window> GetWindows() const { return _windows; }
    std::span<const CellWindow> GetWindowsOfCell(int cell) const {
        return std::span<const CellWindow>(_cellWindows)
            .subspan(_cellWindowsBegin[cell], _cellWindowsBegin[cell + 1] - _cellWindowsBegin[cell]);
    }

    // The bit of a cell in the board's masks.
    static constexpr std::uint64_t CellBit(int cell) { return std::uint64_t{1} << cell; }
    std::uint64_t GetFullMask() const { return _fullMask; }
    std::uint64_t GetCentreColumnMask() const { return _centreColumnMask; }
    // How many arrows have this cell as their first cell (a corner of a large grid serves two).
    int GetArrowsAtCell(int cell) const { return _arrowsAtCell[cell]; }
    // Bit i is set when arrow i (in the scene's order) has this cell as its first cell.
    std::uint64_t GetArrowMaskAtCell(int cell) const { return _arrowMaskAtCell[cell]; }

    // The cell a token from `arrow` comes to rest in, or -1 when the arrow's first cell is taken.
    static int GetLandingCell(const ArrowLine& arrow, std::uint64_t occupied) {
        if (occupied >> arrow.firstCell & 1) {
            return -1;
        }
        return GetLandingCellOfOpenArrow(arrow, occupied);
    }
    // The same for an arrow known to be open.
    static int GetLandingCellOfOpenArrow(const ArrowLine& arrow, std::uint64_t occupied) {
        const std::uint64_t blockers = occupied & arrow.lineMask;
        if (blockers == 0) {
            return arrow.farCell;
        }
        // The token stops one cell short of the nearest token in its way.
        return arrow.towardsHigherBits ? std::countr_zero(blockers) - arrow.step
                                       : 63 - std::countl_zero(blockers) + arrow.step;
    }

private:
    BoardGeometry(int rowsCount, int columnsCount);

    void AddArrow(Enums::ArrowType type, int lineIndex);
    void AddWindow(Coords start, int rowStep, int columnStep);

    int _rowsCount;
    int _columnsCount;
    std::vector<ArrowLine> _arrows;
    std::vector<Move> _moves;
    std::vector<Window> _windows;
    std::vector<CellWindow> _cellWindows;
    std::vector<int> _cellWindowsBegin;
    std::vector<int> _arrowsAtCell;
    std::vector<std::uint64_t> _arrowMaskAtCell;
    std::uint64_t _fullMask = 0;
    std::uint64_t _centreColumnMask = 0;
};

} // namespace game
