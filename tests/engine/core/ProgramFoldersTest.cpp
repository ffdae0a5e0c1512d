// Where a program finds the folders it ships with: installed beside it, or in its build's source tree.
#include "engine/core/ProgramFolders.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Lays out an install prefix and a source tree under one temporary folder. TearDown must clear the
// assets folder a test has set, since it is held statically and would reach the next test.
class ProgramFoldersTest : public ::testing::Test {
protected:
    // The process id keeps test programs running side by side apart. bin and source are built from
    // root, so it must stay declared first.
    fs::path root = fs::temp_directory_path() / ("edgewise-folders-test-" + std::to_string(::getpid()));
    fs::path bin = root / "prefix" / "bin";
    fs::path source = root / "source";

    void SetUp() override {
        fs::create_directories(bin);
        fs::create_directories(source / "assets");
    }
    void TearDown() override {
        ProgramFolders::SetAssets({});
        fs::remove_all(root);
    }
    void PointAtSource(const std::string& text) {
        // The temporary stream closes at the end of this statement, so the text is written out
        // before Find reads it. Each call replaces the earlier text.
        std::ofstream(bin / ProgramFolders::SOURCE_TREE_FILE) << text;
    }
};

TEST_F(ProgramFoldersTest, InstalledFoldersComeFirstThenTheBuildsSourceTree) {
    EXPECT_EQ(ProgramFolders::Find("assets", bin), std::nullopt) << "nothing beside the program";
    EXPECT_EQ(ProgramFolders::Find("assets", {}), std::nullopt) << "an unknown program folder";

    PointAtSource(source.string() + "\n");
    EXPECT_EQ(ProgramFolders::Find("assets", bin), source / "assets");
    EXPECT_EQ(ProgramFolders::Find("config", bin), std::nullopt) << "the source tree has no such folder";

    // The source tree still has its assets folder, so this shows which of two matches wins.
    fs::create_directories(root / "prefix" / "share" / "edgewise" / "assets");
    EXPECT_EQ(ProgramFolders::Find("assets", bin), root / "prefix" / "share" / "edgewise" / "assets");

    for (const char* broken : {"", "\n", "/no/such/tree\n"}) {
        // An installed folder would be found first and hide the broken text, so it has to go.
        fs::remove_all(root / "prefix" / "share");
        PointAtSource(broken);
        EXPECT_EQ(ProgramFolders::Find("assets", bin), std::nullopt) << '"' << broken << '"';
    }
}

TEST_F(ProgramFoldersTest, ASetAssetsFolderWinsUntilCleared) {
    const fs::path found = ProgramFolders::Assets();
    EXPECT_TRUE(fs::is_directory(found)) << "this test program lives in a build tree: " << found;
    ProgramFolders::SetAssets(source / "assets");
    EXPECT_EQ(ProgramFolders::Assets(), source / "assets");
    ProgramFolders::SetAssets({});
    EXPECT_EQ(ProgramFolders::Assets(), found);
}

} // namespace
} // namespace engine
