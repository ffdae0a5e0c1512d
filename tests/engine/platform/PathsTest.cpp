/*
 * Checks how the data folder is chosen, created and probed for writing. The override set through
 * SetDataDir is state shared by the whole process, so the tests that set one finish by passing an
 * empty path, which puts the default taken from the environment back in force. Choosing a folder
 * and making it are separate steps, and RequireWritable goes further by writing into it.
 */
#include "engine/platform/Paths.h"

#include "tests/engine/platform/FileSizeLimit.h"
#include "tests/engine/platform/TempDir.h"
#include "tests/support/ScopedEnv.h"

#include <cstdlib>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace engine::platform {
namespace {

using testing::TempDir;

using engine::test::ScopedEnv;

TEST(PathsTest, DefaultFollowsXdgDataHomeThenHome) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    for (const Case& c : {Case{"/srv/xdg", "/home/ann", "/srv/xdg/edgewise"},
                          Case{nullptr, "/home/ann", "/home/ann/.local/share/edgewise"},
                          Case{"", "/home/ann", "/home/ann/.local/share/edgewise"},
                          // A relative XDG_DATA_HOME is invalid and ignored.
                          Case{"relative/xdg", "/home/ann", "/home/ann/.local/share/edgewise"}}) {
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        // The label tells the unset case from the empty one, which would otherwise print alike.
        EXPECT_EQ(Paths::DefaultDataDir(), std::filesystem::path(c.expected)) << (c.xdg ? c.xdg : "(unset)");
    }
}

TEST(PathsTest, OverrideIsUsedAndCreatedOnDemand) {
    TempDir dir;
    // Two levels are missing, so creating the folder has to create its parent as well.
    const auto wanted = dir / "nested" / "data";
    Paths::SetDataDir(wanted);
    EXPECT_EQ(Paths::DataDir(), wanted);
    EXPECT_FALSE(std::filesystem::exists(wanted));
    EXPECT_EQ(Paths::EnsureDataDir(), wanted);
    EXPECT_TRUE(std::filesystem::is_directory(wanted));

    Paths::SetDataDir({});
    EXPECT_EQ(Paths::DataDir(), Paths::DefaultDataDir());
}

TEST(PathsTest, EnsureDataDirReportsAFolderThatCannotBeMade) {
    TempDir dir;
    { std::ofstream(dir / "plain-file") << "x"; }
    // A path below a plain file cannot be created by any user, root included, which a test based
    // on permissions could not promise.
    Paths::SetDataDir(dir / "plain-file" / "data");
    EXPECT_THROW(Paths::EnsureDataDir(), std::filesystem::filesystem_error);
    Paths::SetDataDir({});
}

// A folder in which an empty file can be made but no bytes written (what a full disk does too) is
// refused at start, not found at the first save; nothing of the check stays in it.
TEST(PathsTest, RequireWritableWritesRealBytes) {
    TempDir dir;
    EXPECT_NO_THROW(Paths::RequireWritable(dir / "data"));
    {
        // Half the probe's size still lets the file be created but not written in full.
        testing::FileSizeLimit limit(Paths::WRITE_PROBE_BYTES / 2);
        try {
            Paths::RequireWritable(dir / "data");
            ADD_FAILURE() << "a folder where nothing can be written was taken";
        } catch (const std::runtime_error& e) {
            EXPECT_THAT(e.what(), ::testing::HasSubstr("cannot write a file in it: File too large"));
        }
    }
    // is_empty throws for a missing path, so this also shows that the first call created the
    // folder.
    EXPECT_TRUE(std::filesystem::is_empty(dir / "data"));
}

} // namespace
} // namespace engine::platform
