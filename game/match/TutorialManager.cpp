/*
 * Walks the player through the tutorial one step at a time. StartTutorial resolves the script into
 * live arrows and cells, shows the first step, starts the match and subscribes to its turn
 * switches and landings. Taps move the explanatory steps on, and the match's events move the later
 * ones. Each change of step goes through ShowTutorialStep, which brings tokens, caption,
 * highlight, markers and blocker into line with _currentTutorialStep. Finishing and skipping both
 * end in TurnOffTutorial, which drops the subscriptions.
 */
#include "game/match/TutorialManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/ui/UiTweens.h"
#include "game/core/Constants.h"
#include "game/core/GameTexts.h"
#include "game/match/GameManager.h"
#include "game/match/GameView.h"
#include "game/match/GameboardManager.h"
#include "game/match/MatchData.h"
#include "game/match/PooledObject.h"
#include "game/match/Token.h"
#include "game/services/EventsManager.h"
#include "game/shell/ButtonExtensions.h"
#include "game/shell/IMainMenu.h"

namespace game {

using AnalyticsEvents::EventsManager;
using Enums::TutorialStep;

namespace {

int Index(TutorialStep step) {
    return static_cast<int>(step);
}

TutorialStep StepAt(int index) {
    return static_cast<TutorialStep>(index);
}

// The player may touch the board only on the player's steps.
bool IsPlayerStep(TutorialStep step) {
    return TutorialScript::IsPlayerStep(step);
}

} // namespace

void TutorialManager::SetParts(const Parts& parts) {
    _skipTutorialButton = parts.skipTutorialButton;
    _tutorialStepDescText = parts.tutorialStepDescText;
    _tapToContinueText = parts.tapToContinueText;
    _uiBlocker = parts.uiBlocker;
    for (std::size_t i = 0; i < _markers.size(); ++i)
        _markers[i] = parts.markers[i];
}

void TutorialManager::Start() {
    // A second instance must not put its own handler on the skip button.
    if (IsDuplicate())
        return;
    if (auto* skip = _skipTutorialButton.Get())
        ButtonExtensions::RegisterButton(*skip, [this] { SkipTutorial(); });
}

void TutorialManager::OnDestroy() {
    // Both handlers capture this, so they are released before the object goes.
    _onTurnSwitched.Reset();
    _onTokenDropped.Reset();
    if (_textSequence)
        _textSequence->Kill();
    WindowBehaviour<TutorialManager>::OnDestroy();
}

// Resolves the script against the board once and keeps the result. A failure leaves _resolved
// false, so a later call tries again. A script given through SetScript is used in place of the
// file, but only if it is set before the first success.
bool TutorialManager::PrepareScript() {
    if (_resolved)
        return true;
    GameboardManager* board = GameboardManager::Instance();
    if (!board)
        return false;
    const FieldGrid& grid = board->Fields2DArray();
    if (!_script)
        _script = TutorialScript::Load("Tutorial.json", grid.GetRowsCount(), grid.GetColumnsCount());
    if (!_script)
        return false;
    _tutorialStepAvailableMoves = {};
    for (const TutorialScript::Entry& entry : _script->entries) {
        TutorialStepAvailableMove move;
        // An entry with no arrow move, or none that matches an available arrow, keeps an empty
        // handle, which Highlight and ShowMarkers pass over. An arrow matches only if both its
        // type and its line index agree.
        if (const auto wanted = _script->ArrowMove(entry, grid.GetRowsCount(), grid.GetColumnsCount()))
            for (Arrow* arrow : board->AvailableMoves())
                if (arrow && arrow->ArrowType() == wanted->arrowType &&
                    arrow->LineIndex() == wanted->GetLineIndex())
                    move.arrow = arrow;
        for (const Coords& cell : entry.fields)
            move.fields.emplace_back(grid.At(cell.x, cell.y));
        _tutorialStepAvailableMoves.Set(entry.step, std::move(move));
    }
    if (auto* prompt = _tapToContinueText.Get(); prompt && !_script->tapToContinue.empty())
        prompt->SetText(_script->tapToContinue);
    _resolved = true;
    return true;
}

void TutorialManager::StartTutorial() {
    if (!PrepareScript()) {
        engine::Log::Error("[TutorialManager] the tutorial cannot start without its script");
        return;
    }
    ShowTutorialStep(_currentTutorialStep);
    if (IMainMenu* menu = IMainMenu::Of(GetWorld()))
        menu->TurnOffScreen();
    GameManager* gameManager = GameManager::Instance();
    if (gameManager)
        gameManager->StartGame(MatchData(Enums::GameMode::Tutorial, Enums::AIDifficulty::None));
    // Set even without a GameManager, so taps can still move the explanatory steps on.
    _tutorialIsActive = true;
    if (!gameManager)
        return;
    // The match's first turn switch (to the opponent) has happened inside StartGame, unseen.
    _onTurnSwitched = gameManager->OnTurnSwitched.Subscribe(
        [this](Enums::TurnType turnType) { TryToShowNextTutorialStep(turnType); });
    if (GameboardManager* board = gameManager->GetGameboardManager())
        _onTokenDropped = board->OnTokenDropped.Subscribe([this] { OnTokenDropped(); });
}

void TutorialManager::Update() {
    if (!IsOpen() || !_tutorialIsActive)
        return;
    // A release during step 4 still counts and opens step 5; from there on taps no longer advance
    // anything.
    if (Index(_currentTutorialStep) <= Index(TutorialStep::Step4GameGoalDiagonally) &&
        engine::Input::GetMouseButtonUp(0))
        ShowNextStep();
}

void TutorialManager::ShowNextStep() {
    if (_currentTutorialStep != TutorialStep::Step17TutorialFinished)
        ShowTutorialStep(StepAt(Index(_currentTutorialStep) + 1));
}

// The order matters. The old step's highlight is taken off while its number is still known, and
// _currentTutorialStep changes before ManageTutorialAction, so that a turn switch raised by the
// scripted move would count on from the new step.
void TutorialManager::ShowTutorialStep(TutorialStep step) {
    const TutorialStep previous = _currentTutorialStep;
    Highlight(previous, false);
    _currentTutorialStep = step;
    ShowWindow();
    ManageTutorialAction(previous, step);
    ShowTutorialText(step);
    Highlight(step, true);
    ShowMarkers(step);
    // The blocker catches touches on every step that is not the player's, and lets them through to
    // the board on those that are.
    if (auto* blocker = _uiBlocker.Get())
        blocker->SetRaycastTarget(!IsPlayerStep(step));
    EventsManager::SendShowTutorialStepEvent(step);
    OnTutorialStepShown(step);
    // The finish is announced before the shutdown, so listeners of OnTutorialFinished still see
    // IsTutorialActive as true.
    if (step == TutorialStep::Step17TutorialFinished) {
        EventsManager::SendTutorialFinishedEvent();
        OnTutorialFinished();
        TurnOffTutorial();
    }
}

// A demonstration replaces the line of the step before it. Step 5 clears the last demonstration so
// the match begins without it; later opponent steps clear nothing, because the tokens on the board
// then belong to the match. On the player's steps nothing is done here.
void TutorialManager::ManageTutorialAction(TutorialStep previous, TutorialStep step) {
    if (TutorialScript::IsDemonstrationStep(step)) {
        ClearStepTokens(previous);
        ShowDemonstrationLine(step);
    } else if (step == TutorialStep::Step5BotPutsOnField1) {
        ClearStepTokens(previous);
        MakeBotMove(step);
    } else if (TutorialScript::IsOpponentStep(step)) {
        MakeBotMove(step);
    }
}

void TutorialManager::ClearStepTokens(TutorialStep step) {
    if (const TutorialStepAvailableMove* move = _tutorialStepAvailableMoves.Find(step))
        for (const auto& field : move->fields)
            if (Field* f = field.Get())
                f->ResetField();
}

void TutorialManager::ShowDemonstrationLine(TutorialStep step) {
    GameboardManager* board = GameboardManager::Instance();
    const TutorialStepAvailableMove* move = _tutorialStepAvailableMoves.Find(step);
    if (!board || !move)
        return;
    for (const auto& field : move->fields)
        if (Field* f = field.Get())
            PooledObject::GetPooledInstance<Token>(board->TokenTemplate())
                .InitForCampaign(Enums::TokenOwner::Player, *f);
}

void TutorialManager::MakeBotMove(TutorialStep step) {
    const TutorialStepAvailableMove* move = _tutorialStepAvailableMoves.Find(step);
    if (!move || move->fields.empty())
        return;
    // Only the first cell of the entry is played; further ones would merely be highlighted.
    if (Field* field = move->fields.front().Get())
        field->BotClick();
}

void TutorialManager::ShowTutorialText(TutorialStep step) {
    // A quick change of step can arrive in mid-fade; the old sequence must end, or it would go on
    // setting the alpha and could put back its own text.
    if (_textSequence)
        _textSequence->Kill();
    engine::ui::Label* caption = _tutorialStepDescText.Get();
    engine::ui::Label* prompt = _tapToContinueText.Get();
    if (prompt)
        prompt->GetGameObject().SetActive(Index(step) <= Index(TutorialStep::Step4GameGoalDiagonally));
    const std::string_view* text = GameTexts::TUTORIAL_TEXTS.Find(step);
    if (!caption)
        return;
    // The text is swapped while invisible: 0.5 s of fading out, the new caption, then 0.5 s of
    // fading in, one second in all. The prompt fades alongside through Join.
    _textSequence = engine::tween::Sequence::Create();
    _textSequence->Append(engine::ui::Fade(*caption, 0, TEXT_CHANGE_TIME));
    if (prompt)
        _textSequence->Join(engine::ui::Fade(*prompt, 0, TEXT_CHANGE_TIME));
    // With no text for the step the caption is emptied at once and only the fade-out is left to
    // run.
    if (!text) {
        caption->SetText("");
        return;
    }
    const std::string next(*text);
    _textSequence->AppendCallback([caption, next] { caption->SetText(next); });
    _textSequence->Append(engine::ui::Fade(*caption, 1, TEXT_CHANGE_TIME));
    if (prompt)
        _textSequence->Join(engine::ui::Fade(*prompt, 1, TEXT_CHANGE_TIME));
}

void TutorialManager::Highlight(TutorialStep step, bool state) {
    const TutorialStepAvailableMove* move = _tutorialStepAvailableMoves.Find(step);
    if (!move)
        return;
    if (Arrow* arrow = move->arrow.Get())
        arrow->HighlightOnTutorial(state);
    for (const auto& field : move->fields)
        if (Field* f = field.Get())
            f->HighlightOnTutorial(state);
}

void TutorialManager::ShowMarkers(TutorialStep step) {
    // A step that is not the player's gives a null move and so two null targets, which hides both
    // markers.
    const TutorialStepAvailableMove* move =
        IsPlayerStep(step) ? _tutorialStepAvailableMoves.Find(step) : nullptr;
    // Slot 0 is the arrow and slot 1 the first cell, in the same order as _markers.
    const engine::GameObject* targets[2] = {move && move->arrow.Get() ? &move->arrow.Get()->GetGameObject()
                                                                      : nullptr,
                                            move && !move->fields.empty() && move->fields.front().Get()
                                                ? &move->fields.front().Get()->GetGameObject()
                                                : nullptr};
    for (std::size_t i = 0; i < _markers.size(); ++i)
        if (engine::GameObject* marker = _markers[i].Get()) {
            marker->SetActive(targets[i] != nullptr);
            if (targets[i])
                marker->SetPosition(targets[i]->Position());
        }
}

void TutorialManager::TryToShowNextTutorialStep(Enums::TurnType) {
    if (!_tutorialIsActive)
        return;
    // Switches count from step 2 to step 16: one during step 5 shows step 6, one during step 16
    // shows step 17, and one during step 1 is ignored.
    const int current = Index(_currentTutorialStep);
    if (current >= Index(TutorialStep::Step2GameGoalVertically) &&
        current <= Index(TutorialStep::Step16PlayerFinishesMatchOnField12))
        ShowNextStep();
}

// Each landing hides the markers and closes the window, until ShowTutorialStep opens it again for
// the next step. A landing in step 16 finishes the tutorial directly, with no need of a turn
// switch.
void TutorialManager::OnTokenDropped() {
    if (_tutorialIsActive && _currentTutorialStep == TutorialStep::Step16PlayerFinishesMatchOnField12)
        ShowTutorialStep(TutorialStep::Step17TutorialFinished);
    ShowMarkers(TutorialStep::Step17TutorialFinished);
    CloseWindow();
}

void TutorialManager::SkipTutorial() {
    // All steps are walked, not just the current one, since tokens of earlier steps are still
    // lying in their cells.
    for (const auto& [step, move] : _tutorialStepAvailableMoves) {
        if (Arrow* arrow = move.arrow.Get())
            arrow->HighlightOnTutorial(false);
        for (const auto& field : move.fields)
            if (Field* f = field.Get()) {
                f->HighlightOnTutorial(false);
                f->ResetField();
            }
    }
    // Assigned directly, because going through ShowTutorialStep would also report the tutorial as
    // finished.
    _currentTutorialStep = TutorialStep::Step17TutorialFinished;
    ShowMarkers(_currentTutorialStep);
    EventsManager::SendTutorialSkippedEvent();
    OnTutorialSkipped();
    if (IMainMenu* menu = IMainMenu::Of(GetWorld()))
        menu->TurnOnScreen();
    if (GameView* view = GameView::Instance())
        view->TurnOffScreen();
    TurnOffTutorial();
}

void TutorialManager::TurnOffTutorial() {
    _tutorialIsActive = false;
    // Without these resets, the turns and landings of later matches would still reach the handlers
    // here.
    _onTurnSwitched.Reset();
    _onTokenDropped.Reset();
    CloseWindow();
}

} // namespace game
