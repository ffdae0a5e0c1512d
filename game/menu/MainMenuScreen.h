#pragma once
// The hub of the game scene: the campaign, the offline modes, the ranked match and the tutorial, the
// daily rewards, the leaderboards, the settings and the token skins; the player's ranking position; one
// pending action run the next time the menu turns on; and, on the way back from a match, the rate-us
// question when the profile says it is time.
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/shell/IMainMenu.h"
#include "game/shell/Screen.h"

#include <functional>
#include <string>

namespace game {

class MainMenuScreen : public Screen<MainMenuScreen>, public IMainMenu {
public:
    using Action = std::function<void()>;

    // Turns on (when off), then runs the pending action once, even when the menu was already on.
    void TurnOnScreen() override;
    void TurnOffScreen() override { Screen<MainMenuScreen>::TurnOffScreen(); }
    // Replaces the pending action (none clears it).
    void RegisterMainMenuAction(Action callback);
    bool HasMainMenuAction() const { return static_cast<bool>(_onMainMenuOpened); }
    // The way back from a match: the rate-us question first when it is due, then the menu.
    void BackToMainMenu() override;
    // "-" for 0 and below, otherwise the position with its thousands apart ("12 345").
    void RefreshPlayerRankingPosition(int position);
    // The nickname popup; `onFinish` (may be empty) runs once the service has taken the nickname.
    void ShowEnterNicknamePopup(Action onFinish) override;
    void OnBack() override { TurnOffScreen(); }

    // Set by whoever builds the menu.
    struct Parts {
        engine::ui::Button* campaignButton = nullptr;
        engine::ui::Button* offlineGameButton = nullptr;
        engine::ui::Button* rankedModeButton = nullptr;
        engine::ui::Button* tutorialButton = nullptr;
        engine::ui::Button* dailyLoginButton = nullptr;
        engine::ui::Button* rankingButton = nullptr;
        engine::ui::Label* rankingPositionText = nullptr;
        engine::ui::Button* settingsButton = nullptr;
        engine::ui::Button* tokensButton = nullptr;
    };
    void SetParts(const Parts& parts);
    // Tints the daily rewards button: white with a connection, dimmed without one.
    void RefreshDailyLoginButton(bool internetConnectionAvailable);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void RegisterButtons();
    void ShowLevelSelectionScreen();
    void ShowTutorialScreen();
    void ShowOfflineGamesScreen();
    // Online features: refused with "No internet connection" while offline; the ranked match and the
    // leaderboards ask for a nickname first when the profile has none. Until the game knows whether it
    // is online and who is signed in (start-up, a login in flight), a tap waits for that behind the
    // loading spinner, then decides.
    void WhenOnlineAnswerIsKnown(void (MainMenuScreen::*decide)());
    void PlayRankedMatch();
    void DecideRankedMatch();
    void ShowRankedMatchSearching();
    void TryShowRankingWindow();
    void DecideRankingWindow();
    void ShowRankingWindow();
    void TryShowDailyLoginWindow();
    void DecideDailyLoginWindow();
    static bool IsOffline();
    static void ShowNoInternetPopup();
    void ShowSettings();
    void ShowTokensSelectionScreen();
    void ShowRateUsQuestion();
    // The rate-us answers: "Yes" opens the game's store page and never asks again; "No" only says so.
    static void OpenGooglePlayStore();
    static void OnCancel();

    engine::Handle<engine::ui::Button> _campaignButton;
    engine::Handle<engine::ui::Button> _offlineGameButton;
    engine::Handle<engine::ui::Button> _rankedModeButton;
    engine::Handle<engine::ui::Button> _tutorialButton;
    engine::Handle<engine::ui::Button> _dailyLoginButton;
    engine::Handle<engine::ui::Button> _rankingButton;
    engine::Handle<engine::ui::Label> _rankingPositionText;
    engine::Handle<engine::ui::Button> _settingsButton;
    engine::Handle<engine::ui::Button> _tokensButton;
    Action _onMainMenuOpened;
    engine::Subscription _onGameStarted;
    engine::Subscription _onConnectionChanged;
    engine::Subscription _onRankingPositionRefreshed;
};

} // namespace game
