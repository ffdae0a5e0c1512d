#pragma once
// The computer opponents by difficulty, each on its own scene object; only the one in play is active.
#include "engine/core/Handle.h"
#include "game/core/Enums.h"
#include "game/match/Bot.h"

#include <map>

namespace game {

class Bots {
public:
    void Add(Enums::AIDifficulty difficulty, Bot* bot) { _bots[difficulty] = bot; }
    // Activates the bot of `difficulty` and deactivates the others; null when there is none.
    Bot* GetBot(Enums::AIDifficulty difficulty);
    void DisableAllBots();
    Bot* Peek(Enums::AIDifficulty difficulty) const;

private:
    std::map<Enums::AIDifficulty, engine::Handle<Bot>> _bots;
};

} // namespace game
