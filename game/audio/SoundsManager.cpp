/*
 * Sends clips to the audio sources and ties the stored mute switches to the mixer's volumes. Awake
 * fills in the sources and the table that nobody has set; Start then applies the switches and only
 * afterwards starts the music. The one-shot plays all pass through PlayOn, which drops the request
 * when the source or the clip is null, so a table that failed to load means silence.
 */
#include "game/audio/SoundsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Prefs.h"
#include "game/core/Constants.h"

#include <string>

namespace game {

using engine::platform::AudioClipPtr;
using engine::platform::AudioMixer;
using engine::platform::AudioSource;
using engine::platform::Prefs;

namespace {
// Only the value 1 reads as on; an absent key falls back to 0.
bool ReadSwitch(std::string_view key) {
    return Prefs::Default().GetInt(key, 0) == 1;
}
void StoreSwitch(std::string_view key, bool on) {
    // A failed write is logged by the store and retried with its next change.
    Prefs::Default().SetInt(key, on ? 1 : 0);
}
} // namespace

bool SoundsManager::IsSoundsMuted() const {
    return ReadSwitch(Constants::MUTE_SOUNDS_KEY);
}

void SoundsManager::SetIsSoundsMuted(bool muted) {
    StoreSwitch(Constants::MUTE_SOUNDS_KEY, muted);
}

bool SoundsManager::IsMusicMuted() const {
    return ReadSwitch(Constants::MUTE_MUSIC_KEY);
}

void SoundsManager::SetIsMusicMuted(bool muted) {
    StoreSwitch(Constants::MUTE_MUSIC_KEY, muted);
}

// Changes what is heard and what is remembered, while SetIsSoundsMuted only stores. Without a
// mixer SetVolume returns early and the switch is still stored.
void SoundsManager::MuteSounds(bool mute) {
    SetVolume(Constants::MUTE_SOUNDS_PARAMETER_NAME, mute);
    SetIsSoundsMuted(mute);
}

void SoundsManager::MuteMusic(bool mute) {
    SetVolume(Constants::MUTE_MUSIC_PARAMETER_NAME, mute);
    SetIsMusicMuted(mute);
}

void SoundsManager::SetVolume(std::string_view parameter, bool mute) {
    if (!_masterMixer)
        return;
    const float volume = mute ? Constants::LOWER_VOLUME_BOUND : Constants::UPPER_VOLUME_BOUND;
    if (!_masterMixer->SetFloat(std::string(parameter), volume))
        engine::Log::Error("[SoundsManager] the mixer has no parameter '{}'", parameter);
}

void SoundsManager::PlayWinSound() {
    PlayOn(_gameSoundsAudio.Get(), GetSound(Enums::SoundType::GameWin));
}

void SoundsManager::PlayLostSound() {
    PlayOn(_gameSoundsAudio.Get(), GetSound(Enums::SoundType::GameLost));
}

void SoundsManager::PlayButtonClickSound(const AudioClipPtr& clickSound) {
    PlayOn(_uIAudio.Get(), clickSound);
}

void SoundsManager::PlayMoveClickSound(const AudioClipPtr& clickSound) {
    PlayOn(_gameInteractionAudio.Get(), clickSound);
}

AudioClipPtr SoundsManager::GetSound(Enums::SoundType sound) const {
    return _gameSounds ? _gameSounds->GetSound(sound) : nullptr;
}

void SoundsManager::PlayOn(AudioSource* source, const AudioClipPtr& clip) {
    if (source && clip)
        source->PlayOneShot(clip);
}

void SoundsManager::Awake() {
    Singleton::Awake();
    // A duplicate leaves before it creates child objects or loads the table.
    if (IsDuplicate())
        return;
    EnsureSource(_uIAudio, "UIAudio", AudioMixer::SOUNDS_GROUP);
    EnsureSource(_gameInteractionAudio, "GameInteractionAudio", AudioMixer::SOUNDS_GROUP);
    EnsureSource(_gameSoundsAudio, "GameSoundsAudio", AudioMixer::SOUNDS_GROUP);
    // Loaded at once, so the clips are there for whoever asks before the scene starts (the tokens).
    if (!_gameSounds)
        _gameSounds = GameSounds::Load();
}

// Takes the handle by reference so that the member itself is filled; a source set beforehand is
// kept as it is.
void SoundsManager::EnsureSource(engine::Handle<AudioSource>& source, const char* name, const char* group) {
    if (source)
        return;
    engine::GameObject& object = GetWorld().CreateObject(name, &GetGameObject());
    AudioSource& created = object.AddComponent<AudioSource>();
    created.group = group;
    source = &created;
}

void SoundsManager::Start() {
    // Passing the stored switch back through MuteSounds brings the mixer in line with it; the
    // value stored again is the same switch. Both calls must stay ahead of Play below.
    MuteSounds(IsSoundsMuted());
    MuteMusic(IsMusicMuted());
    AudioSource* music = _musicAudio.Get();
    // Music that is already playing keeps its clip and its position.
    if (music && _gameSounds && !music->IsPlaying()) {
        music->clip = _gameSounds->Music();
        music->loop = true;
        music->Play();
    }
}

} // namespace game
