#pragma once
// Chooses the computer opponent of a match and starts its move whenever the turn passes to it.
#include "engine/core/Event.h"
#include "game/core/Enums.h"
#include "game/match/Bots.h"
#include "game/shell/Singleton.h"

namespace game {

class Bot;

class EnemyManager : public Singleton<EnemyManager> {
public:
    // Set by the scene builder.
    void SetBots(Bots bots) { _bots = std::move(bots); }
    Bots& GetBots() { return _bots; }

    // Only Easy, Medium and Hard have a bot; any other value is std::invalid_argument.
    void InitBot(Enums::AIDifficulty difficulty);
    void DisableBots();
    void PauseBot(bool state);
    Bot* CurrentBot() const { return _currentBot.Get(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void MakeMove(Enums::TurnType turnType);

    Bots _bots;
    engine::Handle<Bot> _currentBot;
    engine::Subscription _onTurnSwitched;
};

} // namespace game
