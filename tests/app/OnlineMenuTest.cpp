// The online features of the main menu while the game is offline (nothing answers the client here):
// the leaderboards, the ranked match and the daily rewards say "No internet connection", and the
// nickname popup from the settings window refuses an empty name and, with a name, unlocks again with
// "No internet connection" instead of waiting for ever.
#include "game/online/PlayFabNicknameEnterWindow.h"
#include "tests/app/OfflineGameTest.h"

#include <gtest/gtest.h>

namespace game {
namespace {

const std::string MAIN_MENU = "MainMenu/MainMenuScreen/";
const std::string OK_POPUP_BODY = "PopupsCanvas/OKPopupWindow/Panel/Body";
const std::string OK_POPUP_BUTTON = "PopupsCanvas/OKPopupWindow/Panel/ConfirmButton";
const std::string NICKNAME_WINDOW = "PopupsCanvas/PlayFabNicknameEnterWindow/Panel/";

using OnlineMenuTest = testing::OfflineGameTest;

TEST_F(OnlineMenuTest, OnlineFeaturesAreRefusedWhileOffline) {
    LoadScene(Scenes::GAME);
    StepSeconds(3.0f);
    for (const char* button : {"LeaderboardsButton", "RankedButton", "DailyRewardsButton"}) {
        SCOPED_TRACE(button);
        if (!IsVisible(MAIN_MENU + button))
            continue; // a tile this menu does not have
        Tap(MAIN_MENU + button);
        StepSeconds(0.6f);
        EXPECT_TRUE(HasText(OK_POPUP_BODY, "No internet connection"));
        Tap(OK_POPUP_BUTTON);
        StepSeconds(0.6f);
    }
    EXPECT_TRUE(Hidden("LeaderboardsCanvas/LeaderboardsWindow"));
}

TEST_F(OnlineMenuTest, TheNicknamePopupRefusesAnEmptyNameAndNeverStaysLocked) {
    OpenTheNicknamePopupFromSettings();
    ASSERT_TRUE(Tappable(NICKNAME_WINDOW + "ConfirmButton"));
    Tap(NICKNAME_WINDOW + "ConfirmButton");
    StepSeconds(0.6f);
    EXPECT_TRUE(HasText(OK_POPUP_BODY, "Nickname cannot be empty!"));
    Tap(OK_POPUP_BUTTON);
    StepSeconds(0.6f);

    Tap(NICKNAME_WINDOW + "Input");
    Type("Anna");
    Tap(NICKNAME_WINDOW + "ConfirmButton");
    StepSeconds(0.6f);
    EXPECT_TRUE(HasText(OK_POPUP_BODY, "No internet connection"));
    Tap(OK_POPUP_BUTTON);
    StepSeconds(0.6f);
    // Still open and usable: the player can try again once online.
    EXPECT_TRUE(Tappable(NICKNAME_WINDOW + "ConfirmButton"));
    EXPECT_FALSE(PlayFabNicknameEnterWindow::Instance()->IsWaiting());
}

} // namespace
} // namespace game
