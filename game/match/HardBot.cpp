/*
 * Sets up the game board, then picks an arrow at BOT_DIFFICULTY.
 */
#include "game/match/HardBot.h"

namespace game {

Arrow* HardBot::GetBestMove() {
    SetupGameBoard();
    return FindBestArrow(BOT_DIFFICULTY);
}

} // namespace game
