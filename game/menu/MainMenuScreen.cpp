/*
 * Leads from the main menu to the game's other screens and windows, and keeps the ranking position
 * and the daily button's look current through events. Screens are entered after OnBack, while
 * windows open over the menu. Buttons that need the network first wait until the online answer is
 * known, then a matching Decide method opens the target, asks for a nickname or reports that there
 * is no connection. One stored action can wait for the menu's next opening.
 */
#include "game/menu/MainMenuScreen.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "game/core/Config.h"
#include "game/core/Constants.h"
#include "game/core/GameTexts.h"
#include "game/core/NumericExtensions.h"
#include "game/match/GameManager.h"
#include "game/match/LevelSelectionScreen.h"
#include "game/match/TutorialScreen.h"
#include "game/menu/DailyLoginWindow.h"
#include "game/menu/OfflineGamesScreen.h"
#include "game/menu/SettingsWindow.h"
#include "game/menu/TokensSelectionScreen.h"
#include "game/online/LeaderboardsWindow.h"
#include "game/online/OnlineAnswer.h"
#include "game/online/PlayFabManager.h"
#include "game/online/PlayFabNicknameEnterWindow.h"
#include "game/online/SearchingRankGameScreen.h"
#include "game/profile/PlayerManager.h"
#include "game/services/EventsManager.h"
#include "game/services/InternetConnectionManager.h"
#include "game/shell/ButtonExtensions.h"
#include "game/shell/Message.h"
#include "game/shell/OKPopupWindow.h"
#include "game/shell/YesNoPopupWindow.h"

namespace game {

// Call this before Awake, which already dims the daily button, and before Start, which binds the
// others. A part left null is skipped later.
void MainMenuScreen::SetParts(const Parts& parts) {
    _campaignButton = parts.campaignButton;
    _offlineGameButton = parts.offlineGameButton;
    _rankedModeButton = parts.rankedModeButton;
    _tutorialButton = parts.tutorialButton;
    _dailyLoginButton = parts.dailyLoginButton;
    _rankingButton = parts.rankingButton;
    _rankingPositionText = parts.rankingPositionText;
    _settingsButton = parts.settingsButton;
    _tokensButton = parts.tokensButton;
}

void MainMenuScreen::Awake() {
    Screen<MainMenuScreen>::Awake();
    if (IsDuplicate())
        return;
    // No connectivity result exists yet: the daily rewards start dimmed.
    RefreshDailyLoginButton(false);
}

void MainMenuScreen::Start() {
    if (IsDuplicate())
        return;
    RegisterButtons();
    // Zero stands for no known position, so the label shows a dash until the online manager
    // reports one.
    RefreshPlayerRankingPosition(0);
    // Off while any match is shown, however it was started (the tutorial starts one by itself).
    if (GameManager* game = GameManager::Instance())
        _onGameStarted = game->OnGameStarted.Subscribe([this](const MatchData&) { TurnOffScreen(); });
    if (InternetConnectionManager* connection = InternetConnectionManager::Instance(GetWorld()))
        _onConnectionChanged = connection->OnInternetConnectionStatusChanged.Subscribe(
            [this](bool online) { RefreshDailyLoginButton(online); });
    if (PlayFabManager* online = PlayFabManager::Instance(GetWorld()))
        _onRankingPositionRefreshed = online->OnPlayerRankingPositionRefreshed.Subscribe(
            [this](int position) { RefreshPlayerRankingPosition(position); });
}

// The callbacks hold a bare this, so the subscriptions are released before the base class tears
// the screen down.
void MainMenuScreen::OnDestroy() {
    _onGameStarted.Reset();
    _onConnectionChanged.Reset();
    _onRankingPositionRefreshed.Reset();
    Screen<MainMenuScreen>::OnDestroy();
}

void MainMenuScreen::RegisterButtons() {
    // A button that was not set is passed over, so the menu also works with some of them absent.
    auto bind = [](engine::Handle<engine::ui::Button>& button, Action action) {
        if (auto* b = button.Get())
            ButtonExtensions::RegisterButton(*b, std::move(action));
    };
    bind(_campaignButton, [this] { ShowLevelSelectionScreen(); });
    bind(_offlineGameButton, [this] { ShowOfflineGamesScreen(); });
    bind(_rankedModeButton, [this] { PlayRankedMatch(); });
    bind(_tutorialButton, [this] { ShowTutorialScreen(); });
    bind(_dailyLoginButton, [this] { TryShowDailyLoginWindow(); });
    bind(_rankingButton, [this] { TryShowRankingWindow(); });
    bind(_settingsButton, [this] { ShowSettings(); });
    bind(_tokensButton, [this] { ShowTokensSelectionScreen(); });
}

void MainMenuScreen::TurnOnScreen() {
    // The base turns the screen on first, so the waiting action already finds the menu active.
    Screen<MainMenuScreen>::TurnOnScreen();
    // Taken out before it runs: the action may register the next one.
    if (Action action = std::exchange(_onMainMenuOpened, nullptr))
        action();
}

// There is one slot: a new action replaces the one waiting, and null clears it. The action runs
// once, at the next TurnOnScreen.
void MainMenuScreen::RegisterMainMenuAction(Action callback) {
    _onMainMenuOpened = std::move(callback);
}

// The question comes before the screen is turned on, because turning it on may run the waiting
// action and open another window.
void MainMenuScreen::BackToMainMenu() {
    ShowRateUsQuestion();
    TurnOnScreen();
}

// Zero and below give "-", while a real position is written with its thousands apart.
void MainMenuScreen::RefreshPlayerRankingPosition(int position) {
    if (auto* label = _rankingPositionText.Get())
        label->SetText(position <= 0 ? std::string("-")
                                     : NumericExtensions::ConvertToThousandsFormat(position));
}

// Only the image's colour changes. The button keeps answering, and a press without a connection
// ends in the no internet popup.
void MainMenuScreen::RefreshDailyLoginButton(bool internetConnectionAvailable) {
    auto* button = _dailyLoginButton.Get();
    if (!button)
        return;
    if (auto* image = button->GetComponent<engine::ui::Image>())
        image->SetColor(internetConnectionAvailable ? Constants::WHITE : Constants::DISABLED);
}

void MainMenuScreen::ShowLevelSelectionScreen() {
    OnBack();
    if (LevelSelectionScreen* levels = LevelSelectionScreen::Instance())
        levels->ShowLevelSelectionScreen();
}

bool MainMenuScreen::IsOffline() {
    return !InternetConnectionManager::IsOnline();
}

void MainMenuScreen::ShowNoInternetPopup() {
    if (OKPopupWindow* popup = OKPopupWindow::Instance())
        popup->ShowPopup(Message("", std::string(GameTexts::NO_INTERNET_POPUP_BODY), "OK"));
}

// The caller's next step becomes the popup's confirmation action, so it runs only if the player
// confirms. Without a popup the step is dropped and nothing opens.
void MainMenuScreen::ShowEnterNicknamePopup(Action onFinish) {
    PlayFabNicknameEnterWindow* popup = PlayFabNicknameEnterWindow::Instance();
    if (!popup)
        return;
    Message message("", std::string(GameTexts::ENTER_NICKNAME_POPUP_BODY),
                    std::string(GameTexts::CONFIRM_BUTTON_TEXT));
    message.AddConfirmationAction(std::move(onFinish));
    popup->ShowPopup(std::move(message));
}

// The answer may arrive well after the tap, so the decision is passed as a member pointer and run
// only if the menu still exists and is still in front.
void MainMenuScreen::WhenOnlineAnswerIsKnown(void (MainMenuScreen::*decide)()) {
    engine::Handle<MainMenuScreen> self(this);
    OnlineAnswer::WhenKnown([self, decide] {
        // A screen that took over meanwhile (the tutorial starting by itself) keeps the front.
        if (self && self->IsScreenActive())
            (self.Get()->*decide)();
    });
}

void MainMenuScreen::PlayRankedMatch() {
    WhenOnlineAnswerIsKnown(&MainMenuScreen::DecideRankedMatch);
}

// Runs once the online answer is known, so the offline test here does not judge a connection that
// is still being checked.
void MainMenuScreen::DecideRankedMatch() {
    if (IsOffline()) {
        ShowNoInternetPopup();
        return;
    }
    PlayerManager* players = PlayerManager::Instance();
    // A missing player manager counts as having no nickname, and the search then starts from the
    // popup's confirmation.
    if (players && players->HasPlayFabNickname())
        ShowRankedMatchSearching();
    else
        ShowEnterNicknamePopup([this] { ShowRankedMatchSearching(); });
    // Sent for any tap that got past the offline check, even if the player then leaves the
    // nickname popup.
    AnalyticsEvents::EventsManager::SendClickRankingGameEvent();
}

void MainMenuScreen::ShowRankedMatchSearching() {
    OnBack();
    if (SearchingRankGameScreen* search = SearchingRankGameScreen::Instance())
        search->TurnOnScreen();
}

void MainMenuScreen::TryShowRankingWindow() {
    WhenOnlineAnswerIsKnown(&MainMenuScreen::DecideRankingWindow);
}

void MainMenuScreen::DecideRankingWindow() {
    if (IsOffline()) {
        ShowNoInternetPopup();
        return;
    }
    PlayerManager* players = PlayerManager::Instance();
    // The same gate as for ranked matches: the leaderboard opens directly with a nickname,
    // otherwise after one is confirmed.
    if (players && players->HasPlayFabNickname())
        ShowRankingWindow();
    else
        ShowEnterNicknamePopup([this] { ShowRankingWindow(); });
}

void MainMenuScreen::ShowRankingWindow() {
    if (LeaderboardsWindow* window = LeaderboardsWindow::Instance())
        window->ShowWindow();
    // Sent from here and not from the decision, so a player who leaves the nickname popup is not
    // counted as having viewed the ranking.
    AnalyticsEvents::EventsManager::SendRankingPopUpViewedEvent();
}

void MainMenuScreen::TryShowDailyLoginWindow() {
    WhenOnlineAnswerIsKnown(&MainMenuScreen::DecideDailyLoginWindow);
}

// Needs a connection but no nickname, unlike the two ranked decisions.
void MainMenuScreen::DecideDailyLoginWindow() {
    if (IsOffline()) {
        ShowNoInternetPopup();
        return;
    }
    // ShowDailyRewardWindow is used instead of a bare ShowWindow because it also looks up the
    // waiting reward and fills the tiles.
    if (DailyLoginWindow* window = DailyLoginWindow::Instance())
        window->ShowDailyRewardWindow();
    // Belongs to the button's path only: a window that opens by itself does not pass through here.
    AnalyticsEvents::EventsManager::SendDailyPopUpViewedEvent();
}

void MainMenuScreen::ShowTutorialScreen() {
    AnalyticsEvents::EventsManager::SendShowTutorialEvent();
    OnBack();
    if (TutorialScreen* tutorial = TutorialScreen::Instance())
        tutorial->TurnOnScreen();
}

void MainMenuScreen::ShowOfflineGamesScreen() {
    OnBack();
    if (OfflineGamesScreen* offline = OfflineGamesScreen::Instance())
        offline->TurnOnScreen();
}

// OnBack is not called, because the settings are a window shown over the menu, not a screen that
// replaces it.
void MainMenuScreen::ShowSettings() {
    if (SettingsWindow* settings = SettingsWindow::Instance())
        settings->ShowWindow();
}

void MainMenuScreen::ShowTokensSelectionScreen() {
    OnBack();
    if (TokensSelectionScreen* skins = TokensSelectionScreen::Instance())
        skins->ShowTokenSelectionScreen();
}

// Asked on the way back from a match when the profile says it is time: the question is recorded as
// shown at once, whether the player answers it or not.
void MainMenuScreen::ShowRateUsQuestion() {
    PlayerManager* players = PlayerManager::Instance();
    YesNoPopupWindow* popup = YesNoPopupWindow::Instance();
    // Leaves before anything is recorded, so if the popup is missing the question stays due for
    // the next return.
    if (!players || !popup)
        return;
    Player& player = players->GetPlayer();
    if (!player.ShouldShowFeedback())
        return;
    // Both answers are passed as plain function pointers, which works because these methods need
    // no menu object, so they stay valid if the menu goes away.
    popup->ShowPopup(Message(std::string(GameTexts::FEEDBACK_POPUP_TITLE_TEXT),
                             std::string(GameTexts::FEEDBACK_POPUP_BODY_TEXT),
                             std::string(GameTexts::YES_BUTTON), &MainMenuScreen::OpenGooglePlayStore,
                             std::string(GameTexts::NO_BUTTON), &MainMenuScreen::OnCancel));
    player.OnShowRateUs();
}

// The feedback is recorded when the player agrees, before the store page opens, whatever they do
// there afterwards. The address comes from the configuration.
void MainMenuScreen::OpenGooglePlayStore() {
    AnalyticsEvents::EventsManager::SendGiveFeedbackEvent();
    if (PlayerManager* players = PlayerManager::Instance())
        players->GaveFeedback();
    engine::platform::Application::OpenURL(Config::Current().Get("store_page_url"));
}

// Declining only reports the event, as the profile has already noted that the question was shown.
void MainMenuScreen::OnCancel() {
    AnalyticsEvents::EventsManager::SendDontGiveFeedbackEvent();
}

} // namespace game
