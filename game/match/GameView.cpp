/*
 * Turns the match controller's and board's events into what the player sees during a match. Start
 * hooks the handlers up; the start of a match then stores its data, decides whether turns are
 * timed and fills the panels. Each later turn switch moves the highlight and, in timed matches,
 * restarts the bar, which a dropped token stops. Control flows back in two places only: an expired
 * bar asks the controller to skip the turn, and leaving the match locks the board and disables the
 * bots.
 */
#include "game/match/GameView.h"

#include "engine/core/GameObject.h"
#include "game/core/Constants.h"
#include "game/core/GameTexts.h"
#include "game/match/EnemyManager.h"
#include "game/match/GameManager.h"
#include "game/match/GameboardManager.h"
#include "game/match/LevelSelectionScreen.h"
#include "game/match/MatchAnalytics.h"
#include "game/shell/ButtonExtensions.h"
#include "game/shell/IMainMenu.h"

namespace game {

// Must run before Start, which hooks up the back button and the timer only if they are already
// set. A part left null is tolerated, since every use checks its handle first.
void GameView::SetParts(const Parts& parts) {
    _playerTurnPanel = parts.playerTurnPanel;
    _opponentTurnPanel = parts.opponentTurnPanel;
    _backToMenuButton = parts.backToMenuButton;
    _winsCounterPanel = parts.winsCounterPanel;
    _campaignLevelText = parts.campaignLevelText;
    _timeSliderUI = parts.timeSliderUI;
}

void GameView::Start() {
    // A duplicate instance subscribes to nothing, so no event is handled twice.
    if (IsDuplicate())
        return;
    _subscriptions.Clear();
    if (GameManager* game = GameManager::Instance()) {
        _subscriptions +=
            game->OnGameStarted.Subscribe([this](const MatchData& data) { OnGameStarted(data); });
        _subscriptions +=
            game->OnTurnSwitched.Subscribe([this](Enums::TurnType turn) { OnTurnSwitched(turn); });
        _subscriptions += game->OnMatchDecided.Subscribe([this] { HideTurnPanels(); });
        _subscriptions +=
            game->OnGameFinished.Subscribe([this](Enums::GameMode mode) { OnGameFinished(mode); });
        // The board is looked up once, here, so it has to be registered with the controller by now
        // for a dropped token to stop the timer.
        if (GameboardManager* board = game->GetGameboardManager())
            _subscriptions += board->OnTokenDropped.Subscribe([this] { StopTimer(); });
    }
    if (auto* back = _backToMenuButton.Get())
        ButtonExtensions::RegisterButton(*back, [this] { BackToMainMenu(); });
    StopTimer();
    if (auto* timer = _timeSliderUI.Get())
        _subscriptions += timer->OnTimeRanOut.Subscribe([this] { SkipCurrentTurn(); });
}

// The handlers capture this, so they are dropped before the base class tears the screen down.
void GameView::OnDestroy() {
    _subscriptions.Clear();
    Screen<GameView>::OnDestroy();
}

void GameView::OnGameStarted(const MatchData& matchData) {
    _currentMatchData = matchData;
    const Enums::GameMode mode = matchData.currentGameMode;
    // OnTurnSwitched reads this flag, so the start event has to arrive before the first turn
    // event; otherwise that turn would follow the previous match's mode.
    _shouldBeTimerUsed = mode == Enums::GameMode::RankingMatch;
    TurnOnScreen();
    // Ranked and tutorial matches hide the button; PvP, PvE and campaign matches show it again
    // after OnGameFinished has hidden it.
    if (auto* back = _backToMenuButton.Get())
        back->GetGameObject().SetActive(mode != Enums::GameMode::RankingMatch &&
                                        mode != Enums::GameMode::Tutorial);
    const GameManager* gameManager = GameManager::Instance();
    if (auto* panel = _playerTurnPanel.Get()) {
        panel->InitTurnPanel(matchData.playerNickname, true, Enums::TurnType::PlayerTurn);
        if (gameManager)
            panel->SetTokenSkin(gameManager->PlayerTokenSkin());
    }
    if (auto* panel = _opponentTurnPanel.Get()) {
        panel->InitTurnPanel(matchData.opponentNickname, false, Enums::TurnType::OpponentTurn);
        if (gameManager)
            panel->SetTokenSkin(gameManager->OpponentTokenSkin());
    }
    if (auto* wins = _winsCounterPanel.Get())
        wins->RefreshWinsCounterTexts(mode);
    if (auto* level = _campaignLevelText.Get()) {
        const bool campaign = mode == Enums::GameMode::Campaign;
        level->GetGameObject().SetActive(campaign);
        if (campaign && gameManager)
            level->SetText(GameTexts::GetCampaignLevelText(gameManager->GetCurrentLevelID()));
    }
}

void GameView::OnTurnSwitched(Enums::TurnType turnType) {
    // Each switch starts a full RANKED_MATCH_TURN_TIME, whatever the previous turn left over.
    if (_shouldBeTimerUsed)
        if (auto* timer = _timeSliderUI.Get())
            timer->InitSlider(Constants::RANKED_MATCH_TURN_TIME);
    if (auto* panel = _playerTurnPanel.Get())
        panel->SetTurnPanelState(turnType == Enums::TurnType::PlayerTurn);
    if (auto* panel = _opponentTurnPanel.Get())
        panel->SetTurnPanelState(turnType == Enums::TurnType::OpponentTurn);
}

void GameView::HideTurnPanels() {
    // Nobody is to move any more: the glow and the result window say how it ended.
    for (auto* panel : {_playerTurnPanel.Get(), _opponentTurnPanel.Get()})
        if (panel)
            panel->SetTurnPanelState(false);
}

void GameView::OnGameFinished(Enums::GameMode) {
    HideTurnPanels();
    if (auto* back = _backToMenuButton.Get())
        back->GetGameObject().SetActive(false);
    if (auto* timer = _timeSliderUI.Get()) {
        // Lifts a pause set through Pause(true) as well, so that it does not outlast the match.
        timer->UnpauseTimer();
        timer->StopTimer();
    }
}

void GameView::StopTimer() {
    if (auto* timer = _timeSliderUI.Get())
        timer->StopTimer();
}

void GameView::Pause(bool state) {
    auto* timer = _timeSliderUI.Get();
    if (!timer)
        return;
    if (state)
        timer->PauseTimer();
    else
        timer->UnpauseTimer();
}

// Touches no panel itself; the display changes when the controller raises its next turn event.
void GameView::SkipCurrentTurn() {
    if (GameManager* gameManager = GameManager::Instance())
        gameManager->SkipTurn();
}

void GameView::BackToMainMenu() {
    if (_currentMatchData)
        MatchAnalytics::SendBackToMenuEvent(*_currentMatchData);
    // The match is left as it stands, not finished: nothing may move on it any more (a computer's
    // move already scheduled finds its arrow locked), and no result follows (see IsMatchShown).
    if (GameboardManager* board = GameboardManager::Instance())
        board->LockBoard();
    if (EnemyManager* enemies = EnemyManager::Instance())
        enemies->DisableBots();
    // A campaign match goes back to its level list, every other match to the menu.
    LevelSelectionScreen* levels = LevelSelectionScreen::Instance();
    // A campaign match without a level screen falls through to the menu.
    if (_currentMatchData && _currentMatchData->currentGameMode == Enums::GameMode::Campaign && levels)
        levels->ShowLevelSelectionScreen();
    else if (IMainMenu* menu = IMainMenu::Of(GetWorld()))
        menu->BackToMainMenu();
    // Runs whichever way was taken, and makes IsMatchShown() false.
    TurnOffScreen();
}

} // namespace game
