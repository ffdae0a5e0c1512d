/*
 * Pins the exact wording of texts the game displays, so a changed letter, space or markup tag
 * fails here. Fixed constants and built strings are listed as pairs of actual and expected text
 * and compared in a loop, while the tutorial table is read step by step and then counted. The
 * currency icon tags are checked on their own because the reward texts carry the same markup. The
 * tests share no state, so their order does not matter.
 */
#include "game/core/GameTexts.h"

#include "game/core/Sprites.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace game;
namespace T = game::GameTexts;
using Enums::TutorialStep;

TEST(GameTexts, FixedTexts) {
    // These pairs are views that own no characters. That suits string literals, which live as long
    // as the program, but a temporary string must not be put in this table.
    const std::vector<std::pair<std::string_view, std::string_view>> rows = {
        {T::WIN_TEXT, "You Won!"},
        {T::LOSE_TEXT, "You Lose!"},
        {T::DRAW_TEXT, "Draw!"},
        {T::DAY_TEXT, "Day"},
        {T::NICKNAME_CANNOT_BE_EMPTY_BODY, "Nickname cannot be empty!"},
        {T::ENTER_NICKNAME_POPUP_BODY, "Enter nickname"},
        {T::CONFIRM_BUTTON_TEXT, "Confirm"},
        {T::NO_INTERNET_POPUP_BODY, "No internet connection"},
        {T::DISCONNECTED_FROM_SERVER_POPUP_BODY, "Disconnected from server."},
        {T::NICKNAME_UNAVAILABLE_POPUP_BODY, "Nickname is taken."},
        {T::ACTIVE_TOKEN_TEXT, "Active"},
        {T::SELECT_TOKEN_TEXT, "Select"},
        {T::DAILY_REWARD_NOTIFICATION_TITLE_TEXT, "Daily reward"},
        {T::DAILY_REWARD_NOTIFICATION_BODY_TEXT, "Your daily prize is ready for collect!"},
        {T::YES_BUTTON, "Yes"},
        {T::NO_BUTTON, "No"},
        {T::CLOSE_BUTTON, "Close"},
        {T::CANCEL_BUTTON, "Cancel"},
        {T::FEEDBACK_POPUP_TITLE_TEXT, "Rate Us!"},
        {T::FEEDBACK_POPUP_BODY_TEXT, "Do you like our game?"},
        {T::DAILY_REWARD_POPUP_TITLE_TEXT, "Reward!"},
    };
    // EXPECT_EQ does not stop the test, so one run reports all the rows that differ.
    for (const auto& [actual, expected] : rows) {
        EXPECT_EQ(actual, expected);
    }
}

TEST(GameTexts, TutorialTextsOnlyForTheirSteps) {
    EXPECT_EQ(T::TUTORIAL_TEXTS[TutorialStep::Step1ShowGameGoal],
              "Our goal is to place 4 tokens next to each other.");
    EXPECT_EQ(T::TUTORIAL_TEXTS[TutorialStep::Step2GameGoalVertically], "Vertically");
    EXPECT_EQ(T::TUTORIAL_TEXTS[TutorialStep::Step3GameGoalHorizontally], "Horizontally");
    EXPECT_EQ(T::TUTORIAL_TEXTS[TutorialStep::Step4GameGoalDiagonally], "Diagonally");
    EXPECT_EQ(T::TUTORIAL_TEXTS[TutorialStep::Step6PlayerPutsOnField2],
              "To put your token, tap on arrows next to each row/column or tap on your target slot.");
    EXPECT_EQ(T::TUTORIAL_TEXTS[TutorialStep::Step10PlayerBlocksBotOnField6],
              "Watch out, your opponent almost stacked 4 tokens horizontally. Try to block him.");
    EXPECT_EQ(T::TUTORIAL_TEXTS[TutorialStep::Step16PlayerFinishesMatchOnField12],
              "Look, all you need to win is one token to place 4 diagonally");

    // Seven steps have their wording checked above. Counting the steps that have a text and
    // getting 7 again shows that no other step has gained one; a new tutorial text needs both an
    // exact check and a higher count.
    int withText = 0;
    for (const auto step : Enums::GetValues<TutorialStep>()) {
        withText += T::TUTORIAL_TEXTS.Contains(step) ? 1 : 0;
    }
    EXPECT_EQ(withText, 7);
    // Find answers a step without a text with a null pointer, so callers have to test the result
    // before dereferencing it.
    EXPECT_EQ(T::TUTORIAL_TEXTS.Find(TutorialStep::Step5BotPutsOnField1), nullptr);
    EXPECT_EQ(T::TUTORIAL_TEXTS.Find(TutorialStep::Step17TutorialFinished), nullptr);
}

TEST(GameTexts, Builders) {
    // Owning strings here, since a view into a string returned by value would dangle once its row
    // was built. The rows also fix finer rules: markup inside a nickname passes through unchanged,
    // the possessive ending stays inside the colour tag, and the level button breaks the line
    // where the plain level text has a space. For the timer, 3661 seconds is 3600 + 60 + 1, hence
    // 01:01:01. The match result cast from 3 yields an empty title, not an exception.
    const std::vector<std::pair<std::string, std::string>> rows = {
        {T::GetDailyRewardTokenText(7), "7 days streak"},
        {T::GetPlayerStartsText("Anna"), "Anna starts!"},
        {T::GetPlayerStartsText("<color=\"red\">usowon</color>"), "<color=\"red\">usowon</color> starts!"},
        {T::GetPvPModeResultText(true), "Player 1 Wins!"},
        {T::GetPvPModeResultText(false), "Player 2 Wins!"},
        {T::GetRewardText(4), "Reward: 4<sprite name=\"Crystals\">"},
        {T::GetCurrentTurnText("Anna", Enums::TurnType::PlayerTurn), "<color=\"yellow\">Anna's</color> Turn"},
        {T::GetCurrentTurnText("Bot", Enums::TurnType::OpponentTurn), "<color=\"red\">Bot's</color> Turn"},
        {T::GetWinsAgaintsText(Enums::AIDifficulty::Easy), "Wins (against <color=red>Easy Bot</color>):"},
        {T::GetWinsAgaintsText(Enums::AIDifficulty::Hard), "Wins (against <color=red>Hard Bot</color>):"},
        {T::GetCampaignLevelText(12), "Level 12"},
        {T::GetCampaignLevelButtonText(12), "Level\n12"},
        {T::GetDailyRewardTimerText(3661), "Next reward in 01:01:01"},
        {T::GetDailyRewardTimerText(0), "Next reward in 00:00:00"},
        {T::GetDailyRewardPopupBodyText("20<sprite name=\"Crystals\">"),
         "You received 20<sprite name=\"Crystals\">!"},
        {T::GetMatchResultTitle(Enums::MatchResult::Victory), "Victory!"},
        {T::GetMatchResultTitle(Enums::MatchResult::Defeat), "Defeat!"},
        {T::GetMatchResultTitle(Enums::MatchResult::Draw), "Draw"},
        {T::GetMatchResultTitle(static_cast<Enums::MatchResult>(3)), ""},
    };
    for (const auto& [actual, expected] : rows) {
        EXPECT_EQ(actual, expected);
    }
    // Numbers are plain decimals, never grouped.
    EXPECT_EQ(T::GetRewardText(12345), "Reward: 12345<sprite name=\"Crystals\">");
}

TEST(Sprites, CurrencyIconTags) {
    EXPECT_EQ(Sprites::GetCurrencySprite(Enums::CurrencyType::Crystals), "<sprite name=\"Crystals\">");
    EXPECT_EQ(Sprites::GetCurrencySprite(Enums::CurrencyType::RankingPoints),
              "<sprite name=\"RankingPoints\">");
    // Unlike the match result title, an unknown currency is refused with an exception, so a bad
    // value cannot end up as an empty icon tag in a text.
    EXPECT_THROW((void)Sprites::GetCurrencySprite(static_cast<Enums::CurrencyType>(5)),
                 std::invalid_argument);
}
