/*
 * Checks the sound synthesizer on the game's own recipe table and on hand-made recipes, then audio
 * playback through the mixer. The table tests compare rendered clips with loudness and edge
 * limits, and the background renderer with the direct one. The malformed recipes must all end in
 * std::invalid_argument. The last test swaps in a silent device whose history shows what each
 * source asked it to play.
 */
#include "engine/platform/SoundSynth.h"

#include "engine/core/World.h"
#include "engine/platform/AudioDevice.h"
#include "engine/platform/AudioMixer.h"
#include "engine/platform/AudioSource.h"

#include <cmath>
#include <fstream>
#include <gtest/gtest.h>

using namespace engine;
using namespace engine::platform;

namespace {
nlohmann::json LoadTable() {
    // If the file cannot be opened, parse throws on the unreadable stream, so the test fails here
    // and not later on a missing clip.
    std::ifstream in(std::string(EDGEWISE_ASSETS_DIR) + "/GameSounds.json");
    return nlohmann::json::parse(in);
}
} // namespace

TEST(SoundSynth, EveryClipOfTheGameIsCleanAndAudible) {
    const auto clips = SoundSynth::RenderAll(LoadTable());
    for (const char* name :
         {"PositiveClick1", "PositiveClick2", "NegativeClick", "GameWin", "GameLost", "DropPiece", "Music"}) {
        // Must be an ASSERT: the at() below would throw on a missing name.
        ASSERT_TRUE(clips.count(name)) << name;
        const AudioClip& clip = *clips.at(name);
        SCOPED_TRACE(name);
        EXPECT_LE(clip.Peak(), 0.951f); // headroom: overlapping one-shots must not clip
        EXPECT_GT(clip.Rms(), 0.01f);   // and it is actually heard
        const auto& s = clip.Samples();
        if (!clip.Loopable()) {
            EXPECT_LT(clip.Length(), 2.5f);
            EXPECT_LT(std::fabs(s.front()), 1e-3f); // no click at the start
            EXPECT_LT(std::fabs(s.back()), 1e-3f);  // nor at the end
        } else {
            // The loop joins without a jump.
            EXPECT_LT(std::fabs(s.back() - s.front()), 0.05f);
            EXPECT_GT(clip.Length(), 10.0f);
        }
    }
}

TEST(SoundSynth, RenderingInTheBackgroundGivesTheSameClipsAndTheSameErrors) {
    const auto table = LoadTable();
    const auto background = SoundSynth::RenderAllInBackground(table);
    const auto direct = SoundSynth::RenderAll(table);
    const auto& clips = background.get();
    // Equal sizes, plus every direct name being found in the background set, prove that both hold
    // the same names.
    ASSERT_EQ(clips.size(), direct.size());
    for (const auto& [name, clip] : direct) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(clips.count(name));
        const AudioClip& other = *clips.at(name);
        EXPECT_EQ(other.Name(), clip->Name());
        EXPECT_EQ(other.SampleRate(), clip->SampleRate());
        EXPECT_EQ(other.Loopable(), clip->Loopable());
        // Samples must match exactly, with no tolerance. EXPECT_TRUE keeps a failure to one short
        // message instead of printing two sample vectors.
        EXPECT_TRUE(other.Samples() == clip->Samples()) << "the samples differ";
    }

    using nlohmann::json;
    // A broken recipe among good ones: the error names it, whichever worker finishes first.
    json broken = table;
    broken["clips"]["GameLost"]["voices"][0]["wave"] = "sawtooth";
    // The launch stands outside the try block: a bad recipe must not throw here but be reported by
    // get().
    const auto failing = SoundSynth::RenderAllInBackground(broken);
    try {
        failing.get();
        ADD_FAILURE() << "a broken recipe was rendered";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("GameLost"), std::string::npos) << e.what();
    }
    // There is no get() this time: a table of the wrong shape has to throw from the call itself.
    EXPECT_THROW(SoundSynth::RenderAllInBackground(json{{"voices", json::array()}}), std::invalid_argument);
}

TEST(SoundSynth, NotesAndMalformedRecipes) {
    EXPECT_NEAR(SoundSynth::NoteFrequency("A4"), 440.0, 1e-9);
    // C4 lies nine semitones below A4: 440 * 2^(-9/12) = 261.6256.
    EXPECT_NEAR(SoundSynth::NoteFrequency("C4"), 261.6256, 1e-3);
    EXPECT_NEAR(SoundSynth::NoteFrequency("Bb3"), SoundSynth::NoteFrequency("A#3"), 1e-9);
    // H is not a note letter, "A" and "C#" lack an octave, and "C44" has a digit too many.
    for (const char* bad : {"H4", "A", "C#", "C44", ""})
        EXPECT_THROW(SoundSynth::NoteFrequency(bad), std::invalid_argument) << bad;

    using nlohmann::json;
    // The extra braces around a voice make "voices" an array holding one object. The cases are an
    // array in place of an object, no voices, an unknown wave, a negative duration and no chords.
    const json cases[] = {json::array(), json{{"voices", json::array()}},
                          json{{"voices", {{{"wave", "sawtooth"}}}}}, json{{"voices", {{{"duration", -1}}}}},
                          json{{"music", {{"chords", json::array()}}}}};
    for (const auto& recipe : cases) {
        // A try block instead of EXPECT_THROW, because the message must also name the clip.
        try {
            SoundSynth::Render("Broken", recipe);
            ADD_FAILURE() << "accepted " << recipe.dump();
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find("Broken"), std::string::npos) << e.what();
        }
    }
}

// Numbers a recipe cannot mean: a step of the arpeggio beyond any whole number (found by fuzzing: it
// was converted to int without a check, which is undefined), a voice or a loop of days, which took all
// memory before anything was heard. Each is a malformed recipe, not a crash or a hang.
TEST(SoundSynth, NumbersBeyondTheirRangeAreMalformedRecipes) {
    std::ifstream in(std::string(EDGEWISE_TEST_DATA_DIR) + "/engine/data/SoundsNumbersBeyondTheirRange.json");
    EXPECT_THROW(SoundSynth::RenderAll(nlohmann::json::parse(in)), std::invalid_argument);

    using nlohmann::json;
    // The explicit json::array calls matter: plain braces around a pair of strings would be read
    // as an object with the key "C4".
    const json chords = json::array({json::array({"C4", "E4"})});
    // Besides huge values, these cover a fractional and a negative arpeggio step and a chord of
    // zero beats. At 1e-300 beats per minute a single beat would last 6e301 seconds.
    const json cases[] = {
        json{{"voices", {{{"duration", 1e9}}}}},
        json{{"voices", {{{"start", 1e300}}}}},
        json{{"voices", {{{"start", 100}, {"duration", 100}}}}},
        json{{"music", {{"chords", chords}, {"arpeggio", {0, 1.5}}}}},
        json{{"music", {{"chords", chords}, {"arpeggio", {-1}}}}},
        json{{"music", {{"chords", chords}, {"beatsPerChord", 1e30}}}},
        json{{"music", {{"chords", chords}, {"beatsPerChord", 0}}}},
        json{{"music", {{"chords", chords}, {"bpm", 1e-300}}}},
    };
    for (const auto& recipe : cases)
        EXPECT_THROW(SoundSynth::Render("Broken", recipe, 1000), std::invalid_argument) << recipe.dump();
}

TEST(Audio, OneShotsOverlapAndMixerGroupsMuteIndependently) {
    auto silent = std::make_shared<SilentAudioDevice>();
    // The current device is global, so it has to be in place before anything plays and is taken
    // out again at the end.
    AudioDevice::SetCurrent(silent);
    auto clip = std::make_shared<AudioClip>("Click", 44100, std::vector<float>(100, 0.1f));

    World world;
    auto& sfx = world.CreateObject("Sfx").AddComponent<AudioSource>();
    auto& music = world.CreateObject("Music").AddComponent<AudioSource>();
    music.group = AudioMixer::MUSIC_GROUP;
    music.clip = clip;
    music.loop = true;

    AudioMixer& mixer = AudioMixer::Master();
    ASSERT_TRUE(mixer.SetFloat("muteSounds", -80.0f));
    ASSERT_TRUE(mixer.SetFloat("muteMusic", 0.0f));
    EXPECT_FALSE(mixer.SetFloat("muteEverything", 0.0f));
    EXPECT_EQ(mixer.GetFloat("muteSounds"), -80.0f);
    // Exactly 0 is expected: -80 read as plain decibels would still leave 10^(-80/20) = 0.0001.
    EXPECT_EQ(mixer.GroupGain(AudioMixer::SOUNDS_GROUP), 0.0f);
    EXPECT_EQ(mixer.GroupGain(AudioMixer::MUSIC_GROUP), 1.0f);

    sfx.PlayOneShot(clip);
    sfx.PlayOneShot(clip);
    music.Play();
    // Two one-shots of the same clip on one source count separately, and a muted group still
    // reaches the device, with gain 0.
    ASSERT_EQ(silent->History().size(), 3u);
    EXPECT_EQ(silent->History()[0].gain, 0.0f);
    EXPECT_EQ(silent->History()[2].gain, 1.0f);
    EXPECT_TRUE(silent->History()[2].loop);
    EXPECT_TRUE(music.IsPlaying());
    music.GetGameObject().SetActive(false); // a disabled source stops its music
    EXPECT_FALSE(music.IsPlaying());

    // The master mixer outlives this test, so a mute left on would carry over into later ones.
    mixer.SetFloat("muteSounds", 0.0f);
    AudioDevice::SetCurrent(nullptr);
}
