#pragma once
// Everything the match asks of the rest of the game (the profile, the sounds, the result windows, the
// match screen's timer, the tutorial). The scene builder hands the match controller one such object,
// so the match builds and runs on its own: without one it gets these neutral answers (no profile, no
// sound, no window), and a test hands it a small fake. Analytics needs no service: the match sends its
// events straight from the catalogue (EventsManager), the match's result as one MatchRecord.
#include "engine/platform/AudioClip.h"
#include "game/core/Enums.h"
#include "game/profile/SaveBatch.h"

#include <string>

namespace game {

class MatchServices {
public:
    virtual ~MatchServices() = default;

    // ---- the profile
    // The nickname of the player's online account; empty when the profile holds none.
    virtual std::string PlayFabNickname() const { return {}; }
    virtual void SaveWinAgainstBot(Enums::AIDifficulty) {}
    virtual void OnLevelCompleted(int /*levelID*/, int /*nextLevelID*/) {}
    virtual void MarkLevelAsCompleted(int /*levelID*/) {}
    // True while the level is not yet marked completed.
    virtual bool HasCompletedLevelForFirstTime(int /*levelID*/) const { return false; }
    virtual bool ShouldShowTutorial() const { return false; }
    // The id of the player's current token skin; empty: the yellow basic skin.
    virtual std::string CurrentTokenID() const { return {}; }
    // A match ended and its result was shown (or it was a draw): counted for the rate-us prompt.
    virtual void CountFinishedGame(Enums::GameMode) {}
    // Folds the profile's saves into one until the batch ends: a match's result and its reward.
    virtual SaveBatch BatchProfileSaves() { return {}; }

    // ---- sounds
    virtual engine::platform::AudioClipPtr GetSound(Enums::SoundType) const { return nullptr; }
    virtual void PlayWinSound() {}
    virtual void PlayLostSound() {}

    // ---- windows and screens
    virtual void ShowResultView(bool /*hasPlayer1Won*/, Enums::GameMode, int /*rewardAmount*/) {}
    virtual void ShowDrawResultView(Enums::GameMode) {}
    virtual void ShowRankingEndMatchWindow(Enums::MatchResult, int /*rankingPoints*/, int /*rewardAmount*/) {}
    // Pauses (true) or resumes (false) the ranked turn timer of the match screen.
    virtual void PauseTurnTimer(bool /*paused*/) {}
    virtual void StartTutorial() {}
};

} // namespace game
