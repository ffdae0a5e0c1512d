/*
 * Checks the logger's two outlets: captures, which hold level and message in memory while they are
 * in scope, and a log file in a folder the program names. The logger is called through static
 * functions, so the chosen folder is state shared by the tests; those that set one set an empty
 * path before they finish, which turns the file off again. Captures nest and take lines from
 * several threads, and they keep working when the file cannot be opened.
 */
#include "engine/core/Log.h"

#include "tests/engine/platform/FileText.h"
#include "tests/engine/platform/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <thread>

namespace engine {
namespace {

using platform::testing::ReadFile;
using platform::testing::TempDir;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST(LogTest, CaptureRecordsLevelsAndExactMessagesInOrder) {
    Log::Capture capture;
    Log::Info("[Singleton] Using instance already created: GameManager");
    Log::Warning("low {} of {}", 1, 2);
    Log::Error("Playfab error {}", "ServiceUnavailable");
    // A plain message is never parsed as a format.
    Log::Info("a {brace} stays");

    // ElementsAre checks order and count as well, so a stray extra line would fail. The arguments
    // 1 and 2 fill the two {} in turn, giving "low 1 of 2".
    EXPECT_THAT(
        capture.Entries(),
        ElementsAre(LogEntry{LogLevel::Info, "[Singleton] Using instance already created: GameManager"},
                    LogEntry{LogLevel::Warning, "low 1 of 2"},
                    LogEntry{LogLevel::Error, "Playfab error ServiceUnavailable"},
                    LogEntry{LogLevel::Info, "a {brace} stays"}));
    EXPECT_THAT(capture.Messages(LogLevel::Error), ElementsAre("Playfab error ServiceUnavailable"));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "low 1 of 2"));
    EXPECT_FALSE(capture.Contains(LogLevel::Error, "low 1 of 2"));
    EXPECT_TRUE(capture.ContainsFragment(LogLevel::Error, "ServiceUnavailable"));
}

TEST(LogTest, NestedCapturesEachSeeTheirOwnSpanAndStopWhenDestroyed) {
    Log::Capture outer;
    Log::Info("first");
    {
        // The outer capture still receives "second", so an inner one does not take lines away from
        // it.
        Log::Capture inner;
        Log::Info("second");
        EXPECT_THAT(inner.Messages(LogLevel::Info), ElementsAre("second"));
    }
    Log::Info("third");
    EXPECT_THAT(outer.Messages(LogLevel::Info), ElementsAre("first", "second", "third"));
}

TEST(LogTest, LinesFromOtherThreadsAreAllRecorded) {
    Log::Capture capture;
    std::vector<std::thread> threads;
    // t is captured by value because the loop changes it while earlier threads still run.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 50; ++i)
                Log::Info("thread {} line {}", t, i);
        });
    // Joining first makes the count final; destroying a thread that is still joinable would end
    // the process.
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(capture.Entries().size(), 200u);
}

TEST(LogTest, FileOpensLazilyInTheFolderAndKeepsThePreviousRunAside) {
    TempDir dir;
    const auto folder = dir / "data";
    Log::SetFileDirectory(folder);
    EXPECT_FALSE(std::filesystem::exists(folder)) << "nothing is created before the first line";

    Log::Warning("first run");
    const auto file = folder / Log::FILE_NAME;
    EXPECT_EQ(Log::FilePath(), file);
    EXPECT_THAT(ReadFile(file), HasSubstr("[Warning] first run\n"));

    // A new session in the same folder starts a fresh file and keeps the old one as ".1".
    Log::SetFileDirectory({});
    Log::SetFileDirectory(folder);
    Log::Error("second run");
    EXPECT_THAT(ReadFile(file), HasSubstr("[Error] second run\n"));
    EXPECT_THAT(ReadFile(file), ::testing::Not(HasSubstr("first run")));
    auto previous = file;
    // += adds to the file name itself, where / would name a child of the file.
    previous += ".1";
    EXPECT_THAT(ReadFile(previous), HasSubstr("first run"));

    Log::SetFileDirectory({});
    Log::Info("after");
    EXPECT_TRUE(Log::FilePath().empty());
    EXPECT_THAT(ReadFile(file), ::testing::Not(HasSubstr("after")));
}

TEST(LogTest, AnUnopenableFolderStillLogsToCaptures) {
    TempDir dir;
    platform::testing::WriteFile(dir / "file", "x");
    Log::SetFileDirectory(dir / "file" / "below"); // a folder under a regular file cannot exist
    Log::Capture capture;
    Log::Info("still recorded");
    Log::SetFileDirectory({});
    EXPECT_TRUE(capture.Contains(LogLevel::Info, "still recorded"));
}

} // namespace
} // namespace engine
