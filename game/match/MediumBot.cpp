/*
 * Chooses a move by setting up the board first and then searching it at BOT_DIFFICULTY.
 */
#include "game/match/MediumBot.h"

namespace game {

Arrow* MediumBot::GetBestMove() {
    SetupGameBoard();
    return FindBestArrow(BOT_DIFFICULTY);
}

} // namespace game
