/*
 * Keeps a level in decibels for each group and lets callers change it through named parameters.
 * SetFloat stores the level first and then has the current device re-apply gains; GroupGain turns
 * the stored level into a linear factor.
 */
#include "engine/platform/AudioMixer.h"

#include "engine/platform/AudioDevice.h"

#include <cmath>

namespace engine::platform {

AudioMixer& AudioMixer::Master() {
    static AudioMixer mixer = [] {
        AudioMixer m;
        m.ExposeParameter("muteSounds", SOUNDS_GROUP);
        m.ExposeParameter("muteMusic", MUSIC_GROUP);
        return m;
    }();
    return mixer;
}

void AudioMixer::ExposeParameter(const std::string& parameter, const std::string& group) {
    _parameterGroup[parameter] = group;
    // A group that already has a level keeps it, so exposing a second parameter for the same group
    // does not reset its volume.
    _groupDecibels.try_emplace(group, 0.0f);
}

bool AudioMixer::SetFloat(const std::string& parameter, float decibels) {
    auto it = _parameterGroup.find(parameter);
    if (it == _parameterGroup.end())
        return false;
    _groupDecibels[it->second] = decibels;
    AudioDevice::Current().RefreshGains();
    return true;
}

std::optional<float> AudioMixer::GetFloat(const std::string& parameter) const {
    auto it = _parameterGroup.find(parameter);
    if (it == _parameterGroup.end())
        return std::nullopt;
    return _groupDecibels.at(it->second);
}

float AudioMixer::GroupGain(const std::string& group) const {
    auto it = _groupDecibels.find(group);
    return it == _groupDecibels.end() ? 1.0f : DecibelsToGain(it->second);
}

float AudioMixer::DecibelsToGain(float decibels) {
    if (decibels <= SILENCE_DB)
        return 0.0f;
    // -20 dB gives 10^-1 = 0.1; levels above 0 dB are capped at 1, so a group cannot amplify.
    return std::min(1.0f, std::pow(10.0f, decibels / 20.0f));
}

} // namespace engine::platform
