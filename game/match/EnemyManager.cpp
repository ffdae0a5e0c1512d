/*
 * Links the turn event to the chosen bot. InitBot has to pick a bot before an opponent turn can be
 * answered; after that each OnTurnSwitched passes through MakeMove, which starts the bot's routine
 * if its object is active.
 */
#include "game/match/EnemyManager.h"

#include "engine/core/GameObject.h"
#include "game/match/Bot.h"
#include "game/match/GameManager.h"

#include <stdexcept>
#include <string>

namespace game {

void EnemyManager::Awake() {
    Singleton<EnemyManager>::Awake();
    // A duplicate must not subscribe, or one turn could be answered twice.
    if (IsDuplicate())
        return;
    // Subscribed as soon as the manager exists, so that a match started before the first frame still
    // hands the computer its turns.
    if (GameManager* gameManager = GameManager::Instance())
        _onTurnSwitched =
            gameManager->OnTurnSwitched.Subscribe([this](Enums::TurnType turn) { MakeMove(turn); });
}

void EnemyManager::OnDestroy() {
    _onTurnSwitched.Reset();
    Singleton<EnemyManager>::OnDestroy();
}

void EnemyManager::InitBot(Enums::AIDifficulty difficulty) {
    Bot* bot = _bots.GetBot(difficulty);
    if (!bot)
        throw std::invalid_argument("InitBot -- no bot for difficulty " +
                                    std::string(Enums::GetEnumName(difficulty)));
    _currentBot = bot;
}

void EnemyManager::DisableBots() {
    _bots.DisableAllBots();
    // With the handle empty, later calls to PauseBot and MakeMove do nothing.
    _currentBot.Reset();
}

void EnemyManager::PauseBot(bool state) {
    if (Bot* bot = _currentBot.Get())
        bot->PauseBotAction(state);
}

void EnemyManager::MakeMove(Enums::TurnType turnType) {
    const GameManager* gameManager = GameManager::Instance();
    // In a match between two people the opponent's turn is theirs, so the mode is checked as well
    // as the turn.
    if (turnType != Enums::TurnType::OpponentTurn || !gameManager ||
        !gameManager->IsGameShouldBePlayedByBot())
        return;
    if (Bot* bot = _currentBot.Get(); bot && bot->GetGameObject().ActiveInHierarchy())
        bot->MakeNextMove();
}

} // namespace game
