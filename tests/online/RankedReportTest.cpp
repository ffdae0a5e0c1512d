// A ranked result on its way to the real service, with the network at the edge of the test (a relay):
// it is sent only once saved, waits in the profile while the service's answers are lost (the service
// has counted it, the game does not know), waits through a restart, and is taken by the next run under
// the same match ID without being counted twice.
#include "engine/platform/WebRequest.h"
#include "game/profile/SaveBatch.h"
#include "tests/online/OnlineFixture.h"
#include "tests/online/SlowLink.h"

#include <gmock/gmock.h>

namespace game::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr const char* CLOUD_SCRIPT = "/Client/ExecuteCloudScript";

class RankedReportTest : public OnlineTest {
protected:
    // The game through the relay, signed in and online.
    void StartThroughLink(SlowLink& link) {
        _baseUrl = link.BaseUrl();
        StartGame();
        ASSERT_TRUE(StepUntil([&] {
            return GetPlayer().HasPlayFabNickname() && !Manager().IsSigningIn() &&
                   InternetConnectionManager::Instance()->LastInternetStatus();
        }));
    }
    // The game closes: nothing of this run is left in memory, the profile file stays.
    void StopGame() { _harness.reset(); }
    int OverallPoints() {
        const auto board = ReadBoard(Enums::LeaderboardType::Overall, false, 1);
        return board && !board->Leaderboard.empty() ? board->Leaderboard[0].StatValue : -1;
    }
};

TEST_F(RankedReportTest, AResultWhoseAnswersWereLostWaitsThroughARestartAndCountsOnce) {
    StartEmbedded();
    SlowLink link(_embedded->BaseUrl());
    StartThroughLink(link);
    link.LoseAnswers(CLOUD_SCRIPT);
    const int sentBefore = link.Arrived(CLOUD_SCRIPT);

    // A victory with the end-of-match bonus, queued while the profile's saves are held (as the result
    // window's are): nothing goes out before the file has it.
    {
        const SaveBatch batch = PlayerManager::Instance()->BatchSaves();
        Manager().FinishRankingMatch(Enums::MatchResult::Victory, true);
        StepUntil([] { return false; }, 1.0f);
        EXPECT_EQ(link.Arrived(CLOUD_SCRIPT), sentBefore) << "sent before it was saved";
        EXPECT_THAT(SavedProfile(), Not(HasSubstr("pendingRankedReports")));
    }
    ASSERT_EQ(GetPlayer().PendingRankedReports().size(), 1u);
    const RankedReport report = GetPlayer().PendingRankedReports()[0];
    EXPECT_EQ(report.matchResult, Enums::MatchResult::Victory);
    EXPECT_TRUE(report.watchedAd);
    EXPECT_THAT(SavedProfile(), HasSubstr(R"("pendingRankedReports":[{"matchId":")" + report.matchId +
                                          R"(","matchResult":0,"watchedAd":true}])"));

    // Sent, counted by the service, its answer lost; sent again after the back-off, lost again.
    ASSERT_TRUE(StepUntil([&] { return link.Arrived(CLOUD_SCRIPT) >= sentBefore + 2; }, 30.0f, 3.0));
    ASSERT_TRUE(StepUntil([] { return engine::platform::WebRequest::ActiveCount() == 0; }));
    EXPECT_EQ(GetPlayer().PendingRankedReports(), std::vector<RankedReport>{report});
    EXPECT_EQ(OverallPoints(), 30);

    // The game closes with the result still waiting in the file; the next run sends it with its ID and
    // the service answers that it has it already.
    StopGame();
    link.KeepAnswers(CLOUD_SCRIPT);
    const int sentBeforeRestart = link.Arrived(CLOUD_SCRIPT);
    StartThroughLink(link);
    ASSERT_TRUE(StepUntil([&] { return GetPlayer().PendingRankedReports().empty(); }, 15.0f, 3.0));
    EXPECT_GT(link.Arrived(CLOUD_SCRIPT), sentBeforeRestart);
    EXPECT_THAT(SavedProfile(), HasSubstr(R"("pendingRankedReports":[])"));
    EXPECT_THAT(SavedProfile(), Not(HasSubstr(report.matchId)));
    ASSERT_TRUE(StepUntil([] { return engine::platform::WebRequest::ActiveCount() == 0; }));
    EXPECT_EQ(OverallPoints(), 30) << "counted once";

    // Nothing waits, so a third run sends nothing.
    StopGame();
    const int sentBeforeThirdRun = link.Arrived(CLOUD_SCRIPT);
    StartThroughLink(link);
    StepUntil([] { return false; }, 2.0f, 1.0);
    EXPECT_EQ(link.Arrived(CLOUD_SCRIPT), sentBeforeThirdRun);
    EXPECT_EQ(OverallPoints(), 30);
}

// Results finished while offline keep their order and each is counted once the game is back.
TEST_F(RankedReportTest, ResultsFinishedOfflineAreAllSentWhenTheConnectionComesBack) {
    StartEmbedded();
    SlowLink link(_embedded->BaseUrl());
    StartThroughLink(link);
    // The probe stops answering: the game sees itself offline within a cycle.
    link.Hold("/health");
    ASSERT_TRUE(
        StepUntil([] { return !InternetConnectionManager::Instance()->LastInternetStatus(); }, 15.0f, 6.0));
    const int sentBefore = link.Arrived(CLOUD_SCRIPT);
    Manager().FinishRankingMatch(Enums::MatchResult::Defeat, true);
    Manager().FinishRankingMatch(Enums::MatchResult::Draw, true);
    StepUntil([] { return false; }, 2.0f, 1.0);
    EXPECT_EQ(link.Arrived(CLOUD_SCRIPT), sentBefore) << "nothing is sent while offline";
    ASSERT_EQ(GetPlayer().PendingRankedReports().size(), 2u);
    EXPECT_EQ(GetPlayer().PendingRankedReports()[0].matchResult, Enums::MatchResult::Defeat);
    EXPECT_NE(GetPlayer().PendingRankedReports()[0].matchId, GetPlayer().PendingRankedReports()[1].matchId);

    link.Release("/health");
    ASSERT_TRUE(StepUntil([&] { return GetPlayer().PendingRankedReports().empty(); }, 20.0f, 6.0));
    ASSERT_TRUE(StepUntil([] { return engine::platform::WebRequest::ActiveCount() == 0; }));
    EXPECT_EQ(OverallPoints(), 6 + 10);
}

} // namespace
} // namespace game::testing
