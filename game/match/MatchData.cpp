/*
 * Works out the names and the first move of a match from its mode, once, in the constructor. The
 * mode decides which kind of opponent name is used and who starts; the player's own name comes
 * from the match services with a constant to fall back on. GetNickOfStartingPlayer later combines
 * these results into coloured text.
 */
#include "game/match/MatchData.h"

#include "engine/ui/RichText.h"
#include "game/core/Constants.h"
#include "game/core/OpponentsNicknameDatabase.h"
#include "game/core/Randomizer.h"
#include "game/core/TextExtensions.h"
#include "game/match/GameManager.h"

namespace game {

using Enums::GameMode;

MatchData::MatchData(GameMode gameMode, Enums::AIDifficulty aiDifficulty)
    : currentGameMode(gameMode), currentAIDifficulty(aiDifficulty) {
    // The order matters: GetOpponentNickname hands playerNickname to the nickname pool in a ranked
    // match, so the player's name must be set first.
    playerNickname = GetPlayerNickname();
    opponentNickname = GetOpponentNickname();
    playerStarts = CheckIfPlayerShouldStart();
}

// Campaign and tutorial count as games against the computer too, so code that means plain PvE
// alone must compare the mode itself.
bool MatchData::IsPVEGame() const {
    return currentGameMode == GameMode::PvE || currentGameMode == GameMode::Campaign ||
           currentGameMode == GameMode::Tutorial;
}

bool MatchData::CheckIfPlayerShouldStart() const {
    if (IsRankingMatch())
        return Randomizer::GetRandomDecision();
    return !IsTutorial();
}

std::string MatchData::GetPlayerNickname() const {
    const GameManager* game = GameManager::Instance();
    // No GameManager and an account without a nickname both end as an empty string, and so take
    // the Player1 name below.
    std::string nickname = game ? game->Services().PlayFabNickname() : std::string();
    if (!nickname.empty())
        return nickname;
    return std::string(Constants::PLAYERS_NAMES[Enums::PlayerType::Player1]);
}

std::string MatchData::GetOpponentNickname() const {
    if (IsPVEGame())
        return std::string(Constants::PLAYERS_NAMES[Enums::PlayerType::AI]);
    if (IsRankingMatch())
        return OpponentsNicknameDatabase::GetRandomNickname(playerNickname);
    return std::string(Constants::PLAYERS_NAMES[Enums::PlayerType::Player2]);
}

std::string MatchData::GetNickOfStartingPlayer() const {
    // The colour is the game's; the name inside it is a player's and shows as typed.
    using engine::ui::RichText;
    // The name is escaped before the colour span is put around it; escaping the finished string
    // would also escape the span.
    return playerStarts
               ? TextExtensions::ColorString(RichText::Escape(playerNickname), Enums::ColorNames::yellow)
               : TextExtensions::ColorString(RichText::Escape(opponentNickname), Enums::ColorNames::red);
}

} // namespace game
