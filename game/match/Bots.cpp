/*
 * Switches between the bots' scene objects by difficulty. GetBot turns the others off before it
 * turns the chosen one on, so two are not active together during a change, and with no match it
 * leaves them all off and returns null.
 */
#include "game/match/Bots.h"

#include "engine/core/GameObject.h"
#include "game/match/Bot.h"

namespace game {

Bot* Bots::GetBot(Enums::AIDifficulty difficulty) {
    Bot* chosen = nullptr;
    for (auto& [key, handle] : _bots) {
        Bot* bot = handle.Get();
        if (!bot)
            continue;
        if (key == difficulty)
            chosen = bot;
        else
            bot->GetGameObject().SetActive(false);
    }
    if (chosen)
        chosen->GetGameObject().SetActive(true);
    return chosen;
}

void Bots::DisableAllBots() {
    for (auto& [key, handle] : _bots)
        if (Bot* bot = handle.Get())
            bot->GetGameObject().SetActive(false);
}

Bot* Bots::Peek(Enums::AIDifficulty difficulty) const {
    // Uses find because indexing the map would insert an empty entry for an unknown difficulty.
    const auto found = _bots.find(difficulty);
    return found == _bots.end() ? nullptr : found->second.Get();
}

} // namespace game
