// The sounds manager in a scene: the two stored switches (plain integers in the preferences file),
// their mixer groups, the sources and clips it plays, and the click sound every control gets.
#include "game/audio/SoundsManager.h"

#include "engine/platform/AudioDevice.h"
#include "engine/platform/AudioMixer.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "game/core/Constants.h"
#include "game/shell/ButtonClickSound.h"
#include "game/shell/ButtonExtensions.h"
#include "game/shell/WidgetBuilders.h"
#include "tests/engine/platform/FileText.h"
#include "tests/ui/ShellTest.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace game {
namespace {

using engine::platform::AudioDevice;
using engine::platform::AudioMixer;
using engine::platform::AudioSource;
using engine::platform::Prefs;
using engine::platform::SilentAudioDevice;

// A mute parameter is expected to hold one of these two volumes: the lower bound for a muted
// group, the upper one for an audible group. The checks compare floats exactly, so the manager has
// to set these very constants.
constexpr float MUTED = Constants::LOWER_VOLUME_BOUND;
constexpr float AUDIBLE = Constants::UPPER_VOLUME_BOUND;

// The fixture prepares the audio device and the mixer but leaves building the scene to each test.
// The manager reads the stored switches when it starts, so a test that wants other values has to
// write them to the preferences before it calls BuildManagerScene().
class SoundsManagerTest : public testing::ShellTest {
protected:
    // GoogleTest constructs the fixture before it calls SetUp(), so the recording device is
    // current before a test body can build a scene that plays music.
    SoundsManagerTest() : _device(std::make_shared<SilentAudioDevice>()) {
        AudioDevice::SetCurrent(_device);
        ResetMixer();
    }
    // Runs after TearDown(). The device and the mixer are reached through static calls and outlive
    // the fixture, so whatever stayed set here would carry over into the next test.
    ~SoundsManagerTest() override {
        ResetMixer();
        AudioDevice::SetCurrent(nullptr);
    }
    static void ResetMixer() {
        AudioMixer::Master().SetFloat("muteSounds", 0);
        AudioMixer::Master().SetFloat("muteMusic", 0);
    }

    // A scene with the manager as the game builds it: three effect sources and the music source.
    void BuildManagerScene() {
        BuildScene([this](engine::World& world) {
            engine::GameObject& object = world.CreateObject("SoundsManager");
            auto& sounds = object.AddComponent<SoundsManager>();
            // Makes a child object of the manager with one source in the given mixer group. The
            // address is returned because the manager's setters take pointers; the component
            // itself stays with its object in the world.
            auto source = [&](const char* name, const char* group) {
                auto& s = world.CreateObject(name, &object).AddComponent<AudioSource>();
                s.group = group;
                return &s;
            };
            // The three effect sources share one group, so a single switch silences them all,
            // while the music is alone in the other group and keeps its own switch.
            sounds.SetUIAudio(source("UIAudio", AudioMixer::SOUNDS_GROUP));
            sounds.SetGameInteractionAudio(source("GameInteractionAudio", AudioMixer::SOUNDS_GROUP));
            sounds.SetGameSoundsAudio(source("GameSoundsAudio", AudioMixer::SOUNDS_GROUP));
            sounds.SetMusicAudio(source("MusicAudio", AudioMixer::MUSIC_GROUP));
            auto& canvas = WidgetBuilders::BuildCanvas(world, "Canvas");
            WidgetBuilders::BuildTextButton(canvas.GetGameObject(), "Button", "Play", {400, 140}, {0, 300});
            auto& toggleObject =
                WidgetBuilders::BuildRect(canvas.GetGameObject(), "Toggle", {160, 90}, {0, 0})
                    .GetGameObject();
            toggleObject.AddComponent<engine::ui::Image>();
            toggleObject.AddComponent<engine::ui::Toggle>();
            // Comes after the button and the toggle are built, so that both are there to be found.
            // The toggle is put together by hand from a bare rectangle and gets its click sound
            // from this call.
            ButtonClickSound::AttachToScene(world);
        });
    }

    // The "ints" of the preferences file on disk.
    nlohmann::json StoredInts() const {
        // Reads the file itself rather than asking Prefs, so a switch that was changed only in
        // memory does not pass. A file without "ints" makes at() throw, which fails the test.
        const auto text = engine::platform::testing::ReadFile(Prefs::Default().FilePath());
        return nlohmann::json::parse(text).at("ints");
    }

    // Each play becomes "clip@group", such as "GameWin@Sounds", in the order played. One
    // comparison of the list then checks clips, groups, order and count together.
    std::vector<std::string> PlayedClips() const {
        std::vector<std::string> out;
        for (const auto& p : _device->History())
            out.push_back(p.clip + "@" + p.group);
        return out;
    }

    std::shared_ptr<SilentAudioDevice> _device;
};

TEST_F(SoundsManagerTest, FirstRunIsAudibleAndStoresBothSwitchesAsZero) {
    // The keys have to be absent at first; otherwise the zeros found below could be old values and
    // not ones the manager wrote.
    ASSERT_FALSE(Prefs::Default().HasKey("MuteSounds"));
    BuildManagerScene();
    SoundsManager& sounds = *SoundsManager::Instance();
    EXPECT_FALSE(sounds.IsSoundsMuted());
    EXPECT_FALSE(sounds.IsMusicMuted());
    EXPECT_EQ(AudioMixer::Master().GetFloat("muteSounds"), AUDIBLE);
    EXPECT_EQ(AudioMixer::Master().GetFloat("muteMusic"), AUDIBLE);
    // The nested pairs build a JSON object, and the whole object is compared: a missing switch or
    // an additional integer fails as well as a wrong value.
    EXPECT_EQ(StoredInts(), nlohmann::json({{"MuteMusic", 0}, {"MuteSounds", 0}}));
}

TEST_F(SoundsManagerTest, StoredSwitchesApplyAtStartBeforeTheMusicPlays) {
    struct Case {
        bool soundsMuted, musicMuted;
    };
    // The two mixed cases matter most: if the switches were crossed, the cases where both are
    // equal would still pass.
    for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(::testing::Message()
                     << "sounds muted " << c.soundsMuted << ", music muted " << c.musicMuted);
        // Clears what the round before left behind. Without the history cleared, the check for
        // exactly one entry below would also count the music of earlier rounds.
        Restart();
        ResetMixer();
        _device->ClearHistory();
        // What an earlier run left: plain integers under the two keys.
        ASSERT_TRUE(Prefs::Default().SetInt("MuteSounds", c.soundsMuted ? 1 : 0));
        // Both integers are written before the scene is built, because this test is about what the
        // manager picks up at its start.
        ASSERT_TRUE(Prefs::Default().SetInt("MuteMusic", c.musicMuted ? 1 : 0));
        BuildManagerScene();
        SoundsManager& sounds = *SoundsManager::Instance();
        EXPECT_EQ(sounds.IsSoundsMuted(), c.soundsMuted);
        EXPECT_EQ(sounds.IsMusicMuted(), c.musicMuted);
        EXPECT_EQ(AudioMixer::Master().GetFloat("muteSounds"), c.soundsMuted ? MUTED : AUDIBLE);
        EXPECT_EQ(AudioMixer::Master().GetFloat("muteMusic"), c.musicMuted ? MUTED : AUDIBLE);
        // The loop started from its beginning in the music group, with the group's volume already set.
        ASSERT_EQ(_device->History().size(), 1u);
        const auto& music = _device->History().front();
        EXPECT_EQ(music.clip, GameSounds::MUSIC_CLIP);
        EXPECT_EQ(music.group, AudioMixer::MUSIC_GROUP);
        EXPECT_TRUE(music.loop);
        // Muted music is still started, only at gain 0, so the history holds one entry in all four
        // rounds. Muting the sounds leaves this gain alone: the case {true, false} expects 1.
        EXPECT_EQ(music.gain, c.musicMuted ? 0.0f : 1.0f);
        EXPECT_EQ(StoredInts(), nlohmann::json({{"MuteMusic", c.musicMuted ? 1 : 0},
                                                {"MuteSounds", c.soundsMuted ? 1 : 0}}));
    }
}

TEST_F(SoundsManagerTest, EachSwitchMutesOnlyItsGroupAndIsStoredAtOnce) {
    BuildManagerScene();
    SoundsManager& sounds = *SoundsManager::Instance();
    sounds.MuteSounds(true);
    EXPECT_EQ(AudioMixer::Master().GetFloat("muteSounds"), MUTED);
    EXPECT_EQ(AudioMixer::Master().GetFloat("muteMusic"), AUDIBLE);
    // The gain follows from the parameter: the lower bound gives 0 and the upper one 1.
    EXPECT_EQ(AudioMixer::Master().GroupGain(AudioMixer::SOUNDS_GROUP), 0.0f);
    EXPECT_EQ(AudioMixer::Master().GroupGain(AudioMixer::MUSIC_GROUP), 1.0f);
    EXPECT_EQ(StoredInts(), nlohmann::json({{"MuteMusic", 0}, {"MuteSounds", 1}}));

    // Music is muted while the sounds still are, then the sounds are released. Each call must
    // leave the other switch as it was, so the end state is music 1 and sounds 0.
    sounds.MuteMusic(true);
    sounds.MuteSounds(false);
    EXPECT_EQ(AudioMixer::Master().GetFloat("muteSounds"), AUDIBLE);
    EXPECT_EQ(AudioMixer::Master().GetFloat("muteMusic"), MUTED);
    EXPECT_EQ(StoredInts(), nlohmann::json({{"MuteMusic", 1}, {"MuteSounds", 0}}));
    EXPECT_TRUE(sounds.IsMusicMuted());
    EXPECT_FALSE(sounds.IsSoundsMuted());

    // A value other than 1 under a key reads as not muted.
    ASSERT_TRUE(Prefs::Default().SetInt("MuteMusic", 2));
    // The 2 was written past the manager, and the answer turns from true to false at once: it
    // comes from the stored integer, not from a copy kept by MuteMusic().
    EXPECT_FALSE(sounds.IsMusicMuted());
}

TEST_F(SoundsManagerTest, PlaysEachClipOnceAndClicksOverlap) {
    BuildManagerScene();
    SoundsManager& sounds = *SoundsManager::Instance();
    // Building the scene has already recorded the start of the music, which would otherwise lead
    // the list below.
    _device->ClearHistory();
    sounds.PlayWinSound();
    sounds.PlayLostSound();
    sounds.PlayButtonClickSound(sounds.GetSound(Enums::SoundType::PositiveClick2));
    sounds.PlayMoveClickSound(sounds.GetSound(Enums::SoundType::NegativeClick));
    sounds.PlayMoveClickSound(sounds.GetSound(Enums::SoundType::NegativeClick));
    sounds.PlayButtonClickSound(nullptr); // nothing to play
    // Six calls leave five entries: the null clip adds none, and the repeated NegativeClick is
    // listed twice.
    EXPECT_EQ(PlayedClips(),
              (std::vector<std::string>{"GameWin@Sounds", "GameLost@Sounds", "PositiveClick2@Sounds",
                                        "NegativeClick@Sounds", "NegativeClick@Sounds"}));
    for (const auto& p : _device->History())
        EXPECT_FALSE(p.loop) << p.clip;
    // Both clicks still sound: a one-shot does not cut off the one before.
    EXPECT_EQ(_device->History().size(), 5u);
    // Goes through the enum's own table, so a sound type added there without a clip fails here
    // under its name.
    for (const auto& entry : Enums::EnumInfo<Enums::SoundType>::ENTRIES)
        EXPECT_NE(sounds.GetSound(entry.value), nullptr) << entry.name;
}

TEST_F(SoundsManagerTest, EveryButtonAndToggleClicksEvenAfterItsActionIsReplaced) {
    BuildManagerScene();
    _device->ClearHistory();
    int presses = 0;
    auto& button = Get<engine::ui::Button>("Canvas/Button");
    // A screen registering the button's action drops the other listeners, never the click sound.
    ButtonExtensions::RegisterButton(button, [&] { ++presses; });
    Tap("Canvas/Button");
    EXPECT_EQ(presses, 1);
    // A toggle clicks in both directions, so these two taps and the button's one make the three
    // clips expected below.
    Tap("Canvas/Toggle"); // on
    Tap("Canvas/Toggle"); // and off again
    EXPECT_EQ(PlayedClips(), (std::vector<std::string>{"PositiveClick1@Sounds", "PositiveClick1@Sounds",
                                                       "PositiveClick1@Sounds"}));

    // A button that cannot be pressed is silent; so is one whose click sound is switched off.
    _device->ClearHistory();
    // The tap on the disabled button does not count as a press, but the one with only the click
    // sound off does: 1 + 0 + 1 gives the 2 expected below.
    button.SetInteractable(false);
    Tap("Canvas/Button");
    button.SetInteractable(true);
    Find("Canvas/Button").GetComponent<ButtonClickSound>()->SetEnabled(false);
    Tap("Canvas/Button");
    EXPECT_EQ(presses, 2);
    // GoogleTest evaluates the streamed message only when the check fails, so front() is not
    // called on an empty list.
    EXPECT_TRUE(_device->History().empty()) << PlayedClips().front();
}

// BuildManagerScene() has already attached the sounds once, so the second call must find nothing
// left to do and return 0. A control given a second component could click twice for one tap.
TEST_F(SoundsManagerTest, AttachingToASceneSkipsControlsThatAlreadyClickAndPlainObjects) {
    BuildManagerScene();
    // The builder's button and the toggle got one each; the canvas, the label and the manager none.
    EXPECT_EQ(ButtonClickSound::AttachToScene(GetWorld()), 0);
    EXPECT_NE(Find("Canvas/Toggle").GetComponent<ButtonClickSound>(), nullptr);
    EXPECT_EQ(Find("Canvas/Button/Label").GetComponent<ButtonClickSound>(), nullptr);
    EXPECT_EQ(Find("Canvas").GetComponent<ButtonClickSound>(), nullptr);
}

} // namespace
} // namespace game
