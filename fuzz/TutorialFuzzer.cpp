// The tutorial script (game::TutorialScript::Load, as the tutorial scene reads assets/Tutorial.json): a
// script it cannot use is logged and answered with none, never thrown.
#include "engine/core/Log.h"
#include "engine/platform/Resources.h"
#include "fuzz/FuzzScratchFile.h"
#include "game/match/TutorialScript.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetStderrEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::FuzzScratchFile file("Tutorial.json");
    engine::platform::Resources::SetRoot(file.Folder());
    file.Write(data, size);
    if (const auto script = game::TutorialScript::Load("Tutorial.json"))
        for (const auto& entry : script->entries)
            (void)script->ArrowMove(entry, 6, 7);
    return 0;
}
