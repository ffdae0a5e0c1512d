/*
 * Turns a recipe file into clips by sound type plus a music clip, and keeps one such table per
 * assets folder in a static map. Prepare reads the recipes and hands them to background workers,
 * IsReady peeks at the result, and Load waits for it, builds the table through FromClips and
 * stores it for later calls. ExportWav starts from Load as well. Nothing locks the map, so
 * Prepare, IsReady and Load belong on one thread.
 */
#include "game/audio/GameSounds.h"

#include "engine/core/Log.h"
#include "engine/platform/Resources.h"
#include "engine/platform/SoundSynth.h"
#include "game/core/Constants.h"

#include <chrono>
#include <future>
#include <stdexcept>
#include <utility>

namespace game {

using engine::Log;
using engine::platform::AudioClipPtr;
using engine::platform::Resources;
using engine::platform::SoundSynth;

GameSounds GameSounds::FromJson(const nlohmann::json& table) {
    return FromClips(SoundSynth::RenderAll(table));
}

GameSounds GameSounds::FromClips(std::map<std::string, AudioClipPtr> clips) {
    GameSounds sounds;
    sounds._clips = std::move(clips);
    // The loop walks the enum's entries and not the clips, so a sound type without a recipe is
    // caught here. A clip whose name matches no type raises nothing and stays reachable through
    // Clips().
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

namespace {
// The recipe file as read, before anything is synthesised.
struct SoundRecipes {
    nlohmann::json table;
};

// One assets folder's table: being synthesised, then finished (a failed one is forgotten).
struct PreparedTable {
    // Shared, because get() on a plain future could be called only once; it also carries an
    // exception thrown by the workers.
    std::shared_future<SoundSynth::ClipTable> clips;
    std::shared_ptr<const GameSounds> finished;
};

// Keyed by the assets folder, so a test that points the resources elsewhere gets that folder's table.
std::map<std::filesystem::path, PreparedTable>& Prepared() {
    static std::map<std::filesystem::path, PreparedTable> prepared;
    return prepared;
}

std::string RecipeFile() {
    return Resources::Resolve(std::string(Constants::GAME_SOUNDS_PATH) + ".json").string();
}
} // namespace

void GameSounds::Prepare() {
    const std::filesystem::path root = Resources::Root();
    // An entry means the work is running or done, so a second call starts nothing.
    if (Prepared().contains(root))
        return;
    if (!Resources::HasLoader<SoundRecipes>())
        Resources::RegisterLoader<SoundRecipes>(
            [](const nlohmann::json& data, const std::string&) { return SoundRecipes{data}; });
    auto recipes = Resources::Load<SoundRecipes>(Constants::GAME_SOUNDS_PATH);
    if (!recipes)
        return; // Resources logged why; a later call tries again
    try {
        // The right side of the assignment is evaluated first, so when it throws, operator[] has
        // not run and the map gains no entry with an empty future.
        Prepared()[root].clips = SoundSynth::RenderAllInBackground(recipes->table);
    } catch (const std::invalid_argument& e) {
        Log::Error("[GameSounds] {}: {}", RecipeFile(), e.what());
    }
}

bool GameSounds::IsReady() {
    const auto it = Prepared().find(Resources::Root());
    return it != Prepared().end() &&
           (it->second.finished ||
            it->second.clips.wait_for(std::chrono::seconds(0)) == std::future_status::ready);
}

std::shared_ptr<const GameSounds> GameSounds::Load() {
    Prepare();
    const auto it = Prepared().find(Resources::Root());
    if (it == Prepared().end())
        return nullptr;
    PreparedTable& prepared = it->second;
    if (!prepared.finished) {
        try {
            // get() rethrows what a worker threw, so a malformed recipe and a missing one from
            // FromClips reach the same handler.
            prepared.finished = std::make_shared<const GameSounds>(FromClips(prepared.clips.get()));
        } catch (const std::invalid_argument& e) {
            Log::Error("[GameSounds] {}: {}", RecipeFile(), e.what());
            // This destroys the entry `prepared` refers to, so nothing may use it afterwards. With
            // the entry gone, the next Prepare starts afresh.
            Prepared().erase(it);
            return nullptr;
        }
    }
    return prepared.finished;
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
        // An empty string means success. The first failure ends the export, and files already
        // written stay in the directory.
        if (std::string why = clip->WriteWav(file.string()); !why.empty())
            throw std::runtime_error("cannot write " + file.string() + ": " + why);
        written[name] = file;
    }
    return written;
}

AudioClipPtr GameSounds::GetSound(Enums::SoundType soundType) const {
    auto it = gameSounds.find(soundType);
    return it == gameSounds.end() ? nullptr : it->second;
}

} // namespace game
