#pragma once
// The game scene as it stands until the match screens arrive: the board laid out by its geometry
// (cell (r, c) centred at world (c - 3, 2.5 - r), each arrow one unit outside its first cell, pointing
// in), a few tokens, the camera fitted to the board's width, and a canvas with the title and a status
// line that names what a tap reached.
//
//   Main Camera, CameraSizeController
//   Board                 the plate (FieldBackground)
//     Cells/R<r>C<c>      cell sprite (Field), Glow child, collider on layer Field
//     Arrows/<Type><i>    arrow sprite (Arrow), Glow child, collider on layer Arrow
//     Tokens/<Skin><n>    token sprite (Piece), collider on PlayerToken / OpponentToken
//   Canvas                interface scaler set-up; Title, Status
#include "engine/core/Math.h"

#include <string>

namespace engine {
class World;
}

namespace game {

class GameSceneBuilder {
public:
    // The arrows' centres are 8 units apart and their pictures reach 0.33 units beyond; half a unit of
    // margin on each side keeps them clear of the screen's edges.
    static constexpr float BOARD_WIDTH = 9.0f;
    static constexpr float CAMERA_SIZE = 5.0f;
    static constexpr int ROWS = 6;
    static constexpr int COLUMNS = 7;

    GameSceneBuilder() = delete;
    static void Build(engine::World& world);

    // World centre of cell (row, column).
    static engine::Vec2 CellCentre(int row, int column) {
        return {static_cast<float>(column) - 3.0f, 2.5f - static_cast<float>(row)};
    }
    // The object names used under Board/.
    static std::string CellName(int row, int column);
};

} // namespace game
