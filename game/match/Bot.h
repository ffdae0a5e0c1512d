#pragma once
// The computer opponent of one strength. On its turn it waits a frame, copies the board scene into a
// Board, searches at once, and selects the chosen arrow after a short visible delay, so its move takes
// the same path as a player's click.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "game/core/Board.h"
#include "game/core/Enums.h"
#include "game/match/DelayedAction.h"

#include <memory>

namespace game {

class Arrow;
class GameboardManager;

class Bot : public engine::Component {
public:
    virtual Enums::AIDifficulty GetDifficulty() const = 0;

    // Starts the move routine on this bot.
    void MakeNextMove();
    // The move routine itself (EnemyManager starts it on the bot).
    engine::Routine MoveRoutine();
    // Pauses (true) or resumes (false) the scheduled move; a pause asked with no move scheduled holds
    // the next one.
    void PauseBotAction(bool state);

    bool HasScheduledMove() const { return _nextBotAction && _nextBotAction->IsScheduled(); }
    bool IsMovePaused() const { return _nextBotAction && _nextBotAction->IsPaused(); }

protected:
    void Awake() override;
    void OnDestroy() override;

    // The arrow to select, or none.
    virtual Arrow* GetBestMove() = 0;
    void SetupGameBoard();
    // The search of this bot's difficulty on `_board`, mapped to the scene's arrow.
    Arrow* FindBestArrow(Enums::AIDifficulty difficulty);

    Board _board;

private:
    void OnGameFinished(Enums::GameMode mode);
    // Drops a move being chosen or waiting: it belongs to a match that is over.
    void CancelPendingMove();
    GameboardManager* GetGameboardManager();

    engine::Handle<GameboardManager> _gameboardManager;
    std::unique_ptr<DelayedAction> _nextBotAction;
    bool _shouldPauseNextAction = false;
    engine::Subscription _onGameFinished;
    engine::Subscription _onGameStarted;
};

} // namespace game
