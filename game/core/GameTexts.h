#pragma once
// Every text the game shows that is not content: fixed texts, tutorial lines and text builders.
#include "game/core/EnumTable.h"
#include "game/core/Enums.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace game::GameTexts {

inline constexpr std::string_view WIN_TEXT = "You Won!";
inline constexpr std::string_view LOSE_TEXT = "You Lose!";
inline constexpr std::string_view DRAW_TEXT = "Draw!";
inline constexpr std::string_view DAY_TEXT = "Day";
inline constexpr std::string_view NICKNAME_CANNOT_BE_EMPTY_BODY = "Nickname cannot be empty!";
inline constexpr std::string_view ENTER_NICKNAME_POPUP_BODY = "Enter nickname";
inline constexpr std::string_view CONFIRM_BUTTON_TEXT = "Confirm";
inline constexpr std::string_view NO_INTERNET_POPUP_BODY = "No internet connection";
// Followed by the reason ("No space left on device").
inline constexpr std::string_view SAVE_FAILED_POPUP_BODY = "Your progress cannot be saved: ";
inline constexpr std::string_view DISCONNECTED_FROM_SERVER_POPUP_BODY = "Disconnected from server.";
inline constexpr std::string_view NICKNAME_UNAVAILABLE_POPUP_BODY = "Nickname is taken.";
// Why the service refused a nickname, when it is not taken.
inline constexpr std::string_view NICKNAME_TOO_SHORT_POPUP_BODY =
    "Nickname is too short: use at least 3 characters.";
inline constexpr std::string_view NICKNAME_TOO_LONG_POPUP_BODY =
    "Nickname is too long: use at most 25 characters.";
inline constexpr std::string_view NICKNAME_SPACES_POPUP_BODY = "Nickname cannot begin or end with a space.";
inline constexpr std::string_view NICKNAME_CHARACTERS_POPUP_BODY =
    "Nickname has characters that cannot be used.";
inline constexpr std::string_view NICKNAME_NOT_ALLOWED_POPUP_BODY =
    "Nickname is not allowed. Try another one.";
inline constexpr std::string_view NICKNAME_REFUSED_POPUP_BODY =
    "Nickname could not be saved. Try again later.";
// A leaderboard without rows, one without the player's row, and one that could not be loaded.
inline constexpr std::string_view LEADERBOARD_EMPTY_TEXT = "No one has played yet";
inline constexpr std::string_view LEADERBOARD_PLAYER_MISSING_TEXT = "Play a ranked match to appear here";
inline constexpr std::string_view LEADERBOARD_UNREACHABLE_TEXT = "Could not load the leaderboards";
inline constexpr std::string_view ACTIVE_TOKEN_TEXT = "Active";
inline constexpr std::string_view SELECT_TOKEN_TEXT = "Select";
inline constexpr std::string_view DAILY_REWARD_NOTIFICATION_TITLE_TEXT = "Daily reward";
inline constexpr std::string_view DAILY_REWARD_NOTIFICATION_BODY_TEXT =
    "Your daily prize is ready for collect!";
inline constexpr std::string_view YES_BUTTON = "Yes";
inline constexpr std::string_view NO_BUTTON = "No";
inline constexpr std::string_view CLOSE_BUTTON = "Close";
inline constexpr std::string_view CANCEL_BUTTON = "Cancel";
inline constexpr std::string_view FEEDBACK_POPUP_TITLE_TEXT = "Rate Us!";
inline constexpr std::string_view FEEDBACK_POPUP_BODY_TEXT = "Do you like our game?";
inline constexpr std::string_view DAILY_REWARD_POPUP_TITLE_TEXT = "Reward!";

// The line shown at a tutorial step; steps without an entry show no text.
inline constexpr EnumTable TUTORIAL_TEXTS{std::array<std::pair<Enums::TutorialStep, std::string_view>, 7>{{
    {Enums::TutorialStep::Step1ShowGameGoal, "Our goal is to place 4 tokens next to each other."},
    {Enums::TutorialStep::Step2GameGoalVertically, "Vertically"},
    {Enums::TutorialStep::Step3GameGoalHorizontally, "Horizontally"},
    {Enums::TutorialStep::Step4GameGoalDiagonally, "Diagonally"},
    {Enums::TutorialStep::Step6PlayerPutsOnField2,
     "To put your token, tap on arrows next to each row/column or tap on your target slot."},
    {Enums::TutorialStep::Step10PlayerBlocksBotOnField6,
     "Watch out, your opponent almost stacked 4 tokens horizontally. Try to block him."},
    {Enums::TutorialStep::Step16PlayerFinishesMatchOnField12,
     "Look, all you need to win is one token to place 4 diagonally"},
}}};

// "7 days streak"
std::string GetDailyRewardTokenText(int day);
// "Anna starts!" (the nickname may already carry colour markup)
std::string GetPlayerStartsText(std::string_view nickname);
// "Player 1 Wins!" or "Player 2 Wins!"
std::string GetPvPModeResultText(bool isPlayer1Turn);
// "Reward: 4" followed by the crystal icon tag.
std::string GetRewardText(int amount);
// <color="yellow">Anna's</color> Turn, red for the opponent's turn.
std::string GetCurrentTurnText(std::string_view playerName, Enums::TurnType turnType);
// "Wins (against <color=red>Easy Bot</color>):"
std::string GetWinsAgaintsText(Enums::AIDifficulty selectedDifficulty);
// "Level 3"
std::string GetCampaignLevelText(int levelID);
// "Level\n3": the number on its own line under the word.
std::string GetCampaignLevelButtonText(int levelID);
// "Next reward in 01:02:03"
std::string GetDailyRewardTimerText(std::uint32_t seconds);
// "You received 20<sprite ...>!"
std::string GetDailyRewardPopupBodyText(std::string_view rewardDesc);
// "Victory!", "Defeat!", "Draw"; the empty text for any other value.
std::string GetMatchResultTitle(Enums::MatchResult result);

} // namespace game::GameTexts
