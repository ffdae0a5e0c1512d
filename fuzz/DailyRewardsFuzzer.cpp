// The daily rewards table (game::DailyRewardTableLoader::Load, as the login cycle reads
// assets/DailyRewards.json), against the shipped skins: a bad day is named in the log and left out,
// a bad file gives an empty table, and nothing is thrown.
#include "engine/core/Log.h"
#include "engine/platform/Resources.h"
#include "fuzz/FuzzScratchFile.h"
#include "game/profile/DailyRewardTableLoader.h"
#include "game/profile/TokenPresetLoader.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetStderrEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<game::TokenPreset> presets = [] {
        engine::platform::Resources::SetRoot(EDGEWISE_ASSETS_DIR);
        return game::TokenPresetLoader::LoadAll();
    }();
    static fuzz::FuzzScratchFile file("DailyRewards.json");
    engine::platform::Resources::SetRoot(file.Folder());
    file.Write(data, size);
    (void)game::DailyRewardTableLoader::Load(presets);
    return 0;
}
