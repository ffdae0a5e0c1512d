#pragma once
// A campaign level's starting board as its file stores it: one entry per row, one owner per cell.
#include "game/core/Enums.h"

#include <vector>

namespace game {

struct LevelBoardLayout {
    struct RowInfo {
        std::vector<Enums::TokenOwner> row;
        bool operator==(const RowInfo&) const = default;
    };

    int rowsCount = 6;
    int colsCount = 7;
    std::vector<RowInfo> rows;

    // [i][j] = rows[i].row[j]: rowsCount rows of colsCount cells (a missing entry is an empty cell).
    std::vector<std::vector<Enums::TokenOwner>> To2DArray() const;
    // The layout of a grid given [row][column].
    static LevelBoardLayout FromGrid(const std::vector<std::vector<Enums::TokenOwner>>& grid);
    // No row holds a token.
    bool IsEmpty() const;

    bool operator==(const LevelBoardLayout&) const = default;
};

} // namespace game
