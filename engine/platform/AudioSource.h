#pragma once
// A component that plays clips into a mixer group.
#include "engine/core/Component.h"
#include "engine/platform/AudioClip.h"
#include "engine/platform/AudioMixer.h"

#include <string>

namespace engine::platform {

class AudioSource : public Component {
public:
    AudioClipPtr clip;
    std::string group = AudioMixer::SOUNDS_GROUP;
    float volume = 1.0f;
    bool loop = false;
    bool playOnAwake = false;

    // Plays `c` once; a new one-shot overlaps the previous one instead of cutting it off.
    void PlayOneShot(const AudioClipPtr& c, float volumeScale = 1.0f);
    // Plays `clip` (looping when `loop`), replacing what this source played with Play before.
    void Play();
    void Stop();
    bool IsPlaying() const;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    int _voice = 0;
};

} // namespace engine::platform
