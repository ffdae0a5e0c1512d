/*
 * Renders the game's sounds from a table of recipes and hands them out by sound type. FromJson
 * renders every recipe and insists on one for each listed sound type and for the music loop; Load
 * keeps one finished table per assets folder and shares it; ExportWav writes the clips of that
 * table to disk.
 */
#include "game/profile/GameSounds.h"

#include "engine/core/Log.h"
#include "engine/platform/Resources.h"
#include "engine/platform/SoundSynth.h"
#include "game/core/Constants.h"

#include <stdexcept>

namespace game {

using engine::platform::AudioClipPtr;
using engine::platform::Resources;

GameSounds GameSounds::FromJson(const nlohmann::json& table) {
    GameSounds sounds;
    sounds._clips = engine::platform::SoundSynth::RenderAll(table);
    // Goes by the enum, not the table, so a missing recipe fails the whole load at once. A recipe
    // that matches no sound type stays in the clips and is exported, but GetSound cannot reach it.
    for (const auto& entry : Enums::EnumInfo<Enums::SoundType>::ENTRIES) {
        auto it = sounds._clips.find(std::string(entry.name));
        if (it == sounds._clips.end())
            throw std::invalid_argument("no recipe for the sound '" + std::string(entry.name) + "'");
        sounds.gameSounds[entry.value] = it->second;
    }
    auto music = sounds._clips.find(MUSIC_CLIP);
    if (music == sounds._clips.end())
        throw std::invalid_argument(std::string("no recipe for the '") + MUSIC_CLIP + "' loop");
    sounds._music = music->second;
    return sounds;
}

std::shared_ptr<const GameSounds> GameSounds::Load() {
    // Keyed by the assets folder, so a test that points the resources elsewhere gets that folder's table.
    static std::map<std::filesystem::path, std::shared_ptr<const GameSounds>> loaded;
    const std::filesystem::path root = Resources::Root();
    if (auto it = loaded.find(root); it != loaded.end())
        return it->second;
    // One registration is enough for every folder, because the loader captures nothing.
    if (!Resources::HasLoader<GameSounds>())
        Resources::RegisterLoader<GameSounds>(
            [](const nlohmann::json& data, const std::string&) { return FromJson(data); });
    auto table = Resources::Load<GameSounds>(Constants::GAME_SOUNDS_PATH);
    if (!table)
        return nullptr; // Resources logged why; a later call tries again
    auto shared = std::make_shared<const GameSounds>(std::move(*table));
    // Only a success is kept, and it stays for the rest of the run, so later edits to the recipes
    // are not picked up.
    loaded[root] = shared;
    return shared;
}

std::map<std::string, std::filesystem::path> GameSounds::ExportWav(const std::filesystem::path& directory) {
    auto sounds = Load();
    if (!sounds)
        throw std::runtime_error(
            "cannot read the sound recipes " +
            Resources::Resolve(std::string(Constants::GAME_SOUNDS_PATH) + ".json").string() +
            " (see the log)");
    std::filesystem::create_directories(directory);
    std::map<std::string, std::filesystem::path> written;
    for (const auto& [name, clip] : sounds->Clips()) {
        const std::filesystem::path file = directory / (name + ".wav");
        // WriteWav answers with the reason for a failure, empty on success. The first failure ends
        // the export, and files written before it remain.
        if (std::string why = clip->WriteWav(file.string()); !why.empty())
            throw std::runtime_error("cannot write " + file.string() + ": " + why);
        written[name] = file;
    }
    return written;
}

// Null when the table holds no clip for the type, which callers must allow for.
AudioClipPtr GameSounds::GetSound(Enums::SoundType soundType) const {
    auto it = gameSounds.find(soundType);
    return it == gameSounds.end() ? nullptr : it->second;
}

} // namespace game
