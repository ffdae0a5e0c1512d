/*
 * Converts a stored board to and from a full grid, and tells whether it holds no token.
 */
#include "game/match/LevelBoardLayout.h"

#include <algorithm>

namespace game {

std::vector<std::vector<Enums::TokenOwner>> LevelBoardLayout::To2DArray() const {
    // Negative counts become 0, and the grid starts out empty.
    std::vector<std::vector<Enums::TokenOwner>> grid(
        static_cast<std::size_t>(std::max(rowsCount, 0)),
        std::vector<Enums::TokenOwner>(static_cast<std::size_t>(std::max(colsCount, 0)),
                                       Enums::TokenOwner::None));
    // With colsCount 7, a row of 5 entries leaves cells 5 and 6 as None, and an eighth entry is
    // ignored.
    for (std::size_t i = 0; i < grid.size() && i < rows.size(); ++i)
        for (std::size_t j = 0; j < grid[i].size() && j < rows[i].row.size(); ++j)
            grid[i][j] = rows[i].row[j];
    return grid;
}

LevelBoardLayout LevelBoardLayout::FromGrid(const std::vector<std::vector<Enums::TokenOwner>>& grid) {
    LevelBoardLayout layout;
    layout.rowsCount = static_cast<int>(grid.size());
    // The first row sets the width; longer or shorter rows are stored as they are.
    layout.colsCount = grid.empty() ? 0 : static_cast<int>(grid.front().size());
    for (const auto& row : grid)
        layout.rows.push_back({row});
    return layout;
}

// True without rows too.
bool LevelBoardLayout::IsEmpty() const {
    return std::all_of(rows.begin(), rows.end(), [](const RowInfo& r) {
        return std::all_of(r.row.begin(), r.row.end(),
                           [](Enums::TokenOwner o) { return o == Enums::TokenOwner::None; });
    });
}

} // namespace game
