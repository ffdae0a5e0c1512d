#pragma once
// "Match found": both nicknames, then the coin toss, then "<name> starts!" in the starting side's
// colour, then the match. The opponent's strength is drawn here (85 % Easy, 10 % Medium, 5 % Hard), its
// nickname and who starts by the match's settings. Leaving the screen (a lost connection) stops the
// nicknames' entrance, the coin and the announcement where they are, so no match starts behind the menu.
#include "engine/core/Handle.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/ControlGroup.h"
#include "engine/ui/Label.h"
#include "game/core/Enums.h"
#include "game/match/MatchData.h"
#include "game/online/DisconnectFromServerScreen.h"
#include "game/online/SpinningCoinAnimation.h"

#include <optional>

namespace game {

class MatchFoundScreen : public DisconnectFromServerScreen<MatchFoundScreen> {
public:
    // The time unit of the announcement: it grows in over one, settles over a fifth, stays one more.
    static constexpr float SHOW_PLAYER_STARTS_TEXT_ANIM_TIME = 1.0f;
    // The nicknames slide in before the coin is tossed.
    static constexpr float INTRO_TIME = 0.6f;

    // Draws the match (strength, nicknames, who starts), shows the nicknames and plays the entrance, which
    // tosses the coin.
    void TurnOnScreen() override;
    // Hides the coin and stops whatever of the toss and the announcement is still running.
    void TurnOffScreen() override;
    void BackToMainMenu() override;
    // The coin toss; the entrance calls it once the nicknames are on screen.
    void ShowCoinAnimation();

    // The strength of the opponent for a uniform draw r in [0, 1].
    static Enums::AIDifficulty DifficultyFor(float r);

    // Set by whoever builds the screen.
    struct Parts {
        engine::ui::Label* playerNicknameText = nullptr;
        engine::ui::Label* opponentNicknameText = nullptr;
        engine::ui::Label* playerXStartsText = nullptr;
        // Faded in with the entrance: the nicknames and what stands between them.
        engine::ui::ControlGroup* nicknamesGroup = nullptr;
        SpinningCoinAnimation* coinAnimation = nullptr;
    };
    void SetParts(const Parts& parts);

    const std::optional<MatchData>& CurrentMatchData() const { return _currentMatchData; }
    SpinningCoinAnimation* Coin() const { return _coinAnimation.Get(); }

protected:
    void OnDestroy() override;

private:
    void ShowPlayerStartText();
    void StartMatch();
    void StopSequences();

    engine::Handle<engine::ui::Label> _playerNicknameText;
    engine::Handle<engine::ui::Label> _opponentNicknameText;
    engine::Handle<engine::ui::Label> _playerXStartsText;
    engine::Handle<engine::ui::ControlGroup> _nicknamesGroup;
    engine::Handle<SpinningCoinAnimation> _coinAnimation;
    std::optional<MatchData> _currentMatchData;
    engine::tween::SequencePtr _introSequence;
    engine::tween::SequencePtr _startTextSequence;
};

} // namespace game
