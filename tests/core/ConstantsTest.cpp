/*
 * Compares the game constants with literal values written out a second time, so changing a
 * constant fails here until the expectation is changed too. Plain numbers and texts go through
 * tables of rows, where a name labels the failing entry; index pairs, lookup tables, vectors and
 * colours are checked one by one. The tests share no state and can run in any order.
 */
#include "game/core/Constants.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace game;
namespace C = game::Constants;

namespace {

// One constant under test: a label for the failure message, the value the constant has and the
// value expected. T is common to a whole table, so each constant converts to T when its row is
// built. Braces forbid narrowing, so a floating-point constant placed in an int table does not
// compile.
template <typename T> struct Row {
    const char* name;
    T actual;
    T expected;
};

} // namespace

TEST(Constants, IntegerValues) {
    const std::vector<Row<int>> rows = {
        {"GAMEBOARD_MAX_COLUMNS_COUNT", C::GAMEBOARD_MAX_COLUMNS_COUNT, 7},
        {"GAMEBOARD_MAX_ROWS_COUNT", C::GAMEBOARD_MAX_ROWS_COUNT, 6},
        {"NUMBER_OF_TOKENS_TO_WIN", C::NUMBER_OF_TOKENS_TO_WIN, 4},
        {"WINDOW_SIZE", C::WINDOW_SIZE, 4},
        {"CENTER_COLUMN_SCORE_MULTIPLIER", C::CENTER_COLUMN_SCORE_MULTIPLIER, 2},
        {"FOUR_TOKENS_IN_ROW_SCORE", C::FOUR_TOKENS_IN_ROW_SCORE, 100},
        {"THREE_TOKENS_IN_ROW_SCORE", C::THREE_TOKENS_IN_ROW_SCORE, 5},
        {"TWO_TOKENS_IN_ROW_SCORE", C::TWO_TOKENS_IN_ROW_SCORE, 2},
        {"THREE_OPPONENTS_TOKENS_IN_ROW_SCORE", C::THREE_OPPONENTS_TOKENS_IN_ROW_SCORE, 6},
        {"TWO_OPPONENTS_TOKENS_IN_ROW_WITH_EMPTY_SIDES_SCORE",
         C::TWO_OPPONENTS_TOKENS_IN_ROW_WITH_EMPTY_SIDES_SCORE, 5},
        {"TWO_OPPONENTS_TOKENS_IN_ROW_SCORE", C::TWO_OPPONENTS_TOKENS_IN_ROW_SCORE, 2},
        {"SCORE_FOR_WON_RANKING_GAME", C::SCORE_FOR_WON_RANKING_GAME, 15},
        {"SCORE_FOR_DRAW_RANKING_GAME", C::SCORE_FOR_DRAW_RANKING_GAME, 5},
        {"SCORE_FOR_LOST_RANKING_GAME", C::SCORE_FOR_LOST_RANKING_GAME, 3},
        {"CAMPAIGN_OR_PVE_WIN_REWARD", C::CAMPAIGN_OR_PVE_WIN_REWARD, 2},
        {"RANKING_MATCH_WIN_REWARD", C::RANKING_MATCH_WIN_REWARD, 4},
        {"RANKING_MATCH_LOST_REWARD", C::RANKING_MATCH_LOST_REWARD, 1},
        {"CRYSTALS_REWARD_MULTIPLIER", C::CRYSTALS_REWARD_MULTIPLIER, 2},
        {"FIRST_LEVEL_ID", C::FIRST_LEVEL_ID, 1},
        {"INITIAL_CRYSTALS_AMOUNT", C::INITIAL_CRYSTALS_AMOUNT, 10},
        {"MAX_LOGIN_DAY_NUMBER", C::MAX_LOGIN_DAY_NUMBER, 14},
        {"SECONDS_IN_HOUR", C::SECONDS_IN_HOUR, 3600},
        {"HOURS_TO_REPEAT_UNREADED_NOTIFCATION", C::HOURS_TO_REPEAT_UNREADED_NOTIFCATION, 7},
        {"NOTIFICATION_SILENT_START_HOUR", C::NOTIFICATION_SILENT_START_HOUR, 22},
        {"NOTIFICATION_SILENT_STOP_HOUR", C::NOTIFICATION_SILENT_STOP_HOUR, 7},
        {"NUMBER_OF_COMPLETED_GAMES_TO_SHOW_FEEDBACK_POPUP_FOR_1ST_TIME",
         C::NUMBER_OF_COMPLETED_GAMES_TO_SHOW_FEEDBACK_POPUP_FOR_1ST_TIME, 7},
        {"NUMBER_OF_COMPLETED_GAMES_TO_SHOW_FEEDBACK_POPUP",
         C::NUMBER_OF_COMPLETED_GAMES_TO_SHOW_FEEDBACK_POPUP, 4},
        {"MIN_DAYS_TO_SHOW_NEXT_FEEDBACK_POPUP", C::MIN_DAYS_TO_SHOW_NEXT_FEEDBACK_POPUP, 2},
        {"PADDING_LEFT_TOTAL_WIDTH", C::PADDING_LEFT_TOTAL_WIDTH, 2},
        {"MAX_NUMBER_WITH_PADDING", C::MAX_NUMBER_WITH_PADDING, 10},
    };
    for (const auto& row : rows) {
        // Without the streamed name a failure would show only row.actual and row.expected, the
        // same text for every row.
        EXPECT_EQ(row.actual, row.expected) << row.name;
    }
    // These pairs are inclusive bounds, one less than the counts in the table: 7 columns give 0 to
    // 6 and 6 rows give 0 to 5. A change to a count has to be matched here.
    EXPECT_EQ(C::GAMEBOARD_COLUMNS_INDEX, (std::pair<int, int>{0, 6}));
    EXPECT_EQ(C::GAMEBOARD_ROWS_INDEX, (std::pair<int, int>{0, 5}));
    EXPECT_EQ(C::ZERO_CHAR, '0');
}

TEST(Constants, FractionalValues) {
    // The rows hold doubles, yet some expected values carry an f suffix. As a float, 0.15f widens
    // to about 0.15000000596, which does not equal the double 0.15. Values such as 0.5 or 3.0 are
    // exact in both types and need no suffix.
    const std::vector<Row<double>> rows = {
        {"RAYCASTING_DISTANCE", C::RAYCASTING_DISTANCE, 3.0},
        {"TOKEN_SPEED_MOVEMENT_FACTOR", C::TOKEN_SPEED_MOVEMENT_FACTOR, 0.15f},
        {"EASY_BOT_GOOD_CHOICE_PROBABILITY", C::EASY_BOT_GOOD_CHOICE_PROBABILITY, 0.5},
        {"TURN_TIME_NORMAL_MATCH", C::TURN_TIME_NORMAL_MATCH, 0.5},
        {"MIN_TURN_TIME_RANKING_MATCH", C::MIN_TURN_TIME_RANKING_MATCH, 1.0},
        {"RANKED_MATCH_TURN_TIME", C::RANKED_MATCH_TURN_TIME, 5.0},
        {"EASY_BOT_CHANCE", C::EASY_BOT_CHANCE, 0.85f},
        {"MEDIUM_BOT_CHANCE", C::MEDIUM_BOT_CHANCE, 0.95f},
        {"DISCONNECT_MAX_TIME", C::DISCONNECT_MAX_TIME, 10.0},
        {"ONE_DAY", C::ONE_DAY, 24.0},
        {"DISABLED_GROUP_ALPHA", C::DISABLED_GROUP_ALPHA, 0.65f},
        {"ENABLED_GROUP_ALPHA", C::ENABLED_GROUP_ALPHA, 1.0},
        {"LOWER_VOLUME_BOUND", C::LOWER_VOLUME_BOUND, -80.0},
        {"UPPER_VOLUME_BOUND", C::UPPER_VOLUME_BOUND, 0.0},
        {"ONE_SECOND_INTERVAL", C::ONE_SECOND_INTERVAL, 1.0},
    };
    for (const auto& row : rows) {
        // Exact comparison works because widening a float to double loses nothing, so equal floats
        // stay equal.
        EXPECT_EQ(row.actual, row.expected) << row.name;
    }
}

TEST(Constants, WinningScoresAreSinglePrecision) {
    // The type is checked as well as the value, at compile time. decltype of a constant includes
    // its const, hence const float and not float.
    static_assert(std::is_same_v<decltype(C::AI_WINNING_MOVE_SCORE), const float>);
    static_assert(std::is_same_v<decltype(C::PLAYER_WINNING_MOVE_SCORE), const float>);
    // 1e14 is not a float: the nearest one is 100000000376832.
    EXPECT_EQ(static_cast<double>(C::AI_WINNING_MOVE_SCORE), 100000000376832.0);
    // Rounding is symmetric, so this is the exact negative of the score above. Neighbouring floats
    // of this size are 8388608 apart, which is why adding 100 below leaves the value unchanged.
    EXPECT_EQ(static_cast<double>(C::PLAYER_WINNING_MOVE_SCORE), -100000000376832.0);
    // The search adds evaluation scores of a few hundred to these; in float they are absorbed.
    EXPECT_EQ(C::AI_WINNING_MOVE_SCORE + 100.0f, C::AI_WINNING_MOVE_SCORE);
}

TEST(Constants, Texts) {
    // With string_view rows, == compares the characters; rows of const char* would compare
    // addresses.
    const std::vector<Row<std::string_view>> rows = {
        {"RANKING_SCORE_STATISTIC", C::RANKING_SCORE_STATISTIC, "RankingScore"},
        {"MUTE_SOUNDS_KEY", C::MUTE_SOUNDS_KEY, "MuteSounds"},
        {"MUTE_MUSIC_KEY", C::MUTE_MUSIC_KEY, "MuteMusic"},
        {"MUTE_SOUNDS_PARAMETER_NAME", C::MUTE_SOUNDS_PARAMETER_NAME, "muteSounds"},
        {"MUTE_MUSIC_PARAMETER_NAME", C::MUTE_MUSIC_PARAMETER_NAME, "muteMusic"},
        {"SAVE_PLAYER_KEY", C::SAVE_PLAYER_KEY, "PlayerSave"},
        {"YELLOW_BASIC_TOKEN_ID", C::YELLOW_BASIC_TOKEN_ID, "YellowToken"},
        {"RED_BASIC_TOKEN_ID", C::RED_BASIC_TOKEN_ID, "RedToken"},
        {"PREMIUM_TOKEN_ID", C::PREMIUM_TOKEN_ID, "PremiumToken"},
        {"GAME_SOUNDS_PATH", C::GAME_SOUNDS_PATH, "GameSounds"},
        {"RESOURCES_ICONS_FOLDER_NAME", C::RESOURCES_ICONS_FOLDER_NAME, "Icons"},
        {"RESOURCES_TOKENS_FOLDER_NAME", C::RESOURCES_TOKENS_FOLDER_NAME, "Tokens"},
        {"RESOURCES_SPRITES_FOLDER_NAME", C::RESOURCES_SPRITES_FOLDER_NAME, "Sprites"},
        {"CURRENCY_ATLAS_NAME", C::CURRENCY_ATLAS_NAME, "CurrencyAtlas"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.actual, row.expected) << row.name;
    }
    // Only the end of each path and the start of the link are pinned, so the rest can change
    // without failing this test.
    EXPECT_TRUE(C::LEVELS_DATA_PATH.ends_with("LevelsData"));
    EXPECT_TRUE(C::TOKENS_PRESETS_PATH.ends_with("TokensPresets"));
    EXPECT_TRUE(C::GOOGLE_STORE_APP_LINK.starts_with("https://"));
}

TEST(Constants, StaticTables) {
    using Enums::AIDifficulty;
    EXPECT_EQ(C::AI_SIMULATION_DEPTH[AIDifficulty::Easy], 1);
    EXPECT_EQ(C::AI_SIMULATION_DEPTH[AIDifficulty::Medium], 2);
    EXPECT_EQ(C::AI_SIMULATION_DEPTH[AIDifficulty::Hard], 3);
    // None is a declared difficulty without a search depth. Indexing with it throws instead of
    // yielding a default depth, so a caller that may hold None has to ask Contains first.
    EXPECT_FALSE(C::AI_SIMULATION_DEPTH.Contains(AIDifficulty::None));
    EXPECT_THROW((void)C::AI_SIMULATION_DEPTH[AIDifficulty::None], std::out_of_range);

    // The table is needed because the two enums are numbered differently: PlayerTurn is 0 while
    // TokenOwner::Player is 1, as TokenOwner starts with None. A cast from one to the other would
    // give the wrong owner.
    EXPECT_EQ(C::PLAYERS_TOKENS[Enums::TurnType::PlayerTurn], Enums::TokenOwner::Player);
    EXPECT_EQ(C::PLAYERS_TOKENS[Enums::TurnType::OpponentTurn], Enums::TokenOwner::Opponent);
    // These texts differ from the enum names: Player1 becomes "Player 1" with a space and AI
    // becomes "Bot", so the enum's own name cannot replace the table.
    EXPECT_EQ(C::PLAYERS_NAMES[Enums::PlayerType::Player1], "Player 1");
    EXPECT_EQ(C::PLAYERS_NAMES[Enums::PlayerType::Player2], "Player 2");
    EXPECT_EQ(C::PLAYERS_NAMES[Enums::PlayerType::AI], "Bot");
}

TEST(Constants, DirectionsAndColours) {
    EXPECT_EQ(C::VECTOR_RIGHT, (Vector3{1, 0, 0}));
    EXPECT_EQ(C::VECTOR_UP, (Vector3{0, 1, 0}));
    EXPECT_EQ(C::VECTOR_DIAGONAL_LEFT, (Vector3{-1, 1, 0}));
    EXPECT_EQ(C::VECTOR_DIAGONAL_RIGHT, (Vector3{1, 1, 0}));
    // Read with VECTOR_RIGHT and VECTOR_UP above, {1, -1} runs to the right and down.
    EXPECT_EQ(C::NEGATIVE_SLOPED_DIAGONAL, (Vector2{1, -1}));
    EXPECT_EQ(C::VECTOR_ZERO, (Vector2{0, 0}));
    EXPECT_EQ(C::DIAGONAL_VECTOR, (Vector2{3, 3}));
    const float diagonal =
        std::hypot(C::DIAGONAL_VECTOR.x - C::VECTOR_ZERO.x, C::DIAGONAL_VECTOR.y - C::VECTOR_ZERO.y);
    // The length is sqrt(3 * 3 + 3 * 3), about 4.24264. The expected value is cut to four
    // decimals, hence the tolerance.
    EXPECT_NEAR(diagonal, 4.2426f, 1e-4f);

    EXPECT_EQ(C::RED, (Color{1, 0, 0, 1}));
    EXPECT_EQ(C::GREEN, (Color{0, 1, 0, 1}));
    EXPECT_EQ(C::WHITE, (Color{1, 1, 1, 1}));
    // The fourth component is not 1 in the last three colours: BLACK has 0.75, DISABLED 0.5, and
    // TRANSPARENT is WHITE with 0.
    EXPECT_EQ(C::BLACK, (Color{0, 0, 0, 0.75f}));
    EXPECT_EQ(C::DISABLED, (Color{0.7843f, 0.7843f, 0.7843f, 0.5f}));
    EXPECT_EQ(C::TRANSPARENT, (Color{1, 1, 1, 0}));
}
