/*
 * Runs the computer's turn as a chain: MoveRoutine waits a frame, asks GetBestMove for an arrow,
 * and schedules its selection through a DelayedAction. A pause may arrive before that action
 * exists, so _shouldPauseNextAction carries it over to the moment of scheduling. The end of a
 * match or the start of another drops the waiting move, so that it is not played on the wrong
 * board.
 */
#include "game/match/Bot.h"

#include "engine/core/GameObject.h"
#include "game/core/Constants.h"
#include "game/core/MinMaxAlgorithm.h"
#include "game/core/Randomizer.h"
#include "game/match/Arrow.h"
#include "game/match/GameManager.h"
#include "game/match/GameboardManager.h"

#include <limits>

namespace game {

void Bot::Awake() {
    // Woken when its object is first activated, which happens as a match is set up and before its
    // first turn can come.
    if (GameManager* gameManager = GameManager::Instance()) {
        _onGameFinished =
            gameManager->OnGameFinished.Subscribe([this](Enums::GameMode mode) { OnGameFinished(mode); });
        // A match left for a new one (back to the menu, another mode) ends without OnGameFinished.
        _onGameStarted =
            gameManager->OnGameStarted.Subscribe([this](const MatchData&) { CancelPendingMove(); });
        _gameboardManager = gameManager->GetGameboardManager();
    }
    _nextBotAction.reset();
    _shouldPauseNextAction = false;
}

void Bot::OnDestroy() {
    _onGameFinished.Reset();
    _onGameStarted.Reset();
    if (_nextBotAction)
        _nextBotAction->Kill();
}

GameboardManager* Bot::GetGameboardManager() {
    // The handle is looked up again when empty, which covers a board that was not yet known in
    // Awake.
    if (!_gameboardManager.Get())
        if (const GameManager* gameManager = GameManager::Instance())
            _gameboardManager = gameManager->GetGameboardManager();
    return _gameboardManager.Get();
}

void Bot::MakeNextMove() {
    engine::StartRoutine(*this, MoveRoutine());
}

engine::Routine Bot::MoveRoutine() {
    co_await engine::NextFrame();
    Arrow* nextMove = GetBestMove();
    const GameManager* gameManager = GameManager::Instance();
    const float delay = gameManager && gameManager->IsRankingMatchMode()
                            ? Randomizer::GetRandomNumber(Constants::MIN_TURN_TIME_RANKING_MATCH, 4.0f)
                            : Constants::TURN_TIME_NORMAL_MATCH;
    // Held as a handle because the arrow may be gone when the delay runs out; a search that found
    // nothing also ends here as an empty handle, and then no arrow is selected.
    const engine::Handle<Arrow> move(nextMove);
    // Assigning a new action destroys the previous one, whose destructor kills its delay, so at
    // most one move is waiting.
    _nextBotAction = std::make_unique<DelayedAction>();
    _nextBotAction->ScheduleDelayedAction(
        delay,
        [this, move] {
            if (Arrow* arrow = move.Get())
                arrow->Select();
            // Comes last because it destroys the action that is running this callback.
            _nextBotAction.reset();
        },
        this);
    if (_shouldPauseNextAction) {
        _nextBotAction->Pause();
        _shouldPauseNextAction = false;
    }
}

void Bot::PauseBotAction(bool state) {
    const bool scheduled = HasScheduledMove();
    if (state) {
        if (scheduled) {
            _nextBotAction->Pause();
            _shouldPauseNextAction = false;
        } else {
            _shouldPauseNextAction = true;
        }
        return;
    }
    if (scheduled)
        _nextBotAction->Unpause();
    // Also withdraws a pause that was asked for before any move was scheduled; otherwise the next
    // move would start out paused.
    _shouldPauseNextAction = false;
}

void Bot::OnGameFinished(Enums::GameMode) {
    if (_nextBotAction) {
        _nextBotAction->Kill();
        _nextBotAction.reset();
    }
}

void Bot::CancelPendingMove() {
    // Covers a move still in its one-frame wait, which has no delayed action to kill yet.
    engine::StopAllRoutines(*this);
    if (_nextBotAction) {
        _nextBotAction->Kill();
        _nextBotAction.reset();
    }
    _shouldPauseNextAction = false;
}

void Bot::SetupGameBoard() {
    if (GameboardManager* board = GetGameboardManager())
        _board = board->ToBoard();
}

// Searches the copy in _board, so SetupGameBoard has to run first on each turn.
Arrow* Bot::FindBestArrow(Enums::AIDifficulty difficulty) {
    GameboardManager* board = GetGameboardManager();
    if (!board)
        return nullptr;
    const float infinity = std::numeric_limits<float>::infinity();
    const SearchResult result = MinMaxAlgorithm::FindBestMove(
        _board, Constants::AI_SIMULATION_DEPTH[difficulty], -infinity, infinity, true, difficulty);
    if (!result.move)
        return nullptr;
    // The search answers with a move, not a scene object, so the arrow is found by comparing
    // moves; null when no listed arrow has that move.
    for (Arrow* arrow : board->AvailableMoves())
        if (arrow->GetMove() == *result.move)
            return arrow;
    return nullptr;
}

} // namespace game
