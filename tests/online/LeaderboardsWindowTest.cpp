// The leaderboards window in the game scene against the embedded service with other players on it:
// the player's neighbourhood with the own row marked, the top ten with the player pinned below when
// outside it, entries without points left out, and the window usable again when a query fails.
#include "game/online/LeaderboardsWindow.h"

#include "app/scenes/Scenes.h"
#include "engine/platform/WebRequest.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "tests/online/OnlineFixture.h"
#include "tests/online/SlowLink.h"
#include "tests/support/HostileNames.h"

namespace game::testing {
namespace {

const std::string WINDOW = "LeaderboardsCanvas/LeaderboardsWindow";
const std::string LIST = WINDOW + "/Panel/List";

class LeaderboardsWindowTest : public OnlineTest {
protected:
    // Players with 15 x (count - i) points each, signed in one after another with their own ids.
    void SeedPlayers(int count) {
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i)
            names.push_back("Other " + std::to_string(i));
        SeedPlayers(names);
    }
    void SeedPlayers(const std::vector<std::string>& names) {
        const int count = static_cast<int>(names.size());
        PlayFabClientAPI::SetBaseUrl(_baseUrl);
        _harness = std::make_unique<engine::test::Harness>();
        for (int i = 0; i < count; ++i) {
            bool done = false;
            PlayFabClientAPI::LoginWithCustomID(
                "other-" + std::to_string(i), true,
                [&, i](const LoginResult&) {
                    PlayFabClientAPI::UpdateUserTitleDisplayName(names[i], nullptr, nullptr);
                    PlayFabClientAPI::UpdateAvatarUrl("MintToken", nullptr, nullptr);
                    for (int win = 0; win < count - i; ++win)
                        PlayFabClientAPI::ExecuteCloudScript(
                            "FinishRankingMatch", nlohmann::json{{"matchResult", 0}, {"watchedAd", false}},
                            nullptr, nullptr);
                    PlayFabClientAPI::GetTime([&](const GetTimeResult&) { done = true; }, nullptr);
                },
                nullptr);
            ASSERT_TRUE(StepUntil([&] { return done && engine::platform::WebRequest::ActiveCount() == 0; },
                                  15.0f, 30.0));
        }
        _harness.reset();
    }
    LeaderboardsWindow& Window() { return *LeaderboardsWindow::Instance(); }
    // The rows shown in the list, top to bottom, as "rank name points".
    std::vector<std::string> ShownRows() {
        std::vector<std::string> rows;
        for (int i = 1; i <= 20; ++i) {
            const std::string row = LIST + "/Viewport/Content/Row" + std::to_string(i);
            if (!_harness->GetWorld().Find(row))
                break; // rows are made only as long lists need them
            if (!_harness->IsVisible(row))
                continue;
            rows.push_back(_harness->Driver().ReadText(row + "/Rank") + " " +
                           _harness->Driver().ReadText(row + "/Name") + " " +
                           _harness->Driver().ReadText(row + "/Score"));
        }
        return rows;
    }
    // The line under (or instead of) the rows, or "" when none shows.
    std::string Notice() {
        return _harness->IsVisible(LIST + "/Notice") ? _harness->Driver().ReadText(LIST + "/Notice") : "";
    }
};

TEST_F(LeaderboardsWindowTest, AnEmptyBoardSaysSoWithoutAScrollbar) {
    StartEmbedded();
    StartGameScene();
    for (const char* tab : {"Overall", "Top10", "Monthly"}) {
        SCOPED_TRACE(tab);
        if (std::string(tab) == "Overall")
            _harness->Tap("MainMenu/MainMenuScreen/LeaderboardsButton");
        else
            _harness->Tap(WINDOW + "/Panel/Tabs/" + tab);
        ASSERT_TRUE(StepUntil([&] { return Window().IsVisible() && !Window().IsLoading(); }));
        StepUntil([] { return false; }, 0.2f);
        EXPECT_TRUE(ShownRows().empty());
        EXPECT_EQ(Notice(), "No one has played yet");
        EXPECT_FALSE(_harness->IsVisible(LIST + "/Scrollbar"));
    }

    // The first points: the player's row, no line, and still nothing to scroll.
    Manager().FinishRankingMatch(Enums::MatchResult::Draw, false);
    StepUntil([] { return false; }, 1.0f);
    _harness->Tap(WINDOW + "/Panel/Tabs/Top10");
    ASSERT_TRUE(StepUntil([&] { return !Window().IsLoading(); }));
    StepUntil([] { return false; }, 0.2f);
    EXPECT_EQ(ShownRows(),
              std::vector<std::string>{"1 " + *GetPlayer().PlayerPlayFabAccountInfo().nickname + " 5 pts"});
    EXPECT_EQ(Notice(), "");
    EXPECT_FALSE(_harness->IsVisible(LIST + "/Scrollbar"));
}

TEST_F(LeaderboardsWindowTest, NeighbourhoodTopTenAndThePinnedPlayer) {
    StartEmbedded();
    SeedPlayers(12);
    StartGameScene();
    const std::string nickname = *GetPlayer().PlayerPlayFabAccountInfo().nickname;

    // Without points the player has no row: the neighbourhood is the end of the board.
    _harness->Tap("MainMenu/MainMenuScreen/LeaderboardsButton");
    ASSERT_TRUE(StepUntil([&] { return Window().IsVisible() && !Window().IsLoading(); }));
    EXPECT_EQ(Window().CurrentMode(), Enums::LeaderboardMode::Player);
    EXPECT_EQ(Window().CurrentType(), Enums::LeaderboardType::Overall);
    std::vector<std::string> rows = ShownRows();
    ASSERT_FALSE(rows.empty());
    for (const std::string& row : rows)
        EXPECT_EQ(row.find(nickname), std::string::npos) << row;
    // ...and the list says why, where the player's row would stand.
    EXPECT_EQ(Notice(), "Play a ranked match to appear here");
    StepUntil([] { return false; }, 0.2f); // the list lays itself out over two frames
    EXPECT_EQ(rows.size(), 10u);
    EXPECT_FALSE(_harness->IsVisible(LIST + "/Scrollbar")); // ten rows fit above the line

    // One victory (15 points): the player shares the last place and is marked; in the top ten the
    // player is pinned below the ten and the list is shortened.
    Manager().FinishRankingMatch(Enums::MatchResult::Victory, false);
    StepUntil([] { return false; }, 1.0f);
    _harness->Tap(WINDOW + "/Panel/Tabs/Daily");
    ASSERT_TRUE(StepUntil([&] { return !Window().IsLoading(); }));
    rows = ShownRows();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back(), "13 " + nickname + " 15 pts");
    EXPECT_EQ(Notice(), "");
    StepUntil([] { return false; }, 0.2f);
    EXPECT_EQ(rows.size(), 11u);
    EXPECT_TRUE(_harness->IsVisible(LIST + "/Scrollbar")); // eleven rows do not fit

    _harness->Tap(WINDOW + "/Panel/Tabs/Top10");
    ASSERT_TRUE(StepUntil([&] { return !Window().IsLoading(); }, 5.0f));
    StepUntil([] { return false; }, 0.2f);
    rows = ShownRows();
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows.front(), "1 Other 0 180 pts");
    EXPECT_TRUE(_harness->IsVisible(LIST + "/PinnedRow"));
    EXPECT_EQ(Notice(), "");
    EXPECT_EQ(_harness->Driver().ReadText(LIST + "/PinnedRow/Name"), nickname);
    EXPECT_EQ(_harness->Get<engine::ui::Image>(LIST + "/PinnedRow").Sprite(), "LeaderboardRowPlayer");
    EXPECT_EQ(_harness->Get<engine::ui::Image>(LIST + "/Viewport/Content/Row1").Sprite(), "LeaderboardRow");

    // The service goes away: a query fails and the window is usable again, the list as it was.
    _embedded.reset();
    _harness->Tap(WINDOW + "/Panel/Tabs/Weekly");
    ASSERT_TRUE(StepUntil([&] { return !Window().IsLoading(); }));
    EXPECT_TRUE(Window().GetControlGroup()->Interactable());
    EXPECT_EQ(ShownRows().size(), 10u);
}

// Names are other players' text: the rows show their characters, with no icon and no colour of their
// own; the player's own row, pinned below the ten, is drawn the same way.
TEST_F(LeaderboardsWindowTest, NamesFromTheServiceShowAsTyped) {
    // Ten rows: the hostile names, then two more of the same kind.
    std::vector<std::string> names = engine::test::HOSTILE_NAMES;
    names.insert(names.end(), {"[Crystals]", "Ten<color=#ff0000>"});
    ASSERT_EQ(names.size(), 10u);
    StartEmbedded();
    SeedPlayers(names);
    StartGameScene();
    ASSERT_TRUE(StepUntil([&] { return GetPlayer().HasPlayFabNickname() && !Manager().IsDuringLogin(); }));

    const auto expectPlain = [&](const std::string& row, const std::string& name) {
        const auto& label = _harness->Get<engine::ui::Label>(row + "/Name");
        EXPECT_EQ(label.GetParsedText(), name) << row;
        for (const auto& run : label.Runs()) {
            EXPECT_FALSE(run.IsSprite()) << row << " " << run.sprite;
            EXPECT_FALSE(run.newline) << row;
            EXPECT_EQ(run.color, label.GetColor()) << row;
        }
    };
    _harness->Tap("MainMenu/MainMenuScreen/LeaderboardsButton");
    ASSERT_TRUE(StepUntil([&] { return Window().IsVisible() && !Window().IsLoading(); }));
    _harness->Tap(WINDOW + "/Panel/Tabs/Top10");
    ASSERT_TRUE(StepUntil([&] { return !Window().IsLoading(); }, 5.0f));
    StepUntil([] { return false; }, 0.2f);
    const auto rows = ShownRows();
    ASSERT_EQ(rows.size(), 10u);
    for (std::size_t i = 0; i < rows.size(); ++i)
        expectPlain(LIST + "/Viewport/Content/Row" + std::to_string(i + 1), names[i]);

    // The player scores and stands pinned below the ten, then in its own neighbourhood.
    Manager().FinishRankingMatch(Enums::MatchResult::Draw, false);
    StepUntil([] { return false; }, 1.0f);
    _harness->Tap(WINDOW + "/Panel/Tabs/Monthly");
    ASSERT_TRUE(StepUntil([&] { return !Window().IsLoading(); }, 5.0f));
    _harness->Tap(WINDOW + "/Panel/Tabs/Top10");
    ASSERT_TRUE(StepUntil([&] { return !Window().IsLoading(); }, 5.0f));
    StepUntil([] { return false; }, 0.2f);
    ASSERT_TRUE(_harness->IsVisible(LIST + "/PinnedRow"));
    expectPlain(LIST + "/PinnedRow", *GetPlayer().PlayerPlayFabAccountInfo().nickname);
}

// The service's health answers while its leaderboard calls fail in every way a broken service or proxy
// can: the window never stands blank, it says the board could not be loaded and asks again later, and
// shows the board once the service answers. A row that cannot be read is left out, not the board.
TEST_F(LeaderboardsWindowTest, FailingCallsSayTheBoardCouldNotLoadAndAreTriedAgain) {
    StartEmbedded();
    SeedPlayers(3);
    SlowLink link(_embedded->BaseUrl());
    _baseUrl = link.BaseUrl();
    StartGameScene();
    const std::string AROUND = "/Client/GetLeaderboardAroundPlayer";

    const std::vector<std::pair<std::string, SlowLink::Change>> failures{
        {"a server error", [](int& status, std::string& body) { status = 500, body = "Internal error"; }},
        {"not JSON", [](int&, std::string& body) { body = "<html>gateway</html>"; }},
        {"a code of the wrong type", [](int&, std::string& body) { body = R"({"code":"200","data":{}})"; }},
        {"a board that is not a list",
         [](int&, std::string& body) { body = R"({"code":200,"data":{"Leaderboard":"rows"}})"; }},
        {"an answer past the size limit",
         [](int&, std::string& body) { body.append(engine::platform::WebRequest::MAX_RESPONSE_BYTES, ' '); }},
    };
    for (const auto& [what, change] : failures) {
        SCOPED_TRACE(what);
        link.Rewrite(AROUND, change);
        const int asked = link.Arrived(AROUND);
        _harness->Tap("MainMenu/MainMenuScreen/LeaderboardsButton");
        ASSERT_TRUE(StepUntil([&] { return Window().IsVisible() && !Window().IsLoading(); }));
        EXPECT_TRUE(ShownRows().empty());
        EXPECT_EQ(Notice(), "Could not load the leaderboards");
        EXPECT_FALSE(_harness->IsVisible(LIST + "/Scrollbar"));
        EXPECT_TRUE(Window().GetControlGroup()->Interactable());
        // Asked again while the window stays open, and still usable after each try.
        ASSERT_TRUE(StepUntil([&] { return link.Arrived(AROUND) >= asked + 2 && !Window().IsLoading(); },
                              3 * LeaderboardsWindow::RETRY_SECONDS));
        EXPECT_EQ(Notice(), "Could not load the leaderboards");
        _harness->Tap(WINDOW + "/Panel/BackButton");
        ASSERT_TRUE(StepUntil([&] { return !Window().IsOpen(); }));
    }

    // The service answers again: the next try shows the board without the window being touched.
    link.Rewrite(AROUND, nullptr);
    _harness->Tap("MainMenu/MainMenuScreen/LeaderboardsButton");
    link.Rewrite(AROUND, [](int& status, std::string&) { status = 503; });
    ASSERT_TRUE(StepUntil([&] { return Notice() == "Could not load the leaderboards"; }));
    link.Rewrite(AROUND, nullptr);
    ASSERT_TRUE(StepUntil([&] { return ShownRows().size() == 3; }, 2 * LeaderboardsWindow::RETRY_SECONDS));
    EXPECT_EQ(Notice(), "Play a ranked match to appear here");

    // One row the game cannot read: the two others are still listed.
    link.Rewrite(AROUND, [](int&, std::string& body) {
        auto answer = nlohmann::json::parse(body);
        answer["data"]["Leaderboard"][1]["StatValue"] = "thirty";
        body = answer.dump();
    });
    _harness->Tap(WINDOW + "/Panel/Tabs/Weekly");
    ASSERT_TRUE(StepUntil([&] { return !Window().IsLoading(); }));
    StepUntil([] { return false; }, 0.2f);
    EXPECT_EQ(ShownRows(), (std::vector<std::string>{"1 Other 0 45 pts", "3 Other 2 15 pts"}));
}

} // namespace
} // namespace game::testing
