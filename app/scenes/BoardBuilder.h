#pragma once
// Builds the board scene of a match and the managers that run it:
//
//   Board                       the plate (FieldBackground), GameboardManager
//     Cells/R<r>C<c>            Field: cell sprite (Field), Glow child (red), collider on layer Field
//     Arrows                    ArrowsController
//       TopColumn/TopColumn<i>  Arrow: sprite (Arrow), Glow child, collider on layer Arrow; the
//       BottomColumn/...        position among its siblings is the arrow's line
//       LeftRow/... RightRow/...
//     TouchArea                 BoardTouchArea: the slots round the pictures that take taps too
//   GameManager
//   EnemyManager                EasyBot, MediumBot, HardBot children (inactive until chosen)
//
// Tokens are copies of TokenTemplate() kept in the "Token Pool" object: skin on layer Piece (under the
// cells' rims), a glow on layer Field over the cells, a circle collider inside the cell on layer PlayerToken
// or OpponentToken.
//
// Geometry: cell (r, c) is centred at world (c - 3, 2.5 - r), 1 unit apart; each arrow stands one
// unit outside its first cell, in line with it, pointing in.
#include "engine/core/Math.h"
#include "engine/core/Prefab.h"
#include "game/core/Move.h"

#include <string>

namespace engine {
class World;
}

namespace game {

class GameManager;

class BoardBuilder {
public:
    static constexpr int ROWS = 6;
    static constexpr int COLUMNS = 7;
    // The arrows' centres are 8 units apart and their pictures reach 0.33 units beyond; half a unit of
    // margin on each side keeps them clear of the screen's edges.
    static constexpr float BOARD_WIDTH = 9.0f;
    static constexpr float TOKEN_RADIUS = 0.4f;
    // Orders within the Field layer: the cells' rims, the red ring of a cell, a winning token's halo.
    static constexpr int CELL_GLOW_ORDER = 1;
    static constexpr int TOKEN_GLOW_ORDER = 2;

    BoardBuilder() = delete;

    // The board and its managers, inside the caller's creation batch; answers the match controller.
    static GameManager& Build(engine::World& world);

    static engine::Vec2 CellCentre(int row, int column) {
        return {static_cast<float>(column) - 3.0f, 2.5f - static_cast<float>(row)};
    }
    // Where a token from the arrow enters: one unit outside the first cell, against the travel.
    static engine::Vec2 ArrowPosition(const Move& move);
    static std::string CellName(int row, int column);
    // "Board/Cells/R2C4", "Board/Arrows/TopColumn/TopColumn3".
    static std::string CellPath(int row, int column);
    static std::string ArrowPath(const Move& move);
    static const engine::Prefab& TokenTemplate();
};

} // namespace game
