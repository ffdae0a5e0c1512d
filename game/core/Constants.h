#pragma once
// Tuning values and static tables shared by the rules, the match, the profile and the user interface.
#include "game/core/Color.h"
#include "game/core/EnumTable.h"
#include "game/core/Enums.h"
#include "game/core/Vector2.h"
#include "game/core/Vector3.h"

#include <array>
#include <string_view>
#include <utility>

namespace game::Constants {

using Enums::AIDifficulty;
using Enums::PlayerType;
using Enums::TokenOwner;
using Enums::TurnType;

// Grid.
inline constexpr int GAMEBOARD_MAX_COLUMNS_COUNT = 7;
inline constexpr int GAMEBOARD_MAX_ROWS_COUNT = 6;
// (first, last) index: the cells next to the side arrows.
inline constexpr std::pair<int, int> GAMEBOARD_COLUMNS_INDEX{0, 6};
inline constexpr std::pair<int, int> GAMEBOARD_ROWS_INDEX{0, 5};
inline constexpr int NUMBER_OF_TOKENS_TO_WIN = 4;
// World units (cell pitches) of the horizontal and vertical winner rays.
inline constexpr float RAYCASTING_DISTANCE = 3.0f;
// Seconds of token flight per world unit.
inline constexpr float TOKEN_SPEED_MOVEMENT_FACTOR = 0.15f;

// Position evaluation.
inline constexpr int WINDOW_SIZE = 4;
inline constexpr int CENTER_COLUMN_SCORE_MULTIPLIER = 2;
inline constexpr int FOUR_TOKENS_IN_ROW_SCORE = 100;
inline constexpr int THREE_TOKENS_IN_ROW_SCORE = 5;
inline constexpr int TWO_TOKENS_IN_ROW_SCORE = 2;
inline constexpr int THREE_OPPONENTS_TOKENS_IN_ROW_SCORE = 6;
inline constexpr int TWO_OPPONENTS_TOKENS_IN_ROW_WITH_EMPTY_SIDES_SCORE = 5;
inline constexpr int TWO_OPPONENTS_TOKENS_IN_ROW_SCORE = 2;

// Search. Single precision on purpose: 1e14f is 100000000376832, and scores compare in float.
inline constexpr float AI_WINNING_MOVE_SCORE = 1e14f;
inline constexpr float PLAYER_WINNING_MOVE_SCORE = -1e14f;
inline constexpr float EASY_BOT_GOOD_CHOICE_PROBABILITY = 0.5f;
// Half-moves searched per difficulty; None has no entry.
inline constexpr EnumTable AI_SIMULATION_DEPTH{std::array<std::pair<AIDifficulty, int>, 3>{
    {{AIDifficulty::Easy, 1}, {AIDifficulty::Medium, 2}, {AIDifficulty::Hard, 3}}}};

// Turn timing, in seconds.
inline constexpr float TURN_TIME_NORMAL_MATCH = 0.5f;
inline constexpr float MIN_TURN_TIME_RANKING_MATCH = 1.0f;
inline constexpr float RANKED_MATCH_TURN_TIME = 5.0f;

// Ranked opponent draw: below EASY_BOT_CHANCE is Easy, below MEDIUM_BOT_CHANCE Medium, else Hard.
inline constexpr float EASY_BOT_CHANCE = 0.85f;
inline constexpr float MEDIUM_BOT_CHANCE = 0.95f;
inline constexpr float DISCONNECT_MAX_TIME = 10.0f;

// Ranking points per ranked result (a loss still adds points).
inline constexpr int SCORE_FOR_WON_RANKING_GAME = 15;
inline constexpr int SCORE_FOR_DRAW_RANKING_GAME = 5;
inline constexpr int SCORE_FOR_LOST_RANKING_GAME = 3;

// Crystal rewards.
inline constexpr int CAMPAIGN_OR_PVE_WIN_REWARD = 2;
inline constexpr int RANKING_MATCH_WIN_REWARD = 4;
inline constexpr int RANKING_MATCH_LOST_REWARD = 1;
inline constexpr int CRYSTALS_REWARD_MULTIPLIER = 2;

inline constexpr std::string_view RANKING_SCORE_STATISTIC = "RankingScore";

// Profile, daily rewards and notifications.
inline constexpr int FIRST_LEVEL_ID = 1;
inline constexpr int INITIAL_CRYSTALS_AMOUNT = 10;
inline constexpr int MAX_LOGIN_DAY_NUMBER = 14;
inline constexpr double ONE_DAY = 24.0; // hours
inline constexpr int SECONDS_IN_HOUR = 3600;
inline constexpr int HOURS_TO_REPEAT_UNREADED_NOTIFCATION = 7;
inline constexpr int NOTIFICATION_SILENT_START_HOUR = 22;
inline constexpr int NOTIFICATION_SILENT_STOP_HOUR = 7;

// Rating prompt.
inline constexpr int NUMBER_OF_COMPLETED_GAMES_TO_SHOW_FEEDBACK_POPUP_FOR_1ST_TIME = 7;
inline constexpr int NUMBER_OF_COMPLETED_GAMES_TO_SHOW_FEEDBACK_POPUP = 4;
inline constexpr int MIN_DAYS_TO_SHOW_NEXT_FEEDBACK_POPUP = 2;

// Level numbers in analytics parameters: below MAX_NUMBER_WITH_PADDING, filled to two characters.
inline constexpr char ZERO_CHAR = '0';
inline constexpr int PADDING_LEFT_TOTAL_WIDTH = 2;
inline constexpr int MAX_NUMBER_WITH_PADDING = 10;

// Button groups.
inline constexpr float DISABLED_GROUP_ALPHA = 0.65f;
inline constexpr float ENABLED_GROUP_ALPHA = 1.0f;

// Sound switches: preference keys, mixer parameters and their volumes in decibels.
inline constexpr std::string_view MUTE_SOUNDS_KEY = "MuteSounds";
inline constexpr std::string_view MUTE_MUSIC_KEY = "MuteMusic";
inline constexpr std::string_view MUTE_SOUNDS_PARAMETER_NAME = "muteSounds";
inline constexpr std::string_view MUTE_MUSIC_PARAMETER_NAME = "muteMusic";
inline constexpr float LOWER_VOLUME_BOUND = -80.0f;
inline constexpr float UPPER_VOLUME_BOUND = 0.0f;

inline constexpr std::string_view SAVE_PLAYER_KEY = "PlayerSave";

// Token skins.
inline constexpr std::string_view YELLOW_BASIC_TOKEN_ID = "YellowToken";
inline constexpr std::string_view RED_BASIC_TOKEN_ID = "RedToken";
inline constexpr std::string_view PREMIUM_TOKEN_ID = "PremiumToken";

// Resource paths, relative to the assets folder.
inline constexpr std::string_view GAME_SOUNDS_PATH = "GameSounds";
inline constexpr std::string_view LEVELS_DATA_PATH = "LevelsData";
inline constexpr std::string_view TOKENS_PRESETS_PATH = "TokensPresets";
inline constexpr std::string_view RESOURCES_ICONS_FOLDER_NAME = "Icons";
inline constexpr std::string_view RESOURCES_TOKENS_FOLDER_NAME = "Tokens";
inline constexpr std::string_view RESOURCES_SPRITES_FOLDER_NAME = "Sprites";
inline constexpr std::string_view CURRENCY_ATLAS_NAME = "CurrencyAtlas";

// The store page opened by the rating prompt. This is the build's default; the per-build settings file
// (config/edgewise.json) may name another page.
inline constexpr std::string_view GOOGLE_STORE_APP_LINK =
    "https://play.google.com/store/apps/details?id=com.edgewise.game";

// The token value of the side a turn names.
inline constexpr EnumTable PLAYERS_TOKENS{std::array<std::pair<TurnType, TokenOwner>, 2>{
    {{TurnType::PlayerTurn, TokenOwner::Player}, {TurnType::OpponentTurn, TokenOwner::Opponent}}}};

// Default display names.
inline constexpr EnumTable PLAYERS_NAMES{std::array<std::pair<PlayerType, std::string_view>, 3>{
    {{PlayerType::Player1, "Player 1"}, {PlayerType::Player2, "Player 2"}, {PlayerType::AI, "Bot"}}}};

// World directions of the winner rays (x right, y up).
inline constexpr Vector3 VECTOR_RIGHT{1, 0, 0};
inline constexpr Vector3 VECTOR_UP{0, 1, 0};
inline constexpr Vector3 VECTOR_DIAGONAL_LEFT{-1, 1, 0};
// Also read as (row step, column step) = (1, 1) by the evaluation.
inline constexpr Vector3 VECTOR_DIAGONAL_RIGHT{1, 1, 0};
// (row step, column step) of the other diagonal in the evaluation.
inline constexpr Vector2 NEGATIVE_SLOPED_DIAGONAL{1, -1};
// The diagonal ray is as long as the distance from VECTOR_ZERO to DIAGONAL_VECTOR: 3√2.
inline constexpr Vector2 VECTOR_ZERO{0, 0};
inline constexpr Vector2 DIAGONAL_VECTOR{3, 3};

inline constexpr Color RED{1, 0, 0, 1};
inline constexpr Color GREEN{0, 1, 0, 1};
inline constexpr Color WHITE{1, 1, 1, 1};
inline constexpr Color BLACK{0, 0, 0, 0.75f};
inline constexpr Color DISABLED{0.7843f, 0.7843f, 0.7843f, 0.5f};
// White at zero opacity: the resting colour of every glow.
inline constexpr Color TRANSPARENT{1, 1, 1, 0};

// Seconds between the end of a match and its result window; routines wait it with Seconds(...).
inline constexpr float ONE_SECOND_INTERVAL = 1.0f;

} // namespace game::Constants
