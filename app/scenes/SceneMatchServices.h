#pragma once
// The match's services in the game scene: each answer asks the manager or window of the moment
// (PlayerManager, SoundsManager, the result windows, the match screen, the tutorial), so an answer
// asked after its part has gone is the neutral one. The game scene's builder hands one to the match.
#include "game/match/MatchServices.h"

namespace game {

class SceneMatchServices : public MatchServices {
public:
    std::string PlayFabNickname() const override;
    void SaveWinAgainstBot(Enums::AIDifficulty difficulty) override;
    void OnLevelCompleted(int levelID, int nextLevelID) override;
    void MarkLevelAsCompleted(int levelID) override;
    bool HasCompletedLevelForFirstTime(int levelID) const override;
    bool ShouldShowTutorial() const override;
    std::string CurrentTokenID() const override;
    void CountFinishedGame(Enums::GameMode mode) override;
    SaveBatch BatchProfileSaves() override;

    engine::platform::AudioClipPtr GetSound(Enums::SoundType type) const override;
    void PlayWinSound() override;
    void PlayLostSound() override;

    // Only over the match: a match the player has left ends without a window.
    void ShowResultView(bool hasPlayer1Won, Enums::GameMode mode, int rewardAmount) override;
    void ShowDrawResultView(Enums::GameMode mode) override;
    void ShowRankingEndMatchWindow(Enums::MatchResult result, int rankingPoints, int rewardAmount) override;
    void PauseTurnTimer(bool paused) override;
    // Only when the build lets the tutorial start on its own.
    void StartTutorial() override;
};

} // namespace game
