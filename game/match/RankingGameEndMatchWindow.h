#pragma once
// The window that ends a ranked match: "Victory!", "Defeat!" or "Draw", the ranking points gained and
// the crystals won, both doubled by the end-of-match bonus. What it shows is kept as it opens: the
// crystals are paid and the result is queued for the online service in one save of the profile, so a
// game killed while the window is open has both, and the next run reports the result. Closing it only
// goes back to the menu.
#include "engine/core/Handle.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Enums.h"
#include "game/shell/ButtonWithText.h"
#include "game/shell/WindowBehaviour.h"

#include <string>

namespace game {

class RankingGameEndMatchWindow : public WindowBehaviour<RankingGameEndMatchWindow> {
public:
    void ShowEndMatchWindow(Enums::MatchResult result, int scoreToAdd, int rewardAmount);
    // The back button: back to the menu.
    void OnBack() override;
    // false: the window only shows a result (the gallery's), paying and reporting nothing.
    void SetPaysAndReports(bool paysAndReports) { _paysAndReports = paysAndReports; }

    // "Ranking points +30": a plus sign before zero and positive numbers, a minus before negative ones.
    static std::string GetRankingPointsText(int points);

    struct Parts {
        engine::ui::Label* matchResultText = nullptr;
        engine::ui::Label* scoreText = nullptr;
        engine::ui::Label* rewardText = nullptr;
        ButtonWithText* backButton = nullptr;
        engine::ui::RectTransform* panel = nullptr;
    };
    void SetParts(const Parts& parts);

    int ScoreToAdd() const { return _scoreToAdd; }
    int RewardAmount() const { return _rewardAmount; }
    Enums::MatchResult CurrentMatchResult() const { return _currentMatchResult; }

    static constexpr float PANEL_REST_Y = -600;
    static constexpr float PANEL_HIDDEN_Y = -1450;
    static constexpr float ENTRANCE_SECONDS = 0.55f;

protected:
    void Start() override;

private:
    void PlayEntrance();
    void PayAndReport();

    engine::Handle<engine::ui::Label> _matchResultText;
    engine::Handle<engine::ui::Label> _scoreText;
    engine::Handle<engine::ui::Label> _rewardText;
    engine::Handle<ButtonWithText> _backButton;
    engine::Handle<engine::ui::RectTransform> _panel;
    int _scoreToAdd = 0;
    int _rewardAmount = 0;
    Enums::MatchResult _currentMatchResult = Enums::MatchResult::Victory;
    bool _paysAndReports = true;
};

} // namespace game
