/*
 * Builds the game's texts that depend on a value, mostly by putting it into a fixed English
 * pattern. Colours and icons travel inside the returned string as markup, so a caller gets one
 * finished text. The functions keep no state and can be called in any order.
 */
#include "game/core/GameTexts.h"

#include "game/core/NumericExtensions.h"
#include "game/core/Sprites.h"
#include "game/core/TextExtensions.h"

#include <fmt/format.h>

namespace game::GameTexts {

std::string GetDailyRewardTokenText(int day) {
    return fmt::format("{} days streak", day);
}

std::string GetPlayerStartsText(std::string_view nickname) {
    return fmt::format("{} starts!", nickname);
}

std::string GetPvPModeResultText(bool isPlayer1Turn) {
    return fmt::format("Player {} Wins!", isPlayer1Turn ? 1 : 2);
}

std::string GetRewardText(int amount) {
    return fmt::format("Reward: {}{}", amount, Sprites::GetCurrencySprite(Enums::CurrencyType::Crystals));
}

std::string GetCurrentTurnText(std::string_view playerName, Enums::TurnType turnType) {
    // Red covers every turn type other than PlayerTurn.
    const auto color =
        turnType == Enums::TurnType::PlayerTurn ? Enums::ColorNames::yellow : Enums::ColorNames::red;
    // Only the name and its 's go inside the colour tag; " Turn" is added afterwards and keeps the
    // label's own colour.
    return TextExtensions::ColorString(fmt::format("{}'s", playerName), color) + " Turn";
}

std::string GetWinsAgaintsText(Enums::AIDifficulty selectedDifficulty) {
    return fmt::format("Wins (against <color=red>{} Bot</color>):", Enums::GetEnumName(selectedDifficulty));
}

std::string GetCampaignLevelText(int levelID) {
    return fmt::format("Level {}", levelID);
}

std::string GetCampaignLevelButtonText(int levelID) {
    return fmt::format("Level\n{}", levelID);
}

std::string GetDailyRewardTimerText(std::uint32_t seconds) {
    // Hours are shown even when zero: 59 seconds gives "00:00:59".
    return "Next reward in " + NumericExtensions::ConvertToTimeStringHMSFormat(seconds);
}

std::string GetDailyRewardPopupBodyText(std::string_view rewardDesc) {
    return fmt::format("You received {}!", rewardDesc);
}

std::string GetMatchResultTitle(Enums::MatchResult result) {
    switch (result) {
    case Enums::MatchResult::Victory:
        return "Victory!";
    case Enums::MatchResult::Defeat:
        return "Defeat!";
    case Enums::MatchResult::Draw:
        return "Draw";
    }
    // Reached only by a value outside the three cases.
    return "";
}

} // namespace game::GameTexts
