// Level files (game::LevelInfoLoader::LoadAll over the levels folder, as the campaign loads them): a
// bad file is named in the log and skipped, never thrown. A level that loads must write back (ToJson,
// which the level tools use) to a file that loads as the same level.
#include "engine/core/Log.h"
#include "engine/platform/Resources.h"
#include "fuzz/FuzzScratchFile.h"
#include "game/match/LevelInfoLoader.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using game::LevelInfoLoader;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetStderrEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::FuzzScratchFile file("LevelsData/Level01.json");
    engine::platform::Resources::SetRoot(file.Folder());
    file.Write(data, size);
    for (const auto& level : LevelInfoLoader::LoadAll("LevelsData")) {
        const auto written = LevelInfoLoader::ToJson(level);
        try {
            if (LevelInfoLoader::ToJson(LevelInfoLoader::FromJson(written)) == written)
                continue;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "a loaded level does not read back: %s\n", e.what());
        }
        std::fprintf(stderr, "a loaded level reads back changed: %s\n", written.dump().c_str());
        std::abort();
    }
    return 0;
}
