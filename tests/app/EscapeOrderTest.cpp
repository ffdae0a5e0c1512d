// Escape closes what is in front, one layer a press, in the game scene: a popup over a popup over a
// window over the menu. A popup without a back button (the nickname entry) closes without running
// its waiting step, and Escape never reaches the window behind an open popup.
#include "game/menu/SettingsWindow.h"
#include "game/online/PlayFabNicknameEnterWindow.h"
#include "game/shell/BackKeyHandler.h"
#include "game/shell/OKPopupWindow.h"
#include "game/shell/YesNoPopupWindow.h"
#include "tests/app/OfflineGameTest.h"

#include <gtest/gtest.h>

namespace game {
namespace {

const std::string MENU = "MainMenu/MainMenuScreen/";
const std::string NICKNAME = "PopupsCanvas/PlayFabNicknameEnterWindow/Panel/";

class EscapeOrderTest : public testing::OfflineGameTest {
protected:
    // Which of the stacked layers are open, front to back.
    struct Open {
        bool ok, nickname, settings;
        bool operator==(const Open&) const = default;
    };
    static Open Layers() {
        return {OKPopupWindow::Instance()->IsOpen(), PlayFabNicknameEnterWindow::Instance()->IsOpen(),
                SettingsWindow::Instance()->IsOpen()};
    }
    void Escape() {
        PressKey(engine::KeyCode::Escape);
        StepSeconds(0.6f);
    }
};

TEST_F(EscapeOrderTest, EachPressClosesTheFrontLayerOnly) {
    OpenTheNicknamePopupFromSettings();
    // Confirming an empty name puts the OK popup over the nickname popup.
    Tap(NICKNAME + "ConfirmButton");
    StepSeconds(0.6f);
    ASSERT_EQ(Layers(), (Open{true, true, true}));

    const Open after[] = {{false, true, true}, {false, false, true}, {false, false, false}};
    for (const Open& expected : after) {
        Escape();
        EXPECT_EQ(Layers(), expected)
            << "ok " << Layers().ok << " nickname " << Layers().nickname << " settings " << Layers().settings;
    }
    // The menu has no back button: Escape changes nothing now.
    Escape();
    EXPECT_EQ(Layers(), (Open{false, false, false}));
    EXPECT_TRUE(Tappable(MENU + "SettingsButton"));
}

TEST_F(EscapeOrderTest, ThePopupShownLastIsClosedFirstAndItsStepDoesNotRun) {
    LoadScene(Scenes::GAME);
    StepSeconds(3.0f);
    bool confirmed = false, declined = false;
    // A yes/no question, then the nickname popup over it (shown last, so drawn on top).
    YesNoPopupWindow::Instance()->ShowPopup(Message(
        "", "Sure?", "Yes", [&] { confirmed = true; }, "No", [&] { declined = true; }));
    bool nicknameDone = false;
    PlayFabNicknameEnterWindow::Instance()->ShowPopup(
        Message("", "Enter nickname", "Confirm", [&] { nicknameDone = true; }));
    StepSeconds(0.6f);

    Escape();
    EXPECT_FALSE(PlayFabNicknameEnterWindow::Instance()->IsOpen());
    EXPECT_FALSE(nicknameDone);
    EXPECT_TRUE(YesNoPopupWindow::Instance()->IsOpen());

    // The question's back button is its "No".
    Escape();
    EXPECT_FALSE(YesNoPopupWindow::Instance()->IsOpen());
    EXPECT_TRUE(declined);
    EXPECT_FALSE(confirmed);
}

} // namespace
} // namespace game
