// The analytics catalogue as the three services' adapters receive it: the exact line each one writes
// for every event, the order of the fan-out, the number formatting, the switches and the start-up, which
// is each game's (each world's) own.
#include "game/services/EventsManager.h"

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "game/core/Config.h"
#include "game/services/CrashlyticsInit.h"
#include "tests/engine/platform/FileText.h"
#include "tests/ui/ShellTest.h"

#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sstream>

namespace game {
namespace {

using AnalyticsEvents::EventsManager;
using engine::LogLevel;
using engine::platform::testing::ReadFile;
using Enums::AIDifficulty;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// One recorded write: the service's file name and the text written to it. The defaulted comparison
// covers both members, which lets whole vectors be compared and makes their order count.
struct Line {
    std::string file, text;
    bool operator==(const Line&) const = default;
};

// GoogleTest finds this printer through the namespace of Line, so it has to stay beside the type.
// It makes a failed comparison print the file and its text.
void PrintTo(const Line& line, std::ostream* os) {
    *os << line.file << ": " << line.text;
}

// Listens to the adapters of the current world and collects what they write in _lines. A test
// sends something and then calls Take to compare exactly what that step produced.
class EventsManagerTest : public testing::ShellTest {
protected:
    // Recording begins in the constructor, so a test that calls the start-up first finds those
    // lines recorded too.
    EventsManagerTest() { Record(); }
    // Settings made through Use are shared by the whole process, so the defaults come back before
    // the next test.
    ~EventsManagerTest() override { Config::SetCurrent(Config()); }

    // The game closes and starts again: a new world with adapters and a start-up of its own; the
    // lines recorded from now on are the new world's.
    void NewGame() {
        // The order matters: Record subscribes to whatever world is current, so before Restart it
        // would listen to the world about to go. Lines not yet taken stay in _lines, and the files
        // in the data folder stay as well.
        Restart();
        Record();
    }
    // Looked up afresh on each call, because the adapters belong to the world. A reference kept
    // across NewGame would point into the world that was destroyed.
    AnalyticsAdapters& Adapters() { return GetWorld().GetSystem<AnalyticsAdapters>(); }

    // Replaces the whole configuration instead of adding to it: settings left out go back to their
    // defaults, and a second call drops what the first one set.
    static void Use(std::initializer_list<std::pair<std::string, std::string>> settings) {
        Config config;
        for (const auto& [key, value] : settings)
            config.Set(key, value);
        Config::SetCurrent(std::move(config));
    }

    // Hands over the lines recorded since the last call and leaves the list empty, so each check
    // sees its own step's lines alone.
    std::vector<Line> Take() { return std::exchange(_lines, {}); }

    // Reads the file itself, so it shows what reached the disk, including lines from before a
    // NewGame. The line break at the end of the file adds no empty entry.
    std::vector<std::string> FileLines(const char* name) const {
        std::vector<std::string> out;
        std::istringstream in(ReadFile(DataDir() / name));
        for (std::string line; std::getline(in, line);)
            out.push_back(line);
        return out;
    }

private:
    void Record() {
        // Assigning to _recording replaces the subscription to the former world's adapters, so one
        // recorder is held at a time.
        _recording =
            Adapters().OnLineWritten.Subscribe([this](const std::string& file, const std::string& text) {
                _lines.push_back({file, text});
            });
    }
    std::vector<Line> _lines;
    // Declared after _lines so that it is destroyed first: its handler writes into that vector.
    engine::Subscription _recording;
};

// The three lines of an event, in the order the services get it.
std::vector<Line> Expected(const std::string& name, const std::string& parameter = "",
                           const std::string& value = "") {
    // An event without a parameter has no "parameters" part at all, and its design event is the
    // bare name.
    if (parameter.empty())
        return {{FacebookAppEvents::FILE_NAME, R"({"logAppEvent":")" + name + R"("})"},
                {FirebaseAnalytics::FILE_NAME, R"({"logEvent":")" + name + R"("})"},
                {GameAnalytics::FILE_NAME, R"({"designEvent":")" + name + R"("})"}};
    // The same pair takes three shapes. For PlayGame with result Win, Facebook gets an object
    // {"result":"Win"}, Firebase an array entry with "name" and "string", and GameAnalytics just
    // "PlayGame:Win", where the parameter's name is dropped.
    return {{FacebookAppEvents::FILE_NAME,
             R"({"logAppEvent":")" + name + R"(","parameters":{")" + parameter + R"(":")" + value + R"("}})"},
            {FirebaseAnalytics::FILE_NAME, R"({"logEvent":")" + name + R"(","parameters":[{"name":")" +
                                               parameter + R"(","string":")" + value + R"("}]})"},
            {GameAnalytics::FILE_NAME, R"({"designEvent":")" + name + ":" + value + R"("})"}};
}

TEST_F(EventsManagerTest, EveryEventOfTheCatalogueReachesTheThreeServicesInOrder) {
    using E = EventsManager;
    // The senders without arguments go in as plain functions, the others as lambdas that fix the
    // argument. An empty parameter and value match the defaults of Expected.
    struct Case {
        std::function<void()> send;
        std::string name, parameter = "", value = "";
    };
    // Padded numbers are tried on both sides of ten: game 3 becomes "Game 03" and game 12 "Game
    // 12"; a won level 7 becomes "07" and level 15 stays "15". A new event needs a row here to be
    // covered.
    const std::vector<Case> catalogue = {
        {E::SendPlayWithFriendEvent, "PlayWithFriend"},
        {E::SendPlayWithBotEvent, "PlayWithBot"},
        {E::SendBackToMenuInBotSelectionViewEvent, "BackToMenuInBotSelectionView"},
        {E::SendBackToMenuInPvPModeEvent, "BackToMenuInPvPMode"},
        {[] { E::SendBackToMenuInPvEModeEvent(AIDifficulty::Hard); }, "BackToMenuInPvEMode",
         "difficulty_level", "Hard"},
        {[] { E::SendStartGameWithBotEvent(AIDifficulty::Easy); }, "StartGameWithBot", "difficulty_level",
         "Easy"},
        {[] { E::SendPlayGameInSessionEvent(1); }, "GamePlayedInSession", "game_in_session", "Game 01"},
        {[] { E::SendPlayGameInSessionEvent(3); }, "GamePlayedInSession", "game_in_session", "Game 03"},
        {[] { E::SendPlayGameInSessionEvent(12); }, "GamePlayedInSession", "game_in_session", "Game 12"},
        {[] { E::SendWinInPvPModeEvent(Enums::PlayerType::Player1); }, "WinInPvPMode", "winner", "Player1"},
        {[] { E::SendWinInPvPModeEvent(Enums::PlayerType::Player2); }, "WinInPvPMode", "winner", "Player2"},
        {[] { E::SendWinInPvEModeEvent(AIDifficulty::Easy); }, "WinInPvEMode", "difficulty_level", "Easy"},
        {[] { E::SendLostInPvEModeEvent(AIDifficulty::Medium); }, "LostInPvEMode", "difficulty_level",
         "Medium"},
        {[] { E::SendDrawInPvEModeEvent(AIDifficulty::Hard); }, "DrawInPvEMode", "difficulty_level", "Hard"},
        {E::SendPlayAgainInPvPModeEvent, "PlayAgainInPvPMode"},
        {[] { E::SendPlayAgainInPvEModeEvent(AIDifficulty::Medium); }, "PlayAgainInPvEMode",
         "difficulty_level", "Medium"},
        {[] { E::SendPlayGameEvent(true); }, "PlayGame", "result", "Win"},
        {[] { E::SendPlayGameEvent(false); }, "PlayGame", "result", "Lost"},
        {E::SendArrowClickEvent, "ArrowClick"},
        {E::SendCorrectEmptyFieldClickEvent, "CorrectFieldClick"},
        {E::SendIncorrectEmptyFieldClickEvent, "IncorrectFieldClick"},
        {E::SendShowTutorialEvent, "ShowTutorial"},
        {E::SendPlayCampaignModeEvent, "PlayCampaign"},
        {[] { E::SendWinInCampaignModeEvent(7); }, "WinInCampaign", "level", "07"},
        {[] { E::SendWinInCampaignModeEvent(15); }, "WinInCampaign", "level", "15"},
        // A lost or drawn level goes by its plain number.
        {[] { E::SendLostInCampaignModeEvent(7); }, "LostInCampaign", "level", "7"},
        {[] { E::SendDrawInCampaignModeEvent(11); }, "DrawInCampaign", "level", "11"},
        {E::SendGiveFeedbackEvent, "GiveFeedback"},
        {E::SendDontGiveFeedbackEvent, "DontGiveFeedback"},
        {[] { E::SendCollectRewardEvent(4); }, "CollectReward", "day", "04"},
        {[] { E::SendCollectRewardEvent(14); }, "CollectReward", "day", "14"},
        {[] { E::SendDailyRewardCollectedEvent("Day7Token"); }, "DailyRewardCollected", "day", "Day7Token"},
        {E::SendClickRankingGameEvent, "ClickRankingGame"},
        {E::SendRankingGameSearchingCancelledEvent, "RankingGameSearchingCancelled"},
        {[] { E::SendRankingGameFinishedEvent(Enums::MatchResult::Victory); }, "RankingGameFinished",
         "result", "Victory"},
        {[] { E::SendRankingGameFinishedEvent(Enums::MatchResult::Defeat); }, "RankingGameFinished", "result",
         "Defeat"},
        {[] { E::SendRankingGameFinishedEvent(Enums::MatchResult::Draw); }, "RankingGameFinished", "result",
         "Draw"},
        {E::SendTurnSkippedInRankingMatchEvent, "TurnSkippedInRankingMatch"},
        {[] { E::SendUnlockedTokensEvent("MintToken"); }, "UnlockedTokens", "tokenID", "MintToken"},
        {E::SendRankingPopUpViewedEvent, "RankingPopUpViewed"},
        {E::SendDailyPopUpViewedEvent, "DailyPopUpViewed"},
        {E::SendTutorialSkippedEvent, "TutorialSkipped"},
        {E::SendTutorialFinishedEvent, "TutorialFinished"},
        {[] { E::SendShowTutorialStepEvent(Enums::TutorialStep::Step1ShowGameGoal); }, "TutorialStep",
         "tutorialStep", "Step1ShowGameGoal"},
        {[] { E::SendShowTutorialStepEvent(Enums::TutorialStep::Step12PlayerPutsOnField8); }, "TutorialStep",
         "tutorialStep", "Step12PlayerPutsOnField8"},
    };
    // Gathers the expected texts per file while the events go out, for the comparison with the
    // disk at the end.
    std::map<std::string, std::vector<std::string>> files;
    for (const Case& c : catalogue) {
        // Names the row in a failure message, since all rows share the same check.
        SCOPED_TRACE(c.name + " " + c.value);
        c.send();
        const std::vector<Line> expected = Expected(c.name, c.parameter, c.value);
        // Comparing whole vectors checks the text, the order of the services and that no extra
        // line was written.
        EXPECT_EQ(Take(), expected);
        for (const Line& line : expected)
            files[line.file].push_back(line.text);
    }
    // The files hold exactly those lines, one event after another.
    for (const auto& [file, lines] : files)
        EXPECT_EQ(FileLines(file.c_str()), lines) << file;
}

TEST_F(EventsManagerTest, NumbersBelowTenHaveTwoDigits) {
    // One digit from 0 to 9 gets a leading zero, longer numbers are not cut, and negative ones are
    // left unpadded: -3 stays "-3", not "-03".
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "00"}, {1, "01"}, {9, "09"}, {10, "10"}, {12, "12"}, {123, "123"}, {-3, "-3"}, {-12, "-12"}};
    for (const auto& [number, text] : cases)
        EXPECT_EQ(EventsManager::GetParameterValue(number), text) << number;
}

TEST_F(EventsManagerTest, IntegerParametersStayNumbersForFacebookAndFirebase) {
    // Holds one integer and one string, to show that the kind of each value survives up to the
    // services that keep it.
    const AnalyticsEventData data = {{"points", 15}, {"mode", std::string("PvE")}};
    // The int 15 arrives as a 64-bit integer, not as the text "15", and the order of the
    // parameters is kept.
    EXPECT_EQ(EventsManager::ConvertDictionaryDataToParameters(data),
              (std::vector<FirebaseAnalytics::Parameter>{{"points", std::int64_t{15}},
                                                         {"mode", std::string("PvE")}}));
    EventsManager::SendAnalyticsEvent("Score", data);
    // Facebook writes 15 without quotes and Firebase uses the key "int64" for it. GameAnalytics
    // has no typed parameters here: the values are joined to the name in their order, giving
    // "Score:15:PvE".
    EXPECT_THAT(Take(),
                ElementsAre(Line{FacebookAppEvents::FILE_NAME,
                                 R"({"logAppEvent":"Score","parameters":{"points":15,"mode":"PvE"}})"},
                            Line{FirebaseAnalytics::FILE_NAME,
                                 R"({"logEvent":"Score","parameters":[{"name":"points","int64":15},)"
                                 R"({"name":"mode","string":"PvE"}]})"},
                            Line{GameAnalytics::FILE_NAME, R"({"designEvent":"Score:15:PvE"})"}));
}

// A row that names its services reaches only those, in the usual order, with the parameter written
// the row's way; the others' files stay as they were.
TEST_F(EventsManagerTest, ARowReachesOnlyTheServicesItNames) {
    using AnalyticsEvents::AnalyticsEvent;
    // The row names just the services it leaves out; firebase keeps its default, which is on.
    // Padded turns the level 3 into the string "03", so Firebase receives "string" and not
    // "int64".
    static constexpr AnalyticsEvent<int> FIREBASE_ONLY{"LevelSeen",
                                                       EventsManager::LEVEL,
                                                       &EventsManager::Padded,
                                                       {.facebook = false, .gameAnalytics = false}};
    // A row without a parameter takes the service switches directly after the name.
    static constexpr AnalyticsEvent<> NOT_FIREBASE{"MenuSeen", {.firebase = false}};
    FIREBASE_ONLY(3);
    EXPECT_THAT(Take(), ElementsAre(Line{
                            FirebaseAnalytics::FILE_NAME,
                            R"({"logEvent":"LevelSeen","parameters":[{"name":"level","string":"03"}]})"}));
    NOT_FIREBASE();
    // With the middle service left out, the other two keep their relative order: Facebook first,
    // then GameAnalytics.
    EXPECT_THAT(Take(), ElementsAre(Line{FacebookAppEvents::FILE_NAME, R"({"logAppEvent":"MenuSeen"})"},
                                    Line{GameAnalytics::FILE_NAME, R"({"designEvent":"MenuSeen"})"}));
}

TEST_F(EventsManagerTest, ASwitchedOffServiceReceivesNothing) {
    // Pairs a switch with the file that has to stay missing while that switch is off.
    struct Case {
        const char* setting;
        const char* silentFile;
    };
    for (const Case c : {Case{"analytics_facebook_enabled", FacebookAppEvents::FILE_NAME},
                         Case{"analytics_firebase_enabled", FirebaseAnalytics::FILE_NAME},
                         Case{"analytics_gameanalytics_enabled", GameAnalytics::FILE_NAME}}) {
        SCOPED_TRACE(c.setting);
        // The data folder survives NewGame, and the earlier rounds have written to the files of
        // the services that were on. Without this removal the second round would find the Firebase
        // file left by the first, and the check for a missing file would fail.
        std::filesystem::remove_all(DataDir() / c.silentFile);
        NewGame();
        // NewGame has already reached for the adapters to record them, so the switch is set here
        // after they exist but before anything is sent.
        Use({{c.setting, "false"}});
        // The start-up is part of the round because it writes lines of its own, and a switched-off
        // service has to leave those out too.
        EventsManager::InitializeAnalyticsEvents();
        EventsManager::SendPlayWithBotEvent();
        EventsManager::SendWinInPvEModeEvent(AIDifficulty::Easy);
        for (const Line& line : Take())
            EXPECT_NE(line.file, c.silentFile) << line.text;
        // Checks the disk as well as the recorder: not even an empty file may be created.
        EXPECT_FALSE(std::filesystem::exists(DataDir() / c.silentFile));
    }
    // All three off: nothing anywhere.
    NewGame();
    // All three switches have to go into one call, since a second Use would discard the first
    // one's settings.
    Use({{"analytics_facebook_enabled", "false"},
         {"analytics_firebase_enabled", "false"},
         {"analytics_gameanalytics_enabled", "false"}});
    EventsManager::InitializeAnalyticsEvents();
    EventsManager::SendTutorialFinishedEvent();
    EXPECT_TRUE(Take().empty());
}

TEST_F(EventsManagerTest, StartUpInitialisesGameAnalyticsThenActivatesFacebookAndKeepsTheSecretKeyToItself) {
    // A distinctive text, so that finding it in a log message or a file cannot be a coincidence.
    const std::string secret = "s3cr3t-7f1e9a2b";
    // The build's settings, in place before the game starts.
    Use({{"analytics_gameanalytics_game_key", "game-key-42"},
         {"analytics_gameanalytics_secret_key", secret},
         {"analytics_facebook_app_id", "1234567890"},
         {"analytics_test_mode", "true"}});
    NewGame();
    // Opened before the start-up, because the messages checked below are written during it.
    engine::Log::Capture log;
    EventsManager::InitializeAnalyticsEvents();
    EventsManager::InitializeAnalyticsEvents(); // once per game
    // Two lines for two calls: the second call adds nothing. GameAnalytics comes first, the
    // reverse of its place in an event's fan-out, and Firebase writes no line at start-up.
    EXPECT_THAT(Take(),
                ElementsAre(Line{GameAnalytics::FILE_NAME, R"({"initialize":{"gameKey":"game-key-42"}})"},
                            Line{FacebookAppEvents::FILE_NAME, R"({"activateApp":true})"}));
    EXPECT_TRUE(Adapters().Facebook().IsInitialized());
    EXPECT_TRUE(Adapters().GameAnalyticsService().IsInitialized());
    EXPECT_TRUE(
        log.Contains(LogLevel::Info, "[Analytics] Facebook app events ready (application ID '1234567890')"));

    // Test mode writes every event to the log as well.
    EventsManager::SendWinInCampaignModeEvent(7);
    // The log shows the event in the joined form that GameAnalytics uses, with the level 7 padded
    // to "07".
    EXPECT_TRUE(log.Contains(LogLevel::Info, "[Analytics] WinInCampaign:07"));
    // Test mode adds the log message but takes nothing away: the three services still get their
    // lines.
    EXPECT_EQ(Take(), Expected("WinInCampaign", "level", "07"));

    // Goes through the captured messages of all levels, not just the ones expected above.
    for (const auto& entry : log.Entries())
        EXPECT_THAT(entry.message, Not(HasSubstr(secret)));
    // The event sent above has written to all three files, so each has content to search.
    for (const char* file :
         {FacebookAppEvents::FILE_NAME, FirebaseAnalytics::FILE_NAME, GameAnalytics::FILE_NAME})
        EXPECT_THAT(ReadFile(DataDir() / file), Not(HasSubstr(secret))) << file;
    // The log may say that a key is set, but not which one.
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Info, "secret key set"));
}

// What a start-up writes when the test has given no settings. The order is that of the start-up,
// GameAnalytics before Facebook, and the tests below compare against it as a whole.
const std::vector<Line> START_UP_LINES = {{GameAnalytics::FILE_NAME, R"({"initialize":{"gameKey":""}})"},
                                          {FacebookAppEvents::FILE_NAME, R"({"activateApp":true})"}};

// The start-up and the adapters are the game's: one that starts again starts them again, and what it
// writes is heard through its own world, not through the world that went.
TEST_F(EventsManagerTest, AGameThatStartsAgainStartsItsServicesAgain) {
    EventsManager::InitializeAnalyticsEvents();
    EXPECT_EQ(Take(), START_UP_LINES);
    int heardByTheGoneGame = 0;
    // This second listener stays subscribed past the end of its world. It is added after the first
    // start-up, so its count covers what happens from the restart on and has to stay at zero.
    engine::Subscription goneGame = Adapters().OnLineWritten.Subscribe(
        [&](const std::string&, const std::string&) { ++heardByTheGoneGame; });

    NewGame();
    // The new world's adapters begin uninitialised. If that state were carried over, the
    // once-per-game rule would swallow the second start-up.
    EXPECT_FALSE(Adapters().Facebook().IsInitialized());
    EXPECT_FALSE(Adapters().GameAnalyticsService().IsInitialized());
    EventsManager::InitializeAnalyticsEvents();
    EXPECT_EQ(Take(), START_UP_LINES);
    EXPECT_TRUE(Adapters().Facebook().IsInitialized());
    EventsManager::SendPlayWithBotEvent();
    EXPECT_EQ(Take(), Expected("PlayWithBot"));
    EXPECT_EQ(heardByTheGoneGame, 0);
    // Both games' lines are in the files, one after the other.
    EXPECT_THAT(
        FileLines(GameAnalytics::FILE_NAME),
        ElementsAre(START_UP_LINES[0].text, START_UP_LINES[0].text, R"({"designEvent":"PlayWithBot"})"));
}

TEST_F(EventsManagerTest, AnUnwritableDataFolderFailsTheStartUpsInTheLogAndTheGameGoesOn) {
    // The data folder is a plain file: nothing can be written below it.
    engine::platform::testing::WriteFile(DataDir() / "blocked", "not a folder");
    // A path below a plain file cannot be created by anyone, so the failure does not depend on the
    // permissions of the user running the tests.
    engine::platform::Paths::SetDataDir(DataDir() / "blocked");
    engine::Log::Capture log;
    EventsManager::InitializeAnalyticsEvents();
    EXPECT_FALSE(Adapters().Facebook().IsInitialized());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Failed to Initialize the Facebook SDK"));
    EventsManager::SendPlayWithBotEvent();
    // A line that could not be written is not announced either, so the recorder hears nothing.
    EXPECT_TRUE(Take().empty());

    // The same blocked folder is now met by the Firebase check, which runs from a component and so
    // needs a scene.
    BuildScene(
        [](engine::World& world) { world.CreateObject("CrashlyticsInit").AddComponent<CrashlyticsInit>(); });
    EXPECT_FALSE(log.ContainsFragment(LogLevel::Error, "Firebase")); // the check completes a frame later
    StepFrames(1);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "Could not resolve all Firebase dependencies: UnavailablePermission"));
}

TEST_F(EventsManagerTest, TheFirebaseCheckPassesQuietlyWhenTheFolderCanBeWritten) {
    engine::Log::Capture log;
    BuildScene(
        [](engine::World& world) { world.CreateObject("CrashlyticsInit").AddComponent<CrashlyticsInit>(); });
    // One frame more than the failing case above needs, so an error that comes with the check's
    // completion would be in the log by now.
    StepFrames(2);
    EXPECT_TRUE(log.Messages(LogLevel::Error).empty());
}

// Outside every game (no world alive) there is nothing to send through: the event and the start-up
// are dropped with a warning, no file is written, and nothing is kept that the next game would find.
TEST(EventsManagerWithoutAGame, AnEventOrAStartUpReachesNoServiceAndTheNextGameStartsItsOwn) {
    // Provides a data folder without the fixture, which would bring a world along. The using line
    // makes DataDir callable from the test body. Being declared first, the folder is destroyed
    // last, after the game below.
    struct Folder : testing::TestDataDir {
        using TestDataDir::DataDir;
    } folder;
    // An assertion that stops the test: with a world left alive, the calls below would reach real
    // adapters and the rest would prove nothing.
    ASSERT_EQ(engine::World::Current(), nullptr);
    engine::Log::Capture log;
    EventsManager::InitializeAnalyticsEvents();
    EventsManager::SendWinInCampaignModeEvent(7);
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, "[Analytics] no game is running: the start-up reaches no service"));
    EXPECT_TRUE(log.Contains(
        LogLevel::Warning, "[Analytics] no game is running: the event WinInCampaign:07 reaches no service"));
    for (const char* file :
         {FacebookAppEvents::FILE_NAME, FirebaseAnalytics::FILE_NAME, GameAnalytics::FILE_NAME})
        EXPECT_FALSE(std::filesystem::exists(folder.DataDir() / file)) << file;

    // From here on there is a world, and so a game to send through.
    engine::test::Harness game;
    std::vector<Line> lines;
    // Declared after the vector and the game, so it is destroyed before both.
    engine::Subscription recording = game.GetWorld().GetSystem<AnalyticsAdapters>().OnLineWritten.Subscribe(
        [&](const std::string& file, const std::string& text) {
            lines.push_back({file, text});
        });
    EventsManager::InitializeAnalyticsEvents();
    // Just the new game's own start-up: the event dropped earlier is not sent late, and the
    // dropped start-up has not used up the once-per-game call.
    EXPECT_EQ(lines, START_UP_LINES);
}

} // namespace
} // namespace game
