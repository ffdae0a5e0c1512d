// The settings file (game::Config::LoadFile, then Validate as the program does at start): a file the
// player may edit or point --config at. Its faults are std::runtime_error naming the file and key, which
// the program reports; anything else escaping is a crash at start.
#include "fuzz/FuzzScratchFile.h"
#include "game/core/Config.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::FuzzScratchFile file("edgewise.json");
    const auto& path = file.Write(data, size);
    game::Config config;
    try {
        config.LoadFile(path.string());
        config.Validate();
    } catch (const std::runtime_error&) {
    }
    return 0;
}
