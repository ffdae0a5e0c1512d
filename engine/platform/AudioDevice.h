#pragma once
// Where sound goes: SDL2_mixer in the game, or a silent device that records what played (headless).
#include "engine/platform/AudioClip.h"

#include <memory>
#include <string>
#include <vector>

namespace engine::platform {

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // Starts a clip; one-shots overlap. Returns a voice id (0 when nothing could play).
    virtual int Play(const AudioClipPtr& clip, const std::string& group, float volume, bool loop) = 0;
    virtual void Stop(int voice) = 0;
    virtual bool IsPlaying(int voice) const = 0;
    // Re-applies the mixer's group gains to every voice (after a mixer parameter changed).
    virtual void RefreshGains() = 0;

    static AudioDevice& Current();
    // Installs a device (null: the silent one again).
    static void SetCurrent(std::shared_ptr<AudioDevice> device);
};

class SilentAudioDevice : public AudioDevice {
public:
    struct Played {
        std::string clip;
        std::string group;
        float volume;
        float gain; // group gain at the time it started
        bool loop;
    };

    int Play(const AudioClipPtr& clip, const std::string& group, float volume, bool loop) override;
    void Stop(int voice) override;
    bool IsPlaying(int voice) const override;
    void RefreshGains() override {}

    const std::vector<Played>& History() const { return _history; }
    void ClearHistory() { _history.clear(); }

private:
    std::vector<Played> _history;
    std::vector<int> _looping;
    int _next = 0;
};

// Opens the default audio output through SDL2_mixer; null (and a logged reason) when there is none.
std::shared_ptr<AudioDevice> OpenSdlAudioDevice(std::string* error = nullptr);

} // namespace engine::platform
