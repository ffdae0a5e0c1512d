#pragma once
// The computer's search written the plain way: a copied board per child, the move list rebuilt at every
// node, every random draw where the rules put it. The yardstick for MinMaxAlgorithm.
#include "game/core/Enums.h"
#include "game/core/SearchResult.h"
#include "tests/core/reference/ReferenceBoard.h"

namespace game::reference {

class ReferenceMinMaxAlgorithm {
public:
    static SearchResult FindBestMove(const ReferenceBoard& board, int depth, float alpha, float beta,
                                     bool maximizingPlayer, Enums::AIDifficulty difficulty);
    // Depth from the difficulty, a full window, the computer to move.
    static SearchResult FindBestMove(const ReferenceBoard& board, Enums::AIDifficulty difficulty);

private:
    static bool IsTerminalNode(const ReferenceBoard& board);
    static bool ShouldMakeGoodChoice(Enums::AIDifficulty difficulty);
};

} // namespace game::reference
