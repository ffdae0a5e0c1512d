#include "game/online/SearchingRankGameScreen.h"

#include "game/core/Randomizer.h"
#include "game/match/GameManager.h"
#include "game/online/MatchFoundScreen.h"
#include "game/services/EventsManager.h"
#include "game/shell/ButtonExtensions.h"
#include "game/shell/IMainMenu.h"

#include <string>

namespace game {

void SearchingRankGameScreen::SetParts(const Parts& parts) {
    _onBackButton = parts.onBackButton;
    _searchingOpponentText = parts.searchingOpponentText;
}

void SearchingRankGameScreen::Start() {
    DisconnectFromServerScreen<SearchingRankGameScreen>::Start();
    if (IsDuplicate())
        return;
    if (auto* button = _onBackButton.Get())
        ButtonExtensions::RegisterButton(*button, [this] { OnBack(); });
    // One loop shows the four texts for half a second each; every new search restarts it at the first.
    _searchingAnim = engine::tween::Sequence::Create();
    for (std::size_t i = 0; i < SEARCHING_OPPONENT_ANIM_TEXTS.size(); ++i)
        _searchingAnim->AppendCallback([this, i] { SetSearchingText(i); }).AppendInterval(ANIM_STEP_TIME);
    _searchingAnim->SetLoops(-1).SetAutoKill(false).SetTarget(this);
    _searchingAnim->Pause();
    // Shown before its first frame (a search started at once): the text plays from now.
    if (IsScreenActive() && IsSearching())
        _searchingAnim->Restart();
}

void SearchingRankGameScreen::OnDestroy() {
    _searchActionTimer.Kill();
    if (_searchingAnim)
        _searchingAnim->Kill();
    DisconnectFromServerScreen<SearchingRankGameScreen>::OnDestroy();
}

void SearchingRankGameScreen::SetSearchingText(std::size_t index) {
    if (auto* label = _searchingOpponentText.Get())
        label->SetText(std::string(SEARCHING_OPPONENT_ANIM_TEXTS[index]));
}

void SearchingRankGameScreen::TurnOnScreen() {
    DisconnectFromServerScreen<SearchingRankGameScreen>::TurnOnScreen();
    // Drawn now, so the coin of the match-found screen already shows the opponent's side.
    if (GameManager* game = GameManager::Instance())
        game->InitRankingMatchOpponentTokenSkin();
    _searchTime = Randomizer::GetRandomNumber(MIN_SEARCH_GAME_TIME, MAX_SEARCH_GAME_TIME);
    _searchActionTimer.ScheduleDelayedAction(
        _searchTime, [this] { StartRankedMatch(); }, this);
    SetSearchingText(0);
    if (_searchingAnim) {
        _searchingAnim->Restart();
        _searchingAnim->Play();
    }
}

void SearchingRankGameScreen::TurnOffScreen() {
    DisconnectFromServerScreen<SearchingRankGameScreen>::TurnOffScreen();
    if (_searchingAnim)
        _searchingAnim->Pause();
    _searchActionTimer.Kill();
    _searchTime = 0;
}

void SearchingRankGameScreen::StartRankedMatch() {
    // The next screen first, so that no frame goes by without one.
    if (MatchFoundScreen* found = MatchFoundScreen::Instance())
        found->TurnOnScreen();
    TurnOffScreen();
}

void SearchingRankGameScreen::OnBack() {
    AnalyticsEvents::EventsManager::SendRankingGameSearchingCancelledEvent();
    BackToMainMenu();
}

void SearchingRankGameScreen::BackToMainMenu() {
    TurnOffScreen();
    if (IMainMenu* menu = IMainMenu::Of(GetWorld()))
        menu->TurnOnScreen();
}

} // namespace game
