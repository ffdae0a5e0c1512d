#pragma once
// The screen over the board during a match: whose turn it is (two panels, one shown at a time), the
// back button, the wins against the current computer opponent, the campaign level and, in a ranked
// match, the bar that gives every turn five seconds. It follows the match controller's and the board's
// events and decides nothing about the game, except that a turn whose time runs out is skipped.
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/core/Enums.h"
#include "game/match/MatchData.h"
#include "game/match/TimeSliderUI.h"
#include "game/match/TurnPanel.h"
#include "game/match/WinsCounterPanel.h"
#include "game/shell/Screen.h"

#include <optional>

namespace game {

class GameView : public Screen<GameView> {
public:
    // Freezes (true) or resumes (false) the turn timer: a ranked match waiting for its connection.
    void Pause(bool state);
    // Leaves the match without finishing it: no result, reward or result window follows.
    void BackToMainMenu();
    void OnBack() override { BackToMainMenu(); }

    // Set by whoever builds the screen.
    struct Parts {
        TurnPanel* playerTurnPanel = nullptr;
        TurnPanel* opponentTurnPanel = nullptr;
        engine::ui::Button* backToMenuButton = nullptr;
        WinsCounterPanel* winsCounterPanel = nullptr;
        engine::ui::Label* campaignLevelText = nullptr;
        TimeSliderUI* timeSliderUI = nullptr;
    };
    void SetParts(const Parts& parts);

    // The match screen is up: a match that the player has left shows no result.
    static bool IsMatchShown() {
        const GameView* view = Instance();
        return view && view->IsScreenActive();
    }

    bool ShouldBeTimerUsed() const { return _shouldBeTimerUsed; }
    const std::optional<MatchData>& CurrentMatchData() const { return _currentMatchData; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnGameStarted(const MatchData& matchData);
    void OnTurnSwitched(Enums::TurnType turnType);
    void OnGameFinished(Enums::GameMode gameMode);
    void HideTurnPanels();
    void StopTimer();
    void SkipCurrentTurn();

    engine::Handle<TurnPanel> _playerTurnPanel;
    engine::Handle<TurnPanel> _opponentTurnPanel;
    engine::Handle<engine::ui::Button> _backToMenuButton;
    engine::Handle<WinsCounterPanel> _winsCounterPanel;
    engine::Handle<engine::ui::Label> _campaignLevelText;
    engine::Handle<TimeSliderUI> _timeSliderUI;
    bool _shouldBeTimerUsed = false;
    std::optional<MatchData> _currentMatchData;
    engine::SubscriptionBag _subscriptions;
};

} // namespace game
