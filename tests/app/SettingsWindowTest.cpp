// The settings window as a player uses it, in the scenes that hold it: the switches read the stored
// state when the scene starts, a tap on a switch applies and stores it at once and swaps its picture,
// and the nickname button shows only until the nickname has been changed.
#include "game/menu/SettingsWindow.h"

#include "app/scenes/Scenes.h"
#include "app/scenes/SettingsWindowBuilder.h"
#include "engine/platform/Application.h"
#include "engine/platform/AudioMixer.h"
#include "engine/platform/Prefs.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/SoundsManager.h"
#include "game/core/Config.h"
#include "game/profile/PlayerManager.h"
#include "tests/ui/ShellTest.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using engine::platform::AudioMixer;
using engine::platform::Prefs;

const std::string SETTINGS_WINDOW = "SettingsCanvas/SettingsWindow";
const std::string SETTINGS_PANEL = SETTINGS_WINDOW + "/Panel";
const std::string SOUNDS = SETTINGS_PANEL + "/SoundsToggle";
const std::string MUSIC = SETTINGS_PANEL + "/MusicToggle";
const std::string NOTIFICATIONS = SETTINGS_PANEL + "/NotificationsToggle";
const std::string CHANGE_NICKNAME_BUTTON = SETTINGS_PANEL + "/ChangeNicknameButton";

class SettingsWindowTest : public testing::ShellTest {
protected:
    SettingsWindowTest() {
        ResetMixer();
        RegisterScenes([](engine::World& w) { Scenes::RegisterAll(w); });
    }
    ~SettingsWindowTest() override {
        ResetMixer();
        Config::SetCurrent(Config());
    }
    static void ResetMixer() {
        AudioMixer::Master().SetFloat("muteSounds", 0);
        AudioMixer::Master().SetFloat("muteMusic", 0);
    }

    void OpenGallerySettings() {
        LoadScene(Scenes::GALLERY);
        StepFrames(2); // the window's container shows it for a frame so it registers
        Tap("Gallery/SettingsButton");
        StepSeconds(0.6f);
        ASSERT_TRUE(SettingsWindow::Instance()->IsVisible());
    }

    // A switch shows its "off" picture (the feature switched off) and hides the other.
    ::testing::AssertionResult ShowsSwitchedOff(const std::string& row, bool off) {
        if (Find(row + "/Off").ActiveSelf() != off || Find(row + "/On").ActiveSelf() == off)
            return ::testing::AssertionFailure() << row << " shows the wrong picture";
        return Visible(row + (off ? "/Off/Switch" : "/On/Switch"));
    }

    engine::Vec2 PanelSize() { return engine::ui::RectTransform::Ensure(Find(SETTINGS_PANEL)).SizeDelta(); }
};

TEST_F(SettingsWindowTest, OpensWithTheStoredSwitchesAndKeepsThem) {
    // A player who muted the music in an earlier run.
    ASSERT_TRUE(Prefs::Default().SetInt("MuteMusic", 1));
    OpenGallerySettings();
    EXPECT_TRUE(Tappable(SOUNDS));
    EXPECT_TRUE(Get<engine::ui::Toggle>(MUSIC).IsOn());
    EXPECT_TRUE(ShowsSwitchedOff(MUSIC, true));
    EXPECT_TRUE(ShowsSwitchedOff(SOUNDS, false));
    EXPECT_TRUE(ShowsSwitchedOff(NOTIFICATIONS, false));
    EXPECT_TRUE(SoundsManager::Instance()->IsMusicMuted());
    EXPECT_EQ(AudioMixer::Master().GetFloat("muteMusic"), -80.0f);
    EXPECT_EQ(AudioMixer::Master().GetFloat("muteSounds"), 0.0f);
}

TEST_F(SettingsWindowTest, EachSwitchAppliesAndStoresItsStateAtOnce) {
    OpenGallerySettings();
    Tap(SOUNDS);
    EXPECT_TRUE(ShowsSwitchedOff(SOUNDS, true));
    EXPECT_EQ(AudioMixer::Master().GetFloat("muteSounds"), -80.0f);
    EXPECT_EQ(Prefs::Default().GetInt("MuteSounds"), 1);
    EXPECT_EQ(AudioMixer::Master().GetFloat("muteMusic"), 0.0f);

    Tap(MUSIC);
    Tap(SOUNDS);
    EXPECT_TRUE(ShowsSwitchedOff(SOUNDS, false));
    EXPECT_TRUE(ShowsSwitchedOff(MUSIC, true));
    EXPECT_EQ(AudioMixer::Master().GetFloat("muteSounds"), 0.0f);
    EXPECT_EQ(AudioMixer::Master().GetFloat("muteMusic"), -80.0f);
    EXPECT_EQ(Prefs::Default().GetInt("MuteSounds"), 0);
    EXPECT_EQ(Prefs::Default().GetInt("MuteMusic"), 1);

    EXPECT_FALSE(PlayerManager::Instance()->IsNotificationsDisabled());
    Tap(NOTIFICATIONS);
    EXPECT_TRUE(ShowsSwitchedOff(NOTIFICATIONS, true));
    EXPECT_TRUE(PlayerManager::Instance()->IsNotificationsDisabled());
    Tap(NOTIFICATIONS);
    EXPECT_FALSE(PlayerManager::Instance()->IsNotificationsDisabled());

    Tap(SETTINGS_PANEL + "/BackButton");
    StepSeconds(0.6f);
    EXPECT_FALSE(SettingsWindow::Instance()->IsOpen());
    EXPECT_TRUE(Hidden(SETTINGS_WINDOW));
}

TEST_F(SettingsWindowTest, TheNicknameButtonShowsUntilTheNicknameIsChanged) {
    OpenGallerySettings();
    const auto big = engine::render::SpriteLibrary::Resolve(SettingsWindowBuilder::BIGGER_BACKGROUND);
    const auto small = engine::render::SpriteLibrary::Resolve(SettingsWindowBuilder::SMALL_BACKGROUND);
    ASSERT_TRUE(big && small);
    EXPECT_TRUE(Tappable(CHANGE_NICKNAME_BUTTON));
    EXPECT_EQ(Get<engine::ui::Image>(SETTINGS_PANEL).Sprite(), SettingsWindowBuilder::BIGGER_BACKGROUND);
    EXPECT_EQ(PanelSize(), big->NativeSize());

    // Until the nickname entry exists, the button says that it comes later.
    Tap(CHANGE_NICKNAME_BUTTON);
    StepSeconds(0.6f);
    EXPECT_TRUE(HasText("PopupsCanvas/OKPopupWindow/Panel/Title", SettingsWindow::NICKNAME_LATER_TITLE));
    Tap("PopupsCanvas/OKPopupWindow/Panel/ConfirmButton");
    StepSeconds(0.6f);

    // Changed anywhere: the button goes at once and the smaller background fits the rest.
    PlayerManager::Instance()->GetPlayer().UpdatePlayerNickname("Ann Lee");
    EXPECT_TRUE(Hidden(CHANGE_NICKNAME_BUTTON));
    EXPECT_EQ(Get<engine::ui::Image>(SETTINGS_PANEL).Sprite(), SettingsWindowBuilder::SMALL_BACKGROUND);
    EXPECT_EQ(PanelSize(), small->NativeSize());
    EXPECT_TRUE(Tappable(NOTIFICATIONS));
    EXPECT_TRUE(Visible(SETTINGS_PANEL + "/BackButton"));
}

TEST_F(SettingsWindowTest, TheMainMenuOpensTheWindowAndEscapeClosesIt) {
    LoadScene(Scenes::GAME);
    StepFrames(2);
    EXPECT_TRUE(Hidden(SETTINGS_WINDOW));
    Tap("MainMenu/MainMenuScreen/SettingsButton");
    StepSeconds(0.6f);
    EXPECT_TRUE(Tappable(MUSIC));
    Tap(MUSIC);
    EXPECT_TRUE(SoundsManager::Instance()->IsMusicMuted());
    PressKey(engine::KeyCode::Escape);
    StepSeconds(0.6f);
    EXPECT_TRUE(Hidden(SETTINGS_WINDOW));
    EXPECT_TRUE(Tappable("MainMenu/MainMenuScreen/SettingsButton"));
}

TEST_F(SettingsWindowTest, EverySwitchIsBackAfterARestart) {
    // The profile is kept only with the store's password and salt set, as every build sets them.
    Config config;
    config.Set("encrypted_store_password", "Settings#Test#01");
    config.Set("encrypted_store_salt", "Settings$Salt$01");
    Config::SetCurrent(config);
    LoadScene(Scenes::GAME);
    StepFrames(2);
    Tap("MainMenu/MainMenuScreen/SettingsButton");
    StepSeconds(0.6f);
    Tap(SOUNDS);
    Tap(NOTIFICATIONS);
    // Sent to the background, the profile is saved with the switch; then the game ends.
    engine::platform::Application::SetPaused(true);
    engine::platform::Application::SetPaused(false);
    Restart();
    ResetMixer();

    LoadScene(Scenes::GAME);
    StepFrames(2);
    EXPECT_EQ(AudioMixer::Master().GetFloat("muteSounds"), -80.0f);
    EXPECT_TRUE(PlayerManager::Instance()->IsNotificationsDisabled());
    Tap("MainMenu/MainMenuScreen/SettingsButton");
    StepSeconds(0.6f);
    EXPECT_TRUE(ShowsSwitchedOff(SOUNDS, true));
    EXPECT_TRUE(ShowsSwitchedOff(MUSIC, false));
    EXPECT_TRUE(ShowsSwitchedOff(NOTIFICATIONS, true));
}

} // namespace
} // namespace game
