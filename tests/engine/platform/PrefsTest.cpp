/*
 * Exercises a store of text and integer values kept in one JSON file. Constructing a Prefs loads
 * the file, a successful change is on disk when the setter returns, and a second Prefs on the same
 * path shows what was really saved. Content that cannot be read is moved aside under a new name
 * and logged, after which the store goes on empty. A write that fails returns false but keeps the
 * value in memory. Where messages from loading matter, the log capture has to start before the
 * store is constructed.
 */
#include "engine/platform/Prefs.h"

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "tests/engine/platform/FileText.h"
#include "tests/engine/platform/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace engine::platform {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// Everything in `dir` but the named file: temporary files must never be left behind.
std::vector<std::string> OtherFiles(const std::filesystem::path& dir, const std::string& keep) {
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().filename() != keep)
            out.push_back(entry.path().filename().string());
    return out;
}

// Finds the copies by the prefix of their name, since the rest of it is not known in advance. With
// position 0, rfind can match only at the very start, so a name with the text further in does not
// count.
std::vector<std::filesystem::path> CorruptCopies(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> out;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0)
            out.push_back(entry.path());
    return out;
}

TEST(PrefsTest, EveryChangeIsOnDiskInTheDocumentedShape) {
    TempDir dir;
    // The "data" folder does not exist yet, so the first save has to create it.
    const auto file = dir / "data" / "prefs.json";
    // Declared outside the block so that it covers both stores; the last line then shows that
    // neither a missing file nor a good one logs anything.
    Log::Capture log;
    {
        Prefs prefs(file);
        EXPECT_FALSE(prefs.HasKey("MuteSounds"));
        EXPECT_EQ(prefs.GetInt("MuteSounds"), 0) << "an absent key reads as the default";
        EXPECT_EQ(prefs.GetString("PlayerSave", "none"), "none");
        EXPECT_FALSE(std::filesystem::exists(file)) << "reading alone writes nothing";

        EXPECT_TRUE(prefs.SetInt("MuteSounds", 1));
        EXPECT_TRUE(prefs.SetString("PlayerSave", "abc=="));
        EXPECT_TRUE(prefs.SetInt("Negative", -7));
        // Both sides are parsed, so the order of keys and the white space in the file do not
        // matter.
        EXPECT_EQ(json::parse(ReadFile(file)),
                  json::parse(
                      R"({"strings": {"PlayerSave": "abc=="}, "ints": {"MuteSounds": 1, "Negative": -7}})"));
        EXPECT_THAT(OtherFiles(file.parent_path(), "prefs.json"), IsEmpty());
    }
    // The first store is gone by now, so these values can only come from the file.
    Prefs reloaded(file);
    EXPECT_EQ(reloaded.GetInt("MuteSounds"), 1);
    EXPECT_EQ(reloaded.GetInt("Negative"), -7);
    EXPECT_EQ(reloaded.GetString("PlayerSave"), "abc==");
    EXPECT_THAT(log.Entries(), IsEmpty());
}

// A game killed in the middle of a save leaves its unfinished temporary file; the next start loads the
// whole file and clears the leftover away, so kills do not pile files up in the data folder.
TEST(PrefsTest, AStartClearsTheUnfinishedSaveOfAKilledRun) {
    TempDir dir;
    const auto file = dir / "prefs.json";
    WriteFile(file, R"({"strings": {}, "ints": {"MuteMusic": 1}})");
    // Today's writer's leftover, and an earlier version's.
    for (const char* leftover : {".prefs.json.Ab12Cd", "prefs.json.tmp-31337"}) {
        // The text stops in the middle of a key, so it could not be loaded if it were taken for
        // the real file.
        WriteFile(dir / leftover, R"({"strings": {}, "in)");
        // Both leftovers are backdated by two hours, so this test says nothing about how a fresh
        // temporary file is treated.
        std::filesystem::last_write_time(dir / leftover, std::filesystem::file_time_type::clock::now() -
                                                             std::chrono::hours(2));
    }
    Log::Capture log;
    Prefs prefs(file);
    EXPECT_EQ(prefs.GetInt("MuteMusic"), 1);
    EXPECT_THAT(OtherFiles(dir.Path(), "prefs.json"), IsEmpty());
    // The count of 2 shows that both ways of naming a leftover are recognised.
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Info, "removed 2 unfinished save"));
}

TEST(PrefsTest, AKeyHoldsOneKindAndDeletesReachTheFile) {
    TempDir dir;
    const auto file = dir / "prefs.json";
    Prefs prefs(file);
    prefs.SetInt("k", 5);
    prefs.SetString("k", "text"); // a text replaces the integer under the same key
    // Getting the caller's default back shows that the integer is gone, not merely hidden behind
    // the text.
    EXPECT_EQ(prefs.GetInt("k", -1), -1);
    EXPECT_EQ(prefs.GetString("k"), "text");
    prefs.SetInt("other", 2);

    EXPECT_TRUE(prefs.DeleteKey("k"));
    // Deleting an absent key counts as success: the result tells whether the file is up to date,
    // not whether the key was there.
    EXPECT_TRUE(prefs.DeleteKey("never-there"));
    // A temporary store reads the file afresh, so the deletion is checked on disk and not in the
    // memory of prefs.
    EXPECT_FALSE(Prefs(file).HasKey("k"));
    EXPECT_TRUE(Prefs(file).HasKey("other"));

    EXPECT_TRUE(prefs.DeleteAll());
    // Deleting everything leaves a valid file with both sections empty; the file itself stays.
    EXPECT_EQ(json::parse(ReadFile(file)), json::parse(R"({"strings": {}, "ints": {}})"));
}

TEST(PrefsTest, UnreadableFilesAreMovedAsideIntactAndReported) {
    struct Case {
        const char* what;
        const char* content;
        const char* reason;
    };
    // Each reason is a fragment that the error must contain. The integer 4294967296 is 2 to the
    // power 32: cut to 32 bits it would silently become 0, so it has to be refused instead. An
    // empty file is an error too, unlike a missing one, which is simply an empty store.
    for (const Case& c : {
             Case{"garbage", "{\"strings\": {\"a\": ", "is not valid JSON"},
             Case{"not an object", "[1, 2]", "is not a JSON object"},
             Case{"text where an integer belongs", R"({"ints": {"MuteMusic": "1"}})",
                  "non-integer value for \"MuteMusic\""},
             Case{"integer where a text belongs", R"({"strings": {"PlayerSave": 3}})",
                  "non-text value for \"PlayerSave\""},
             Case{"integer out of range", R"({"ints": {"big": 4294967296}})", "out-of-range integer"},
             Case{"unknown section", R"({"strings": {}, "floats": {"x": 1.5}})",
                  "unknown section \"floats\""},
             Case{"empty file", "", "is not valid JSON"},
             Case{"one key of both kinds", R"({"strings": {"k": "a"}, "ints": {"k": 1}})",
                  "both as text and as integer"},
         }) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const auto file = dir / "prefs.json";
        WriteFile(file, c.content);
        Log::Capture log;
        Prefs prefs(file);

        // One bad entry rejects the whole file; nothing is picked out of the rest.
        EXPECT_FALSE(prefs.HasKey("MuteMusic"));
        const auto copies = CorruptCopies(dir.Path());
        // ASSERT stops here when there is no copy, because the lines below index into the list.
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(prefs.MovedAsidePath(), copies[0]);
        EXPECT_EQ(ReadFile(copies[0]), c.content) << "the unreadable file is kept as it was";
        const auto errors = log.Messages(LogLevel::Error);
        // One message has to carry the original path, the reason and the path of the copy, so they
        // are all looked for in the same entry.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_THAT(errors[0], HasSubstr(file.string()));
        EXPECT_THAT(errors[0], HasSubstr(c.reason));
        EXPECT_THAT(errors[0], HasSubstr(copies[0].string()));

        // The store goes on empty, and the next change writes a fresh file beside the kept copy.
        EXPECT_TRUE(prefs.SetInt("MuteMusic", 1));
        EXPECT_EQ(Prefs(file).GetInt("MuteMusic"), 1);
        // Read again after the save, to show that the new file did not touch the copy.
        EXPECT_EQ(ReadFile(copies[0]), c.content);
    }
}

// A number no type can hold ("1e999") is refused by the JSON parser with an error of its own kind, not
// as malformed text; it once escaped the store and ended the game at start.
TEST(PrefsTest, AFileWithANumberBeyondAnyTypeIsMovedAsideToo) {
    const std::string content = ReadFile(std::filesystem::path(EDGEWISE_TEST_DATA_DIR) /
                                         "engine/platform/data/PrefsNumberBeyondRange.json");
    TempDir dir;
    const auto file = dir / "prefs.json";
    WriteFile(file, content);
    Log::Capture log;
    // The JSON library throws out_of_range here, a sibling of parse_error and not a kind of it, so
    // a handler for parse_error alone would let it through the constructor.
    Prefs prefs(file);

    EXPECT_FALSE(prefs.HasKey("UICulture"));
    const auto copies = CorruptCopies(dir.Path());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadFile(copies[0]), content);
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "is not valid JSON"));
    EXPECT_TRUE(prefs.SetInt("MuteMusic", 1));
    EXPECT_EQ(Prefs(file).GetInt("MuteMusic"), 1);
}

// What an unreadable file says reaches the log as an excerpt: a parser's message quoting a huge token,
// a key of a megabyte. The file itself is kept whole.
TEST(PrefsTest, TheReasonForSettingAFileAsideIsCutInTheLog) {
    // 1 << 20 is 1048576 characters, far above the 1000 allowed for the message below.
    const std::string huge(1 << 20, 'k');
    // The two contents fail at different stages. The first is a string that never ends, so the
    // parser's own message may quote it. The second is valid JSON with a text among the integers,
    // so the store's message names the huge key.
    for (const std::string& content :
         {R"({"strings": {"a": )" + huge, R"({"ints": {")" + huge + R"(": "x"}})"}) {
        TempDir dir;
        const auto file = dir / "prefs.json";
        WriteFile(file, content);
        Log::Capture log;
        Prefs prefs(file);
        const auto errors = log.Messages(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_LT(errors[0].size(), 1000u);
        EXPECT_THAT(errors[0], HasSubstr(prefs.MovedAsidePath().string())) << "the copy is still named";
        EXPECT_EQ(ReadFile(prefs.MovedAsidePath()), content);
    }
}

TEST(PrefsTest, AFolderInPlaceOfTheFileIsMovedAsideToo) {
    TempDir dir;
    const auto file = dir / "prefs.json";
    // Writing a file below it turns prefs.json itself into a folder that is not empty.
    WriteFile(file / "inside", "keep me");
    Log::Capture log;
    Prefs prefs(file);
    // at() throws when nothing was logged, so the test fails cleanly instead of reading past the
    // end.
    EXPECT_THAT(log.Messages(LogLevel::Error).at(0), HasSubstr("cannot be read"));
    EXPECT_EQ(ReadFile(prefs.MovedAsidePath() / "inside"), "keep me");
    // The move freed the name, so a normal file can now be saved there.
    EXPECT_TRUE(prefs.SetString("a", "b"));
}

TEST(PrefsTest, AFileThatCannotBeMovedAsideIsNeverWrittenOver) {
    // Kernel files can be read but not renamed, even by root.
    const std::filesystem::path file = "/proc/version";
    const std::string before = ReadFile(file);
    Log::Capture log;
    Prefs prefs(file);
    // An empty path means that nothing was moved, and this is the state in which saving is
    // refused.
    EXPECT_TRUE(prefs.MovedAsidePath().empty());
    EXPECT_THAT(log.Messages(LogLevel::Error).at(0), HasSubstr("could not be moved aside"));

    EXPECT_FALSE(prefs.SetInt("x", 1)) << "a refused write is not reported as success";
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "not saving over the unreadable /proc/version"));
    EXPECT_EQ(prefs.GetInt("x"), 1) << "the value is still held for this run";
    EXPECT_EQ(ReadFile(file), before);
}

TEST(PrefsTest, AFailedWriteIsReportedAndRetriedBySave) {
    TempDir dir;
    const auto folder = dir / "data";
    // With a plain file under the folder's name, neither the folder nor anything in it can be
    // created.
    WriteFile(folder, "a plain file where the folder should be");
    const auto file = folder / "prefs.json";
    Prefs prefs(file);
    Log::Capture log;

    EXPECT_FALSE(prefs.SetInt("MuteSounds", 1));
    EXPECT_TRUE(prefs.HasUnsavedChanges());
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "cannot create the folder"));
    EXPECT_EQ(prefs.GetInt("MuteSounds"), 1);
    // The obstacle is still there, so a retry fails as well and the change stays pending.
    EXPECT_FALSE(prefs.Save());
    EXPECT_THAT(prefs.LastWriteError(), HasSubstr("Not a directory")) << "the reason the player is told";

    std::filesystem::remove(folder);
    // Save writes the value still held in memory; the setter is not called again.
    EXPECT_TRUE(prefs.Save());
    EXPECT_FALSE(prefs.HasUnsavedChanges());
    EXPECT_EQ(prefs.LastWriteError(), "");
    EXPECT_EQ(Prefs(file).GetInt("MuteSounds"), 1);
}

TEST(PrefsTest, AFailedRenameLeavesTheOldFileAndNoTemporaryFile) {
    TempDir dir;
    const auto file = dir / "prefs.json";
    // The store has to be constructed before the folder appears. Were the folder there at loading,
    // it would be moved aside and the save would succeed.
    Prefs prefs(file);
    // A non-empty folder appears where the file goes: the rename over it must fail.
    WriteFile(file / "blocker", "x");
    Log::Capture log;
    EXPECT_FALSE(prefs.SetString("a", "b"));
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "cannot save " + file.string() + ": it is a folder"));
    EXPECT_THAT(OtherFiles(dir.Path(), "prefs.json"), IsEmpty());
    EXPECT_EQ(ReadFile(file / "blocker"), "x");
}

TEST(PrefsTest, InvalidUtf8IsAnArgumentError) {
    TempDir dir;
    Prefs prefs(dir / "prefs.json");
    // The bytes ff and fe never occur in UTF-8, and c3 below opens a two-byte character whose
    // second byte is missing. Values and keys are both checked.
    EXPECT_THROW(prefs.SetString("key", "\xff\xfe"), std::invalid_argument);
    EXPECT_THROW(prefs.SetInt("\xc3", 1), std::invalid_argument);
    // The refusal comes before any write, so not even an empty file appears.
    EXPECT_FALSE(std::filesystem::exists(dir / "prefs.json"));
}

TEST(PrefsTest, DefaultStoreLivesInTheDataFolder) {
    TempDir dir;
    Paths::SetDataDir(dir.Path());
    auto& store = Prefs::Default();
    EXPECT_EQ(store.FilePath(), dir / "prefs.json");
    // The same address means one shared store as long as the data folder stays the same.
    EXPECT_EQ(&Prefs::Default(), &store);
    EXPECT_TRUE(store.SetInt("MuteMusic", 1));
    EXPECT_EQ(Prefs(dir / "prefs.json").GetInt("MuteMusic"), 1);

    TempDir other;
    Paths::SetDataDir(other.Path());
    // The store is asked for again here, not reached through the earlier reference: Default
    // follows the data folder in force at the time of the call.
    EXPECT_EQ(Prefs::Default().FilePath(), other / "prefs.json");
    EXPECT_FALSE(Prefs::Default().HasKey("MuteMusic"));
    // Without this the override would name a folder that is removed when the test ends.
    Paths::SetDataDir({});
}

} // namespace
} // namespace engine::platform
