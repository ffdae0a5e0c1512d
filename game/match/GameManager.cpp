/*
 * Runs a match from start to result. InitGame clears the board and announces the match and its
 * first turn; after a move, CheckIfSomeoneHasWon searches for a line over several frames and then
 * switches the turn, declares a draw or starts OnGameOver. A lost connection can end a ranked
 * match from outside that path. The routines share _gameStarted, which tells them whether the
 * match is still running, and _hits, which carries the winning line from the search to the glow.
 */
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
#include "game/match/Token.h"
#include "game/profile/TokenPresetLoader.h"
#include "game/services/EventsManager.h"
#include "game/services/InternetConnectionManager.h"
#include "game/shell/LoadingSpinner.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace game {

using AnalyticsEvents::EventsManager;
using engine::NextFrame;
using engine::Seconds;
using engine::physics::Layers;
using Enums::GameMode;
using Enums::TurnType;

MatchServices& GameManager::Services() const {
    // A match built without services (a bare board) still runs: nothing outside it hears of it.
    static MatchServices none;
    return _services ? *_services : none;
}

void GameManager::Awake() {
    Singleton<GameManager>::Awake();
    if (IsDuplicate())
        return;
    LoadTokensPresets();
    LoadLevels();
    // A ranked match waits for a lost connection behind the spinner, and is lost when it gives up.
    if (InternetConnectionManager* connection = InternetConnectionManager::Instance(GetWorld()))
        _onConnectionChanged = connection->OnInternetConnectionStatusChanged.Subscribe(
            [this](bool available) { OnInternetConnectionStatusChanged(available); });
    // The scene's spinner, when it has one (built later in the same batch; a bare board has none).
    if (LoadingSpinner* spinner = GetWorld().FindObjectOfType<LoadingSpinner>(true))
        _onSpinnerReachedTimeout =
            spinner->OnSpinnerReachedTimeout.Subscribe([this] { OnPlayerLoseByDisconnect(); });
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
    // Without a preset for the red token its picture is loaded directly, so the opponent still has
    // a skin.
    if (!_redBasicTokenSkin)
        _redBasicTokenSkin = LoadRedBasicTokenSkin();
}

void GameManager::Start() {
    if (IsDuplicate())
        return;
    if (Services().ShouldShowTutorial())
        engine::StartRoutine(*this, StartTutorialAfterDelay());
}

engine::Routine GameManager::StartTutorialAfterDelay() {
    co_await Seconds(TUTORIAL_DELAY);
    Services().StartTutorial();
}

GameManager::Sprite GameManager::LoadRedBasicTokenSkin() {
    return engine::render::SpriteLibrary::LoadOrPlaceholder(Constants::RESOURCES_TOKENS_FOLDER_NAME,
                                                            Constants::RED_BASIC_TOKEN_ID, "Tokens");
}

// ---- starting matches

void GameManager::StartGame(const MatchData& matchData) {
    // Kept as a copy, from which RestartGame can play the same match again.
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
    if (IsPvEMode())
        EventsManager::SendStartGameWithBotEvent(_currentMatchData->currentAIDifficulty);
    EventsManager::SendPlayGameInSessionEvent(_gamesInSession);
    if (GameboardManager* board = _gameboardManager.Get())
        board->ResetFields();
    // Set before the events below, so that listeners already find a running match.
    _gameStarted = true;
    // Must come before the first turn is announced: bots drop their pending move on this event,
    // and would otherwise drop the one that the turn event had just started.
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
    // Clears the fields, so it has to precede the level's prepared board below, which would
    // otherwise be wiped.
    InitGame();
    if (EnemyManager* enemies = EnemyManager::Instance())
        enemies->InitBot(levelInfo.aIDifficulty);
    if (GameboardManager* board = _gameboardManager.Get(); board && !levelInfo.board.IsEmpty())
        board->SetupCampaingLevelBoard(levelInfo.board.To2DArray());
}

void GameManager::StartNextCampaignLevel() {
    if (!HasNextLevel())
        throw std::logic_error("StartNextCampaignLevel -- there is no level after this one");
    // HasNextLevel has confirmed that the following ID exists, so the search finds an entry. In
    // ascending order the first greater ID is that one: from level 4 it is level 5.
    const LevelInfo next = *std::find_if(_levelsInfo.begin(), _levelsInfo.end(), [&](const LevelInfo& l) {
        return l.levelID > _currentLevelInfo->levelID;
    });
    StartCampaignLevel(next);
}

void GameManager::ReloadCurrentCampaignLevel() {
    if (!_currentLevelInfo)
        throw std::logic_error("ReloadCurrentCampaignLevel -- no level has been started");
    // A copy, so that the argument does not refer to the member that StartCampaignLevel assigns.
    const LevelInfo level = *_currentLevelInfo;
    StartCampaignLevel(level);
}

int GameManager::GetCurrentLevelID() const {
    // Zero stands for no campaign level started yet.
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
    // Loads on demand when the list is empty. Callers get a reference to the member, so it must
    // not be kept across SetLevelsInfo.
    if (_levelsInfo.empty())
        LoadLevels();
    return _levelsInfo;
}

void GameManager::SetLevelsInfo(std::vector<LevelInfo> levels) {
    // Finding the next level takes the first greater ID, which is only the nearest one in
    // ascending order.
    std::sort(levels.begin(), levels.end(),
              [](const auto& a, const auto& b) { return a.levelID < b.levelID; });
    _levelsInfo = std::move(levels);
}

// ---- turns

void GameManager::SetCurrentTurn(TurnType turnType) {
    // Stored before the event, so that a listener asking whose turn it is gets the new one.
    _currentTurn = turnType;
    OnTurnSwitched(turnType);
}

void GameManager::SwitchTurn() {
    SetCurrentTurn(_currentTurn == TurnType::PlayerTurn ? TurnType::OpponentTurn : TurnType::PlayerTurn);
}

// Leaves _currentTurn as it is; the board is asked for a random move instead, and the skip is
// reported just for the player's own turn.
void GameManager::SkipTurn() {
    if (_currentTurn == TurnType::PlayerTurn)
        EventsManager::SendTurnSkippedInRankingMatchEvent();
    if (GameboardManager* board = _gameboardManager.Get())
        board->MakeRandomMove();
}

bool GameManager::IsPlayerOrSecondPlayerTurn() const {
    // True when a person may tap: on the player's turn in any mode, and on the opponent's turn
    // only in PvP.
    return _currentTurn == TurnType::PlayerTurn || (_currentTurn == TurnType::OpponentTurn && IsPvPMode());
}

// ---- token skins

GameManager::Sprite GameManager::OpponentTokenSkin() const {
    // The ranked skin stays set after its match, so the mode is checked too.
    if (IsRankingMatchMode() && _rankingMatchOpponentTokenSkin)
        return _rankingMatchOpponentTokenSkin;
    return _redBasicTokenSkin ? _redBasicTokenSkin : LoadRedBasicTokenSkin();
}

std::string GameManager::CurrentTokenID() const {
    std::string id = Services().CurrentTokenID();
    return id.empty() ? std::string(Constants::YELLOW_BASIC_TOKEN_ID) : id;
}

GameManager::Sprite GameManager::PlayerTokenSkin() const {
    const std::string id = CurrentTokenID();
    // A preset counts only if it has a picture; an unknown ID or a missing picture falls through
    // to the basic yellow skin.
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
    // The red skin stands in when no other preset has a picture, so a random element is never
    // drawn from an empty list.
    _rankingMatchOpponentTokenSkin = skins.empty() ? _redBasicTokenSkin : Randomizer::GetRandomElement(skins);
}

engine::Color GameManager::GetTokenColor(const Sprite& currentToken) const {
    for (const TokenPreset& preset : _availableTokens)
        if (preset.skin == currentToken)
            return preset.tokenColor;
    // A skin that belongs to no preset, such as a placeholder, gets white.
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
    // The turn timer and the bot are held and released together, so neither side's time runs on
    // while the connection is lost.
    Services().PauseTurnTimer(!internetConnectionAvailable);
    if (EnemyManager* enemies = EnemyManager::Instance())
        enemies->PauseBot(!internetConnectionAvailable);
}

void GameManager::OnPlayerLoseByDisconnect() {
    if (!IsDuringRankingMatch())
        return;
    // A winner search or game over still in progress could otherwise finish the same match a
    // second time.
    StopMatchRoutines();
    OnMatchDecided();
    const MatchRecord match = RecordMatch(Enums::PlayerType::Player2, Constants::RANKING_MATCH_LOST_REWARD);
    FinishGame(match);
    ShowResults(match);
}

// ---- winner detection

void GameManager::CheckIfSomeoneHasWon(std::function<bool()> callback) {
    // One search at a time: a new request replaces the one still running.
    engine::StopRoutine(_winnerSearch);
    _winnerSearch = engine::StartRoutine(*this, TryFindWinner(std::move(callback)));
}

// Checks only the side whose turn it is, since the turn is not switched until the search ends. The
// callback is asked only when no line was found: true means a draw, while false or no callback
// passes the turn on.
engine::Routine GameManager::TryFindWinner(std::function<bool()> callback) {
    GameboardManager* board = _gameboardManager.Get();
    if (!_gameStarted || !board)
        co_return;
    const FieldGrid& grid = board->Fields2DArray();
    const Enums::TokenOwner side = Constants::PLAYERS_TOKENS[_currentTurn];
    // One bit per layer, so the rays meet the tokens of this side alone; a layer numbered 8 would
    // give 256.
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
            // The checks stop at the first success, so the winning ray is the last one cast and
            // _hits still holds its tokens for ShowWinningTokens.
            if (HasConnectFourInRow(origin, (Constants::VECTOR_RIGHT), straight, mask) ||
                HasConnectFourInRow(origin, (Constants::VECTOR_UP), straight, mask) ||
                HasConnectFourInRow(origin, (Constants::VECTOR_DIAGONAL_LEFT), diagonal, mask) ||
                HasConnectFourInRow(origin, (Constants::VECTOR_DIAGONAL_RIGHT), diagonal, mask)) {
                // The turn is left unswitched, because OnGameOver reads the winner from it.
                _gameOver = engine::StartRoutine(*this, OnGameOver());
                co_return;
            }
            // Spreads the work over frames: one after each token of this side and one after each
            // row. With 10 such tokens on 6 rows, a search that finds nothing takes 16 frames.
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

// Succeeds on exactly NUMBER_OF_TOKENS_TO_WIN hits, not on more, so the ray's length has to fit a
// line of that many tokens. Each call overwrites _hits.
bool GameManager::HasConnectFourInRow(engine::Vec3 origin, engine::Vec3 direction, float distance,
                                      unsigned layerMask) {
    _hits =
        engine::physics::Physics2D::RaycastAll(GetWorld(), origin.XY(), direction.XY(), distance, layerMask);
    return _hits.size() == static_cast<std::size_t>(Constants::NUMBER_OF_TOKENS_TO_WIN);
}

// Length of the diagonal ray by Pythagoras: a vector of (3, 3) would give about 4.24, longer than
// its straight side of 3.
float GameManager::GetDiagonalDistance() {
    const float dx = Constants::DIAGONAL_VECTOR.x - Constants::VECTOR_ZERO.x;
    const float dy = Constants::DIAGONAL_VECTOR.y - Constants::VECTOR_ZERO.y;
    return std::sqrt(dx * dx + dy * dy);
}

void GameManager::OnDraw() {
    OnMatchDecided();
    const MatchRecord match = RecordMatch(std::nullopt, 0);
    ShowResultWindow(match);
    // A draw plays no sound, pays nothing and records nothing in the profile.
    EventsManager::SendMatchFinishedEvents(match);
    // Cleared before the event, so that listeners see the match as over.
    _gameStarted = false;
    Services().CountFinishedGame(match.mode);
    OnGameFinished(match.mode);
}

// Needs a started match, as it reads _currentMatchData unchecked. Ranking points are filled in for
// every mode, but only the ranked window is given them.
MatchRecord GameManager::RecordMatch(std::optional<Enums::PlayerType> winner, int rewardAmount) {
    MatchRecord match;
    match.mode = _currentMatchData->currentGameMode;
    match.difficulty = _currentMatchData->currentAIDifficulty;
    match.winner = winner;
    match.rewardAmount = rewardAmount;
    if (!winner)
        match.rankingPoints = Constants::SCORE_FOR_DRAW_RANKING_GAME;
    else
        match.rankingPoints = match.HasPlayer1Won() ? Constants::SCORE_FOR_WON_RANKING_GAME
                                                    : Constants::SCORE_FOR_LOST_RANKING_GAME;
    if (IsCampaignMode() && _currentLevelInfo) {
        const int levelID = _currentLevelInfo->levelID;
        match.levelID = levelID;
        const auto& levels = LevelsInfo();
        // Stays empty on the last level, which OnCampaignLevelCompleted takes as the sign to mark
        // the level completed rather than unlock another.
        const auto next = std::find_if(levels.begin(), levels.end(),
                                       [&](const LevelInfo& l) { return l.levelID > levelID; });
        if (next != levels.end())
            match.nextLevelID = next->levelID;
    }
    return match;
}

engine::Routine GameManager::OnGameOver() {
    if (!_gameStarted)
        co_return;
    // The search did not switch the turn, so it still belongs to the side that made the line.
    const bool hasPlayer1Won = _currentTurn == TurnType::PlayerTurn;
    // The reward first: a level's first win pays, and recording the match completes the level.
    const MatchRecord match =
        RecordMatch(hasPlayer1Won ? Enums::PlayerType::Player1 : Enums::PlayerType::Player2,
                    GetRewardAmount(hasPlayer1Won));
    // Has to run before another search casts rays and replaces _hits.
    ShowWinningTokens();
    OnMatchDecided();
    // What the match records (a level, a win) and the crystals the result window pays reach the file in
    // one save as the window opens: never a completed level without its crystals, which are paid only
    // for the first win.
    SaveBatch saves = Services().BatchProfileSaves();
    FinishGame(match);
    co_await Seconds(Constants::ONE_SECOND_INTERVAL);
    // The match may have ended during the pause; its results are then not shown here, but the save
    // batch is closed all the same.
    if (_gameStarted)
        ShowResults(match);
    saves.End();
}

void GameManager::ShowWinningTokens() {
    // A collider may be gone or may not belong to a token, so both are checked before the glow.
    for (const auto& hit : _hits)
        if (hit.collider)
            if (Token* token = hit.collider->GetComponent<Token>())
                token->ShowGlowAnimation();
}

// Shared by a finished line and a ranked loss by disconnection. It covers sound, profile and
// analytics; the result window is left to ShowResults, so that OnGameOver can wait in between.
void GameManager::FinishGame(const MatchRecord& match) {
    PlayResultSound(match.HasPlayer1Won());
    OnCampaignLevelCompleted(match);
    HandleGameOverEvents(match);
}

void GameManager::PlayResultSound(bool hasPlayer1Won) const {
    if (!_currentMatchData || IsTutorialMode())
        return;
    // In PvP both sides are played by people, so whoever wins, the winning sound fits.
    if (IsPvPMode() || hasPlayer1Won)
        Services().PlayWinSound();
    else
        Services().PlayLostSound();
}

// The profile's part of a won level: the next one unlocked, or the last one marked completed.
void GameManager::OnCampaignLevelCompleted(const MatchRecord& match) {
    // RecordMatch sets a level ID only in campaign mode, so this also filters out the other modes.
    if (!match.levelID || !match.HasPlayer1Won())
        return;
    if (match.nextLevelID)
        Services().OnLevelCompleted(*match.levelID, *match.nextLevelID);
    else
        Services().MarkLevelAsCompleted(*match.levelID);
}

void GameManager::HandleGameOverEvents(const MatchRecord& match) {
    if (IsPvEMode() && match.HasPlayer1Won())
        SaveWin();
    EventsManager::SendMatchFinishedEvents(match);
}

void GameManager::SaveWin() const {
    // A win is stored per difficulty, so a match without one has nothing to record.
    if (_currentMatchData && _currentMatchData->currentAIDifficulty != Enums::AIDifficulty::None)
        Services().SaveWinAgainstBot(_currentMatchData->currentAIDifficulty);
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
        // Asked before the win is recorded: the first win of a level pays, and a replay of it
        // gives 0.
        return Services().HasCompletedLevelForFirstTime(_currentLevelInfo->levelID)
                   ? Constants::CAMPAIGN_OR_PVE_WIN_REWARD
                   : 0;
    }
    case GameMode::RankingMatch:
        // The ranked mode is the one that sets an amount for a loss as well.
        return hasPlayer1Won ? Constants::RANKING_MATCH_WIN_REWARD : Constants::RANKING_MATCH_LOST_REWARD;
    case GameMode::PvP:
    case GameMode::Tutorial:
        return 0;
    }
    return 0;
}

// Opens the window first and raises OnGameFinished last, when the match is already marked as over
// and the board is locked.
void GameManager::ShowResults(const MatchRecord& match) {
    ShowResultWindow(match);
    _gameStarted = false;
    // A match lost by disconnection may end with the board open; nothing is played after the end.
    if (GameboardManager* board = _gameboardManager.Get())
        board->LockBoard();
    Services().CountFinishedGame(match.mode);
    OnGameFinished(match.mode);
}

// The ranked window (which adds the ranking points online and pays), or the result view.
void GameManager::ShowResultWindow(const MatchRecord& match) {
    // Ranked matches are handled first, draws included, since their window takes the result and
    // points together.
    if (match.mode == GameMode::RankingMatch) {
        Services().ShowRankingEndMatchWindow(match.RankedResult(), match.rankingPoints, match.rewardAmount);
        EventsManager::SendRankingGameFinishedEvent(match.RankedResult());
    } else if (match.IsDraw()) {
        // Tested before the plain result view, which knows only a win or a loss.
        Services().ShowDrawResultView(match.mode);
    } else {
        Services().ShowResultView(match.HasPlayer1Won(), match.mode, match.rewardAmount);
    }
}

} // namespace game
