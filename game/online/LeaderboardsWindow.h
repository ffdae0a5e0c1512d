#pragma once
// The leaderboards: the player's neighbourhood (up to 11 rows) for one of four periods, or the overall
// top ten with the player's row pinned below when the player is not among them. Mode and period stay
// as they were when the window is closed and opened again. While a query is out the tabs do not react
// and a spinner turns; an error, or a query the client could not send (no login), leaves the last list
// and makes the window usable again. A window with no list to show says it could not load the board,
// and while it is open a failed query is sent again every RETRY_SECONDS until one is answered.
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "game/core/Enums.h"
#include "game/online/LeaderboardsTopButtonsController.h"
#include "game/online/LeaderboardsView.h"
#include "game/online/PlayFabClientAPI.h"
#include "game/shell/WindowBehaviour.h"

#include <array>
#include <functional>
#include <vector>

namespace game {

class PlayFabManager;

class LeaderboardsWindow : public WindowBehaviour<LeaderboardsWindow> {
public:
    using WindowBehaviour<LeaderboardsWindow>::CloseWindow;

    static constexpr float SPINNER_DEGREES_PER_SECOND = -270.0f;
    static constexpr float RETRY_SECONDS = 5.0f;

    struct Parts {
        engine::ui::Button* backButton = nullptr;
        LeaderboardsView* leaderboardsView = nullptr;
        std::array<engine::ui::Button*, 4> leaderboardTypeButtons{};
        engine::ui::Button* top10Button = nullptr;
        LeaderboardsTopButtonsController* topButtons = nullptr;
        engine::GameObject* spinner = nullptr;
    };
    void SetParts(const Parts& parts);

    void ShowWindow() override;
    void RefreshLeaderboards();

    Enums::LeaderboardMode CurrentMode() const { return _currentLeaderboardMode; }
    Enums::LeaderboardType CurrentType() const { return _currentLeaderboardType; }
    bool IsLoading() const { return _isLoading; }
    // Keeps the entries with points and shows them.
    void RefreshLeaderboardView(const std::vector<PlayerLeaderboardEntry>& entries, bool isInTopTen);

protected:
    void Awake() override;
    void Update() override;

private:
    void SwitchToTop10Mode();
    void SelectType(int index);
    void ShowPlayerResults();
    void ShowTopTenResults();
    // Shows the spinner and returns the client to send a query with; none when the query cannot go out.
    PlayFabManager* StartQuery();
    // The callbacks of a query: they reach the window only while it lives.
    std::function<void(const GetLeaderboardResult&)>
    Answer(void (LeaderboardsWindow::*onResult)(const GetLeaderboardResult&));
    std::function<void()> ErrorAnswer();
    void OnShowPlayerResults(const GetLeaderboardResult& around);
    void OnShowTopTenResults(const GetLeaderboardResult& topTen);
    void OnError();
    engine::Routine RetryLater();
    void SetLoading(bool loading);

    engine::Handle<engine::ui::Button> _backButton;
    engine::Handle<LeaderboardsView> _leaderboardsView;
    std::array<engine::Handle<engine::ui::Button>, 4> _leaderboardTypeButtons;
    engine::Handle<engine::ui::Button> _top10Button;
    engine::Handle<LeaderboardsTopButtonsController> _topButtons;
    engine::Handle<engine::GameObject> _spinner;
    Enums::LeaderboardMode _currentLeaderboardMode = Enums::LeaderboardMode::Player;
    Enums::LeaderboardType _currentLeaderboardType = Enums::LeaderboardType::Overall;
    bool _isLoading = false;
    engine::RoutineHandle _retry;
};

} // namespace game
