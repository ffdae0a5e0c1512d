#pragma once
// The game's clips, synthesised once per run from the recipes in assets/GameSounds.json.
#include "engine/platform/AudioClip.h"

#include <filesystem>
#include <map>
#include <string>

namespace game {

class GameSoundClips {
public:
    static constexpr const char* FILE_NAME = "GameSounds.json";
    // The looping clip that plays in the music group.
    static constexpr const char* MUSIC_CLIP = "Music";

    GameSoundClips() = delete;

    // Every clip by name, in name order. Throws std::runtime_error naming the file when it is missing
    // or a recipe is malformed.
    static const std::map<std::string, engine::platform::AudioClipPtr>& All();
    // Writes every clip as `<name>.wav` into `directory` (created if missing); the files written.
    static std::map<std::string, std::filesystem::path> ExportWav(const std::filesystem::path& directory);
};

} // namespace game
