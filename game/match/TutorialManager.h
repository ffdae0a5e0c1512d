#pragma once
// The guided first match. Four explanatory steps show a line of four in each direction (a tap moves
// on), then a short match of mode Tutorial in which the opponent's moves are scripted and the player may
// only use the arrow or the cells that the step highlights, until the player's sixth token completes a
// diagonal. The window shows the step's caption over the board and, while the player may not move,
// a blocker that keeps every touch from the board. The script is data (assets/Tutorial.json).
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/core/Enums.h"
#include "game/match/TutorialScript.h"
#include "game/match/TutorialStepAvailableMovesDictionary.h"
#include "game/shell/WindowBehaviour.h"

#include <array>
#include <memory>
#include <optional>

namespace game {

class TutorialManager : public WindowBehaviour<TutorialManager> {
public:
    // A step was shown (every step once, the last included).
    engine::Event<Enums::TutorialStep> OnTutorialStepShown;
    engine::Event<> OnTutorialSkipped;
    engine::Event<> OnTutorialFinished;

    // The guide stands over the match rather than in front of it: Escape reaches the match's own back
    // button, as before the guide came up.
    bool HoldsBackKey() const override { return false; }

    struct Parts {
        engine::ui::Button* skipTutorialButton = nullptr;
        engine::ui::Label* tutorialStepDescText = nullptr;
        engine::ui::Label* tapToContinueText = nullptr;
        engine::ui::Image* uiBlocker = nullptr;
        // Scene objects put over the arrow and the first cell the player may use (optional).
        std::array<engine::GameObject*, 2> markers{};
    };
    void SetParts(const Parts& parts);
    // The script to play instead of assets/Tutorial.json (tests).
    void SetScript(TutorialScript script) { _script = std::move(script); }

    void StartTutorial();
    void SkipTutorial();

    Enums::TutorialStep CurrentTutorialStep() const { return _currentTutorialStep; }
    bool IsTutorialActive() const { return _tutorialIsActive; }
    const TutorialStepAvailableMovesDictionary& AvailableMoves() const { return _tutorialStepAvailableMoves; }

    static constexpr float TEXT_CHANGE_TIME = 0.5f;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool PrepareScript();
    void ShowTutorialStep(Enums::TutorialStep step);
    void ShowNextStep();
    void ManageTutorialAction(Enums::TutorialStep previous, Enums::TutorialStep step);
    void ClearStepTokens(Enums::TutorialStep step);
    void ShowDemonstrationLine(Enums::TutorialStep step);
    void MakeBotMove(Enums::TutorialStep step);
    void ShowTutorialText(Enums::TutorialStep step);
    void Highlight(Enums::TutorialStep step, bool state);
    void ShowMarkers(Enums::TutorialStep step);
    void TryToShowNextTutorialStep(Enums::TurnType turnType);
    void OnTokenDropped();
    void TurnOffTutorial();

    engine::Handle<engine::ui::Button> _skipTutorialButton;
    engine::Handle<engine::ui::Label> _tutorialStepDescText;
    engine::Handle<engine::ui::Label> _tapToContinueText;
    engine::Handle<engine::ui::Image> _uiBlocker;
    std::array<engine::Handle<engine::GameObject>, 2> _markers;
    std::optional<TutorialScript> _script;
    TutorialStepAvailableMovesDictionary _tutorialStepAvailableMoves;
    bool _resolved = false;
    Enums::TutorialStep _currentTutorialStep = Enums::TutorialStep::Step1ShowGameGoal;
    bool _tutorialIsActive = false;
    std::shared_ptr<engine::tween::Sequence> _textSequence;
    engine::Subscription _onTurnSwitched;
    engine::Subscription _onTokenDropped;
};

} // namespace game
