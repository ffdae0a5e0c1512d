/*
 * Turns the chosen mode and type into a leaderboard query and its answer into rows for the list.
 * Opening the window and tapping a tab both lead to RefreshLeaderboards, which picks one of two
 * queries; StartQuery guards both and raises the loading state. An answer ends in
 * RefreshLeaderboardView and a failure in OnError, and both lower that state again. The top ten
 * may need a second query for the player's own row, and the loading state then lasts until that
 * one is answered too.
 */
#include "game/online/LeaderboardsWindow.h"

#include "engine/core/Time.h"
#include "game/online/PlayFabManager.h"
#include "game/profile/PlayerManager.h"
#include "game/shell/ControlGroupExtensions.h"

#include <algorithm>

namespace game {

using Enums::LeaderboardMode;
using Enums::LeaderboardType;

// Has to run before Awake, which adds the listeners: a button set later would get none.
void LeaderboardsWindow::SetParts(const Parts& parts) {
    _backButton = parts.backButton;
    _leaderboardsView = parts.leaderboardsView;
    for (size_t i = 0; i < parts.leaderboardTypeButtons.size(); ++i)
        _leaderboardTypeButtons[i] = parts.leaderboardTypeButtons[i];
    _top10Button = parts.top10Button;
    _topButtons = parts.topButtons;
    _spinner = parts.spinner;
}

void LeaderboardsWindow::Awake() {
    WindowBehaviour<LeaderboardsWindow>::Awake();
    // A duplicate leaves before it wires anything, so the buttons do not answer to two windows.
    if (IsDuplicate())
        return;
    if (auto* back = _backButton.Get())
        back->AddListener([this] { CloseWindow(); });
    if (auto* top10 = _top10Button.Get())
        top10->AddListener([this] { SwitchToTop10Mode(); });
    // The button's place in the array is cast to a LeaderboardType, so the array must keep the
    // order of that enum.
    for (size_t i = 0; i < _leaderboardTypeButtons.size(); ++i)
        if (auto* button = _leaderboardTypeButtons[i].Get())
            button->AddListener([this, i] { SelectType(static_cast<int>(i)); });
    if (auto* spinner = _spinner.Get())
        spinner->SetActive(false);
}

void LeaderboardsWindow::Update() {
    // Unscaled time keeps the spinner turning when the game's time scale is 0. A frame of 1/60 s
    // turns it by -270 / 60 = -4.5 degrees.
    if (auto* spinner = _spinner.Get(); spinner && spinner->ActiveSelf())
        spinner->SetLocalRotation(spinner->LocalRotation() +
                                  SPINNER_DEGREES_PER_SECOND * engine::Time::UnscaledDeltaTime());
}

void LeaderboardsWindow::ShowWindow() {
    WindowBehaviour<LeaderboardsWindow>::ShowWindow();
    RefreshLeaderboards();
}

void LeaderboardsWindow::RefreshLeaderboards() {
    // A waiting retry is dropped first; otherwise it could send a second query after this one.
    engine::StopRoutine(_retry);
    if (_currentLeaderboardMode == LeaderboardMode::Top10)
        ShowTopTenResults();
    else
        ShowPlayerResults();
}

void LeaderboardsWindow::SwitchToTop10Mode() {
    _currentLeaderboardMode = LeaderboardMode::Top10;
    _currentLeaderboardType = LeaderboardType::Overall;
    RefreshLeaderboards();
}

void LeaderboardsWindow::SelectType(int index) {
    const auto type = static_cast<LeaderboardType>(index);
    // Top-ten mode also sets the type to Overall, so the type alone does not tell whether this tab
    // is already shown. A tap on Overall from the top ten must still go through.
    if (type == _currentLeaderboardType && _currentLeaderboardMode != LeaderboardMode::Top10)
        return;
    _currentLeaderboardMode = LeaderboardMode::Player;
    _currentLeaderboardType = type;
    RefreshLeaderboards();
}

void LeaderboardsWindow::SetLoading(bool loading) {
    _isLoading = loading;
    // An answer can arrive after the window was closed; the control group is then left as it is.
    if (controlGroup && IsOpen())
        controlGroup->SetInteractable(!loading);
    if (auto* spinner = _spinner.Get())
        spinner->SetActive(loading);
}

void LeaderboardsWindow::ShowPlayerResults() {
    if (PlayFabManager* playFab = StartQuery())
        playFab->GetLeaderboardAroundPlayer(_currentLeaderboardType,
                                            Answer(&LeaderboardsWindow::OnShowPlayerResults), ErrorAnswer(),
                                            PlayFabManager::MAX_COUNT_RESULTS_FOR_PLAYER_RANKING);
}

void LeaderboardsWindow::ShowTopTenResults() {
    if (PlayFabManager* playFab = StartQuery())
        playFab->GetTopTenLeaderboard(_currentLeaderboardType,
                                      Answer(&LeaderboardsWindow::OnShowTopTenResults), ErrorAnswer());
}

PlayFabManager* LeaderboardsWindow::StartQuery() {
    PlayFabManager* playFab = PlayFabManager::Instance();
    // Without a login the query is never sent: the window stays as usable as after an error.
    if (!playFab || !PlayFabManager::IsClientLoggedIn()) {
        OnError();
        return nullptr;
    }
    SetLoading(true);
    return playFab;
}

std::function<void(const GetLeaderboardResult&)>
LeaderboardsWindow::Answer(void (LeaderboardsWindow::*onResult)(const GetLeaderboardResult&)) {
    // The handle is tested when the answer arrives, since the window may have been destroyed while
    // the query was out.
    return [self = engine::Handle<LeaderboardsWindow>(this), onResult](const GetLeaderboardResult& result) {
        if (self)
            (self.Get()->*onResult)(result);
    };
}

std::function<void()> LeaderboardsWindow::ErrorAnswer() {
    return [self = engine::Handle<LeaderboardsWindow>(this)] {
        if (self)
            self->OnError();
    };
}

void LeaderboardsWindow::OnShowPlayerResults(const GetLeaderboardResult& around) {
    RefreshLeaderboardView(around.Leaderboard, true);
}

void LeaderboardsWindow::OnShowTopTenResults(const GetLeaderboardResult& topTen) {
    PlayerManager* players = PlayerManager::Instance();
    const auto nickname = players ? players->GetPlayer().PlayerPlayFabAccountInfo().nickname : std::nullopt;
    // The player is recognised by display name. Without a nickname the player counts as outside
    // the ten, and the query below decides.
    const bool isPlayerInTopTen =
        nickname &&
        std::any_of(topTen.Leaderboard.begin(), topTen.Leaderboard.end(),
                    [&](const PlayerLeaderboardEntry& entry) { return entry.DisplayName == *nickname; });
    if (isPlayerInTopTen) {
        RefreshLeaderboardView(topTen.Leaderboard, true);
        return;
    }
    PlayFabManager* playFab = PlayFabManager::Instance();
    // The login can be lost between the two queries; the ten rows already received are then shown
    // alone.
    if (!playFab || !PlayFabManager::IsClientLoggedIn()) {
        RefreshLeaderboardView(topTen.Leaderboard, true);
        return;
    }
    engine::Handle<LeaderboardsWindow> self(this);
    // Asks for a single row, the player's own, to go below the ten.
    playFab->GetLeaderboardAroundPlayer(
        _currentLeaderboardType,
        [self, entries = topTen.Leaderboard](const GetLeaderboardResult& around) mutable {
            if (!self)
                return;
            // A player without points gets no pinned row. True tells the view that the last entry
            // is an ordinary row and not the player's.
            if (around.Leaderboard.empty() || around.Leaderboard.front().StatValue <= 0) {
                self->RefreshLeaderboardView(entries, true);
                return;
            }
            // The player's row must come last, because false makes the view pin the last entry:
            // ten rows and this one make 11, of which the view lists 10 and pins the 11th.
            entries.push_back(around.Leaderboard.front());
            self->RefreshLeaderboardView(entries, false);
        },
        ErrorAnswer(), 1);
}

void LeaderboardsWindow::RefreshLeaderboardView(const std::vector<PlayerLeaderboardEntry>& entries,
                                                bool isInTopTen) {
    std::vector<PlayerLeaderboardEntry> kept;
    std::copy_if(entries.begin(), entries.end(), std::back_inserter(kept),
                 [](const PlayerLeaderboardEntry& entry) { return entry.StatValue > 0; });
    if (auto* view = _leaderboardsView.Get())
        view->LoadLeaderboardView(kept, isInTopTen);
    SetLoading(false);
    // The tabs are numbered 0 to 3 for the types and 4 for the top ten. They change only with an
    // answer, so after an error the marked tab still belongs to the rows on screen.
    if (auto* tabs = _topButtons.Get())
        tabs->Select(_currentLeaderboardMode == LeaderboardMode::Top10
                         ? 4
                         : static_cast<int>(_currentLeaderboardType));
}

void LeaderboardsWindow::OnError() {
    SetLoading(false);
    if (auto* view = _leaderboardsView.Get())
        view->ShowUnreachable();
    // Stopping the old routine before starting another keeps a single retry waiting, however many
    // errors come in.
    engine::StopRoutine(_retry);
    if (IsOpen() && GetGameObject().ActiveInHierarchy())
        _retry = engine::StartRoutine(*this, RetryLater());
}

engine::Routine LeaderboardsWindow::RetryLater() {
    co_await engine::SecondsRealtime(RETRY_SECONDS);
    // The window may have been closed, or another query sent, during the wait; the retry then
    // lapses.
    if (IsOpen() && !_isLoading)
        RefreshLeaderboards();
}

} // namespace game
