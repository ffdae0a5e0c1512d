/*
 * Refreshes the board copy, then searches it at fixed strength.
 */
#include "game/match/EasyBot.h"

namespace game {

Arrow* EasyBot::GetBestMove() {
    SetupGameBoard();
    return FindBestArrow(BOT_DIFFICULTY);
}

} // namespace game
