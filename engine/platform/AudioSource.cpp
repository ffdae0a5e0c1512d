/*
 * Turns a component's settings into calls on the current audio device. Only the voice started by
 * Play is remembered, so Stop and OnDisable do not reach one-shots.
 */
#include "engine/platform/AudioSource.h"

#include "engine/platform/AudioDevice.h"

namespace engine::platform {

void AudioSource::Awake() {
    if (playOnAwake && clip)
        Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::PlayOneShot(const AudioClipPtr& c, float volumeScale) {
    if (!c)
        return;
    AudioDevice::Current().Play(c, group, volume * volumeScale, false);
}

void AudioSource::Play() {
    Stop();
    if (clip)
        _voice = AudioDevice::Current().Play(clip, group, volume, loop);
}

void AudioSource::Stop() {
    // Voice 0 stands for nothing started, so the device is not asked.
    if (_voice)
        AudioDevice::Current().Stop(_voice);
    _voice = 0;
}

bool AudioSource::IsPlaying() const {
    return _voice && AudioDevice::Current().IsPlaying(_voice);
}

} // namespace engine::platform
