#pragma once
// The mode selection for matches on one device: two players taking turns, or the computer at one of
// three difficulties. In both the player moves first.
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "game/core/Enums.h"
#include "game/shell/Screen.h"

#include <array>

namespace game {

class MatchData;

class OfflineGamesScreen : public Screen<OfflineGamesScreen> {
public:
    void OnBack() override { TurnOffScreen(); }

    // Set by whoever builds the screen: button i plays against difficulty i (Easy, Medium, Hard).
    struct Parts {
        engine::ui::Button* backButton = nullptr;
        engine::ui::Button* pvpModeButton = nullptr;
        std::array<engine::ui::Button*, 3> difficultyButtons{};
    };
    void SetParts(const Parts& parts);

protected:
    void Start() override;

private:
    void PlayWithBot(Enums::AIDifficulty difficulty);
    void PlayWithFriend();
    void BackToMenu();
    void Play(const MatchData& matchData);

    engine::Handle<engine::ui::Button> _backButton;
    engine::Handle<engine::ui::Button> _pvpModeButton;
    std::array<engine::Handle<engine::ui::Button>, 3> _difficultyButtons;
};

} // namespace game
