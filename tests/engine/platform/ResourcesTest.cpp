/*
 * Checks loading of typed assets and plain texts from below a root folder. The fixture writes a
 * small tree, points the root at it and registers a loader that turns parsed JSON and the file's
 * name into a Level. Load and LoadAll run that loader; a bad file is logged and skipped, while a
 * path leading out of the root or a type without a loader throws. The root is shared by the whole
 * process, so it is reset after each fixture test.
 */
#include "engine/platform/Resources.h"

#include "engine/core/Log.h"
#include "tests/engine/platform/FileText.h"
#include "tests/engine/platform/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace engine::platform {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// The name comes from the file and the id from its content, so comparing a Level checks both
// arguments of the loader.
struct Level {
    std::string name;
    int id;
    bool operator==(const Level&) const = default;
};

// Must stay without a loader in the whole test program, since registrations are not undone between
// tests.
struct NeverRegistered {};

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Level2 is written before Level1, so the order of creation cannot pass for the path order
        // the tests expect.
        WriteFile(_root / "LevelsData" / "Level2.json", R"({"id": 2})");
        WriteFile(_root / "LevelsData" / "Level1.json", R"({"id": 1})");
        WriteFile(_root / "LevelsData" / "Extra" / "Level3.json", R"({"id": 3})");
        WriteFile(_root / "LevelsData" / "Broken.json", R"({"id": )");
        // Valid JSON that fails only in the loader, whereas Broken.json already fails in the
        // parser.
        WriteFile(_root / "LevelsData" / "NoId.json", R"({"name": "x"})");
        WriteFile(_root / "LevelsData" / "Notes.txt", "not an asset");
        WriteFile(_outside / "Secret.json", R"({"id": 99})");
        WriteFile(_root / "Tutorial.txt", "line one\nline two\n");
        Resources::SetRoot(_root.Path());
        Resources::RegisterLoader<Level>([](const nlohmann::json& data, const std::string& name) {
            // at() throws when the id is missing, and that exception is how the loader rejects a
            // file.
            return Level{name, data.at("id").get<int>()};
        });
    }
    // Runs before the temporary folders are destroyed, so the root never names a removed folder.
    void TearDown() override { Resources::SetRoot({}); }

    TempDir _root;
    TempDir _outside;
};

TEST_F(ResourcesTest, LoadAllReturnsEveryAssetBelowTheFolderInPathOrderAndSkipsBadOnes) {
    Log::Capture log;
    const auto levels = Resources::LoadAll<Level>("LevelsData");
    EXPECT_THAT(levels, ElementsAre(Level{"Level3", 3}, Level{"Level1", 1}, Level{"Level2", 2}))
        << "Extra/Level3 sorts before Level1 by relative path";

    const auto errors = log.Messages(LogLevel::Error);
    // Two errors for three files that yield no Level: Notes.txt is passed over without one. The
    // errors also come in path order, Broken before NoId.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_THAT(errors[0], HasSubstr((_root / "LevelsData" / "Broken.json").string()));
    EXPECT_THAT(errors[1], HasSubstr((_root / "LevelsData" / "NoId.json").string()));
    EXPECT_THAT(errors[1], HasSubstr("id")) << "the loader's reason is reported";
}

TEST_F(ResourcesTest, LoadReadsOneAssetWithOrWithoutExtension) {
    // The outer parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(Resources::Load<Level>("LevelsData/Level2"), (Level{"Level2", 2}));
    EXPECT_EQ(Resources::Load<Level>("LevelsData/Extra/Level3.json"), (Level{"Level3", 3}));

    Log::Capture log;
    // A missing asset and a broken one both give nullopt; only the level of the log entry tells
    // them apart, a warning for the first and an error for the second.
    EXPECT_EQ(Resources::Load<Level>("LevelsData/Level9"), std::nullopt);
    EXPECT_EQ(Resources::Load<Level>("LevelsData/Broken"), std::nullopt);
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "Level9.json"));
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "Broken.json"));
}

// A number no type can hold is refused by the JSON parser with an error of its own kind, not as
// malformed text; it once escaped the loader, so one such level or skin file ended the game.
TEST_F(ResourcesTest, AFileWithANumberBeyondAnyTypeIsSkippedLikeAMalformedOne) {
    WriteFile(_root / "LevelsData" / "Huge.json",
              ReadFile(std::filesystem::path(EDGEWISE_TEST_DATA_DIR) /
                       "engine/platform/data/AssetNumberBeyondRange.json"));
    Log::Capture log;
    EXPECT_EQ(Resources::Load<Level>("LevelsData/Huge"), std::nullopt);
    // The three good levels still load, so one bad number costs only its own file.
    EXPECT_EQ(Resources::LoadAll<Level>("LevelsData").size(), 3u);
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "Huge.json"));
}

TEST_F(ResourcesTest, MissingFolderIsEmptyAndTextFilesReadWhole) {
    Log::Capture log;
    EXPECT_TRUE(Resources::LoadAll<Level>("TokensPresets").empty());
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "TokensPresets"));
    EXPECT_EQ(Resources::ReadText("Tutorial.txt"), "line one\nline two\n");
    EXPECT_EQ(Resources::ReadText("LevelsData"), std::nullopt) << "a folder is not a text";
    EXPECT_EQ(Resources::ReadText("Missing.txt"), std::nullopt);
}

TEST_F(ResourcesTest, PathsLeadingOutOfTheRootAreRefused) {
    // Climbs from the root to the other folder, giving something like ../other/Secret.json. The
    // target exists, so the refusal cannot be mistaken for a missing file.
    const auto escape = _outside.Path().lexically_relative(_root.Path()) / "Secret.json";
    // The text of a path through this link stays below the root, so the escape shows only once
    // links are resolved.
    std::filesystem::create_directory_symlink(_outside.Path(), _root / "LinkOut");
    // Some of these targets do not exist; they have to throw all the same, not return nullopt as a
    // missing asset does.
    for (const std::string& path : {std::string("../x"), std::string("LevelsData/../../x"), escape.string(),
                                    (_outside / "Secret.json").string(), std::string("/etc/passwd"),
                                    std::string("LinkOut/Secret.json"), std::string("LinkOut")}) {
        SCOPED_TRACE(path);
        EXPECT_THROW(Resources::Load<Level>(path), std::invalid_argument);
        EXPECT_THROW(Resources::ReadText(path), std::invalid_argument);
        EXPECT_THROW(Resources::LoadAll<Level>(path), std::invalid_argument);
    }
    // Going up and back in again stays inside.
    EXPECT_EQ(Resources::Load<Level>("LevelsData/../LevelsData/Level1"), (Level{"Level1", 1}));
}

TEST_F(ResourcesTest, ALinkOutOfTheRootInsideAFolderIsNotListed) {
    std::filesystem::create_symlink(_outside / "Secret.json", _root / "LevelsData" / "Linked.json");
    Log::Capture log;
    // A link met while listing is logged and skipped, so the good levels still load; naming such a
    // path directly throws instead.
    const auto levels = Resources::LoadAll<Level>("LevelsData");
    EXPECT_EQ(levels.size(), 3u);
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "Linked.json"));
}

TEST_F(ResourcesTest, AnUnregisteredTypeIsAProgrammingError) {
    EXPECT_FALSE(Resources::HasLoader<NeverRegistered>());
    // Thrown even though the folder holds files that could be read: without a loader there is
    // nothing to turn them into.
    EXPECT_THROW(Resources::LoadAll<NeverRegistered>("LevelsData"), std::logic_error);
    EXPECT_THROW(Resources::RegisterLoader<NeverRegistered>(nullptr), std::invalid_argument);
}

// Uses no fixture, because the fixture's SetUp would replace the very root being checked.
TEST(ResourcesRootTest, DefaultRootIsTheGamesAssetsFolder) {
    Resources::SetRoot({});
    EXPECT_EQ(Resources::Root(), std::filesystem::path(EDGEWISE_ASSETS_DIR));
    EXPECT_TRUE(std::filesystem::is_directory(Resources::Root()));
}

} // namespace
} // namespace engine::platform
