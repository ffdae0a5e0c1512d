/*
 * Forwards the match's requests to the scene's singletons, looked up when needed instead of being
 * stored. A missing singleton turns a command into a no-op and a question into an empty string,
 * false, null or a default-constructed value. Profile calls go to PlayerManager and sounds to
 * SoundsManager; the result windows also need GameView to report that the match is shown. The
 * class keeps no state of its own.
 */
#include "app/scenes/SceneMatchServices.h"

#include "game/audio/SoundsManager.h"
#include "game/core/Config.h"
#include "game/match/GameView.h"
#include "game/match/RankingGameEndMatchWindow.h"
#include "game/match/ResultView.h"
#include "game/match/TutorialManager.h"
#include "game/profile/PlayerManager.h"

namespace game {

std::string SceneMatchServices::PlayFabNickname() const {
    PlayerManager* players = PlayerManager::Instance();
    // The nickname is dereferenced below, so both checks must come first: no manager or no
    // nickname gives an empty string.
    if (!players || !players->HasPlayFabNickname())
        return {};
    return *players->GetPlayer().PlayerPlayFabAccountInfo().nickname;
}

void SceneMatchServices::SaveWinAgainstBot(Enums::AIDifficulty difficulty) {
    if (PlayerManager* players = PlayerManager::Instance())
        players->SaveWinAgainstBot(difficulty);
}

void SceneMatchServices::OnLevelCompleted(int levelID, int nextLevelID) {
    if (PlayerManager* players = PlayerManager::Instance())
        players->OnLevelCompleted(levelID, nextLevelID);
}

void SceneMatchServices::MarkLevelAsCompleted(int levelID) {
    if (PlayerManager* players = PlayerManager::Instance())
        players->MarkLevelAsCompleted(levelID);
}

bool SceneMatchServices::HasCompletedLevelForFirstTime(int levelID) const {
    PlayerManager* players = PlayerManager::Instance();
    return players && players->HasCompletedLevelForFirstTime(levelID);
}

bool SceneMatchServices::ShouldShowTutorial() const {
    PlayerManager* players = PlayerManager::Instance();
    return players && players->GetPlayer().ShouldShowTutorial();
}

std::string SceneMatchServices::CurrentTokenID() const {
    PlayerManager* players = PlayerManager::Instance();
    return players ? players->GetPlayer().CurrentTokenID() : std::string();
}

void SceneMatchServices::CountFinishedGame(Enums::GameMode mode) {
    if (PlayerManager* players = PlayerManager::Instance())
        players->GetPlayer().CountFinishedGame(mode);
}

SaveBatch SceneMatchServices::BatchProfileSaves() {
    PlayerManager* players = PlayerManager::Instance();
    // Without a manager the caller still gets a SaveBatch object, a default-constructed one, so it
    // has no null to check for.
    return players ? players->BatchSaves() : SaveBatch();
}

engine::platform::AudioClipPtr SceneMatchServices::GetSound(Enums::SoundType type) const {
    SoundsManager* sounds = SoundsManager::Instance();
    // Null is a possible answer here, so the caller must be ready to have no clip.
    return sounds ? sounds->GetSound(type) : nullptr;
}

void SceneMatchServices::PlayWinSound() {
    if (SoundsManager* sounds = SoundsManager::Instance())
        sounds->PlayWinSound();
}

void SceneMatchServices::PlayLostSound() {
    if (SoundsManager* sounds = SoundsManager::Instance())
        sounds->PlayLostSound();
}

void SceneMatchServices::ShowResultView(bool hasPlayer1Won, Enums::GameMode mode, int rewardAmount) {
    // The window is tested first, then the match screen; if either test fails the result is
    // dropped, not queued for later.
    if (ResultView* view = ResultView::Instance(); view && GameView::IsMatchShown())
        view->ShowResultView(hasPlayer1Won, mode, rewardAmount);
}

void SceneMatchServices::ShowDrawResultView(Enums::GameMode mode) {
    if (ResultView* view = ResultView::Instance(); view && GameView::IsMatchShown())
        view->OnDraw(mode);
}

void SceneMatchServices::ShowRankingEndMatchWindow(Enums::MatchResult result, int rankingPoints,
                                                   int rewardAmount) {
    if (RankingGameEndMatchWindow* window = RankingGameEndMatchWindow::Instance();
        window && GameView::IsMatchShown())
        window->ShowEndMatchWindow(result, rankingPoints, rewardAmount);
}

void SceneMatchServices::PauseTurnTimer(bool paused) {
    // Unlike the result windows, this doesn't ask whether the match is shown: a GameView instance
    // is enough.
    if (GameView* view = GameView::Instance())
        view->Pause(paused);
}

void SceneMatchServices::StartTutorial() {
    // The setting is read before the manager is looked up, so when it is off the tutorial stays
    // untouched.
    if (!Config::Current().GetBool("tutorial_on_first_start"))
        return;
    if (TutorialManager* tutorial = TutorialManager::Instance())
        tutorial->StartTutorial();
}

} // namespace game
