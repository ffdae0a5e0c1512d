#include "game/core/Constants.h"

// Relations between the constants that the rest of the game relies on, checked when the game is built.
namespace game::Constants {
namespace {

static_assert(GAMEBOARD_COLUMNS_INDEX.first == 0 &&
              GAMEBOARD_COLUMNS_INDEX.second == GAMEBOARD_MAX_COLUMNS_COUNT - 1);
static_assert(GAMEBOARD_ROWS_INDEX.first == 0 && GAMEBOARD_ROWS_INDEX.second == GAMEBOARD_MAX_ROWS_COUNT - 1);
static_assert(WINDOW_SIZE == NUMBER_OF_TOKENS_TO_WIN);
static_assert(EASY_BOT_CHANCE < MEDIUM_BOT_CHANCE && MEDIUM_BOT_CHANCE < 1.0f);
static_assert(AI_WINNING_MOVE_SCORE == -PLAYER_WINNING_MOVE_SCORE);
static_assert(!AI_SIMULATION_DEPTH.Contains(Enums::AIDifficulty::None));
static_assert(PLAYERS_TOKENS[Enums::TurnType::PlayerTurn] == Enums::TokenOwner::Player);
static_assert(MAX_LOGIN_DAY_NUMBER == static_cast<int>(Enums::GetCount<Enums::LoginDay>()));

} // namespace
} // namespace game::Constants
