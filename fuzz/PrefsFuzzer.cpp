// The preferences file (engine::platform::Prefs), as the game finds it in the user data folder: any
// bytes at all, since another program, a full disk or the player may have written them. A file it
// reads must also survive the next save: what it held reads back the same after a change is written.
#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "fuzz/FuzzScratchFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

using engine::platform::Prefs;

namespace {

fuzz::FuzzScratchFile& File() {
    static fuzz::FuzzScratchFile file(Prefs::FILE_NAME);
    return file;
}

std::map<std::string, std::string> Strings(const Prefs& prefs) {
    std::map<std::string, std::string> out;
    for (const auto& key : prefs.StringKeys())
        out[key] = prefs.GetString(key);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetStderrEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto& path = File().Write(data, size);
    std::map<std::string, std::string> before;
    {
        Prefs prefs(path);
        if (!prefs.MovedAsidePath().empty())
            return 0;
        before = Strings(prefs);
        if (!prefs.SetInt("fuzz.count", 1))
            return 0;
    }
    const Prefs again(path);
    if (!again.MovedAsidePath().empty() || Strings(again) != before || again.GetInt("fuzz.count") != 1) {
        std::fprintf(stderr, "a preferences file that was read does not read back the same once saved\n");
        std::abort();
    }
    return 0;
}
