#pragma once
// The score of every possible line of four, precomputed with Board::EvaluateWindow.
//
// A line is coded in base 3, cell i (in reading order) contributing value * 3^i, so 81 codes cover every
// line; the board and the search look a line's score up instead of counting its cells.
#include "game/core/Board.h"
#include "game/core/Enums.h"

#include <array>
#include <cstdint>

namespace game {

namespace window_codes {

inline constexpr int CODES_COUNT = 81;

constexpr std::array<int, 4> Decode(int code) {
    std::array<int, 4> cells{};
    for (int& cell : cells) {
        cell = code % 3;
        code /= 3;
    }
    return cells;
}

constexpr std::array<std::int16_t, CODES_COUNT> BuildScores(Enums::TokenOwner playerPiece) {
    std::array<std::int16_t, CODES_COUNT> table{};
    for (int code = 0; code < CODES_COUNT; ++code) {
        const auto cells = Decode(code);
        table[code] = static_cast<std::int16_t>(Board::EvaluateWindow(cells, playerPiece));
    }
    return table;
}

// What placing a token in one cell of a line does, from the computer's point of view, packed into one
// number: the score change times LINE_FLAG_RANGE, plus 1 when the token completes four in a line. Sums
// over the (at most 16) lines through a cell keep both parts apart.
inline constexpr int LINE_FLAG_BITS = 5;
inline constexpr int LINE_FLAG_RANGE = 1 << LINE_FLAG_BITS;
// A cell lies in at most four lines per direction.
static_assert(4 * 4 < LINE_FLAG_RANGE);
inline constexpr int PLACEMENTS_COUNT = 2 * 4 * CODES_COUNT;

constexpr int PlacementIndex(int token, int position, int code) {
    return ((token - 1) * 4 + position) * CODES_COUNT + code;
}

constexpr std::array<std::int16_t, PLACEMENTS_COUNT> BuildPlacements() {
    const auto scores = BuildScores(Enums::TokenOwner::Opponent);
    std::array<std::int16_t, PLACEMENTS_COUNT> table{};
    for (int token = 1; token <= 2; ++token) {
        int placeValue = 1;
        for (int position = 0; position < 4; ++position) {
            for (int code = 0; code < CODES_COUNT; ++code) {
                if (Decode(code)[position] != 0) {
                    continue; // the cell is taken: no token is ever placed there
                }
                const int after = code + placeValue * token;
                const bool line = after == token * (1 + 3 + 9 + 27);
                table[PlacementIndex(token, position, code)] = static_cast<std::int16_t>(
                    (scores[after] - scores[code]) * LINE_FLAG_RANGE + (line ? 1 : 0));
            }
            placeValue *= 3;
        }
    }
    return table;
}

} // namespace window_codes

class WindowScoreTable {
public:
    static constexpr int CODES_COUNT = window_codes::CODES_COUNT;
    // Four tokens of one side: 1 * (1 + 3 + 9 + 27) and 2 * (1 + 3 + 9 + 27).
    static constexpr int PLAYER_LINE_CODE = 40;
    static constexpr int OPPONENT_LINE_CODE = 80;

    static constexpr std::array<std::int16_t, CODES_COUNT> PLAYER_VIEW =
        window_codes::BuildScores(Enums::TokenOwner::Player);
    static constexpr std::array<std::int16_t, CODES_COUNT> OPPONENT_VIEW =
        window_codes::BuildScores(Enums::TokenOwner::Opponent);

    static constexpr int LINE_FLAG_BITS = window_codes::LINE_FLAG_BITS;
    static constexpr int LINE_FLAG_RANGE = window_codes::LINE_FLAG_RANGE;
    // Indexed by PlacementIndex(token, position in the line, code of the line before the token).
    static constexpr std::array<std::int16_t, window_codes::PLACEMENTS_COUNT> OPPONENT_VIEW_PLACEMENTS =
        window_codes::BuildPlacements();
    static constexpr int PlacementIndex(int token, int position, int code) {
        return window_codes::PlacementIndex(token, position, code);
    }

    // The score of a line for the side whose token is `playerPiece`.
    static constexpr int Get(Enums::TokenOwner playerPiece, int code) {
        return playerPiece == Enums::TokenOwner::Opponent ? OPPONENT_VIEW[code] : PLAYER_VIEW[code];
    }
};

} // namespace game
