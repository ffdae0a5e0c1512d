#pragma once
// One insertion point of the board: the side it feeds from and the cell next to it. The board scene's
// arrows carry exactly these two facts, so the rules and the search work on moves, never on scene objects.
#include "game/core/Coords.h"
#include "game/core/Enums.h"

namespace game {

struct Move {
    Enums::ArrowType arrowType = Enums::ArrowType::TopColumn;
    // The first cell a token from this arrow enters.
    Coords firstFieldCoords;

    constexpr Move() = default;
    constexpr Move(Enums::ArrowType type, Coords firstField)
        : arrowType(type), firstFieldCoords(firstField) {}

    constexpr bool operator==(const Move&) const = default;

    // Column arrows feed along a column, row arrows along a row; the game tells them apart by value < 2.
    constexpr bool IsColumnArrow() const { return static_cast<int>(arrowType) < 2; }

    // The row or column the token travels along.
    constexpr int GetLineIndex() const { return IsColumnArrow() ? firstFieldCoords.y : firstFieldCoords.x; }
};

} // namespace game
