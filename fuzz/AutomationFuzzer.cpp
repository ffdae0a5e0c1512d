// Automation scripts (engine::AutomationScript::Load, as `edgewise --script FILE` reads them). A
// malformed script is an AutomationScriptError on its line, found before anything runs.
#include "engine/core/AutomationScript.h"
#include "fuzz/FuzzScratchFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::FuzzScratchFile file("run.script");
    const auto& path = file.Write(data, size);
    try {
        engine::AutomationScript::Load(path.string());
    } catch (const engine::AutomationScriptError&) {
    }
    return 0;
}
