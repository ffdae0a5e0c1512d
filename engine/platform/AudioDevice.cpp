/*
 * Provides the process's current audio device, with a silent implementation that records what was
 * asked for and an SDL2_mixer one that makes sound. Both hand out voice numbers from 1 up and use
 * 0 for "nothing started", and both take group gains from the master AudioMixer. The SDL device
 * converts a clip on first use, caches the result and maps voice numbers to mixer channels. It
 * must be opened before it can play.
 */
#include "engine/platform/AudioDevice.h"

#include "engine/platform/AudioMixer.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>
#include <map>

namespace engine::platform {

namespace {
// Starts with a silent device, and SetCurrent replaces null with another, so Current() has an
// object to return from the first call on.
std::shared_ptr<AudioDevice>& Slot() {
    static std::shared_ptr<AudioDevice> device = std::make_shared<SilentAudioDevice>();
    return device;
}
} // namespace

AudioDevice& AudioDevice::Current() {
    return *Slot();
}

void AudioDevice::SetCurrent(std::shared_ptr<AudioDevice> device) {
    Slot() = device ? std::move(device) : std::make_shared<SilentAudioDevice>();
}

int SilentAudioDevice::Play(const AudioClipPtr& clip, const std::string& group, float volume, bool loop) {
    if (!clip)
        return 0;
    // Keeps the requested volume and the group's gain at this moment as separate values, so a
    // later gain change does not alter the history.
    _history.push_back({clip->Name(), group, volume, AudioMixer::Master().GroupGain(group), loop});
    const int voice = ++_next;
    // Only loops are tracked: with no real output a one-shot counts as finished at once, and
    // IsPlaying returns false for it.
    if (loop)
        _looping.push_back(voice);
    return voice;
}

void SilentAudioDevice::Stop(int voice) {
    std::erase(_looping, voice);
}

bool SilentAudioDevice::IsPlaying(int voice) const {
    return std::find(_looping.begin(), _looping.end(), voice) != _looping.end();
}

namespace {
// SDL2_mixer output: every clip becomes a 16-bit stereo chunk once; voices are mixer channels.
class SdlAudioDevice : public AudioDevice {
public:
    ~SdlAudioDevice() override {
        if (!_open)
            return;
        // Channels are halted before their chunks are freed, and chunks are freed while the mixer
        // is still open. The sample buffers belong to the map's vectors and go after this body has
        // run.
        Mix_HaltChannel(-1);
        for (auto& [clip, chunk] : _chunks)
            Mix_FreeChunk(chunk.chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool Open(std::string* error) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return Fail(error, SDL_GetError());
        if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
            // Undoes the subsystem start, because the destructor does nothing for a device that
            // never became open.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return Fail(error, Mix_GetError());
        }
        Mix_AllocateChannels(CHANNELS);
        // The index in this list is the mixer channel number, so its size must match the number of
        // channels allocated.
        _channels.assign(CHANNELS, Voice{});
        _open = true;
        return true;
    }

    int Play(const AudioClipPtr& clip, const std::string& group, float volume, bool loop) override {
        if (!clip || clip->Samples().empty())
            return 0;
        Mix_Chunk* chunk = ChunkFor(clip);
        if (!chunk)
            return 0;
        // Channel -1 asks for the first free one; a loop count of -1 repeats endlessly, 0 plays
        // once.
        const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (channel < 0)
            return 0; // every channel busy: drop this one-shot
        const int voice = ++_next;
        // Overwrites the entry of the voice that last used this channel, so its old number no
        // longer matches and a late Stop cannot cut off the new sound.
        _channels[channel] = Voice{voice, group, volume};
        Mix_Volume(channel, VolumeOf(_channels[channel]));
        return voice;
    }

    void Stop(int voice) override {
        for (size_t c = 0; c < _channels.size(); ++c)
            if (_channels[c].id == voice) {
                Mix_HaltChannel(static_cast<int>(c));
                _channels[c].id = 0;
            }
    }

    bool IsPlaying(int voice) const override {
        for (size_t c = 0; c < _channels.size(); ++c)
            if (_channels[c].id == voice)
                return Mix_Playing(static_cast<int>(c)) != 0;
        return false;
    }

    void RefreshGains() override {
        for (size_t c = 0; c < _channels.size(); ++c)
            if (_channels[c].id)
                Mix_Volume(static_cast<int>(c), VolumeOf(_channels[c]));
    }

private:
    static constexpr int CHANNELS = 32;
    struct Voice {
        int id = 0;
        std::string group;
        float volume = 1;
    };
    struct Chunk {
        std::vector<int16_t> pcm;
        Mix_Chunk* chunk = nullptr;
    };

    static bool Fail(std::string* error, const char* what) {
        if (error)
            *error = what ? what : "unknown audio error";
        return false;
    }

    static int VolumeOf(const Voice& v) {
        // A group gain of 0.5 and a volume of 0.5 give 0.25, which is 32 of SDL's 128 steps.
        const float gain = AudioMixer::Master().GroupGain(v.group) * std::clamp(v.volume, 0.0f, 1.0f);
        return static_cast<int>(std::lround(gain * MIX_MAX_VOLUME));
    }

    Mix_Chunk* ChunkFor(const AudioClipPtr& clip) {
        auto it = _chunks.find(clip.get());
        if (it != _chunks.end())
            return it->second.chunk;
        int rate = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&rate, &format, &channels);
        // Resample (linear) to the device rate and duplicate to every channel.
        const auto& src = clip->Samples();
        // Source samples per output frame: a 22050 Hz clip on a 44100 Hz device gives 0.5, so 100
        // samples become 200 frames. Frame 3 then reads position 1.5, halfway between samples 1
        // and 2.
        const double ratio = static_cast<double>(clip->SampleRate()) / rate;
        const size_t frames = static_cast<size_t>(src.size() / ratio);
        Chunk c;
        c.pcm.resize(frames * channels);
        for (size_t i = 0; i < frames; ++i) {
            const double pos = i * ratio;
            const size_t k = static_cast<size_t>(pos);
            const double frac = pos - k;
            // Both indices stop at the last sample, so the final frames hold its value instead of
            // reading past the end.
            const float a = src[std::min(k, src.size() - 1)], b = src[std::min(k + 1, src.size() - 1)];
            const auto s =
                static_cast<int16_t>(std::lround(std::clamp(a + (b - a) * frac, -1.0, 1.0) * 32767));
            for (int ch = 0; ch < channels; ++ch)
                c.pcm[i * channels + ch] = s;
        }
        // The mixer does not copy these samples: the chunk points into pcm, which must stay
        // allocated and unresized as long as the chunk exists.
        c.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c.pcm.data()),
                                    static_cast<Uint32>(c.pcm.size() * sizeof(int16_t)));
        if (!c.chunk)
            return nullptr;
        // Moving the vector hands over its buffer without relocating it, so the chunk's pointer
        // stays valid.
        auto& stored = _chunks[clip.get()] = std::move(c);
        // The cache is keyed by address. Holding the clip keeps that address from being reused by
        // another clip, which would then play the wrong sound.
        _keep.push_back(clip);
        return stored.chunk;
    }

    std::map<const AudioClip*, Chunk> _chunks;
    std::vector<AudioClipPtr> _keep;
    std::vector<Voice> _channels;
    int _next = 0;
    bool _open = false;
};
} // namespace

std::shared_ptr<AudioDevice> OpenSdlAudioDevice(std::string* error) {
    auto device = std::make_shared<SdlAudioDevice>();
    if (!device->Open(error))
        return nullptr;
    return device;
}

} // namespace engine::platform
