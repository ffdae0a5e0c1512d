/*
 * Builds repeatable boards by playing random moves from an empty board until the rule of the
 * wanted kind is met. Make seeds a fresh engine from the seed and the index, and Generate plays
 * the game with it, using QuietMove where early wins are to be avoided and IsOver to know when to
 * stop. The engine is passed by reference through each helper, so adding, removing or reordering a
 * draw changes the boards that follow from it. ToReference then turns a finished board into the
 * plain integer grid of the reference board.
 */
#include "tests/core/reference/PositionCorpus.h"

#include <optional>

namespace game::reference {

using Enums::TurnType;

namespace {

TurnType Other(TurnType side) {
    return side == TurnType::PlayerTurn ? TurnType::OpponentTurn : TurnType::PlayerTurn;
}

// Both ends are inclusive, and min must not exceed max. The standard leaves the distribution's
// algorithm to the library, so boards repeat only with the same standard library.
int Uniform(std::mt19937_64& engine, int min, int max) {
    return std::uniform_int_distribution<int>(min, max)(engine);
}

// Both sides are tested because the callers switch sides right after a move, so the line may
// belong to the side that is no longer to move.
bool IsOver(const Board& board) {
    return board.IsWinningMove(TurnType::PlayerTurn) || board.IsWinningMove(TurnType::OpponentTurn) ||
           board.GetValidMoves().empty();
}

// A random move that does not complete a line for the mover, or a random one when every move does.
std::optional<Move> QuietMove(const Board& board, TurnType side, std::mt19937_64& engine) {
    const auto moves = board.GetValidMoves();
    if (moves.empty()) {
        return std::nullopt;
    }
    std::vector<Move> quiet;
    for (const Move& move : moves) {
        Board next = board;
        next.MakeMove(move, side);
        if (!next.IsWinningMove(side)) {
            quiet.push_back(move);
        }
    }
    // The pool cannot be empty here, since moves was checked above; that keeps the upper bound of
    // the draw at 0 or more.
    const auto& pool = quiet.empty() ? moves : quiet;
    return pool[Uniform(engine, 0, static_cast<int>(pool.size()) - 1)];
}

} // namespace

std::string_view PositionCorpus::GetKindName(Kind kind) {
    switch (kind) {
    case Kind::RandomPlay:
        return "random play";
    case Kind::NearlyFull:
        return "nearly full";
    case Kind::ComputerCanWin:
        return "computer can win";
    case Kind::PlayerThreatens:
        return "player threatens";
    case Kind::QuietPlay:
        return "quiet play";
    }
    return "?";
}

// Tries each open arrow on a copy, leaving the board untouched. The side need not be the one whose
// turn it is, which is how a waiting threat is found.
bool PositionCorpus::HasImmediateWin(const Board& board, TurnType side) {
    for (const Move& move : board.GetValidMoves()) {
        Board next = board;
        next.MakeMove(move, side);
        if (next.IsWinningMove(side)) {
            return true;
        }
    }
    return false;
}

Board PositionCorpus::Make(std::size_t index, std::uint64_t seed) {
    // The seed sequence works on 32-bit words, so both 64-bit numbers go in as a low and a high
    // half. Each index has its own engine, so a position can be made alone and in any order.
    std::seed_seq sequence{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32),
                           static_cast<std::uint32_t>(index), static_cast<std::uint32_t>(index >> 32)};
    Engine engine(sequence);
    return Generate(KindOf(index), engine);
}

std::vector<Board> PositionCorpus::MakeRange(std::size_t first, std::size_t count, std::uint64_t seed) {
    std::vector<Board> boards;
    boards.reserve(count);
    for (std::size_t i = first; i < first + count; ++i) {
        boards.push_back(Make(i, seed));
    }
    return boards;
}

Board PositionCorpus::Generate(Kind kind, Engine& engine) {
    // Either side may start; the threat positions are kept only on the computer's turn of the play.
    switch (kind) {
    case Kind::RandomPlay: {
        Board board;
        TurnType side = Uniform(engine, 0, 1) ? TurnType::PlayerTurn : TurnType::OpponentTurn;
        const int plies = Uniform(engine, 0, 38);
        // IsOver runs before each draw, so there is at least one move to pick from.
        for (int ply = 0; ply < plies && !IsOver(board); ++ply) {
            const auto moves = board.GetValidMoves();
            board.MakeMove(moves[Uniform(engine, 0, static_cast<int>(moves.size()) - 1)], side);
            side = Other(side);
        }
        return board;
    }
    case Kind::NearlyFull: {
        Board board;
        TurnType side = Uniform(engine, 0, 1) ? TurnType::PlayerTurn : TurnType::OpponentTurn;
        const int openArrowsLeft = Uniform(engine, 0, 5);
        // A corner cell serves two arrows, so one move can close both and the count may land below
        // the target: from 4 open arrows with a target of 3 it can drop to 2.
        while (!IsOver(board) && static_cast<int>(board.GetValidMoves().size()) > openArrowsLeft) {
            board.MakeMove(*QuietMove(board, side, engine), side);
            side = Other(side);
        }
        return board;
    }
    case Kind::ComputerCanWin:
    case Kind::PlayerThreatens: {
        const TurnType threatening =
            kind == Kind::ComputerCanWin ? TurnType::OpponentTurn : TurnType::PlayerTurn;
        Board last;
        for (int attempt = 0; attempt < 50; ++attempt) {
            Board board;
            TurnType side = Uniform(engine, 0, 1) ? TurnType::PlayerTurn : TurnType::OpponentTurn;
            const int minimumPlies = Uniform(engine, 4, 24);
            for (int ply = 0; !IsOver(board); ++ply) {
                // Tested before the move, on the computer's turn only. For ComputerCanWin the
                // threat belongs to the side to move, for PlayerThreatens to the side that moves
                // next.
                if (ply >= minimumPlies && side == TurnType::OpponentTurn &&
                    HasImmediateWin(board, threatening)) {
                    return board;
                }
                board.MakeMove(*QuietMove(board, side, engine), side);
                side = Other(side);
            }
            // Kept as a fallback: after 50 games without a match the last finished game is
            // returned, so a board of these kinds can be already decided.
            last = board;
        }
        return last;
    }
    case Kind::QuietPlay: {
        Board board;
        TurnType side = Uniform(engine, 0, 1) ? TurnType::PlayerTurn : TurnType::OpponentTurn;
        const int plies = Uniform(engine, 0, 36);
        for (int ply = 0; ply < plies && !IsOver(board); ++ply) {
            board.MakeMove(*QuietMove(board, side, engine), side);
            side = Other(side);
        }
        return board;
    }
    }
    return Board();
}

// The cell values pass through unchanged, and ReferenceBoard reads 0 as an empty cell.
ReferenceBoard PositionCorpus::ToReference(const Board& board) {
    std::vector<std::vector<int>> cells(board.GetRowsCount(), std::vector<int>(board.GetColumnsCount()));
    for (int r = 0; r < board.GetRowsCount(); ++r) {
        for (int c = 0; c < board.GetColumnsCount(); ++c) {
            cells[r][c] = static_cast<int>(board.GetCell({r, c}));
        }
    }
    return ReferenceBoard(cells);
}

} // namespace game::reference
