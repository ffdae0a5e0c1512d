// The game's sound table as the program gets it: synthesised on worker threads from the start scene,
// then handed whole to whoever asks, the same clips a direct render gives.
#include "game/audio/GameSounds.h"

#include "engine/core/Log.h"
#include "engine/platform/Resources.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

namespace game {
namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using engine::platform::Resources;

// Reads straight from the assets folder and not through Resources, so it gives the shipped table
// even while a test has the root pointed elsewhere.
nlohmann::json GameTable() {
    std::ifstream in(fs::path(EDGEWISE_ASSETS_DIR) / "GameSounds.json");
    return nlohmann::json::parse(in);
}

TEST(GameSoundsTest, ThePreparedTableHoldsEveryClipAsADirectRenderDoes) {
    Resources::SetRoot(EDGEWISE_ASSETS_DIR);
    GameSounds::Prepare();
    GameSounds::Prepare(); // once per folder: the second call starts nothing new
    const auto table = GameSounds::Load();
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(GameSounds::IsReady());
    // The pointers are compared, not the contents: both calls must hand out the same table.
    EXPECT_EQ(GameSounds::Load(), table) << "a second Load synthesised again";

    const GameSounds direct = GameSounds::FromJson(GameTable());
    ASSERT_EQ(table->Clips().size(), direct.Clips().size());
    for (const auto& [name, clip] : direct.Clips()) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(table->Clips().count(name));
        // Sample for sample equality requires the synthesis to give the same result on every run
        // and on any thread.
        EXPECT_TRUE(table->Clips().at(name)->Samples() == clip->Samples());
    }
    for (const auto& entry : Enums::EnumInfo<Enums::SoundType>::ENTRIES) {
        ASSERT_NE(table->GetSound(entry.value), nullptr) << entry.name;
        EXPECT_EQ(table->GetSound(entry.value)->Name(), entry.name);
    }
    ASSERT_NE(table->Music(), nullptr);
    EXPECT_TRUE(table->Music()->Loopable());
    // The root is shared by the whole process, so it is put back for the tests that follow.
    Resources::SetRoot({});
}

TEST(GameSoundsTest, ABrokenTableIsLoggedAndTriedAgainOnceMended) {
    // The process ID in the name keeps test runs going on at the same time out of each other's
    // folder.
    const fs::path root = fs::temp_directory_path() / ("edgewise-sounds-" + std::to_string(::getpid()));
    fs::create_directories(root);
    Resources::SetRoot(root);
    nlohmann::json table = GameTable();
    table["clips"].erase("DropPiece");
    // The temporary stream closes at the end of the statement, so the file is complete before
    // Prepare reads it.
    std::ofstream(root / "GameSounds.json") << table.dump();
    {
        engine::Log::Capture log;
        GameSounds::Prepare();
        EXPECT_EQ(GameSounds::Load(), nullptr);
        EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "no recipe for the sound 'DropPiece'"));
        EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, (root / "GameSounds.json").string()));
    }
    EXPECT_FALSE(GameSounds::IsReady()) << "a failed table is kept";

    std::ofstream(root / "GameSounds.json") << GameTable().dump();
    // No Prepare comes before this Load, so Load must read the mended file and render by itself.
    const auto mended = GameSounds::Load();
    ASSERT_NE(mended, nullptr);
    EXPECT_NE(mended->GetSound(Enums::SoundType::DropPiece), nullptr);
    Resources::SetRoot({});
    fs::remove_all(root);
}

} // namespace
} // namespace game
