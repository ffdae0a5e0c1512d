/*
 * Tests whole-file writing against a real directory, through what a caller can observe: the
 * returned message (empty on success), the target's contents and the directory listing. Each
 * scenario gets its own temporary directory, so a listing can be compared in full and a stray file
 * fails the test. The scenarios cover successful writes, writes that fail, and the cleanup of
 * temporary files from an interrupted write.
 */
#include "engine/platform/WholeFile.h"

#include "tests/engine/platform/FileSizeLimit.h"
#include "tests/engine/platform/FileText.h"
#include "tests/engine/platform/TempDir.h"

#include <algorithm>
#include <csignal>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace engine::platform {
namespace {

using ::testing::ElementsAre;
using testing::FileSizeLimit;
using ::testing::HasSubstr;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// Directory iteration has no specified order, so the names are sorted for the order-sensitive
// comparisons. Dot files are listed too, which is how a hidden temporary file would show up;
// subfolders appear by name but are not entered.
std::vector<std::string> Names(const std::filesystem::path& dir) {
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        out.push_back(entry.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

TEST(WholeFileTest, WriteReplacesAndWriteNewOnlyCreates) {
    TempDir dir;
    const auto file = dir / "prefs.json";
    EXPECT_EQ(WholeFile::Write(file, "first"), "");
    EXPECT_EQ(WholeFile::Write(file, "second"), "");
    EXPECT_EQ(ReadFile(file), "second");

    const auto copy = dir / "copy.txt";
    EXPECT_EQ(WholeFile::WriteNew(copy, "kept"), "");
    EXPECT_EQ(WholeFile::WriteNew(copy, "other"), "File exists");
    EXPECT_EQ(ReadFile(copy), "kept") << "an existing file is never replaced by WriteNew";
    EXPECT_THAT(Names(dir.Path()), ElementsAre("copy.txt", "prefs.json")) << "no temporary file is left";
}

// Every failure leaves the file as it was, and no temporary file beside it.
TEST(WholeFileTest, AFailedWriteLeavesTheOldFileAndNoTemporaryFile) {
    struct Case {
        const char* what;
        bool replace;
        std::string reason;
    };
    for (const Case& c : {Case{"past the file-size limit", true, "File too large"},
                          Case{"past the file-size limit, a new file", false, "File too large"}}) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const auto file = dir / (c.replace ? "prefs.json" : "new.txt");
        if (c.replace)
            WriteFile(file, "old");
        // 64 KiB against a limit of 4096 bytes, so the write cannot complete.
        const std::string big(64 * 1024, 'x');
        std::string why;
        {
            // The guard lives only in this block, so the checks below run after it is destroyed.
            FileSizeLimit limit(4096);
            why = c.replace ? WholeFile::Write(file, big) : WholeFile::WriteNew(file, big);
        }
        EXPECT_THAT(why, HasSubstr(c.reason));
        if (c.replace) {
            EXPECT_EQ(ReadFile(file), "old");
        }
        // For a new file the listing must be empty: neither a partial new.txt nor a temporary file
        // may remain.
        EXPECT_EQ(Names(dir.Path()),
                  c.replace ? std::vector<std::string>{"prefs.json"} : std::vector<std::string>{});
    }

    TempDir dir;
    EXPECT_THAT(WholeFile::Write(dir / "missing" / "prefs.json", "x"), HasSubstr("No such file"));
    // Here prefs.json is itself a folder with a file in it, so the write must be refused and the
    // contents kept.
    WriteFile(dir / "prefs.json" / "inside", "keep");
    EXPECT_EQ(WholeFile::Write(dir / "prefs.json", "x"), "it is a folder, not a file");
    EXPECT_EQ(ReadFile(dir / "prefs.json" / "inside"), "keep");
    EXPECT_THAT(Names(dir.Path()), ElementsAre("prefs.json"));
}

// A killed writer leaves its temporary file; the next start removes the old ones of that file only,
// and never one a writer may still be filling.
TEST(WholeFileTest, LeftoversOfAKilledWriterAreRemovedAndNothingElse) {
    TempDir dir;
    const auto file = dir / "prefs.json";
    ASSERT_EQ(WholeFile::Write(file, "whole"), "");
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    // Earlier versions' "prefs.json.tmp-<pid>" go too; other names that look alike stay.
    for (const char* name :
         {".prefs.json.a1B2c3", ".prefs.json.zzzzzz", ".prefs.json.new123", ".prefs.json.toolong1",
          ".other.json.a1B2c3", "prefs.json.a1B2c3", "prefs.json.tmp-4242", "prefs.json.tmp-",
          "prefs.json.tmp-12x", "other.json.tmp-4242"}) {
        WriteFile(dir / name, "part");
        // Ageing comes after writing, since writing sets a fresh modification time. The file left
        // fresh matches the removable pattern, so only its age can spare it.
        if (std::string(name) != ".prefs.json.new123")
            std::filesystem::last_write_time(dir / name, old);
    }
    // "folder" has six characters like the removable suffixes and is just as old, so this entry
    // stays only because it is a directory.
    std::filesystem::create_directory(dir / ".prefs.json.folder");
    std::filesystem::last_write_time(dir / ".prefs.json.folder", old);

    // The three are .prefs.json.a1B2c3, .prefs.json.zzzzzz and prefs.json.tmp-4242.
    EXPECT_EQ(WholeFile::RemoveLeftovers(file), 3);
    EXPECT_THAT(Names(dir.Path()),
                ElementsAre(".other.json.a1B2c3", ".prefs.json.folder", ".prefs.json.new123",
                            ".prefs.json.toolong1", "other.json.tmp-4242", "prefs.json", "prefs.json.a1B2c3",
                            "prefs.json.tmp-", "prefs.json.tmp-12x"));
    EXPECT_EQ(ReadFile(file), "whole");
}

} // namespace
} // namespace engine::platform
