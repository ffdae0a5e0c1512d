// The saved profile as the game reads it back (PlayerManager::LoadPlayerData): the text stored in the
// preferences file is deciphered (EncryptedPrefs::Decrypt) and parsed (PlayerJSON::FromJson), where
// only PlayerJSONError is an expected failure. Each input goes in twice: as the stored text itself,
// and as a clear text enciphered with the shipped key first, so the parser sees what the fuzzer writes
// rather than what a wrong key makes of it. A profile that reads must also save and read back to the
// same text, or the next save would lose what it held.
#include "engine/core/Log.h"
#include "fuzz/FuzzSettings.h"
#include "game/core/Config.h"
#include "game/profile/EncryptedPrefs.h"
#include "game/profile/PlayerJSON.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

using game::EncryptedPrefs;
using game::PlayerJSON;
using game::PlayerJSONError;

namespace {

void ReadSave(const std::string& stored) {
    const auto text = EncryptedPrefs::Decrypt(stored);
    if (!text)
        return;
    std::string saved;
    try {
        saved = PlayerJSON::FromJson(*text).ToJson();
    } catch (const PlayerJSONError&) {
        return;
    }
    std::string again;
    try {
        again = PlayerJSON::FromJson(saved).ToJson();
    } catch (const PlayerJSONError& e) {
        std::fprintf(stderr, "a saved profile does not read back: %s\n", e.what());
        std::abort();
    }
    if (again != saved) {
        std::fprintf(stderr, "a saved profile reads back changed:\n%s\n%s\n", saved.c_str(), again.c_str());
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetStderrEnabled(false);
    // The store takes its key from the settings of the run: the shipped ones.
    game::Config::SetCurrent(fuzz::FuzzSettings::Shipped());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    ReadSave(input);
    if (const auto stored = EncryptedPrefs::Encrypt(input))
        ReadSave(*stored);
    return 0;
}
