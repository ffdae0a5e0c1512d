#pragma once
// Everything the match asks of the rest of the game (the profile, the sounds, analytics, the result
// windows, the match screen's timer, the tutorial) goes through these slots, so the match builds and
// runs on its own and each of those parts wires its own slots where it is set up. An empty slot does
// nothing (questions answer their neutral value).
#include "engine/platform/AudioClip.h"
#include "game/core/Enums.h"
#include "game/profile/SaveBatch.h"

#include <functional>
#include <memory>
#include <string>

namespace game {

struct MatchServices {
    // ---- the profile
    // The nickname of the player's online account; empty when the profile holds none.
    std::function<std::string()> playFabNickname;
    std::function<void(Enums::AIDifficulty)> saveWinAgainstBot;
    std::function<void(int levelID, int nextLevelID)> onLevelCompleted;
    std::function<void(int levelID)> markLevelAsCompleted;
    // True while the level is not yet marked completed.
    std::function<bool(int levelID)> hasCompletedLevelForFirstTime;
    std::function<bool()> shouldShowTutorial;
    // The id of the player's current token skin; empty: the yellow basic skin.
    std::function<std::string()> currentTokenID;
    // Folds the profile's saves into one until the batch ends: a match's result and its reward.
    std::function<SaveBatch()> batchProfileSaves;

    // ---- sounds
    std::function<engine::platform::AudioClipPtr(Enums::SoundType)> getSound;
    std::function<void()> playWinSound;
    std::function<void()> playLostSound;

    // ---- analytics, one slot per event the match sends
    std::function<void(Enums::AIDifficulty)> sendStartGameWithBotEvent;
    std::function<void(int gamesInSession)> sendPlayGameInSessionEvent;
    std::function<void()> sendArrowClickEvent;
    std::function<void()> sendCorrectEmptyFieldClickEvent;
    std::function<void()> sendIncorrectEmptyFieldClickEvent;
    std::function<void()> sendTurnSkippedInRankingMatchEvent;
    std::function<void(Enums::PlayerType)> sendWinInPvPModeEvent;
    std::function<void(Enums::AIDifficulty)> sendWinInPvEModeEvent;
    std::function<void(Enums::AIDifficulty)> sendLostInPvEModeEvent;
    std::function<void(Enums::AIDifficulty)> sendDrawInPvEModeEvent;
    std::function<void(int levelID)> sendWinInCampaignModeEvent;
    std::function<void(int levelID)> sendLostInCampaignModeEvent;
    std::function<void(int levelID)> sendDrawInCampaignModeEvent;
    std::function<void(bool hasPlayer1Won)> sendPlayGameEvent;
    std::function<void(Enums::MatchResult)> sendRankingGameFinishedEvent;

    // ---- windows and screens
    std::function<void(bool hasPlayer1Won, Enums::GameMode, int rewardAmount)> showResultView;
    std::function<void(Enums::GameMode)> showDrawResultView;
    std::function<void(Enums::MatchResult, int rankingPoints, int rewardAmount)> showRankingEndMatchWindow;
    // Pauses (true) or resumes (false) the ranked turn timer of the match screen.
    std::function<void(bool)> pauseTurnTimer;
    std::function<void()> startTutorial;

    // The game's one set of slots.
    static MatchServices& Get();
    // Empties every slot (tests put the game back to its bare state).
    static void Reset();
};

// Calls a slot when it is set.
template <class Slot, class... Args> void CallService(const Slot& slot, Args&&... args) {
    if (slot)
        slot(std::forward<Args>(args)...);
}

} // namespace game
