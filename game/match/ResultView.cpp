/*
 * Presents the end of a match outside the ranked mode's own window: who won or that it was a draw,
 * the reward, the kind of winning line, and the ways to go on. ShowResultView and OnDraw fill the
 * texts and claim the reward, then both go through Open, which chooses the buttons, lays them out
 * and starts the entrance. Open also keeps the game mode, on which the button handlers and Update
 * later depend. The handlers close the window before they start another match or show another
 * screen.
 */
#include "game/match/ResultView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiTweens.h"
#include "game/core/GameTexts.h"
#include "game/match/GameManager.h"
#include "game/match/GameView.h"
#include "game/match/LevelSelectionScreen.h"
#include "game/match/MatchAnalytics.h"
#include "game/profile/PlayerManager.h"
#include "game/shell/ButtonExtensions.h"
#include "game/shell/IMainMenu.h"

#include <algorithm>

namespace game {

namespace {

constexpr engine::Color WIN_COLOR = engine::Color::FromRGBA8(214, 122, 0);
constexpr engine::Color SECOND_PLAYER_COLOR = engine::Color::FromRGBA8(206, 48, 64);
constexpr engine::Color PLAIN_COLOR = engine::Color::FromRGBA8(16, 22, 60);

void ClaimReward(int amount) {
    if (PlayerManager* players = PlayerManager::Instance())
        players->ClaimReward(amount);
}

// The centres of the tokens of the last winning ray.
std::vector<engine::Vec2> WinningCentres() {
    // Hits without a collider are skipped, so fewer than four centres can come back, and
    // DescribeLine then gives no text.
    std::vector<engine::Vec2> centres;
    if (const GameManager* gameManager = GameManager::Instance())
        for (const auto& hit : gameManager->Hits())
            if (hit.collider)
                centres.push_back(hit.collider->GetGameObject().Position().XY());
    return centres;
}

void SetLineText(engine::ui::Label* label, const std::string& text) {
    if (!label)
        return;
    label->SetText(text);
    // An empty text hides the label, so a line that could not be described leaves no blank label
    // behind.
    label->GetGameObject().SetActive(!text.empty());
}

} // namespace

// Judges the line by the box around the four centres, so the order of the centres does not matter.
// Any other number of centres, or a box that fits no case, gives an empty string.
std::string ResultView::DescribeLine(const std::vector<engine::Vec2>& centres) {
    if (centres.size() != 4)
        return {};
    float minX = centres[0].x, maxX = minX, minY = centres[0].y, maxY = minY;
    for (const auto& c : centres) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    const float width = maxX - minX, height = maxY - minY;
    // Four centres one unit apart span 3 along the line and 0 across it. The limits of 2.5 and 0.5
    // leave half a unit for tokens slightly out of place: x from 0 to 3 with y from 0 to 0.1 is
    // still a row.
    if (height < 0.5f && width > 2.5f)
        return "Four in a row";
    if (width < 0.5f && height > 2.5f)
        return "Four in a column";
    // A diagonal is long both ways, 3 by 3 for centres one unit apart, whichever way it leans.
    if (width > 2.5f && height > 2.5f)
        return "Four on a diagonal";
    return {};
}

void ResultView::SetParts(const Parts& parts) {
    _resultText = parts.resultText;
    _rewardText = parts.rewardText;
    _lineText = parts.lineText;
    _playAgainButton = parts.playAgainButton;
    _backToMainMenuButton = parts.backToMainMenuButton;
    _nextLevelButton = parts.nextLevelButton;
    _panel = parts.panel;
    _trophy = parts.trophy;
    _tutorialResultTextYPos = parts.tutorialResultTextYPos;
    // The widths they were built with, before any row shared the sheet among them.
    int i = 0;
    // The order fixes the index of each width: 0 play again, 1 next level, 2 back. LayOutButtons
    // relies on the same indices, so a missing button still uses up its place.
    for (ButtonWithText* button :
         {parts.playAgainButton, parts.nextLevelButton, parts.backToMainMenuButton}) {
        if (button)
            _buttonWidths[i] = engine::ui::RectTransform::Ensure(button->GetGameObject()).SizeDelta().x;
        ++i;
    }
}

void ResultView::Start() {
    if (IsDuplicate())
        return;
    if (auto* text = _resultText.Get())
        _normalResultTextYPos = engine::ui::RectTransform::Ensure(text->GetGameObject()).AnchoredPosition().y;
    // A button that was not supplied, or has no inner button, is skipped, so each of the three is
    // optional.
    auto bind = [](engine::Handle<ButtonWithText>& button, std::function<void()> action) {
        if (auto* b = button.Get())
            if (auto* inner = b->GetButton())
                ButtonExtensions::RegisterButton(*inner, std::move(action));
    };
    bind(_playAgainButton, [this] { OnPlayAgain(); });
    bind(_backToMainMenuButton, [this] { BackToMainMenu(); });
    bind(_nextLevelButton, [this] { NextLevel(); });
}

// The flag says whether player 1 won. In PvP either value is a win for somebody and the text names
// the side; in the other modes false means the player lost.
void ResultView::ShowResultView(bool isPlayer1Turn, Enums::GameMode currentGameMode, int rewardAmount) {
    const bool pvp = currentGameMode == Enums::GameMode::PvP;
    if (auto* text = _resultText.Get()) {
        text->SetText(pvp ? GameTexts::GetPvPModeResultText(isPlayer1Turn)
                          : std::string(isPlayer1Turn ? GameTexts::WIN_TEXT : GameTexts::LOSE_TEXT));
        // Three cases: player 1's win has its own colour, player 2's win in PvP another, and a
        // loss to the computer the plain one.
        text->SetColor(isPlayer1Turn ? WIN_COLOR : pvp ? SECOND_PLAYER_COLOR : PLAIN_COLOR);
    }
    if (auto* reward = _rewardText.Get()) {
        reward->SetText(GameTexts::GetRewardText(rewardAmount));
        reward->GetGameObject().SetActive(rewardAmount > 0);
    }
    SetLineText(_lineText.Get(), DescribeLine(WinningCentres()));
    // The crystals are paid as the window opens.
    ClaimReward(rewardAmount);
    bool nextLevel = false;
    // The next level is offered only after a campaign win, and only if the GameManager says there
    // is one.
    if (currentGameMode == Enums::GameMode::Campaign && isPlayer1Turn)
        if (GameManager* gameManager = GameManager::Instance())
            nextLevel = gameManager->HasNextLevel();
    // In PvP the trophy shows whoever won; otherwise only the player's own win earns it.
    Open(currentGameMode, isPlayer1Turn || pvp, nextLevel);
}

void ResultView::OnDraw(Enums::GameMode gameMode) {
    if (auto* text = _resultText.Get()) {
        text->SetText(std::string(GameTexts::DRAW_TEXT));
        text->SetColor(PLAIN_COLOR);
    }
    // The window is reused, so a reward label left visible by an earlier win has to be hidden
    // here.
    if (auto* reward = _rewardText.Get())
        reward->GetGameObject().SetActive(false);
    SetLineText(_lineText.Get(), "No line of four, and no move left");
    ClaimReward(0);
    Open(gameMode, false, false);
}

// The steps depend on each other. The mode is stored before PlaceResultText reads it, the buttons
// are switched on or off before LayOutButtons collects the active ones, and the trophy is set
// before PlayEntrance decides whether to animate it.
void ResultView::Open(Enums::GameMode mode, bool trophy, bool showNextLevel) {
    _currentGameMode = mode;
    ShowWindow();
    PlaceResultText();
    if (auto* image = _trophy.Get())
        image->GetGameObject().SetActive(trophy);
    if (auto* button = _nextLevelButton.Get())
        button->GetGameObject().SetActive(showNextLevel);
    if (auto* button = _playAgainButton.Get())
        button->GetGameObject().SetActive(mode != Enums::GameMode::Tutorial);
    if (auto* button = _backToMainMenuButton.Get()) {
        button->GetGameObject().SetActive(true);
        // A campaign goes back to its levels, every other match to the menu.
        button->SetButtonText(mode == Enums::GameMode::Campaign ? "Levels" : "Menu");
    }
    LayOutButtons();
    PlayEntrance();
}

void ResultView::PlaceResultText() {
    auto* text = _resultText.Get();
    if (!text)
        return;
    auto& rect = engine::ui::RectTransform::Ensure(text->GetGameObject());
    const float y =
        _currentGameMode == Enums::GameMode::Tutorial ? _tutorialResultTextYPos : _normalResultTextYPos;
    // Only the height changes with the mode; the horizontal position stays as built.
    rect.SetAnchoredPosition({rect.AnchoredPosition().x, y});
}

// The shown buttons side by side, centred, in the order play again, next level, back; each as wide as
// it was built unless the row would then stick out of the sheet, when they share the sheet's width.
void ResultView::LayOutButtons() {
    // Each shown button is paired with its built width, not its current one. Starting from the
    // current width would shrink the buttons further each time the window opens.
    std::vector<std::pair<engine::ui::RectTransform*, float>> shown;
    for (auto [handle, width] :
         {std::pair{&_playAgainButton, _buttonWidths[0]}, std::pair{&_nextLevelButton, _buttonWidths[1]},
          std::pair{&_backToMainMenuButton, _buttonWidths[2]}})
        if (auto* button = handle->Get(); button && button->GetGameObject().ActiveSelf())
            shown.emplace_back(&engine::ui::RectTransform::Ensure(button->GetGameObject()), width);
    if (shown.empty())
        return;
    const float count = static_cast<float>(shown.size());
    // One gap fewer than there are buttons: three buttons have two gaps between them.
    float natural = BUTTONS_GAP * (count - 1);
    for (auto& [rect, width] : shown)
        natural += width;
    float room = natural;
    // The row never grows beyond its natural width; the panel, less a margin on both sides, can
    // only narrow it. Without a panel the built widths stand.
    if (auto* panel = _panel.Get())
        room = std::min(natural, panel->Size().x - 2 * BUTTONS_MARGIN);
    // Only the buttons shrink, the gaps keep their size. With three buttons 300 wide, a gap of 20
    // and room for 840, the natural row is 940, so the factor is (840 - 40) / (940 - 40), about
    // 0.89, and each button becomes about 267 wide.
    const float shrink = (room - BUTTONS_GAP * (count - 1)) / (natural - BUTTONS_GAP * (count - 1));
    // x runs along the left edges from half the row left of the centre; each button is placed by
    // its middle, hence the half width added below.
    float x = -room / 2;
    for (auto& [rect, builtWidth] : shown) {
        const float width = builtWidth * shrink;
        rect->SetSizeDelta({width, rect->SizeDelta().y});
        rect->SetAnchoredPosition({x + width / 2, rect->AnchoredPosition().y});
        x += width + BUTTONS_GAP;
    }
}

// Plays three overlapping movements: the panel slides in, the result text grows, then the trophy.
// Each one first stops its leftover tween and resets its start value, so reopening the window
// mid-animation begins cleanly.
void ResultView::PlayEntrance() {
    namespace tween = engine::tween;
    if (auto* panel = _panel.Get()) {
        tween::KillTweensOf(panel, false);
        panel->SetAnchoredPosition({panel->AnchoredPosition().x, PANEL_HIDDEN_Y});
        engine::ui::MoveAnchoredY(*panel, PANEL_REST_Y, ENTRANCE_SECONDS)->SetEase(tween::Ease::OutBack);
    }
    if (auto* text = _resultText.Get()) {
        auto& rect = engine::ui::RectTransform::Ensure(text->GetGameObject());
        tween::KillTweensOf(&rect, false);
        rect.GetGameObject().SetLocalScale({0.4f, 0.4f, 1});
        // The delay is 0.6 of the slide's duration, so the text starts to grow while the panel is
        // still moving and lands after it.
        engine::ui::Scale(rect, 1.0f, 0.45f)->SetDelay(ENTRANCE_SECONDS * 0.6f).SetEase(tween::Ease::OutBack);
    }
    // Starts later than the text, at 0.8 of the slide. A hidden trophy is left alone; Open has
    // already set whether it shows.
    if (auto* image = _trophy.Get(); image && image->GetGameObject().ActiveSelf()) {
        auto& rect = engine::ui::RectTransform::Ensure(image->GetGameObject());
        tween::KillTweensOf(&rect, false);
        rect.GetGameObject().SetLocalScale({0, 0, 1});
        engine::ui::Scale(rect, 1.0f, 0.5f)->SetDelay(ENTRANCE_SECONDS * 0.8f).SetEase(tween::Ease::OutBack);
    }
}

// IsOpen keeps taps made during the tutorial match itself from leaving it.
void ResultView::Update() {
    // In the tutorial the next tap anywhere leaves.
    if (IsOpen() && _currentGameMode == Enums::GameMode::Tutorial && engine::Input::GetMouseButtonUp(0))
        BackToMainMenu();
}

// A campaign level is reloaded through its own call and sends no event; the other modes report the
// replay and restart the game with the GameManager.
void ResultView::OnPlayAgain() {
    GameManager* gameManager = GameManager::Instance();
    if (_currentGameMode == Enums::GameMode::Campaign) {
        CloseWindow();
        if (gameManager)
            gameManager->ReloadCurrentCampaignLevel();
        return;
    }
    // The event is sent before RestartGame, so it describes the match that has just ended.
    if (gameManager && gameManager->CurrentMatchData())
        MatchAnalytics::SendPlayAgainEvent(*gameManager->CurrentMatchData());
    CloseWindow();
    if (gameManager)
        gameManager->RestartGame();
}

void ResultView::NextLevel() {
    CloseWindow();
    if (GameManager* gameManager = GameManager::Instance())
        gameManager->StartNextCampaignLevel();
}

// Also called by Update for a tap in the tutorial. The event goes out first, while the finished
// match's data is still at hand.
void ResultView::BackToMainMenu() {
    if (const GameManager* gameManager = GameManager::Instance();
        gameManager && gameManager->CurrentMatchData())
        MatchAnalytics::SendBackToMenuEvent(*gameManager->CurrentMatchData());
    CloseWindow();
    // After a campaign match the level list, with the level just won marked, takes over.
    if (LevelSelectionScreen* levels = LevelSelectionScreen::Instance();
        levels && _currentGameMode == Enums::GameMode::Campaign) {
        // The match screen is turned off here because this path returns without going through the
        // main menu. If there is no level screen, a campaign match goes to the menu like the rest.
        if (GameView* view = GameView::Instance())
            view->TurnOffScreen();
        levels->ShowLevelSelectionScreen();
        return;
    }
    if (IMainMenu* menu = IMainMenu::Of(GetWorld()))
        menu->BackToMainMenu();
}

} // namespace game
