/*
 * Runs a depth-limited minimax search with alpha-beta pruning over copied boards. The short
 * overload opens it with an infinite window and the computer to move; the recursive overload then
 * alternates sides, and scores stay in the computer's terms throughout. Random draws are woven
 * into the search, so the order and number of Randomizer calls affect the result as much as the
 * scores do.
 */
#include "tests/core/reference/ReferenceMinMaxAlgorithm.h"

#include "game/core/Constants.h"
#include "game/core/Randomizer.h"

#include <algorithm>
#include <limits>

namespace game::reference {

using Enums::AIDifficulty;
using Enums::TurnType;

bool ReferenceMinMaxAlgorithm::IsTerminalNode(const ReferenceBoard& board) {
    return board.IsWinningMove(TurnType::OpponentTurn) || board.IsWinningMove(TurnType::PlayerTurn) ||
           board.GetValidMoves().empty() || !board.HasEmptyFields();
}

bool ReferenceMinMaxAlgorithm::ShouldMakeGoodChoice(AIDifficulty difficulty) {
    // Other levels return before touching Randomizer, so only Easy spends a draw here.
    if (difficulty != AIDifficulty::Easy) {
        return true;
    }
    return Randomizer::GetRandomDecision(Constants::EASY_BOT_GOOD_CHOICE_PROBABILITY);
}

SearchResult ReferenceMinMaxAlgorithm::FindBestMove(const ReferenceBoard& board, int depth, float alpha,
                                                    float beta, bool maximizingPlayer,
                                                    AIDifficulty difficulty) {
    const std::vector<Move> moves = board.GetValidMoves();
    const bool terminal = IsTerminalNode(board);

    auto randomMove = [&]() -> std::optional<Move> {
        if (moves.empty()) {
            return std::nullopt;
        }
        return Randomizer::GetRandomElement(moves);
    };

    // A finished board takes its win, loss or draw score even at depth 0; the heuristic is kept
    // for boards still in play.
    if (depth == 0 || terminal) {
        SearchResult leaf;
        leaf.move = randomMove();
        if (terminal) {
            if (board.IsWinningMove(TurnType::OpponentTurn)) {
                leaf.score = Constants::AI_WINNING_MOVE_SCORE;
            } else if (board.IsWinningMove(TurnType::PlayerTurn)) {
                leaf.score = Constants::PLAYER_WINNING_MOVE_SCORE;
            } else {
                leaf.score = 0;
            }
        } else {
            leaf.score = board.CalculateScore(TurnType::OpponentTurn);
        }
        return leaf;
    }

    // Drawn at every inner node, even if a scored move replaces it at once. It remains the answer
    // when Easy turns down each improvement.
    std::optional<Move> bestMove = randomMove();
    float bestValue =
        maximizingPlayer ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
    for (const Move& move : moves) {
        ReferenceBoard child = board.Copy();
        child.MakeMove(move, maximizingPlayer ? TurnType::OpponentTurn : TurnType::PlayerTurn);
        const float score = FindBestMove(child, depth - 1, alpha, beta, !maximizingPlayer, difficulty).score;
        if (maximizingPlayer) {
            // The comparison must stay first: a draw is spent only on a strictly better score, and
            // of two equal moves the earlier one is kept.
            if (score > bestValue && ShouldMakeGoodChoice(difficulty)) {
                bestMove = move;
                bestValue = score;
            }
            alpha = std::max(alpha, bestValue);
            // With alpha 5 and beta 3 the minimizing parent already has a 3 elsewhere, so the
            // remaining moves cannot matter and are neither searched nor drawn for.
            if (alpha >= beta) {
                break;
            }
        } else {
            if (score < bestValue && ShouldMakeGoodChoice(difficulty)) {
                bestMove = move;
                bestValue = score;
            }
            beta = std::min(beta, bestValue);
            if (beta <= alpha) {
                break;
            }
        }
    }
    return {bestMove, bestValue};
}

SearchResult ReferenceMinMaxAlgorithm::FindBestMove(const ReferenceBoard& board, AIDifficulty difficulty) {
    return FindBestMove(board, Constants::AI_SIMULATION_DEPTH[difficulty],
                        -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(), true,
                        difficulty);
}

} // namespace game::reference
