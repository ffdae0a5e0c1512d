/*
 * Renders the sound clips from a JSON recipe file under the resources root and writes them as WAV
 * files on request, both from one shared map.
 */
#include "app/GameSoundClips.h"

#include "engine/platform/Resources.h"
#include "engine/platform/SoundSynth.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace game {

using engine::platform::AudioClipPtr;

// If the rendering throws, the static stays uninitialised and the next call tries again.
const std::map<std::string, AudioClipPtr>& GameSoundClips::All() {
    // Rendering the music takes a moment: once per run is enough.
    static const std::map<std::string, AudioClipPtr> clips = [] {
        const std::filesystem::path file = engine::platform::Resources::Root() / FILE_NAME;
        std::ifstream in(file);
        if (!in)
            throw std::runtime_error("cannot read the sound recipes " + file.string());
        nlohmann::json table;
        try {
            table = nlohmann::json::parse(in);
            return engine::platform::SoundSynth::RenderAll(table);
        } catch (const std::exception& e) {
            // Parsing and rendering faults both leave with the file's name in front.
            throw std::runtime_error("sound recipes " + file.string() + ": " + e.what());
        }
    }();
    return clips;
}

// The first clip that cannot be written ends the export with an exception; files written before it
// stay in the folder.
std::map<std::string, std::filesystem::path>
GameSoundClips::ExportWav(const std::filesystem::path& directory) {
    std::filesystem::create_directories(directory);
    std::map<std::string, std::filesystem::path> written;
    for (const auto& [name, clip] : All()) {
        const std::filesystem::path file = directory / (name + ".wav");
        if (!clip->WriteWav(file.string()))
            throw std::runtime_error("cannot write " + file.string());
        written[name] = file;
    }
    return written;
}

} // namespace game
