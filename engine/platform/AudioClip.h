#pragma once
// A sound held in memory as mono float samples in [-1, 1].
#include <memory>
#include <string>
#include <vector>

namespace engine::platform {

class AudioClip {
public:
    AudioClip(std::string name, int sampleRate, std::vector<float> samples, bool loopable = false)
        : _name(std::move(name)), _sampleRate(sampleRate), _samples(std::move(samples)), _loopable(loopable) {
    }

    const std::string& Name() const { return _name; }
    int SampleRate() const { return _sampleRate; }
    const std::vector<float>& Samples() const { return _samples; }
    float Length() const {
        return _sampleRate > 0 ? static_cast<float>(_samples.size()) / _sampleRate : 0.0f;
    }
    // Made to repeat seamlessly (music).
    bool Loopable() const { return _loopable; }
    float Peak() const;
    float Rms() const;

    // 16-bit PCM WAV, for listening to and inspecting the synthesised clips.
    std::string WavBytes() const;
    // Writes the WAV whole or not at all; empty when written, otherwise the reason.
    std::string WriteWav(const std::string& path) const;

private:
    std::string _name;
    int _sampleRate;
    std::vector<float> _samples;
    bool _loopable;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

} // namespace engine::platform
