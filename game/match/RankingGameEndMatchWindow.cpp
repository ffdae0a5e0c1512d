/*
 * Fills and opens the window after a ranked match, and pays the reward and queues the result at
 * that moment rather than on closing. ShowEndMatchWindow doubles the amounts, writes the labels,
 * lets PayAndReport store both in the profile and then starts the panel's entrance. OnBack
 * therefore has nothing left to pay; it clears the amounts and returns to the menu.
 */
#include "game/match/RankingGameEndMatchWindow.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiTweens.h"
#include "game/core/GameTexts.h"
#include "game/profile/PlayerManager.h"
#include "game/shell/ButtonExtensions.h"
#include "game/shell/IMainMenu.h"

#include <fmt/format.h>

namespace game {

namespace {
constexpr engine::Color VICTORY_COLOR = engine::Color::FromRGBA8(214, 122, 0);
constexpr engine::Color DEFEAT_COLOR = engine::Color::FromRGBA8(206, 48, 64);
constexpr engine::Color DRAW_COLOR = engine::Color::FromRGBA8(16, 22, 60);
} // namespace

std::string RankingGameEndMatchWindow::GetRankingPointsText(int points) {
    // The sign is written separately and the number without it, so -20 becomes "-" and 20.
    // Widening to long long before negating keeps the lowest int from overflowing.
    return fmt::format("Ranking points {}{}", points < 0 ? "-" : "+",
                       points < 0 ? -static_cast<long long>(points) : static_cast<long long>(points));
}

void RankingGameEndMatchWindow::SetParts(const Parts& parts) {
    _matchResultText = parts.matchResultText;
    _scoreText = parts.scoreText;
    _rewardText = parts.rewardText;
    _backButton = parts.backButton;
    _panel = parts.panel;
}

void RankingGameEndMatchWindow::Start() {
    // A duplicate of the window leaves its button unbound.
    if (IsDuplicate())
        return;
    if (auto* button = _backButton.Get())
        if (auto* inner = button->GetButton())
            ButtonExtensions::RegisterButton(*inner, [this] { OnBack(); });
}

void RankingGameEndMatchWindow::ShowEndMatchWindow(Enums::MatchResult result, int scoreToAdd,
                                                   int rewardAmount) {
    ShowWindow();
    _currentMatchResult = result;
    // The end-of-match bonus doubles both.
    _scoreToAdd = scoreToAdd * 2;
    // PayAndReport reads this field, so it must be doubled before that call: a reward of 25 is
    // shown and paid as 50.
    _rewardAmount = rewardAmount * 2;
    if (auto* title = _matchResultText.Get()) {
        title->SetText(GameTexts::GetMatchResultTitle(result));
        // Every result other than victory and defeat takes the draw colour.
        title->SetColor(result == Enums::MatchResult::Victory  ? VICTORY_COLOR
                        : result == Enums::MatchResult::Defeat ? DEFEAT_COLOR
                                                               : DRAW_COLOR);
    }
    if (auto* score = _scoreText.Get())
        score->SetText(GetRankingPointsText(_scoreToAdd));
    if (auto* reward = _rewardText.Get()) {
        reward->SetText(GameTexts::GetRewardText(_rewardAmount));
        // A match without a reward hides the label instead of showing a zero.
        reward->GetGameObject().SetActive(_rewardAmount > 0);
    }
    if (_paysAndReports)
        PayAndReport();
    PlayEntrance();
}

void RankingGameEndMatchWindow::PayAndReport() {
    PlayerManager* players = PlayerManager::Instance();
    // Without a PlayerManager nothing is paid or reported, but the window still opens and shows
    // the amounts.
    if (!players)
        return;
    // One save: the crystals and the result (with the doubling flag) together or neither. The online
    // service gets the result from the profile once it is saved.
    const SaveBatch batch = players->BatchSaves();
    // The batch object must live until both calls are done, as its end is what closes the shared
    // save; an unnamed temporary would end before the first call.
    players->ClaimReward(_rewardAmount);
    players->AddRankedReport(_currentMatchResult, true);
}

void RankingGameEndMatchWindow::OnBack() {
    // Paid and reported as the window opened.
    _scoreToAdd = 0;
    _rewardAmount = 0;
    if (IMainMenu* menu = IMainMenu::Of(GetWorld()))
        menu->BackToMainMenu();
    CloseWindow();
}

void RankingGameEndMatchWindow::PlayEntrance() {
    namespace tween = engine::tween;
    auto* panel = _panel.Get();
    if (!panel)
        return;
    // A slide still running from an earlier opening would go on moving the panel against the new
    // one, so it is stopped before the panel is put at its start.
    tween::KillTweensOf(panel, false);
    panel->SetAnchoredPosition({panel->AnchoredPosition().x, PANEL_HIDDEN_Y});
    // The panel rises from -1450 to -600 in 0.55 seconds, and OutBack carries it slightly past the
    // rest position before it settles.
    engine::ui::MoveAnchoredY(*panel, PANEL_REST_Y, ENTRANCE_SECONDS)->SetEase(tween::Ease::OutBack);
}

} // namespace game
