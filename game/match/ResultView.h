#pragma once
// The window that ends every match but a ranked one: the outcome ("You Won!", "Player 2 Wins!",
// "Draw!"), the crystals won (paid as the window opens) and the next step: play again, the next
// campaign level, or back. It rises from the bottom of the screen over the match, so the winning line
// stays in sight above it.
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Enums.h"
#include "game/shell/ButtonWithText.h"
#include "game/shell/WindowBehaviour.h"

#include <array>
#include <string>
#include <vector>

namespace game {

class ResultView : public WindowBehaviour<ResultView> {
public:
    // A decided match; `isPlayer1Turn`: the first player (the human against the computer) won.
    void ShowResultView(bool isPlayer1Turn, Enums::GameMode currentGameMode, int rewardAmount);
    void OnDraw(Enums::GameMode gameMode);

    // Set by whoever builds the window.
    struct Parts {
        engine::ui::Label* resultText = nullptr;
        engine::ui::Label* rewardText = nullptr;
        // Says how the match was decided ("Four in a column", "No move left").
        engine::ui::Label* lineText = nullptr;
        ButtonWithText* playAgainButton = nullptr;
        ButtonWithText* backToMainMenuButton = nullptr;
        ButtonWithText* nextLevelButton = nullptr;
        // The sheet that slides in, and the trophy shown over a win.
        engine::ui::RectTransform* panel = nullptr;
        engine::ui::Image* trophy = nullptr;
        float tutorialResultTextYPos = 0;
    };
    void SetParts(const Parts& parts);

    Enums::GameMode CurrentGameMode() const { return _currentGameMode; }
    // Where the sheet rests when open, in its parent's space.
    static constexpr float PANEL_REST_Y = -690;
    static constexpr float PANEL_HIDDEN_Y = -1400;
    static constexpr float ENTRANCE_SECONDS = 0.55f;
    // Between the buttons, and between them and the sheet's sides.
    static constexpr float BUTTONS_GAP = 30;
    static constexpr float BUTTONS_MARGIN = 50;

    // "Four in a row", "Four in a column" or "Four on a diagonal" for the winning tokens' centres (any
    // order); empty when they are not four in a line.
    static std::string DescribeLine(const std::vector<engine::Vec2>& centres);

    void OnPlayAgain();
    void NextLevel();
    void BackToMainMenu();

protected:
    void Start() override;
    void Update() override;

private:
    void Open(Enums::GameMode mode, bool playerWon, bool showNextLevel);
    void PlaceResultText();
    void PlayEntrance();
    void LayOutButtons();

    engine::Handle<engine::ui::Label> _resultText;
    engine::Handle<engine::ui::Label> _rewardText;
    engine::Handle<engine::ui::Label> _lineText;
    engine::Handle<ButtonWithText> _playAgainButton;
    engine::Handle<ButtonWithText> _backToMainMenuButton;
    engine::Handle<ButtonWithText> _nextLevelButton;
    engine::Handle<engine::ui::RectTransform> _panel;
    engine::Handle<engine::ui::Image> _trophy;
    float _tutorialResultTextYPos = 0;
    float _normalResultTextYPos = 0;
    std::array<float, 3> _buttonWidths{};
    Enums::GameMode _currentGameMode = Enums::GameMode::PvP;
};

} // namespace game
