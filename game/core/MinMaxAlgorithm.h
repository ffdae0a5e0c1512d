#pragma once
// The computer opponent's choice of move: minimax with alpha-beta pruning to a fixed depth, the computer
// (the Opponent side) maximising, won and lost positions scored with fixed extremes and other leaves with
// Board::CalculateScore from the computer's point of view.
//
// Every node draws one random move from the shared Randomizer (leaves too), and Easy tosses a coin for
// each improvement it finds, exactly as a plain copy-the-board search would; so a run is reproducible
// from a seed and leaves the random source in the same state.
#include "game/core/Board.h"
#include "game/core/Enums.h"
#include "game/core/SearchResult.h"

namespace game {

class MinMaxAlgorithm {
public:
    MinMaxAlgorithm() = delete;

    // The best move for the side to move (the computer when maximizingPlayer) and its score. Of several
    // moves with the same score the first in the arrow order wins. Fails with std::invalid_argument for a
    // negative depth.
    static SearchResult FindBestMove(const Board& board, int depth, float alpha, float beta,
                                     bool maximizingPlayer, Enums::AIDifficulty difficulty);

    // The bots' call: the difficulty's depth, a full window, the computer to move. Fails with
    // std::invalid_argument for AIDifficulty::None.
    static SearchResult FindBestMove(const Board& board, Enums::AIDifficulty difficulty);
};

} // namespace game
