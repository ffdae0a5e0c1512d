/*
 * Checks the text form, equality and hash of Coords, with x as the row and y as the column.
 * Equality and hash belong together: an unordered container finds a cell only if equal coordinates
 * hash alike.
 */
#include "game/core/Coords.h"

#include "game/core/Constants.h"

#include <gtest/gtest.h>
#include <sstream>
#include <unordered_set>

using game::Coords;

TEST(Coords, TextFormIsRowCommaColumn) {
    EXPECT_EQ(Coords(2, 5).ToString(), "2,5");
    EXPECT_EQ(Coords().ToString(), "0,0");
    EXPECT_EQ(Coords(-1, 12).ToString(), "-1,12");
    std::ostringstream out;
    out << Coords(3, 4);
    EXPECT_EQ(out.str(), "3,4");
}

TEST(Coords, EqualityComparesBothFields) {
    EXPECT_EQ(Coords(2, 5), Coords(2, 5));
    EXPECT_NE(Coords(2, 5), Coords(5, 2));
    EXPECT_NE(Coords(2, 5), Coords(2, 4));
    EXPECT_EQ(Coords(), Coords(0, 0));
}

TEST(Coords, HashAgreesWithEqualityAndSeparatesEveryCell) {
    const std::hash<Coords> hash;
    EXPECT_EQ(hash(Coords(2, 5)), hash(Coords(2, 5)));

    std::unordered_set<std::size_t> hashes;
    std::unordered_set<Coords> cells;
    for (int x = 0; x < game::Constants::GAMEBOARD_MAX_ROWS_COUNT; ++x) {
        for (int y = 0; y < game::Constants::GAMEBOARD_MAX_COLUMNS_COUNT; ++y) {
            hashes.insert(hash(Coords(x, y)));
            cells.insert(Coords(x, y));
        }
    }
    // No two cells of the grid share a hash, swapped fields included.
    EXPECT_EQ(hashes.size(), 42u);
    EXPECT_EQ(cells.size(), 42u);
    // (5, 6) is the last cell of the 6 by 7 grid. Swapped, it lies outside the grid, so the failed
    // lookup also shows that row and column are told apart.
    EXPECT_TRUE(cells.contains(Coords(5, 6)));
    EXPECT_FALSE(cells.contains(Coords(6, 5)));
}
