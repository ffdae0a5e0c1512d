/*
 * Covers the process-wide state of Application: pause events, the target frame rate, opening web
 * addresses and the quit flag. Since that state outlives a single test, the fixture resets it on
 * both sides of each one. Addresses are checked along two paths: most tests install an opener that
 * stands in for the system, while one lets OpenURL start an xdg-open program found on PATH.
 */
#include "engine/platform/Application.h"

#include "engine/core/Log.h"
#include "tests/engine/platform/FileText.h"
#include "tests/engine/platform/TempDir.h"

#include <chrono>
#include <cstdlib>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <thread>

namespace engine::platform {
namespace {

using ::testing::ElementsAre;

class ApplicationTest : public ::testing::Test {
protected:
    // The xdg-open test needs the built-in opener, so one installed by an earlier test must not
    // survive into it.
    void SetUp() override { Application::ResetState(); }
    void TearDown() override { Application::ResetState(); }
};

TEST_F(ApplicationTest, PauseAndResumeAreRaisedOncePerChange) {
    // Declared before the subscriptions, so it is destroyed after them and their handlers never
    // refer to a dead vector.
    std::vector<std::string> events;
    auto onPause = Application::OnPause.Subscribe([&] { events.push_back("pause"); });
    auto onResume = Application::OnResume.Subscribe([&] { events.push_back("resume"); });

    Application::SetPaused(false); // already running: nothing
    Application::SetPaused(true);
    EXPECT_TRUE(Application::IsPaused());
    // Setting the same value again raises nothing, so the list below holds a single pair.
    Application::SetPaused(true);
    Application::SetPaused(false);
    EXPECT_THAT(events, ElementsAre("pause", "resume"));
}

TEST_F(ApplicationTest, TargetFrameRateIsMinusOneOrPositive) {
    EXPECT_EQ(Application::TargetFrameRate(), -1);
    Application::SetTargetFrameRate(60);
    EXPECT_EQ(Application::TargetFrameRate(), 60);
    for (int bad : {0, -2, -60})
        EXPECT_THROW(Application::SetTargetFrameRate(bad), std::invalid_argument) << bad;
    // A refused value leaves the earlier setting in place.
    EXPECT_EQ(Application::TargetFrameRate(), 60);
    Application::SetTargetFrameRate(-1);
    EXPECT_EQ(Application::TargetFrameRate(), -1);
}

TEST_F(ApplicationTest, OnlyHttpAndHttpsAddressesAreOpened) {
    std::vector<std::string> opened;
    // Records the address instead of starting a browser, which also shows what gets past the
    // check.
    Application::SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    for (const char* good : {"https://play.google.com/store/apps/details?id=com.example.edgewise",
                             "http://example.com", "HTTPS://EXAMPLE.COM/a%20b"}) {
        EXPECT_TRUE(Application::OpenURL(good)) << good;
        EXPECT_EQ(Application::LastOpenedURL(), good);
    }
    Log::Capture log;
    // Among these are schemes that merely end like an allowed one (ftps, imaps), an allowed scheme
    // without a host, a space or line break inside the address, and text that a program could take
    // for an option.
    for (const char* bad : {"", "market://details?id=com.example", "file:///etc/passwd",
                            "javascript:alert(1)", "https://", "http:example.com", "ftp://example.com",
                            "ftps://example.com", "imaps://example.com", "https://exa mple.com",
                            "https://example.com/\n--help", "--help", "/usr/bin/xterm", "example.com"}) {
        EXPECT_FALSE(Application::OpenURL(bad)) << bad;
    }
    // One error for each of the 14 addresses above.
    EXPECT_EQ(log.Messages(LogLevel::Error).size(), 14u);
    EXPECT_TRUE(log.Contains(
        LogLevel::Error,
        "Application: refused to open \"file:///etc/passwd\": only http and https addresses are opened"));
    // Still the three good ones: no refused address reached the opener.
    EXPECT_EQ(opened.size(), 3u);
    EXPECT_EQ(Application::LastOpenedURL(), "HTTPS://EXAMPLE.COM/a%20b");
}

TEST_F(ApplicationTest, AFailingOpenerIsNotReportedAsOpened) {
    Application::SetUrlOpener([](const std::string&) { return false; });
    EXPECT_FALSE(Application::OpenURL("https://example.com"));
    EXPECT_EQ(Application::LastOpenedURL(), "");
}

TEST_F(ApplicationTest, XdgOpenReceivesTheAddressAsOneArgumentWithoutAShell) {
    testing::TempDir dir;
    // A stand-in xdg-open on PATH that records its arguments, one per line.
    const auto script = dir / "xdg-open";
    // The script writes to a temporary name and then renames it, so once the .args file exists it
    // is complete.
    testing::WriteFile(script,
                       "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args.tmp\"\n"
                       "mv \"$0.args.tmp\" \"$0.args\"\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    const char* oldPath = std::getenv("PATH");
    // Copied because the pointer from getenv may no longer be valid after setenv.
    const std::string savedPath = oldPath ? oldPath : "";
    ::setenv("PATH", (dir.Path().string() + ":" + savedPath).c_str(), 1);

    // Shell syntax in an address must reach the program as plain text.
    const std::string url = "https://example.com/?a=1&b=$(touch${IFS}pwned)`id`;x=|y";
    const bool opened = Application::OpenURL(url);
    ::setenv("PATH", savedPath.c_str(), 1);
    // Checked after PATH is restored, since a failing ASSERT leaves the test at once.
    ASSERT_TRUE(opened);

    const auto args = dir / "xdg-open.args";
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // OpenURL does not wait for the program to finish, so the test polls for its output, for up to
    // 20 seconds.
    while (!std::filesystem::exists(args) && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // A single line means a single argument; an address split into words would give several.
    EXPECT_EQ(testing::ReadFile(args), url + "\n");
    // A shell would have run the touch command in the address and created this file.
    EXPECT_FALSE(std::filesystem::exists("pwned"));
    EXPECT_EQ(Application::LastOpenedURL(), url);
}

TEST_F(ApplicationTest, QuitIsARequestFlag) {
    EXPECT_FALSE(Application::IsQuitting());
    Application::Quit();
    EXPECT_TRUE(Application::IsQuitting());
    Application::ResetState();
    EXPECT_FALSE(Application::IsQuitting());
}

} // namespace
} // namespace engine::platform
