#pragma once
// The cells of the board by row and column, filled by the board builder: rows[r].row[c] is the cell in
// row r (0 at the top) and column c (0 at the left).
#include "engine/core/Handle.h"
#include "game/match/Field.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace game {

// A rows x columns table of cells, [row, column].
class FieldGrid {
public:
    FieldGrid() = default;
    FieldGrid(int rowsCount, int columnsCount)
        : _rows(rowsCount), _columns(columnsCount),
          _cells(static_cast<std::size_t>(rowsCount * columnsCount)) {}

    int GetRowsCount() const { return _rows; }
    int GetColumnsCount() const { return _columns; }
    // Fails with std::out_of_range off the grid.
    Field* At(int row, int column) const {
        if (row < 0 || row >= _rows || column < 0 || column >= _columns)
            throw std::out_of_range("FieldGrid -- no cell at " + std::to_string(row) + "," +
                                    std::to_string(column));
        return _cells[static_cast<std::size_t>(row * _columns + column)].Get();
    }
    void Set(int row, int column, Field* field) {
        (void)At(row, column);
        _cells[static_cast<std::size_t>(row * _columns + column)] = field;
    }

private:
    int _rows = 0;
    int _columns = 0;
    std::vector<engine::Handle<Field>> _cells;
};

struct FieldArrayLayout {
    struct RowData {
        std::vector<engine::Handle<Field>> row;
    };

    std::int32_t rowsCount = 0;
    std::int32_t colsCount = 0;
    std::vector<RowData> rows;

    // Fails with std::logic_error when the rows do not match the counts.
    FieldGrid To2DArray() const;
};

} // namespace game
