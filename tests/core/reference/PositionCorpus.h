#pragma once
// Positions for comparing the fast search with the reference one, made by seeded random play on the
// 6 x 7 board. The mix leans on the positions where a search is most likely to go wrong: boards close to
// full, borders with only a few open arrows, and a win or a threat waiting for either side. Whoever moved
// last, the searches are asked for the computer's (R) move.
#include "game/core/Board.h"
#include "tests/core/reference/ReferenceBoard.h"

#include <cstddef>
#include <cstdint>
#include <random>
#include <string_view>
#include <vector>

namespace game::reference {

class PositionCorpus {
public:
    enum class Kind {
        // Uniformly random moves for 0 to 38 plies; may end in a won or blocked position.
        RandomPlay,
        // Moves that do not complete a line, until the border is almost or entirely full.
        NearlyFull,
        // Quiet play until the computer can complete four with its next move.
        ComputerCanWin,
        // Quiet play until the player threatens to complete four on its next move.
        PlayerThreatens,
        // Quiet play stopped after a random number of plies.
        QuietPlay,
    };
    static constexpr int KINDS_COUNT = 5;

    static constexpr std::uint64_t DEFAULT_SEED = 0x5EED'ED6E'0001ull;

    // Position `index` of the corpus made from `seed`; the same pair always gives the same board.
    static Board Make(std::size_t index, std::uint64_t seed = DEFAULT_SEED);
    static Kind KindOf(std::size_t index) { return static_cast<Kind>(index % KINDS_COUNT); }
    static std::string_view GetKindName(Kind kind);

    // Positions [first, first + count).
    static std::vector<Board> MakeRange(std::size_t first, std::size_t count,
                                        std::uint64_t seed = DEFAULT_SEED);

    static ReferenceBoard ToReference(const Board& board);

    // Whether the side could complete four in a line with one move on this board.
    static bool HasImmediateWin(const Board& board, Enums::TurnType side);

private:
    using Engine = std::mt19937_64;
    static Board Generate(Kind kind, Engine& engine);
};

} // namespace game::reference
