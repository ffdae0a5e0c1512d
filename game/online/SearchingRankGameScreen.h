#pragma once
// "Searching for opponent": the text's dots count up every half second while the search lasts a random
// 2 to 10 seconds, then the match-found screen takes over. The cancel button (and Escape) goes back to
// the menu; a search left early, however, never finds its match.
#include "engine/core/Handle.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/match/DelayedAction.h"
#include "game/online/DisconnectFromServerScreen.h"

#include <array>
#include <string_view>

namespace game {

class SearchingRankGameScreen : public DisconnectFromServerScreen<SearchingRankGameScreen> {
public:
    static constexpr float ANIM_STEP_TIME = 0.5f;
    static constexpr float MIN_SEARCH_GAME_TIME = 2.0f;
    static constexpr float MAX_SEARCH_GAME_TIME = 10.0f;
    static constexpr std::array<std::string_view, 4> SEARCHING_OPPONENT_ANIM_TEXTS{
        "Searching for opponent, \nplease wait", "Searching for opponent, \nplease wait.",
        "Searching for opponent, \nplease wait..", "Searching for opponent, \nplease wait..."};

    // Starts a search: draws the opponent's skin and the search time, and plays the text from its start.
    void TurnOnScreen() override;
    // Pauses the text and drops a search still pending.
    void TurnOffScreen() override;
    // The cancel button: the cancel event, then the menu.
    void OnBack() override;
    void BackToMainMenu() override;

    // Set by whoever builds the screen.
    struct Parts {
        engine::ui::Button* onBackButton = nullptr;
        engine::ui::Label* searchingOpponentText = nullptr;
    };
    void SetParts(const Parts& parts);

    // How long the search running now lasts, in seconds (0 when none runs).
    float SearchTime() const { return _searchTime; }
    bool IsSearching() const { return _searchActionTimer.IsScheduled(); }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void StartRankedMatch();
    void SetSearchingText(std::size_t index);

    engine::Handle<engine::ui::Button> _onBackButton;
    engine::Handle<engine::ui::Label> _searchingOpponentText;
    engine::tween::SequencePtr _searchingAnim;
    DelayedAction _searchActionTimer;
    float _searchTime = 0;
};

} // namespace game
