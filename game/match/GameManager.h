#pragma once
// The match controller: starts a match from its MatchData, hands out the turns, knows the mode, and
// after every landed token looks for four in a line by ray casts against the moving side's token
// colliders, spread over frames. A line ends the match (the four glow, the result sound, rewards and
// wins recorded, one second later the result window); a board on which no move is left is a draw.
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/physics/RaycastHit2D.h"
#include "engine/render/Sprite.h"
#include "game/core/Enums.h"
#include "game/core/MatchRecord.h"
#include "game/match/GameboardManager.h"
#include "game/match/LevelInfo.h"
#include "game/match/MatchData.h"
#include "game/match/MatchServices.h"
#include "game/profile/TokenPreset.h"
#include "game/shell/Singleton.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace game {

class GameboardManager;

class GameManager : public Singleton<GameManager> {
public:
    using Sprite = std::shared_ptr<const engine::render::Sprite>;

    engine::Event<Enums::GameMode> OnGameFinished;
    // The outcome is known (a line found, a draw, a ranked loss by disconnection): nobody moves any more.
    // Raised before the result window, and so before OnGameFinished, which follows a line a second later.
    engine::Event<> OnMatchDecided;
    engine::Event<const MatchData&> OnGameStarted;
    // The turn was given to a side, the first turn of a match included.
    engine::Event<Enums::TurnType> OnTurnSwitched;

    // What the match asks of the rest of the game; handed in by the scene builder (neutral answers
    // until then).
    void SetServices(std::shared_ptr<MatchServices> services) { _services = std::move(services); }
    MatchServices& Services() const;

    // Set by the board builder.
    void SetGameboardManager(GameboardManager* gameboardManager) { _gameboardManager = gameboardManager; }
    GameboardManager* GetGameboardManager() const { return _gameboardManager.Get(); }

    const std::optional<MatchData>& CurrentMatchData() const { return _currentMatchData; }
    Enums::TurnType CurrentTurn() const { return _currentTurn; }

    bool IsPvPMode() const { return IsMode(Enums::GameMode::PvP); }
    bool IsPvEMode() const { return IsMode(Enums::GameMode::PvE); }
    bool IsCampaignMode() const { return IsMode(Enums::GameMode::Campaign); }
    bool IsRankingMatchMode() const { return IsMode(Enums::GameMode::RankingMatch); }
    bool IsTutorialMode() const { return IsMode(Enums::GameMode::Tutorial); }
    bool IsGameShouldBePlayedByBot() const { return IsPvEMode() || IsCampaignMode() || IsRankingMatchMode(); }
    // From the start of a match until its result is shown.
    bool IsGameStarted() const { return _gameStarted; }

    // ---- starting matches
    void StartGame(const MatchData& matchData);
    // The same names and the same starting side again.
    void RestartGame();
    void StartCampaignLevel(const LevelInfo& levelInfo);
    // Needs HasNextLevel().
    void StartNextCampaignLevel();
    void ReloadCurrentCampaignLevel();
    int GetCurrentLevelID() const;
    bool HasNextLevel();
    // All campaign levels, ascending by levelID (read again from the assets while none is known).
    const std::vector<LevelInfo>& LevelsInfo();
    // The campaign's levels (the level list is content the campaign loads); kept sorted by levelID.
    void SetLevelsInfo(std::vector<LevelInfo> levels);

    // ---- turns
    // A ranked turn ran out: a random move for whichever side is to move.
    void SkipTurn();
    // The player's turn, or player 2's in a two-player match: only then do cells and arrows take taps.
    bool IsPlayerOrSecondPlayerTurn() const;
    bool IsCurrentPlayerTypeTurn(Enums::TurnType turnType) const { return turnType == _currentTurn; }

    // ---- token skins
    Sprite OpponentTokenSkin() const;
    // The player's current skin (the yellow basic one while the profile names none it knows).
    Sprite PlayerTokenSkin() const;
    // Draws the opponent's skin for the next ranked match among the skins other than the player's.
    void InitRankingMatchOpponentTokenSkin();
    // (picture, colour) of the player's current skin and of the ranked opponent's.
    std::pair<Sprite, engine::Color> GetPlayerTokenData() const;
    std::pair<Sprite, engine::Color> GetOpponentTokenData() const;
    // Every skin but the red basic one, in load order: the skins the player is offered.
    std::vector<TokenPreset> GetTokensForPlayer() const;
    const std::vector<TokenPreset>& AvailableTokens() const { return _availableTokens; }
    static Sprite LoadRedBasicTokenSkin();

    // ---- winner detection; `callback` answers whether no move is left and re-opens the board
    void CheckIfSomeoneHasWon(std::function<bool()> callback);
    // The hits of the last winner ray.
    const std::vector<engine::physics::RaycastHit2D>& Hits() const { return _hits; }

    // ---- connection (ranked matches only); the connection monitor and the loading spinner call these
    bool IsDuringRankingMatch() const { return _gameStarted && IsRankingMatchMode(); }
    void OnInternetConnectionStatusChanged(bool internetConnectionAvailable);
    void OnPlayerLoseByDisconnect();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool IsMode(Enums::GameMode mode) const {
        return _currentMatchData && _currentMatchData->currentGameMode == mode;
    }
    void InitGame();
    void SetCurrentTurn(Enums::TurnType turnType);
    void SwitchTurn();

    engine::Routine TryFindWinner(std::function<bool()> callback);
    bool HasConnectFourInRow(engine::Vec3 origin, engine::Vec3 direction, float distance, unsigned layerMask);
    static float GetDiagonalDistance();
    engine::Routine OnGameOver();
    void OnDraw();
    // The record of the match now ending; `winner` none for a draw.
    MatchRecord RecordMatch(std::optional<Enums::PlayerType> winner, int rewardAmount);
    void FinishGame(const MatchRecord& match);
    void ShowResults(const MatchRecord& match);
    void ShowResultWindow(const MatchRecord& match);
    int GetRewardAmount(bool hasPlayer1Won) const;
    void ShowWinningTokens();
    void PlayResultSound(bool hasPlayer1Won) const;
    void OnCampaignLevelCompleted(const MatchRecord& match);
    void HandleGameOverEvents(const MatchRecord& match);
    void SaveWin() const;
    engine::Routine StartTutorialAfterDelay();
    void LoadTokensPresets();
    void LoadLevels();
    engine::Color GetTokenColor(const Sprite& currentToken) const;
    std::string CurrentTokenID() const;
    void StopMatchRoutines();

    std::shared_ptr<MatchServices> _services;
    engine::Handle<GameboardManager> _gameboardManager;
    std::optional<MatchData> _currentMatchData;
    Enums::TurnType _currentTurn = Enums::TurnType::PlayerTurn;
    std::vector<LevelInfo> _levelsInfo;
    Sprite _redBasicTokenSkin;
    Sprite _rankingMatchOpponentTokenSkin;
    std::vector<TokenPreset> _availableTokens;
    std::optional<LevelInfo> _currentLevelInfo;
    std::vector<engine::physics::RaycastHit2D> _hits;
    int _gamesInSession = 0;
    bool _gameStarted = false;
    static constexpr float TUTORIAL_DELAY = 0.5f;
    engine::RoutineHandle _winnerSearch;
    engine::RoutineHandle _gameOver;
    engine::Subscription _onConnectionChanged;
    engine::Subscription _onSpinnerReachedTimeout;
};

} // namespace game
