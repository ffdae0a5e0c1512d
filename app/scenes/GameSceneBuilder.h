#pragma once
// The game scene: the board of a match with its managers (app/scenes/BoardBuilder), the camera fitted
// to the board's width, and a canvas with the title.
//
//   PlayerManager                        the profile (ProfileBuilder)
//   Main Camera, CameraSizeController
//   Board, GameManager, EnemyManager     see BoardBuilder
//   Canvas                               interface scaler set-up; Title
#include "app/scenes/BoardBuilder.h"

namespace engine {
class World;
}

namespace game {

class GameSceneBuilder {
public:
    static constexpr float BOARD_WIDTH = BoardBuilder::BOARD_WIDTH;
    static constexpr float CAMERA_SIZE = 5.0f;
    static constexpr int ROWS = BoardBuilder::ROWS;
    static constexpr int COLUMNS = BoardBuilder::COLUMNS;

    GameSceneBuilder() = delete;
    static void Build(engine::World& world);
};

} // namespace game
