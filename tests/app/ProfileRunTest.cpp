// The profile as a real run of the program leaves it: enciphered in the preferences file of the data
// folder, the same after a run that changed nothing, kept aside when unreadable, never broken by
// killing the program while it saves, and holding every gain once the screen shows it.
#include "engine/platform/Prefs.h"
#include "engine/platform/WholeFile.h"
#include "game/core/Config.h"
#include "game/profile/PlayerJSON.h"
#include "game/profile/PrefsCipher.h"
#include "tests/engine/platform/FileText.h"
#include "tests/profile/ProfileTexts.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>
#include <poll.h>
#include <random>
#include <spawn.h>
#include <string>
#include <string_view>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace game {
namespace {

namespace fs = std::filesystem;
using Micros = std::chrono::microseconds;
using engine::platform::testing::ReadFile;
using ::testing::HasSubstr;
using testing::NEW_PROFILE_TEXT;
using ::testing::Not;

const std::string PLAYED_PROFILE_TEXT =
    R"({"crystals":{"currencyType":0,"currencyAmount":777},"unlockedLevels":{"1":true,"2":true,"3":false},)"
    R"("winsAgainstAI":{"Medium":3,"Easy":9},"lastLoginDate":"2026-12-20T07:15:30.25Z",)"
    R"("collectedTokens":["YellowToken","PremiumToken"],"rewardToCollect":"Day5Crystals",)"
    R"("currentTokenID":"PremiumToken","loginDaysInRow":5,"hasGaveFeedback":true,)"
    R"("playFabAccountInfo":{"id":"0F1E2D3C","nickname":"Grace"},)"
    R"("numberOfCompletedGamesSinceLastRateUsPrompt":2,"hasShownRateUsPopupForFirstTime":true,)"
    R"("lastRateUsPopupDate":"2026-12-19T21:04:00.5","isNotificationsDisabled":true,)"
    R"("hasChangedNickname":true})";

// Game time from the start to a few frames into the game scene (the splash takes three seconds).
constexpr const char* RUN_SECONDS = "4.5";

class ProfileRunTest : public ::testing::Test {
protected:
    fs::path dir;
    fs::path data;
    std::unique_ptr<PrefsCipher> cipher;

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() /
              (std::string("edgewise-profile-run-") + info->name() + "-" + std::to_string(::getpid()));
        data = dir / "data";
        fs::create_directories(data);
        // The settings the program reads by default.
        Config config;
        config.LoadFile((fs::path(EDGEWISE_TEST_DATA_DIR) / ".." / "config" / "edgewise.json").string());
        cipher = std::make_unique<PrefsCipher>(config.Get("encrypted_store_password"),
                                               config.Get("encrypted_store_salt"));
    }
    void TearDown() override { fs::remove_all(dir); }

    // Starts the program with its output going to files of the test folder; `timing` replaces the
    // usual stop after RUN_SECONDS.
    pid_t Spawn(std::vector<std::string> timing = {"--seconds", RUN_SECONDS}) const {
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, (dir / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addopen(&files, 2, (dir / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        // Offline: the profile gets no online account meanwhile.
        std::vector<std::string> args = {EDGEWISE_PROGRAM, "--headless",  "--size", "108x192",
                                         "--data-dir",     data.string(), "--set",  "backend_url=offline"};
        args.insert(args.end(), timing.begin(), timing.end());
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        const int error = posix_spawn(&pid, EDGEWISE_PROGRAM, &files, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&files);
        if (error != 0)
            throw std::runtime_error("cannot start " + std::string(EDGEWISE_PROGRAM));
        return pid;
    }
    static int Wait(pid_t pid) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        return status;
    }
    int Run() const {
        const int status = Wait(Spawn());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string StoredKey() const { return cipher->Encrypt("PlayerSave"); }
    // Puts a stored text under the profile's key, as the program would find it.
    void Store(const std::string& stored) const {
        engine::platform::Prefs prefs(data / "prefs.json");
        ASSERT_TRUE(prefs.SetString(StoredKey(), stored));
    }
    // The deciphered profile of the preferences file; empty when it holds none.
    std::string SavedProfile() const {
        engine::platform::Prefs prefs(data / "prefs.json");
        return prefs.HasKey(StoredKey()) ? cipher->Decrypt(prefs.GetString(StoredKey())) : "";
    }
    // The preferences file's temporary file while it is being written; empty when there is none.
    fs::path PrefsTemporary() const {
        const std::string prefix = engine::platform::WholeFile::TemporaryPrefix(data / "prefs.json");
        for (const auto& entry : fs::directory_iterator(data))
            if (entry.path().filename().string().rfind(prefix, 0) == 0)
                return entry.path();
        return {};
    }
    // Runs the program until the picture `shown` appears (taken by its script the moment the screen
    // shows what the test is after) and kills it then with SIGKILL, so it saves nothing on the way out.
    ::testing::AssertionResult RunUntilShownThenKill(const std::vector<std::string>& arguments,
                                                     const fs::path& shown) const {
        const pid_t pid = Spawn(arguments);
        WaitUntilMade(
            pid, shown.parent_path(),
            [&](std::string_view name) { return name == shown.filename().string(); },
            std::chrono::seconds(120));
        int status = 0;
        ::kill(pid, SIGKILL); // nothing when it has ended already: it is left unreaped until here
        ::waitpid(pid, &status, 0);
        if (!fs::exists(shown))
            return ::testing::AssertionFailure() << "never shown: " << ReadFile(dir / "err");
        if (!WIFSIGNALED(status))
            return ::testing::AssertionFailure() << "the program ended by itself and may have saved then";
        return ::testing::AssertionSuccess();
    }
    // Waits until the program makes a file in `folder` whose name `matches`, or until it ends or
    // `patience` passes; true when the file was made. The folder's events wake the test microseconds
    // after the file appears (well inside a flushed write) without a polling loop taking the processor
    // from the program. An ended program is left unreaped.
    static bool WaitUntilMade(pid_t pid, const fs::path& folder,
                              const std::function<bool(std::string_view)>& matches,
                              std::chrono::steady_clock::duration patience) {
        const int events = ::inotify_init1(IN_CLOEXEC);
        if (events < 0 || ::inotify_add_watch(events, folder.c_str(), IN_CREATE | IN_MOVED_TO) < 0) {
            ADD_FAILURE() << "cannot watch " << folder << ": " << std::strerror(errno);
            if (events >= 0)
                ::close(events);
            return false;
        }
        // Made before the watch began.
        bool made = false;
        for (const auto& entry : fs::directory_iterator(folder))
            made = made || matches(entry.path().filename().string());
        const auto until = std::chrono::steady_clock::now() + patience;
        alignas(inotify_event) char buffer[4096];
        while (!made && std::chrono::steady_clock::now() < until) {
            pollfd ready{events, POLLIN, 0};
            if (::poll(&ready, 1, 20) <= 0) {
                siginfo_t ended{};
                if (::waitid(P_PID, static_cast<id_t>(pid), &ended, WEXITED | WNOHANG | WNOWAIT) == 0 &&
                    ended.si_pid == pid)
                    break;
                continue;
            }
            const auto got = ::read(events, buffer, sizeof buffer);
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                made = made || (event->len > 0 && matches(event->name));
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        ::close(events);
        return made;
    }
    std::vector<fs::path> UnreadableCopies() const {
        std::vector<fs::path> out;
        for (const auto& entry : fs::directory_iterator(data))
            if (entry.path().filename().string().rfind("PlayerSave-unreadable-", 0) == 0)
                out.push_back(entry.path());
        return out;
    }
};

TEST_F(ProfileRunTest, AFirstRunSavesTheNewProfileEnciphered) {
    ASSERT_EQ(Run(), 0) << ReadFile(dir / "err");
    const std::string file = ReadFile(data / "prefs.json");
    EXPECT_THAT(file, Not(HasSubstr("PlayerSave")));
    EXPECT_THAT(file, Not(HasSubstr("crystals")));
    EXPECT_EQ(SavedProfile(), NEW_PROFILE_TEXT);
    EXPECT_TRUE(UnreadableCopies().empty());
}

TEST_F(ProfileRunTest, ASavedProfileSurvivesARunUnchanged) {
    Store(cipher->Encrypt(PLAYED_PROFILE_TEXT));
    ASSERT_EQ(Run(), 0) << ReadFile(dir / "err");
    EXPECT_EQ(SavedProfile(), PLAYED_PROFILE_TEXT);
    EXPECT_TRUE(UnreadableCopies().empty());
    ASSERT_EQ(Run(), 0);
    EXPECT_EQ(SavedProfile(), PLAYED_PROFILE_TEXT);
}

TEST_F(ProfileRunTest, AnUnreadableSaveIsKeptAsideAndANewProfileStarts) {
    const std::string stored = cipher->Encrypt(R"({"crystals":{"currencyType":0,"currencyAmount":"lots"}})");
    Store(stored);
    ASSERT_EQ(Run(), 0) << ReadFile(dir / "err");
    const auto copies = UnreadableCopies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadFile(copies[0]), stored);
    const std::string err = ReadFile(dir / "err");
    EXPECT_THAT(err, HasSubstr("[Error]"));
    EXPECT_THAT(err, HasSubstr(copies[0].string()));
    EXPECT_EQ(SavedProfile(), NEW_PROFILE_TEXT);
}

// Each kind of gain is played through the real program, which is killed (SIGKILL, no shutdown save)
// the moment the screen shows it: the file already holds it, whole, and the next start finds it.
TEST_F(ProfileRunTest, AGainShownOnScreenSurvivesAKill) {
    const std::string SKINS = "GameScreens/TokensSelectionScreen/";
    const std::string MINT = SKINS + "Grid/MintToken/";
    // The start of a committed match script, up to the line that shows the reward.
    auto scriptUpToReward = [](const std::string& name) {
        const std::string text = ReadFile(fs::path(EDGEWISE_TEST_DATA_DIR) / "app" / (name + ".script"));
        const auto reward = text.find("expect-shown \"Reward: 2[Crystals]\"\n");
        EXPECT_NE(reward, std::string::npos) << name;
        return text.substr(0, text.find('\n', reward) + 1);
    };
    const std::string buy = "wait 5.5\ntap MainMenu/MainMenuScreen/SkinsButton\nwait 0.5\ntap " + MINT +
                            "BuyButton\nexpect-text " + MINT + "SelectButton Select\n";
    const std::string toSkins = "wait 5.5\ntap MainMenu/MainMenuScreen/SkinsButton\nwait 0.5\n";
    struct Gain {
        const char* what;
        std::string before; // the stored profile; empty: a new one (10 crystals)
        std::vector<std::string> arguments;
        std::string play;               // ends with the gain on screen
        std::vector<std::string> saved; // pieces of the profile's text
        std::string found;              // what the next start shows of it
    };
    const std::vector<Gain> gains = {
        {"crystals and a win against the computer",
         "",
         {"--seed", "11"},
         scriptUpToReward("pve-easy"),
         {R"("currencyAmount":12})", R"("winsAgainstAI":{"Easy":1})"},
         toSkins + "expect-text " + SKINS +
             "CurrencyPanel/Value 12\nkey Escape\nwait 0.5\ntap-text "
             "Offline\nwait 0.6\ntap-text Easy\nwait 0.6\nexpect-text "
             "GameScreens/GameView/WinsCounterPanel/WinsCountText 1\n"},
        {"a campaign level with its crystals",
         "",
         {"--seed", "1"},
         scriptUpToReward("campaign-level1"),
         {R"("currencyAmount":12})", R"("unlockedLevels":{"1":true,"2":false})"},
         "wait 5.5\ntap-text Campaign\nwait 0.6\nexpect-visible "
         "GameScreens/LevelSelectionScreen/Map/Viewport/Content/Level1/Completed\nexpect-hidden "
         "GameScreens/LevelSelectionScreen/Map/Viewport/Content/Level2/Lock\nkey Escape\nwait 0.5\n" +
             toSkins.substr(toSkins.find("tap")) + "expect-text " + SKINS + "CurrencyPanel/Value 12\n"},
        {"a skin bought",
         R"({"crystals":{"currencyType":0,"currencyAmount":150}})",
         {},
         buy,
         {R"("currencyAmount":50})", R"("PremiumToken","MintToken"])", R"("currentTokenID":"YellowToken")"},
         toSkins + "expect-text " + MINT + "SelectButton Select\nexpect-text " + SKINS +
             "CurrencyPanel/Value 50\n"},
        {"a skin bought and selected",
         R"({"crystals":{"currencyType":0,"currencyAmount":150}})",
         {},
         buy + "tap " + MINT + "SelectButton\nexpect-text " + MINT + "SelectButton Active\n",
         {R"("currencyAmount":50})", R"("currentTokenID":"MintToken")"},
         toSkins + "expect-text " + MINT + "SelectButton Active\n"},
    };
    for (const Gain& gain : gains) {
        SCOPED_TRACE(gain.what);
        fs::remove_all(data);
        fs::create_directories(data);
        if (!gain.before.empty())
            Store(cipher->Encrypt(gain.before));
        const fs::path shown = dir / "shown.png";
        fs::remove(shown);
        // The screenshot says the gain is on screen; the long wait keeps the program from a clean end.
        std::ofstream(dir / "play.script")
            << gain.play << "screenshot " << (dir / "shown").string() << "\nwait 600\n";
        std::vector<std::string> arguments = {"--set", "tutorial_on_first_start=false", "--script",
                                              (dir / "play.script").string()};
        arguments.insert(arguments.end(), gain.arguments.begin(), gain.arguments.end());
        ASSERT_TRUE(RunUntilShownThenKill(arguments, shown));

        const std::string profile = SavedProfile();
        for (const std::string& piece : gain.saved)
            EXPECT_THAT(profile, HasSubstr(piece));
        // Written no later than the frame that showed the gain.
        EXPECT_LE(fs::last_write_time(data / "prefs.json"), fs::last_write_time(shown));

        std::ofstream(dir / "found.script") << gain.found;
        const int found = Wait(Spawn({"--script", (dir / "found.script").string()}));
        EXPECT_TRUE(WIFEXITED(found) && WEXITSTATUS(found) == 0) << ReadFile(dir / "err");
    }
}

// A ranked match against the embedded service, with the connection lost as it starts: the match is lost
// by the disconnect, and the result window that shows it has paid its crystals and queued the result in
// the file, where the game killed at that moment leaves it. The next start, online again, reports it:
// the service counts it once, the menu shows the player's place, and the file no longer holds it.
TEST_F(ProfileRunTest, ARankedResultWaitsThroughALostConnectionAndARestartAndCountsOnce) {
    const std::vector<std::string> online = {
        "--set", "backend_url=embedded", "--set", "tutorial_on_first_start=false", "--seed", "3"};
    const fs::path shown = dir / "shown.png";
    std::ofstream(dir / "ranked.script") << "wait 7\n"
                                            "wait-until-idle\n"
                                            "tap-text Ranked\n"
                                            "wait-until-shown \"Tap an arrow or an empty cell. Keys: arrows "
                                            "to aim, Enter to play.\" 60\n"
                                            "connection off\n"
                                            "wait-until-shown Continue 60\n"
                                            "screenshot "
                                         << (dir / "shown").string() << "\nwait 600\n";
    std::vector<std::string> arguments = online;
    arguments.insert(arguments.end(), {"--script", (dir / "ranked.script").string()});
    ASSERT_TRUE(RunUntilShownThenKill(arguments, shown));

    const PlayerJSON played = PlayerJSON::FromJson(SavedProfile());
    ASSERT_TRUE(played.pendingRankedReports) << SavedProfile();
    ASSERT_EQ(played.pendingRankedReports->size(), 1u) << SavedProfile();
    const RankedReport report = played.pendingRankedReports->front();
    EXPECT_EQ(report.matchId.size(), 36u);
    EXPECT_TRUE(report.watchedAd);
    // Whatever ended the match (the disconnect, or the board before the game saw it go), the window
    // paid what it showed: both doubled.
    const int result = static_cast<int>(report.matchResult);
    ASSERT_TRUE(result >= 0 && result <= 2);
    const int points = std::array{30, 6, 10}[result];
    const int crystals = 10 + std::array{8, 2, 0}[result];
    ASSERT_TRUE(played.crystals);
    EXPECT_EQ(played.crystals->currencyAmount, crystals);

    // The next start: signed in, the waiting result goes out and is taken; the menu shows first place
    // and the board the points once.
    std::ofstream(dir / "next.script")
        << "wait 7\n"
           "wait-until-idle\n"
           "expect-text MainMenu/MainMenuScreen/RankingBadge/RankingPosition 1\n"
           "tap MainMenu/MainMenuScreen/LeaderboardsButton\n"
           "wait-until-shown \""
        << points << " pts\"\n";
    arguments = online;
    arguments.insert(arguments.end(), {"--script", (dir / "next.script").string()});
    const int next = Wait(Spawn(arguments));
    ASSERT_TRUE(WIFEXITED(next) && WEXITSTATUS(next) == 0) << ReadFile(dir / "err");
    const PlayerJSON after = PlayerJSON::FromJson(SavedProfile());
    ASSERT_TRUE(after.pendingRankedReports);
    EXPECT_TRUE(after.pendingRankedReports->empty()) << SavedProfile();
    EXPECT_EQ(after.crystals->currencyAmount, crystals);
}

TEST_F(ProfileRunTest, StoppingTheGameWithASignalSavesTheProfile) {
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
        fs::remove_all(data);
        fs::create_directories(data);
        // A profile the game rewrites in its own form when it saves.
        const std::string before = R"({"crystals":{"currencyType":0,"currencyAmount":42}})";
        Store(cipher->Encrypt(before));
        const pid_t pid = Spawn({"--seconds", "600"});
        // Until the game scene has loaded the profile.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (ReadFile(data / "edgewise.log").find("PlayerManager: the saved profile is loaded") ==
                   std::string::npos &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ::kill(pid, signal);
        const int status = Wait(pid);
        EXPECT_FALSE(WIFSIGNALED(status)) << "killed by the signal instead of stopping";
        const std::string after = SavedProfile();
        EXPECT_NE(after, before);
        EXPECT_THAT(after,
                    HasSubstr(R"({"crystals":{"currencyType":0,"currencyAmount":42},"unlockedLevels")"));
    }
}

TEST_F(ProfileRunTest, KillingTheGameWhileItSavesLeavesTheOldOrTheNewProfile) {
    // Each run finds a profile that is not in the game's own form (a member of a newer version first, a
    // missing skin), so the save when the game stops really rewrites the file; the newer member is kept,
    // after the game's own.
    auto oldText = [](int n) {
        return R"({"run":)" + std::to_string(n) + R"(,"crystals":{"currencyType":0,"currencyAmount":)" +
               std::to_string(n) + R"(},"collectedTokens":["YellowToken"]})";
    };
    auto newText = [](int n) {
        return R"({"crystals":{"currencyType":0,"currencyAmount":)" + std::to_string(n) +
               R"(},"unlockedLevels":{"1":false},"winsAgainstAI":{},"lastLoginDate":"0001-01-01T00:00:00",)"
               R"("collectedTokens":["YellowToken","PremiumToken"],"currentTokenID":"YellowToken",)"
               R"("loginDaysInRow":0,"hasGaveFeedback":false,"numberOfCompletedGamesSinceLastRateUsPrompt":0,)"
               R"("hasShownRateUsPopupForFirstTime":false,"lastRateUsPopupDate":"0001-01-01T00:00:00",)"
               R"("isNotificationsDisabled":false,"hasChangedNickname":false,"run":)" +
               std::to_string(n) + "}";
    };

    // How long a whole run takes here; the save is in its last moments.
    Store(cipher->Encrypt(oldText(0)));
    const auto begin = std::chrono::steady_clock::now();
    ASSERT_EQ(Run(), 0) << ReadFile(dir / "err");
    const auto whole = std::chrono::steady_clock::now() - begin;
    ASSERT_EQ(SavedProfile(), newText(0));

    const auto deadline = 20 * whole + std::chrono::seconds(5);
    // Every other run is killed the moment its temporary file appears, inside the write; the others at
    // a moment drawn from the last third of a run and a little past its usual end. Runs killed at the
    // file are added (up to a bound) until several kills have landed inside the write, so the test
    // shows what the atomic replace is for rather than assuming it.
    std::mt19937 random(12345);
    const double wholeMicros = static_cast<double>(std::chrono::duration_cast<Micros>(whole).count());
    int keptOld = 0, gotNew = 0, cutMidWrite = 0;
    constexpr int RUNS = 20, MID_WRITE_WANTED = 3, MOST_RUNS = 60;
    int n = 1;
    bool everyFileSeen = true; // a save without a temporary file fails at once, with no more runs
    for (; n <= RUNS || (cutMidWrite < MID_WRITE_WANTED && everyFileSeen && n <= MOST_RUNS); ++n) {
        SCOPED_TRACE("run " + std::to_string(n));
        const bool atTheFile = n % 2 == 0 || n > RUNS;
        Store(cipher->Encrypt(oldText(n)));
        const pid_t pid = Spawn();
        if (atTheFile) {
            const std::string temporary = engine::platform::WholeFile::TemporaryPrefix(data / "prefs.json");
            const bool seen = WaitUntilMade(
                pid, data, [&](std::string_view name) { return name.starts_with(temporary); }, deadline);
            everyFileSeen = everyFileSeen && seen;
            EXPECT_TRUE(seen) << "the save made no temporary file";
        } else {
            const double delay = std::uniform_real_distribution<double>(0.66, 1.05)(random) * wholeMicros;
            std::this_thread::sleep_for(Micros(static_cast<long>(delay)));
        }
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);

        const fs::path temporary = PrefsTemporary();
        const bool midWrite = !temporary.empty();
        if (midWrite) {
            ++cutMidWrite;
            fs::remove(temporary);
        }
        // The file loads, and holds exactly the profile before the save or the one after it; the
        // profile before it when the kill came before the temporary file replaced it.
        std::string profile;
        ASSERT_NO_THROW(profile = SavedProfile());
        ASSERT_NO_THROW((void)PlayerJSON::FromJson(profile)) << profile;
        if (profile == oldText(n))
            ++keptOld;
        else if (profile == newText(n) && !midWrite)
            ++gotNew;
        else
            ADD_FAILURE() << (midWrite ? "killed inside the write, yet not the old profile: "
                                       : "neither the old nor the new profile: ")
                          << profile;
    }
    EXPECT_GE(cutMidWrite, MID_WRITE_WANTED) << "too few kills landed inside a write to show anything";
    EXPECT_TRUE(UnreadableCopies().empty());
    ::testing::Test::RecordProperty("kept_old", keptOld);
    ::testing::Test::RecordProperty("got_new", gotNew);
    ::testing::Test::RecordProperty("cut_mid_write", cutMidWrite);
    std::cout << "killed " << n - 1 << " runs: " << keptOld << " kept the old profile, " << gotNew
              << " had saved the new one, " << cutMidWrite << " were cut in the middle of a write\n";
}

} // namespace
} // namespace game
