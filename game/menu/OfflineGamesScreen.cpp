/*
 * Turns taps on the mode selection into a local match or a return to the menu. SetParts has to run
 * before Start, because Start registers just the buttons it finds stored at that moment. A tap on
 * a mode first puts the enemy manager into the matching state, then Play turns this screen off and
 * hands the match data to the game manager. The back button closes the screen the same way but
 * turns the main menu on instead.
 */
#include "game/menu/OfflineGamesScreen.h"

#include "game/match/EnemyManager.h"
#include "game/match/GameManager.h"
#include "game/match/MatchData.h"
#include "game/menu/MainMenuScreen.h"
#include "game/services/EventsManager.h"
#include "game/shell/ButtonExtensions.h"

#include <stdexcept>

namespace game {

void OfflineGamesScreen::SetParts(const Parts& parts) {
    _backButton = parts.backButton;
    _pvpModeButton = parts.pvpModeButton;
    for (size_t i = 0; i < parts.difficultyButtons.size(); ++i)
        _difficultyButtons[i] = parts.difficultyButtons[i];
}

void OfflineGamesScreen::Start() {
    if (IsDuplicate())
        return;
    // One button per difficulty, in the enumeration's order; a button more than there are difficulties
    // is a mistake in the screen.
    const auto difficulties = Enums::GetValues<Enums::AIDifficulty>();
    for (size_t i = 0; i < _difficultyButtons.size(); ++i) {
        auto* button = _difficultyButtons[i].Get();
        // An empty slot is skipped without shifting the others: with slot 0 empty, the button in
        // slot 1 still plays against difficulties[1].
        if (!button)
            continue;
        if (i >= difficulties.size() || difficulties[i] == Enums::AIDifficulty::None)
            throw std::invalid_argument("OfflineGamesScreen -- more difficulty buttons than difficulties");
        // A copy of its own for the callback, which runs long after the local list of difficulties
        // is gone.
        const Enums::AIDifficulty difficulty = difficulties[i];
        ButtonExtensions::RegisterButton(*button, [this, difficulty] { PlayWithBot(difficulty); });
    }
    if (auto* button = _pvpModeButton.Get())
        ButtonExtensions::RegisterButton(*button, [this] { PlayWithFriend(); });
    if (auto* button = _backButton.Get())
        ButtonExtensions::RegisterButton(*button, [this] { BackToMenu(); });
}

void OfflineGamesScreen::PlayWithBot(Enums::AIDifficulty difficulty) {
    AnalyticsEvents::EventsManager::SendPlayWithBotEvent();
    // Done before Play, so that the bot already has its difficulty when StartGame runs.
    if (EnemyManager* enemies = EnemyManager::Instance())
        enemies->InitBot(difficulty);
    Play(MatchData(Enums::GameMode::PvE, difficulty));
}

void OfflineGamesScreen::PlayWithFriend() {
    AnalyticsEvents::EventsManager::SendPlayWithFriendEvent();
    if (EnemyManager* enemies = EnemyManager::Instance())
        enemies->DisableBots();
    // A match between two people carries None, the value that Start refuses for a bot button.
    Play(MatchData(Enums::GameMode::PvP, Enums::AIDifficulty::None));
}

void OfflineGamesScreen::BackToMenu() {
    AnalyticsEvents::EventsManager::SendBackToMenuInBotSelectionViewEvent();
    OnBack();
    if (MainMenuScreen* menu = MainMenuScreen::Instance())
        menu->TurnOnScreen();
}

void OfflineGamesScreen::Play(const MatchData& matchData) {
    OnBack();
    if (GameManager* gameManager = GameManager::Instance())
        gameManager->StartGame(matchData);
}

} // namespace game
