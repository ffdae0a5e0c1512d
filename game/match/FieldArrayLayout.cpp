/*
 * Turns the builder's nested rows into a FieldGrid, checking the shape as it goes. An empty handle
 * passes the checks and becomes a null cell, so readers of the grid must test what At returns.
 */
#include "game/match/FieldArrayLayout.h"

#include "game/match/Field.h"

#include <string>

namespace game {

FieldGrid FieldArrayLayout::To2DArray() const {
    // The signs are tested first because a negative count cast to an unsigned size would become a
    // huge number.
    if (rowsCount < 0 || colsCount < 0 || rows.size() != static_cast<std::size_t>(rowsCount))
        throw std::logic_error("FieldArrayLayout -- " + std::to_string(rows.size()) + " rows for a grid of " +
                               std::to_string(rowsCount));
    FieldGrid grid(rowsCount, colsCount);
    for (int r = 0; r < rowsCount; ++r) {
        const auto& row = rows[static_cast<std::size_t>(r)].row;
        if (row.size() != static_cast<std::size_t>(colsCount))
            throw std::logic_error("FieldArrayLayout -- row " + std::to_string(r) + " has " +
                                   std::to_string(row.size()) + " cells instead of " +
                                   std::to_string(colsCount));
        for (int c = 0; c < colsCount; ++c)
            grid.Set(r, c, row[static_cast<std::size_t>(c)].Get());
    }
    return grid;
}

} // namespace game
