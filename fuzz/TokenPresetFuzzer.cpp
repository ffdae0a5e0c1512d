// Token presets (game::TokenPresetLoader::LoadAll over the presets folder, as the skins are loaded): a
// bad preset is named in the log and skipped, never thrown. The skins' pictures are the shipped ones.
#include "engine/core/Log.h"
#include "engine/platform/Resources.h"
#include "fuzz/FuzzScratchFile.h"
#include "game/core/Constants.h"
#include "game/profile/TokenPresetLoader.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetStderrEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::FuzzScratchFile file("TokensPresets/Preset.json");
    static const bool pictures = [] {
        const auto tokens = std::string(game::Constants::RESOURCES_TOKENS_FOLDER_NAME);
        std::filesystem::copy(std::filesystem::path(EDGEWISE_ASSETS_DIR) / tokens, file.Folder() / tokens);
        return true;
    }();
    (void)pictures;
    engine::platform::Resources::SetRoot(file.Folder());
    file.Write(data, size);
    const auto presets = game::TokenPresetLoader::LoadAll();
    (void)game::TokenPresetLoader::GetTokensForPlayer(presets);
    return 0;
}
