#include "game/core/MinMaxAlgorithm.h"

#include "game/core/BoardGeometry.h"
#include "game/core/Constants.h"
#include "game/core/Randomizer.h"
#include "game/core/WindowScoreTable.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <ranges>
#include <stdexcept>
#include <string>

namespace game {

using Enums::AIDifficulty;
using Enums::TokenOwner;

namespace {

constexpr float INFINITE_SCORE = std::numeric_limits<float>::infinity();
constexpr int PLAYER_TOKEN = static_cast<int>(TokenOwner::Player);
constexpr int OPPONENT_TOKEN = static_cast<int>(TokenOwner::Opponent);

// The board is searched by placing and lifting tokens on one position instead of copying it, and the
// computer's score is kept up to date per placed token: only the lines through that cell change, and a
// new four in a line can only run through it. The nodes visited, their order and the random draws are
// those of the plain search; only the bookkeeping is cheaper.
class Search {
public:
    Search(const Board& board, AIDifficulty difficulty)
        : _geometry(board.GetGeometry()), _arrows(_geometry.GetArrows()), _difficulty(difficulty) {
        _tokens[PLAYER_TOKEN] = board.GetTokens(TokenOwner::Player);
        _tokens[OPPONENT_TOKEN] = board.GetTokens(TokenOwner::Opponent);
        _fullMask = _geometry.GetFullMask();
        _centreMask = _geometry.GetCentreColumnMask();

        // Every line's code and score, each line on its own: no line waits for another.
        const std::uint64_t player = _tokens[PLAYER_TOKEN];
        const std::uint64_t opponent = _tokens[OPPONENT_TOKEN];
        const auto value = [&](int cell) {
            return static_cast<int>((player >> cell & 1) | (opponent >> cell & 1) << 1);
        };
        // Locals, not members: the byte stores into _codes could otherwise alias them.
        int score = 0;
        bool playerLine = false;
        bool opponentLine = false;
        const auto windows = _geometry.GetWindows();
        for (std::size_t w = 0; w < windows.size(); ++w) {
            const auto& cells = windows[w].cells;
            const int code =
                value(cells[0]) + 3 * value(cells[1]) + 9 * value(cells[2]) + 27 * value(cells[3]);
            _codes[w] = static_cast<std::uint8_t>(code);
            score += WindowScoreTable::OPPONENT_VIEW[code];
            playerLine |= code == WindowScoreTable::PLAYER_LINE_CODE;
            opponentLine |= code == WindowScoreTable::OPPONENT_LINE_CODE;
        }
        _score = score + std::popcount(opponent & _centreMask) * Constants::CENTER_COLUMN_SCORE_MULTIPLIER;
        _rootPlayerLine = playerLine;
        _rootOpponentLine = opponentLine;

        const std::uint64_t occupied = Occupied();
        for (std::size_t i = 0; i < _arrows.size(); ++i) {
            if (!(occupied >> _arrows[i].firstCell & 1)) {
                ++_openArrows;
                _openArrowMask |= std::uint64_t{1} << i;
            }
        }
    }

    SearchResult Run(int depth, float alpha, float beta, bool maximizing) {
        int bestOrdinal = -1;
        const float score =
            Node(depth, alpha, beta, maximizing, _rootOpponentLine, _rootPlayerLine, &bestOrdinal);
        SearchResult result;
        result.score = score;
        if (bestOrdinal >= 0) {
            result.move = NthOpenArrow(bestOrdinal).move;
        }
        return result;
    }

private:
    std::uint64_t Occupied() const { return _tokens[PLAYER_TOKEN] | _tokens[OPPONENT_TOKEN]; }

    const BoardGeometry::ArrowLine& NthOpenArrow(int ordinal) const {
        for (std::uint64_t open = _openArrowMask; open; open &= open - 1) {
            if (ordinal-- == 0) {
                return _arrows[std::countr_zero(open)];
            }
        }
        throw std::logic_error("MinMaxAlgorithm -- chosen move is not open");
    }

    // The index of a random element of a list of `count` moves, drawn exactly as for the list itself.
    static int DrawMoveIndex(int count) { return Randomizer::GetRandomElement(std::views::iota(0, count)); }

    bool ShouldMakeGoodChoice() const {
        return _difficulty != AIDifficulty::Easy ||
               Randomizer::GetRandomDecision(Constants::EASY_BOT_GOOD_CHOICE_PROBABILITY);
    }

    int CentreBonus(int cell, int token) const {
        return token == OPPONENT_TOKEN && (_centreMask >> cell & 1)
                   ? Constants::CENTER_COLUMN_SCORE_MULTIPLIER
                   : 0;
    }

    // The packed score change and line flag of a token placed in the cell (see WindowScoreTable).
    int PlacementEffect(int cell, int token) const {
        int effect = CentreBonus(cell, token) * WindowScoreTable::LINE_FLAG_RANGE;
        for (const auto& entry : _geometry.GetWindowsOfCell(cell)) {
            effect += WindowScoreTable::OPPONENT_VIEW_PLACEMENTS[WindowScoreTable::PlacementIndex(
                token, entry.position, _codes[entry.window])];
        }
        return effect;
    }

    // Arithmetic shift: the floor, so negative changes come out whole too.
    static int ScoreChange(int effect) { return effect >> WindowScoreTable::LINE_FLAG_BITS; }
    static bool CompletesLine(int effect) { return (effect & (WindowScoreTable::LINE_FLAG_RANGE - 1)) != 0; }

    // Places a token, updating lines and score, and answers whether it completed four in a line.
    bool Place(int cell, int token) {
        const int effect = PlacementEffect(cell, token);
        _tokens[token] |= std::uint64_t{1} << cell;
        _openArrows -= _geometry.GetArrowsAtCell(cell);
        _openArrowMask &= ~_geometry.GetArrowMaskAtCell(cell);
        for (const auto& entry : _geometry.GetWindowsOfCell(cell)) {
            _codes[entry.window] = static_cast<std::uint8_t>(_codes[entry.window] + entry.placeValue * token);
        }
        _score += ScoreChange(effect);
        return CompletesLine(effect);
    }

    void Lift(int cell, int token, int scoreBefore, std::uint64_t openArrowMaskBefore) {
        _openArrowMask = openArrowMaskBefore;
        _tokens[token] &= ~(std::uint64_t{1} << cell);
        _openArrows += _geometry.GetArrowsAtCell(cell);
        for (const auto& entry : _geometry.GetWindowsOfCell(cell)) {
            _codes[entry.window] = static_cast<std::uint8_t>(_codes[entry.window] - entry.placeValue * token);
        }
        _score = scoreBefore;
    }

    // The value of a leaf: its random draw, then its terminal or static score.
    float Leaf(bool terminal, bool opponentLine, bool playerLine, int moves, int score,
               int* bestOrdinal) const {
        const int pick = moves > 0 ? DrawMoveIndex(moves) : -1;
        if (bestOrdinal) {
            *bestOrdinal = pick;
        }
        if (!terminal) {
            return static_cast<float>(score);
        }
        // The computer's line is looked at first: a position with both counts as its win.
        return opponentLine ? Constants::AI_WINNING_MOVE_SCORE
               : playerLine ? Constants::PLAYER_WINNING_MOVE_SCORE
                            : 0.0f;
    }

    // The leaf one token away, looked at without placing the token: nothing below it is searched, so its
    // lines need not be written.
    float ChildLeaf(int cell, int token, std::uint64_t occupied) const {
        const int effect = PlacementEffect(cell, token);
        const bool line = CompletesLine(effect);
        const int moves = _openArrows - _geometry.GetArrowsAtCell(cell);
        const bool full = (occupied | std::uint64_t{1} << cell) == _fullMask;
        const bool opponentLine = line && token == OPPONENT_TOKEN;
        const bool playerLine = line && token == PLAYER_TOKEN;
        return Leaf(line || moves == 0 || full, opponentLine, playerLine, moves, _score + ScoreChange(effect),
                    nullptr);
    }

    float Node(int depth, float alpha, float beta, bool maximizing, bool opponentLine, bool playerLine,
               int* bestOrdinal) {
        const int moves = _openArrows;
        const std::uint64_t occupied = Occupied();
        const bool terminal = opponentLine || playerLine || moves == 0 || occupied == _fullMask;
        if (depth == 0 || terminal) {
            return Leaf(terminal, opponentLine, playerLine, moves, _score, bestOrdinal);
        }

        int best = DrawMoveIndex(moves);
        float bestValue = maximizing ? -INFINITE_SCORE : INFINITE_SCORE;
        const int token = maximizing ? OPPONENT_TOKEN : PLAYER_TOKEN;
        int ordinal = -1;
        const std::uint64_t openArrowMask = _openArrowMask;
        for (std::uint64_t open = openArrowMask; open; open &= open - 1) {
            const auto& arrow = _arrows[std::countr_zero(open)];
            ++ordinal;
            const int cell = BoardGeometry::GetLandingCellOfOpenArrow(arrow, occupied);
            float value;
            if (depth == 1) {
                value = ChildLeaf(cell, token, occupied);
            } else {
                const int scoreBefore = _score;
                const bool line = Place(cell, token);
                value = Node(depth - 1, alpha, beta, !maximizing, maximizing && line, !maximizing && line,
                             nullptr);
                Lift(cell, token, scoreBefore, openArrowMask);
            }

            if (maximizing) {
                if (value > bestValue && ShouldMakeGoodChoice()) {
                    best = ordinal;
                    bestValue = value;
                }
                alpha = std::max(alpha, bestValue);
                if (alpha >= beta) {
                    break;
                }
            } else {
                if (value < bestValue && ShouldMakeGoodChoice()) {
                    best = ordinal;
                    bestValue = value;
                }
                beta = std::min(beta, bestValue);
                if (beta <= alpha) {
                    break;
                }
            }
        }
        if (bestOrdinal) {
            *bestOrdinal = best;
        }
        return bestValue;
    }

    const BoardGeometry& _geometry;
    std::span<const BoardGeometry::ArrowLine> _arrows;
    AIDifficulty _difficulty;
    std::array<std::uint64_t, 3> _tokens{};
    std::uint64_t _fullMask = 0;
    std::array<std::uint8_t, BoardGeometry::MAX_WINDOWS> _codes{};
    std::uint64_t _centreMask = 0;
    int _score = 0;
    int _openArrows = 0;
    // Bit i set: arrow i is open.
    std::uint64_t _openArrowMask = 0;
    bool _rootPlayerLine = false;
    bool _rootOpponentLine = false;
};

} // namespace

SearchResult MinMaxAlgorithm::FindBestMove(const Board& board, int depth, float alpha, float beta,
                                           bool maximizingPlayer, AIDifficulty difficulty) {
    if (depth < 0) {
        throw std::invalid_argument("MinMaxAlgorithm::FindBestMove -- depth must not be negative, got " +
                                    std::to_string(depth));
    }
    return Search(board, difficulty).Run(depth, alpha, beta, maximizingPlayer);
}

SearchResult MinMaxAlgorithm::FindBestMove(const Board& board, AIDifficulty difficulty) {
    const int* depth = Constants::AI_SIMULATION_DEPTH.Find(difficulty);
    if (!depth) {
        throw std::invalid_argument("MinMaxAlgorithm::FindBestMove -- no search depth for difficulty " +
                                    std::string(Enums::GetEnumName(difficulty)));
    }
    return FindBestMove(board, *depth, -INFINITE_SCORE, INFINITE_SCORE, true, difficulty);
}

} // namespace game
