// Times saving and loading the profile and each step of the way: the JSON text, the cipher (the key
// derivation on its own), the preferences file written to disk and read back; and the save at the end
// of a won match, folded into one or made change by change.
//
//   bench_profile [--dir=FOLDER] [Google Benchmark flags]
//
// FOLDER is where the preferences file goes (default: a fresh folder under the system's temporary
// folder); the figures of the write depend on its disk, since every save is flushed before it counts.
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Prefs.h"
#include "game/core/Config.h"
#include "game/core/Constants.h"
#include "game/profile/EncryptedPrefs.h"
#include "game/profile/Player.h"
#include "game/profile/PlayerJSON.h"
#include "game/profile/PrefsCipher.h"
#include "game/profile/SaveBatch.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace game;

constexpr const char* PASSWORD = "Edgewise#Pass216";
constexpr const char* SALT = "Edgewise$Salt216";

// A profile played for a while: a dozen levels, wins, a few skins, an account.
const std::string PROFILE_TEXT =
    R"({"crystals":{"currencyType":0,"currencyAmount":1234},"unlockedLevels":{"1":true,"2":true,"3":true,)"
    R"("4":true,"5":true,"6":true,"7":true,"8":true,"9":true,"10":true,"11":true,"12":false},)"
    R"("winsAgainstAI":{"Easy":31,"Medium":12,"Hard":4},"lastLoginDate":"2026-12-20T07:15:30.25Z",)"
    R"("collectedTokens":["YellowToken","PremiumToken","StormToken","LeafToken","StarToken"],)"
    R"("rewardToCollect":"Day4Crystals","currentTokenID":"StormToken","loginDaysInRow":4,)"
    R"("hasGaveFeedback":false,"playFabAccountInfo":{"id":"A1B2C3D4E5F60718","nickname":"Swift Turtle"},)"
    R"("numberOfCompletedGamesSinceLastRateUsPrompt":3,"hasShownRateUsPopupForFirstTime":true,)"
    R"("lastRateUsPopupDate":"2026-12-19T21:04:00.1234567","isNotificationsDisabled":false,)"
    R"("hasChangedNickname":true})";

std::filesystem::path& Folder() {
    static std::filesystem::path folder;
    return folder;
}

const PrefsCipher& Cipher() {
    static const PrefsCipher cipher(PASSWORD, SALT);
    return cipher;
}

std::filesystem::path PrefsFile() {
    return Folder() / engine::platform::Prefs::FILE_NAME;
}

// Save: the JSON text, the key and the text enciphered, the preferences file replaced on disk. A change
// of the balance saves by itself, as crystals paid by a result window do.
void BM_Save(benchmark::State& state) {
    Player player(PlayerJSON::FromJson(PROFILE_TEXT));
    for (auto _ : state)
        player.GetCrystals().AddCurrency(1);
    state.SetLabel(std::to_string(std::filesystem::file_size(PrefsFile())) + " B file");
}
BENCHMARK(BM_Save)->Unit(benchmark::kMicrosecond);

// What a first campaign win records, as the game over does it: the level (and the next one unlocked),
// a finished match, the crystals, folded into one save; `state.range(0)` 0 lets each change save on its
// own instead (three saves).
void BM_MatchEndSave(benchmark::State& state) {
    Player player(PlayerJSON::FromJson(PROFILE_TEXT));
    for (auto _ : state) {
        SaveBatch batch = state.range(0) ? SaveBatch(player) : SaveBatch();
        // Marking a level saves each time, also a level completed before.
        player.OnLevelCompleted(11, 12);
        player.IncreaseWinsAgainstBot(Enums::AIDifficulty::Easy);
        player.GetCrystals().AddCurrency(2);
    }
    state.SetLabel(state.range(0) ? "one save" : "a save per change");
}
BENCHMARK(BM_MatchEndSave)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// Load: the preferences file read and parsed, the value looked up, deciphered, parsed, the profile built.
void BM_Load(benchmark::State& state) {
    Player(PlayerJSON::FromJson(PROFILE_TEXT)).Save();
    const std::string storedKey = Cipher().Encrypt(Constants::SAVE_PLAYER_KEY);
    for (auto _ : state) {
        engine::platform::Prefs prefs(PrefsFile());
        const std::string text = Cipher().Decrypt(prefs.GetString(storedKey));
        Player player(PlayerJSON::FromJson(text));
        benchmark::DoNotOptimize(player.GetCrystals().GetCurrencyAmount());
    }
}
BENCHMARK(BM_Load)->Unit(benchmark::kMicrosecond);

// The steps on their own.
void BM_ToJson(benchmark::State& state) {
    const Player player(PlayerJSON::FromJson(PROFILE_TEXT));
    for (auto _ : state)
        benchmark::DoNotOptimize(PlayerJSON(player).ToJson());
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(PROFILE_TEXT.size()));
}
BENCHMARK(BM_ToJson)->Unit(benchmark::kMicrosecond);

void BM_FromJson(benchmark::State& state) {
    for (auto _ : state) {
        Player player(PlayerJSON::FromJson(PROFILE_TEXT));
        benchmark::DoNotOptimize(player.LoginDaysInRow());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(PROFILE_TEXT.size()));
}
BENCHMARK(BM_FromJson)->Unit(benchmark::kMicrosecond);

void BM_Encrypt(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(Cipher().Encrypt(PROFILE_TEXT));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(PROFILE_TEXT.size()));
}
BENCHMARK(BM_Encrypt)->Unit(benchmark::kMicrosecond);

void BM_Decrypt(benchmark::State& state) {
    const std::string stored = Cipher().Encrypt(PROFILE_TEXT);
    for (auto _ : state)
        benchmark::DoNotOptimize(Cipher().Decrypt(stored));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(PROFILE_TEXT.size()));
}
BENCHMARK(BM_Decrypt)->Unit(benchmark::kMicrosecond);

// PBKDF2-HMAC-SHA1 with 555 iterations: once per run for the configured salt, again only for a value
// stored with another salt.
void BM_KeyDerivation(benchmark::State& state) {
    for (auto _ : state) {
        PrefsCipher cipher(PASSWORD, SALT);
        benchmark::DoNotOptimize(&cipher);
    }
}
BENCHMARK(BM_KeyDerivation)->Unit(benchmark::kMicrosecond);

// The preferences file alone: one changed value written and flushed.
void BM_PrefsWrite(benchmark::State& state) {
    engine::platform::Prefs prefs(Folder() / "bench-prefs.json");
    const std::string stored = Cipher().Encrypt(PROFILE_TEXT);
    int n = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(prefs.SetString("k", stored + std::to_string(++n % 2)));
}
BENCHMARK(BM_PrefsWrite)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    std::string dir;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--dir=", 6) == 0) {
            dir = argv[i] + 6;
            for (int k = i; k + 1 < argc; ++k)
                argv[k] = argv[k + 1];
            --argc;
            --i;
        }
    bool temporary = dir.empty();
    if (temporary) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "edgewise-bench-profile-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            return 1;
        dir = pattern;
    }
    Folder() = std::filesystem::absolute(dir);
    std::filesystem::create_directories(Folder());
    engine::Log::SetStderrEnabled(false);
    engine::platform::Paths::SetDataDir(Folder());
    Config settings;
    settings.Set("encrypted_store_password", PASSWORD);
    settings.Set("encrypted_store_salt", SALT);
    Config::SetCurrent(settings);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    engine::platform::Paths::SetDataDir({});
    if (temporary)
        std::filesystem::remove_all(Folder());
    return 0;
}
