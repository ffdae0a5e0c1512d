#pragma once
// Plays the game's sounds through three sources (interface clicks, clicks on the board, match results)
// and keeps the two mute switches, one for sound effects and one for music. A switch is the volume of
// a mixer group and is remembered in the preferences store as a plain integer (1 muted, 0 audible; an
// absent key is audible), so it applies from the first frame of the next run.
//
// The music loop has a source of its own in the music group; it starts when the scene starts, after
// the switches are applied, so a player who muted the music never hears a note of it.
#include "engine/core/Handle.h"
#include "engine/platform/AudioClip.h"
#include "engine/platform/AudioMixer.h"
#include "engine/platform/AudioSource.h"
#include "game/audio/GameSounds.h"
#include "game/core/Enums.h"
#include "game/shell/IClickSoundPlayer.h"
#include "game/shell/Singleton.h"

#include <memory>

namespace game {

class SoundsManager : public Singleton<SoundsManager>, public IClickSoundPlayer {
public:
    // The stored switches. Reading answers whether the key holds 1; writing stores 1 or 0.
    bool IsSoundsMuted() const;
    void SetIsSoundsMuted(bool muted);
    bool IsMusicMuted() const;
    void SetIsMusicMuted(bool muted);

    // Sets the group's volume (-80 dB muted, 0 dB audible), then stores the switch.
    void MuteSounds(bool mute);
    void MuteMusic(bool mute);

    // One-shot plays: a new click overlaps the previous one instead of cutting it off.
    void PlayWinSound();
    void PlayLostSound();
    void PlayButtonClickSound(const engine::platform::AudioClipPtr& clickSound) override;
    void PlayMoveClickSound(const engine::platform::AudioClipPtr& clickSound) override;
    // The clip of that type; null before the table is loaded or when it could not be read.
    engine::platform::AudioClipPtr GetSound(Enums::SoundType sound) const override;

    // ---- set by whoever builds the scene (before its creation hooks run). A click or result source
    // left unset is made on a child object when the manager wakes, so a manager created on demand
    // still plays them; only a manager given a music source plays the music.
    void SetMasterMixer(engine::platform::AudioMixer* mixer) { _masterMixer = mixer; }
    void SetUIAudio(engine::platform::AudioSource* source) { _uIAudio = source; }
    void SetGameInteractionAudio(engine::platform::AudioSource* source) { _gameInteractionAudio = source; }
    void SetGameSoundsAudio(engine::platform::AudioSource* source) { _gameSoundsAudio = source; }
    void SetMusicAudio(engine::platform::AudioSource* source) { _musicAudio = source; }
    // A table to use instead of loading the game's (tests).
    void SetGameSounds(std::shared_ptr<const GameSounds> sounds) { _gameSounds = std::move(sounds); }

    engine::platform::AudioSource* MusicAudio() const { return _musicAudio.Get(); }

protected:
    void Awake() override;
    void Start() override;

private:
    void EnsureSource(engine::Handle<engine::platform::AudioSource>& source, const char* name,
                      const char* group);
    void SetVolume(std::string_view parameter, bool mute);
    static void PlayOn(engine::platform::AudioSource* source, const engine::platform::AudioClipPtr& clip);

    engine::platform::AudioMixer* _masterMixer = &engine::platform::AudioMixer::Master();
    engine::Handle<engine::platform::AudioSource> _uIAudio;
    engine::Handle<engine::platform::AudioSource> _gameInteractionAudio;
    engine::Handle<engine::platform::AudioSource> _gameSoundsAudio;
    engine::Handle<engine::platform::AudioSource> _musicAudio;
    std::shared_ptr<const GameSounds> _gameSounds;
};

} // namespace game
