#pragma once
// The game's sound table: a clip for every sound type, and the music loop. The clips are synthesised
// from the recipes in assets/GameSounds.json (one per sound type, plus "Music").
#include "engine/platform/AudioClip.h"
#include "game/core/Enums.h"

#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace game {

class GameSounds {
public:
    using Sounds = std::map<Enums::SoundType, engine::platform::AudioClipPtr>;

    // The recipe of the looping clip that plays in the music group.
    static constexpr const char* MUSIC_CLIP = "Music";

    // The table from a recipe file's JSON. Throws std::invalid_argument when a recipe is malformed or a
    // sound type has no recipe, so a table never lacks a clip the game looks up.
    static GameSounds FromJson(const nlohmann::json& table);
    // Starts synthesising the table of the assets folder (Constants::GAME_SOUNDS_PATH) on worker
    // threads, once per folder and run, and returns at once. The start scene calls it, so the clips are
    // ready long before the game scene asks for them (the music loop takes a good part of a second).
    static void Prepare();
    // Whether Load would answer at once: the table of the assets folder is synthesised (or its
    // synthesis has failed, which Load then logs).
    static bool IsReady();
    // The table of the assets folder: Prepare, then the finished table, waiting for the workers when
    // they are still at it (a scene built without the splash before it, as tests do, still has every
    // clip from its first frame). Null, with the reason logged as an error, when the file is missing or
    // malformed; a later call tries again.
    static std::shared_ptr<const GameSounds> Load();
    // Writes every clip as `<name>.wav` into `directory` (created if missing); the files written. Throws
    // std::runtime_error naming what failed.
    static std::map<std::string, std::filesystem::path> ExportWav(const std::filesystem::path& directory);

    // The clip of that type.
    engine::platform::AudioClipPtr GetSound(Enums::SoundType soundType) const;
    engine::platform::AudioClipPtr Music() const { return _music; }
    // Every clip by recipe name (the sound types' names and "Music"), in name order.
    const std::map<std::string, engine::platform::AudioClipPtr>& Clips() const { return _clips; }

    Sounds gameSounds;

private:
    static GameSounds FromClips(std::map<std::string, engine::platform::AudioClipPtr> clips);

    engine::platform::AudioClipPtr _music;
    std::map<std::string, engine::platform::AudioClipPtr> _clips;
};

} // namespace game
