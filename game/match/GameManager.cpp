#include "game/match/GameManager.h"

#include "engine/core/GameObject.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteLibrary.h"
#include "game/core/Constants.h"
#include "game/core/Randomizer.h"
#include "game/match/EnemyManager.h"
#include "game/match/Field.h"
#include "game/match/GameboardManager.h"
#include "game/match/LevelInfoLoader.h"
#include "game/match/MatchServices.h"
#include "game/match/Token.h"
#include "game/online/InternetConnectionManager.h"
#include "game/profile/TokenPresetLoader.h"
#include "game/shell/LoadingSpinner.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace game {

using engine::NextFrame;
using engine::Seconds;
using engine::physics::Layers;
using Enums::GameMode;
using Enums::TurnType;

void GameManager::Awake() {
    Singleton<GameManager>::Awake();
    if (IsDuplicate())
        return;
    LoadTokensPresets();
    LoadLevels();
    // A ranked match waits for a lost connection behind the spinner, and is lost when it gives up.
    _onConnectionChanged = InternetConnectionManager::OnInternetConnectionStatusChanged.Subscribe(
        [this](bool available) { OnInternetConnectionStatusChanged(available); });
    _onSpinnerReachedTimeout =
        LoadingSpinner::OnSpinnerReachedTimeout.Subscribe([this] { OnPlayerLoseByDisconnect(); });
}

void GameManager::OnDestroy() {
    _onConnectionChanged.Reset();
    _onSpinnerReachedTimeout.Reset();
    Singleton<GameManager>::OnDestroy();
}

void GameManager::LoadLevels() {
    _levelsInfo = LevelInfoLoader::LoadAll(Constants::LEVELS_DATA_PATH, Constants::GAMEBOARD_MAX_ROWS_COUNT,
                                           Constants::GAMEBOARD_MAX_COLUMNS_COUNT);
}

void GameManager::LoadTokensPresets() {
    _availableTokens = TokenPresetLoader::LoadAll(Constants::TOKENS_PRESETS_PATH);
    for (const TokenPreset& preset : _availableTokens)
        if (preset.id == Constants::RED_BASIC_TOKEN_ID)
            _redBasicTokenSkin = preset.skin;
    if (!_redBasicTokenSkin)
        _redBasicTokenSkin = LoadRedBasicTokenSkin();
}

void GameManager::Start() {
    if (IsDuplicate())
        return;
    const auto& shouldShowTutorial = MatchServices::Get().shouldShowTutorial;
    if (shouldShowTutorial && shouldShowTutorial())
        engine::StartRoutine(*this, StartTutorialAfterDelay());
}

engine::Routine GameManager::StartTutorialAfterDelay() {
    co_await Seconds(TUTORIAL_DELAY);
    CallService(MatchServices::Get().startTutorial);
}

GameManager::Sprite GameManager::LoadRedBasicTokenSkin() {
    return engine::render::SpriteLibrary::LoadOrPlaceholder(Constants::RESOURCES_TOKENS_FOLDER_NAME,
                                                            Constants::RED_BASIC_TOKEN_ID, "Tokens");
}

// ---- starting matches

void GameManager::StartGame(const MatchData& matchData) {
    _currentMatchData = matchData;
    InitGame();
}

void GameManager::RestartGame() {
    if (!_currentMatchData)
        throw std::logic_error("RestartGame -- no match has been played yet");
    InitGame();
}

void GameManager::InitGame() {
    // A search or a game over still running belongs to the match being replaced.
    StopMatchRoutines();
    ++_gamesInSession;
    auto& services = MatchServices::Get();
    if (IsPvEMode())
        CallService(services.sendStartGameWithBotEvent, _currentMatchData->currentAIDifficulty);
    CallService(services.sendPlayGameInSessionEvent, _gamesInSession);
    if (GameboardManager* board = _gameboardManager.Get())
        board->ResetFields();
    _gameStarted = true;
    OnGameStarted(*_currentMatchData);
    SetCurrentTurn(_currentMatchData->playerStarts ? TurnType::PlayerTurn : TurnType::OpponentTurn);
}

void GameManager::StopMatchRoutines() {
    engine::StopRoutine(_winnerSearch);
    engine::StopRoutine(_gameOver);
}

void GameManager::StartCampaignLevel(const LevelInfo& levelInfo) {
    _currentLevelInfo = levelInfo;
    _currentMatchData = MatchData(GameMode::Campaign, levelInfo.aIDifficulty);
    InitGame();
    if (EnemyManager* enemies = EnemyManager::Instance())
        enemies->InitBot(levelInfo.aIDifficulty);
    if (GameboardManager* board = _gameboardManager.Get(); board && !levelInfo.board.IsEmpty())
        board->SetupCampaingLevelBoard(levelInfo.board.To2DArray());
}

void GameManager::StartNextCampaignLevel() {
    if (!HasNextLevel())
        throw std::logic_error("StartNextCampaignLevel -- there is no level after this one");
    const LevelInfo next = *std::find_if(_levelsInfo.begin(), _levelsInfo.end(), [&](const LevelInfo& l) {
        return l.levelID > _currentLevelInfo->levelID;
    });
    StartCampaignLevel(next);
}

void GameManager::ReloadCurrentCampaignLevel() {
    if (!_currentLevelInfo)
        throw std::logic_error("ReloadCurrentCampaignLevel -- no level has been started");
    const LevelInfo level = *_currentLevelInfo;
    StartCampaignLevel(level);
}

int GameManager::GetCurrentLevelID() const {
    return _currentLevelInfo ? _currentLevelInfo->levelID : 0;
}

bool GameManager::HasNextLevel() {
    if (!_currentLevelInfo)
        return false;
    const int next = _currentLevelInfo->levelID + 1;
    const auto& levels = LevelsInfo();
    return std::any_of(levels.begin(), levels.end(), [&](const LevelInfo& l) { return l.levelID == next; });
}

const std::vector<LevelInfo>& GameManager::LevelsInfo() {
    if (_levelsInfo.empty())
        LoadLevels();
    return _levelsInfo;
}

void GameManager::SetLevelsInfo(std::vector<LevelInfo> levels) {
    std::sort(levels.begin(), levels.end(),
              [](const auto& a, const auto& b) { return a.levelID < b.levelID; });
    _levelsInfo = std::move(levels);
}

// ---- turns

void GameManager::SetCurrentTurn(TurnType turnType) {
    _currentTurn = turnType;
    OnTurnSwitched(turnType);
}

void GameManager::SwitchTurn() {
    SetCurrentTurn(_currentTurn == TurnType::PlayerTurn ? TurnType::OpponentTurn : TurnType::PlayerTurn);
}

void GameManager::SkipTurn() {
    if (_currentTurn == TurnType::PlayerTurn)
        CallService(MatchServices::Get().sendTurnSkippedInRankingMatchEvent);
    if (GameboardManager* board = _gameboardManager.Get())
        board->MakeRandomMove();
}

bool GameManager::IsPlayerOrSecondPlayerTurn() const {
    return _currentTurn == TurnType::PlayerTurn || (_currentTurn == TurnType::OpponentTurn && IsPvPMode());
}

// ---- token skins

GameManager::Sprite GameManager::OpponentTokenSkin() const {
    if (IsRankingMatchMode() && _rankingMatchOpponentTokenSkin)
        return _rankingMatchOpponentTokenSkin;
    return _redBasicTokenSkin ? _redBasicTokenSkin : LoadRedBasicTokenSkin();
}

std::string GameManager::CurrentTokenID() const {
    const auto& slot = MatchServices::Get().currentTokenID;
    std::string id = slot ? slot() : std::string();
    return id.empty() ? std::string(Constants::YELLOW_BASIC_TOKEN_ID) : id;
}

GameManager::Sprite GameManager::PlayerTokenSkin() const {
    const std::string id = CurrentTokenID();
    for (const TokenPreset& preset : _availableTokens)
        if (preset.id == id && preset.skin)
            return preset.skin;
    return engine::render::SpriteLibrary::LoadOrPlaceholder(Constants::RESOURCES_TOKENS_FOLDER_NAME,
                                                            Constants::YELLOW_BASIC_TOKEN_ID, "Tokens");
}

void GameManager::InitRankingMatchOpponentTokenSkin() {
    // Skin pictures are named after their presets' ids, so the player's own skin is left out by name.
    const std::string playerID = CurrentTokenID();
    std::vector<Sprite> skins;
    for (const TokenPreset& preset : _availableTokens)
        if (preset.skin && preset.skin->Name() != playerID)
            skins.push_back(preset.skin);
    _rankingMatchOpponentTokenSkin = skins.empty() ? _redBasicTokenSkin : Randomizer::GetRandomElement(skins);
}

engine::Color GameManager::GetTokenColor(const Sprite& currentToken) const {
    for (const TokenPreset& preset : _availableTokens)
        if (preset.skin == currentToken)
            return preset.tokenColor;
    return Constants::WHITE;
}

std::pair<GameManager::Sprite, engine::Color> GameManager::GetPlayerTokenData() const {
    const Sprite skin = PlayerTokenSkin();
    return {skin, GetTokenColor(skin)};
}

std::pair<GameManager::Sprite, engine::Color> GameManager::GetOpponentTokenData() const {
    const Sprite skin = _rankingMatchOpponentTokenSkin ? _rankingMatchOpponentTokenSkin : _redBasicTokenSkin;
    return {skin, GetTokenColor(skin)};
}

std::vector<TokenPreset> GameManager::GetTokensForPlayer() const {
    return TokenPresetLoader::GetTokensForPlayer(_availableTokens);
}

// ---- connection

void GameManager::OnInternetConnectionStatusChanged(bool internetConnectionAvailable) {
    if (!IsDuringRankingMatch())
        return;
    CallService(MatchServices::Get().pauseTurnTimer, !internetConnectionAvailable);
    if (EnemyManager* enemies = EnemyManager::Instance())
        enemies->PauseBot(!internetConnectionAvailable);
}

void GameManager::OnPlayerLoseByDisconnect() {
    if (!IsDuringRankingMatch())
        return;
    StopMatchRoutines();
    OnMatchDecided();
    FinishGame(false);
    ShowResults(false, Constants::RANKING_MATCH_LOST_REWARD);
}

// ---- winner detection

void GameManager::CheckIfSomeoneHasWon(std::function<bool()> callback) {
    engine::StopRoutine(_winnerSearch);
    _winnerSearch = engine::StartRoutine(*this, TryFindWinner(std::move(callback)));
}

engine::Routine GameManager::TryFindWinner(std::function<bool()> callback) {
    GameboardManager* board = _gameboardManager.Get();
    if (!_gameStarted || !board)
        co_return;
    const FieldGrid& grid = board->Fields2DArray();
    const Enums::TokenOwner side = Constants::PLAYERS_TOKENS[_currentTurn];
    const unsigned mask =
        1u << (side == Enums::TokenOwner::Player ? Layers::PLAYER_TOKEN : Layers::OPPONENT_TOKEN);
    const float straight = Constants::RAYCASTING_DISTANCE;
    const float diagonal = GetDiagonalDistance();
    for (int r = 0; r < grid.GetRowsCount(); ++r) {
        for (int c = 0; c < grid.GetColumnsCount(); ++c) {
            const Field* field = grid.At(r, c);
            if (!field || field->GetCurrentTokenOwner() != side)
                continue;
            const engine::Vec3 origin = field->GetGameObject().Position();
            if (HasConnectFourInRow(origin, (Constants::VECTOR_RIGHT), straight, mask) ||
                HasConnectFourInRow(origin, (Constants::VECTOR_UP), straight, mask) ||
                HasConnectFourInRow(origin, (Constants::VECTOR_DIAGONAL_LEFT), diagonal, mask) ||
                HasConnectFourInRow(origin, (Constants::VECTOR_DIAGONAL_RIGHT), diagonal, mask)) {
                _gameOver = engine::StartRoutine(*this, OnGameOver());
                co_return;
            }
            co_await NextFrame();
            // The match ended meanwhile (a ranked loss by disconnection): nothing more to decide.
            if (!_gameStarted)
                co_return;
        }
        co_await NextFrame();
        if (!_gameStarted)
            co_return;
    }
    if (!callback || !callback()) {
        SwitchTurn();
        co_return;
    }
    OnDraw();
}

bool GameManager::HasConnectFourInRow(engine::Vec3 origin, engine::Vec3 direction, float distance,
                                      unsigned layerMask) {
    _hits =
        engine::physics::Physics2D::RaycastAll(GetWorld(), origin.XY(), direction.XY(), distance, layerMask);
    return _hits.size() == static_cast<std::size_t>(Constants::NUMBER_OF_TOKENS_TO_WIN);
}

float GameManager::GetDiagonalDistance() {
    const float dx = Constants::DIAGONAL_VECTOR.x - Constants::VECTOR_ZERO.x;
    const float dy = Constants::DIAGONAL_VECTOR.y - Constants::VECTOR_ZERO.y;
    return std::sqrt(dx * dx + dy * dy);
}

void GameManager::OnDraw() {
    OnMatchDecided();
    auto& services = MatchServices::Get();
    const MatchData& match = *_currentMatchData;
    if (IsRankingMatchMode()) {
        CallService(services.showRankingEndMatchWindow, Enums::MatchResult::Draw,
                    Constants::SCORE_FOR_DRAW_RANKING_GAME, 0);
        CallService(services.sendRankingGameFinishedEvent, Enums::MatchResult::Draw);
    } else {
        CallService(services.showDrawResultView, match.currentGameMode);
    }
    if (IsCampaignMode())
        CallService(services.sendDrawInCampaignModeEvent, GetCurrentLevelID());
    else if (IsPvEMode())
        CallService(services.sendDrawInPvEModeEvent, match.currentAIDifficulty);
    _gameStarted = false;
    OnGameFinished(match.currentGameMode);
}

engine::Routine GameManager::OnGameOver() {
    if (!_gameStarted)
        co_return;
    const bool hasPlayer1Won = _currentTurn == TurnType::PlayerTurn;
    const int rewardAmount = GetRewardAmount(hasPlayer1Won);
    ShowWinningTokens();
    OnMatchDecided();
    // What the match records (a level, a win) and the crystals the result window pays reach the file in
    // one save as the window opens: never a completed level without its crystals, which are paid only
    // for the first win.
    const auto& batchSaves = MatchServices::Get().batchProfileSaves;
    SaveBatch saves = batchSaves ? batchSaves() : SaveBatch();
    FinishGame(hasPlayer1Won);
    co_await Seconds(Constants::ONE_SECOND_INTERVAL);
    if (_gameStarted)
        ShowResults(hasPlayer1Won, rewardAmount);
    saves.End();
}

void GameManager::ShowWinningTokens() {
    for (const auto& hit : _hits)
        if (hit.collider)
            if (Token* token = hit.collider->GetComponent<Token>())
                token->ShowGlowAnimation();
}

void GameManager::FinishGame(bool hasPlayer1Won) {
    PlayResultSound(hasPlayer1Won);
    OnCampaignLevelCompleted(hasPlayer1Won);
    HandleGameOverEvents(hasPlayer1Won);
}

void GameManager::PlayResultSound(bool hasPlayer1Won) const {
    if (!_currentMatchData || IsTutorialMode())
        return;
    auto& services = MatchServices::Get();
    if (IsPvPMode() || hasPlayer1Won)
        CallService(services.playWinSound);
    else
        CallService(services.playLostSound);
}

void GameManager::OnCampaignLevelCompleted(bool hasPlayerWon) {
    if (!IsCampaignMode() || !_currentLevelInfo)
        return;
    auto& services = MatchServices::Get();
    const int levelID = _currentLevelInfo->levelID;
    if (!hasPlayerWon) {
        CallService(services.sendLostInCampaignModeEvent, levelID);
        return;
    }
    const auto& levels = LevelsInfo();
    const auto next =
        std::find_if(levels.begin(), levels.end(), [&](const LevelInfo& l) { return l.levelID > levelID; });
    if (next != levels.end())
        CallService(services.onLevelCompleted, levelID, next->levelID);
    else
        CallService(services.markLevelAsCompleted, levelID);
    CallService(services.sendWinInCampaignModeEvent, levelID);
}

void GameManager::HandleGameOverEvents(bool hasPlayer1Won) {
    auto& services = MatchServices::Get();
    if (IsPvPMode()) {
        CallService(services.sendWinInPvPModeEvent, _currentTurn == TurnType::PlayerTurn
                                                        ? Enums::PlayerType::Player1
                                                        : Enums::PlayerType::Player2);
    } else if (IsPvEMode()) {
        if (hasPlayer1Won) {
            SaveWin();
            CallService(services.sendWinInPvEModeEvent, _currentMatchData->currentAIDifficulty);
        } else {
            CallService(services.sendLostInPvEModeEvent, _currentMatchData->currentAIDifficulty);
        }
    }
    CallService(services.sendPlayGameEvent, hasPlayer1Won);
}

void GameManager::SaveWin() const {
    if (_currentMatchData && _currentMatchData->currentAIDifficulty != Enums::AIDifficulty::None)
        CallService(MatchServices::Get().saveWinAgainstBot, _currentMatchData->currentAIDifficulty);
}

int GameManager::GetRewardAmount(bool hasPlayer1Won) const {
    if (!_currentMatchData)
        return 0;
    switch (_currentMatchData->currentGameMode) {
    case GameMode::PvE:
        return hasPlayer1Won ? Constants::CAMPAIGN_OR_PVE_WIN_REWARD : 0;
    case GameMode::Campaign: {
        if (!hasPlayer1Won || !_currentLevelInfo)
            return 0;
        const auto& firstTime = MatchServices::Get().hasCompletedLevelForFirstTime;
        return firstTime && firstTime(_currentLevelInfo->levelID) ? Constants::CAMPAIGN_OR_PVE_WIN_REWARD : 0;
    }
    case GameMode::RankingMatch:
        return hasPlayer1Won ? Constants::RANKING_MATCH_WIN_REWARD : Constants::RANKING_MATCH_LOST_REWARD;
    case GameMode::PvP:
    case GameMode::Tutorial:
        return 0;
    }
    return 0;
}

void GameManager::ShowResults(bool hasPlayer1Won, int rewadAmount) {
    auto& services = MatchServices::Get();
    const GameMode mode = _currentMatchData->currentGameMode;
    if (IsRankingMatchMode()) {
        const auto result = hasPlayer1Won ? Enums::MatchResult::Victory : Enums::MatchResult::Defeat;
        CallService(services.showRankingEndMatchWindow, result,
                    hasPlayer1Won ? Constants::SCORE_FOR_WON_RANKING_GAME
                                  : Constants::SCORE_FOR_LOST_RANKING_GAME,
                    rewadAmount);
        CallService(services.sendRankingGameFinishedEvent, result);
    } else {
        CallService(services.showResultView, hasPlayer1Won, mode, rewadAmount);
    }
    _gameStarted = false;
    // A match lost by disconnection may end with the board open; nothing is played after the end.
    if (GameboardManager* board = _gameboardManager.Get())
        board->LockBoard();
    OnGameFinished(mode);
}

} // namespace game
