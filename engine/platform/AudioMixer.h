#pragma once
// The mixer: named groups (sound effects, music) whose volumes are exposed parameters in decibels.
#include <map>
#include <optional>
#include <string>

namespace engine::platform {

class AudioMixer {
public:
    static constexpr const char* SOUNDS_GROUP = "Sounds";
    static constexpr const char* MUSIC_GROUP = "Music";
    // At or below this the group is silent.
    static constexpr float SILENCE_DB = -80.0f;

    // The game's mixer: "muteSounds" drives the Sounds group, "muteMusic" the Music group.
    static AudioMixer& Master();

    void ExposeParameter(const std::string& parameter, const std::string& group);
    // False when no parameter has that name.
    bool SetFloat(const std::string& parameter, float decibels);
    std::optional<float> GetFloat(const std::string& parameter) const;
    // Linear gain of a group (1 for unknown groups).
    float GroupGain(const std::string& group) const;

    static float DecibelsToGain(float decibels);

private:
    std::map<std::string, std::string> _parameterGroup;
    std::map<std::string, float> _groupDecibels;
};

} // namespace engine::platform
