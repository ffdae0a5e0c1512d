// The sound recipes (assets/GameSounds.json): read as the game's sound table reads them
// (engine::platform::Resources), then synthesised by engine::platform::SoundSynth::RenderAll, which is
// sample for sample what the game's background synthesis makes. A malformed recipe is a
// std::invalid_argument, which the game logs; nothing else may escape. The clips are made at a low
// sample rate so an input takes milliseconds: the recipe's reading and checks do not depend on it.
#include "engine/core/Log.h"
#include "engine/platform/Resources.h"
#include "engine/platform/SoundSynth.h"
#include "fuzz/FuzzScratchFile.h"

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>

using engine::platform::Resources;

namespace {

struct Recipes {
    nlohmann::json table;
};

constexpr int SAMPLE_RATE = 1000;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetStderrEnabled(false);
    Resources::RegisterLoader<Recipes>(
        [](const nlohmann::json& data, const std::string&) { return Recipes{data}; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::FuzzScratchFile file("GameSounds.json");
    Resources::SetRoot(file.Folder());
    file.Write(data, size);
    const auto recipes = Resources::Load<Recipes>("GameSounds");
    if (!recipes)
        return 0;
    try {
        (void)engine::platform::SoundSynth::RenderAll(recipes->table, SAMPLE_RATE);
    } catch (const std::invalid_argument&) {
    }
    return 0;
}
