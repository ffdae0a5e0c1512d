#pragma once
// The board written the plain way, as the rules describe it: a copied grid of integers, a walk along the
// line for every move, a fresh list for every line of four. It is the yardstick the fast Board and search
// are checked against, so it stays deliberately naive.
#include "game/core/Coords.h"
#include "game/core/Enums.h"
#include "game/core/Move.h"
#include "game/core/Vector2.h"

#include <memory>
#include <vector>

namespace game::reference {

class ReferenceBoard {
public:
    // An empty shell, only for Copy.
    ReferenceBoard() = default;
    // fields2DArray[r][c] holds the TokenOwner value of cell (r, c).
    explicit ReferenceBoard(const std::vector<std::vector<int>>& fields2DArray);

    void MakeMove(const Move& selectedMove, Enums::TurnType turnType);
    bool HasEmptyFields() const;
    ReferenceBoard Copy() const;
    bool IsWinningMove(Enums::TurnType turnType) const;
    std::vector<Move> GetValidMoves() const;
    float CalculateScore(Enums::TurnType turnType) const;

    int GetCell(int r, int c) const { return _gameBoard[r][c]; }
    int GetRowsCount() const { return _rowsCount; }
    int GetColumnsCount() const { return _columnsCount; }

    // The arrows of the board scene, in its fixed order.
    static std::vector<Move> SceneArrows(int rowsCount, int columnsCount);

private:
    Coords GetBestField(Enums::ArrowType arrowType, int columnRowIndex) const;
    std::vector<Coords> FindField(int columnRowIndex, Enums::ArrowType arrowType) const;
    std::vector<Coords> FindFieldReverse(int columnRowIndex, Enums::ArrowType arrowType) const;
    static bool ShouldSearchFieldInColumn(Enums::ArrowType arrowType);
    static int EvaluateWindow(const std::vector<int>& window, Enums::TokenOwner playerPiece);
    std::vector<int> GetDiagonal(int x, int y, Vector2 direction) const;

    std::vector<std::vector<int>> _gameBoard;
    int _rowsCount = 0;
    int _columnsCount = 0;
    // Stands in for the scene's arrow list, which every board reads.
    std::shared_ptr<const std::vector<Move>> _sceneArrows;
};

} // namespace game::reference
