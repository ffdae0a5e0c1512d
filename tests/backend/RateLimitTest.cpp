// Ranked reports per account and logins per address are limited, on both stores, by the service's
// clock: a burst goes through, the next call is a 429 that says when to come back, and at that time
// it goes through. On Redis the counters are shared by every process.
#include "ServiceFixture.h"

#include <gmock/gmock.h>

namespace backend::test {
namespace {

using nlohmann::json;

const json FINISH = {{"FunctionName", "FinishRankingMatch"},
                     {"FunctionParameter", {{"matchResult", 0}, {"watchedAd", false}}}};

class RateLimit : public ServiceFixture {
protected:
    RateLimit() { _limits = RateLimits{}; }
    json Login(const std::string& customId) {
        return Call("LoginWithCustomID",
                    {{"TitleId", "EDGEWISE"}, {"CustomId", customId}, {"CreateAccount", true}});
    }
};

// The refusal of a call over its limit: the API's error, and the wait in the header, the envelope and
// the message alike.
void ExpectRefused(const json& reply, int seconds) {
    EXPECT_EQ(reply["code"], 429) << reply;
    EXPECT_EQ(reply["error"], "APIClientRequestRateLimitExceeded") << reply;
    EXPECT_EQ(reply["errorCode"], 1199) << reply;
    EXPECT_EQ(reply["retryAfterSeconds"], seconds) << reply;
    EXPECT_THAT(reply.value("errorMessage", ""), ::testing::HasSubstr(std::to_string(seconds) + " second"));
}

TEST_P(RateLimit, ReportsPerAccountNoFasterThanTheShortestMatch) {
    const RateRule rule = RateLimits{}.Reports;
    const auto alice = ServiceFixture::Login("phone-alice");
    const auto bob = ServiceFixture::Login("phone-bob");
    for (int i = 0; i < rule.Burst; ++i)
        EXPECT_EQ(Call("ExecuteCloudScript", FINISH, alice.Ticket)["code"], 200) << i;
    ExpectRefused(Call("ExecuteCloudScript", FINISH, alice.Ticket), static_cast<int>(rule.IntervalMs / 1000));
    // Another account is not held back, nor are the other calls of the same account.
    EXPECT_EQ(Call("ExecuteCloudScript", FINISH, bob.Ticket)["code"], 200);
    EXPECT_EQ(Call("ExecuteCloudScript", {{"FunctionName", "GetDefaultUsername"}}, alice.Ticket)["code"],
              200);

    // A second before the time given: still refused, with a second left; at it: one more, then no more.
    _clock->Advance(rule.IntervalMs - 1000);
    ExpectRefused(Call("ExecuteCloudScript", FINISH, alice.Ticket), 1);
    _clock->Advance(1000);
    EXPECT_EQ(Call("ExecuteCloudScript", FINISH, alice.Ticket)["code"], 200);
    EXPECT_EQ(Call("ExecuteCloudScript", FINISH, alice.Ticket)["code"], 429);
    // Only what was let through was counted.
    EXPECT_EQ(Around(alice.Ticket, "RankingScore", 1)["Leaderboard"][0]["StatValue"], 15 * (rule.Burst + 1));

    // At rest for a whole burst's time, the burst is whole again.
    _clock->Advance(rule.Burst * rule.IntervalMs);
    for (int i = 0; i < rule.Burst; ++i)
        EXPECT_EQ(Call("ExecuteCloudScript", FINISH, alice.Ticket)["code"], 200) << i;
    EXPECT_EQ(Call("ExecuteCloudScript", FINISH, alice.Ticket)["code"], 429);
}

TEST_P(RateLimit, LoginsPerAddress) {
    const RateRule rule = RateLimits{}.Logins;
    for (int i = 0; i < rule.Burst; ++i)
        ASSERT_EQ(Login("phone-" + std::to_string(i))["code"], 200) << i;
    ExpectRefused(Login("phone-late"), static_cast<int>((rule.IntervalMs + 999) / 1000));
    _clock->Advance(rule.IntervalMs);
    EXPECT_EQ(Login("phone-late")["code"], 200);
    EXPECT_EQ(Login("phone-later")["code"], 429);
}

TEST_P(RateLimit, TheRetryAfterHeaderMatchesTheEnvelope) {
    const auto alice = ServiceFixture::Login("phone-alice");
    for (int i = 0; i < RateLimits{}.Reports.Burst; ++i)
        Call("ExecuteCloudScript", FINISH, alice.Ticket);
    httplib::Client raw("127.0.0.1", _server->Port());
    const auto reply = raw.Post("/Client/ExecuteCloudScript", {{"X-Authorization", alice.Ticket}},
                                FINISH.dump(), "application/json");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 429);
    EXPECT_EQ(reply->get_header_value("Retry-After"), "10");
}

INSTANTIATE_TEST_SUITE_P(Stores, RateLimit, STORES, StoreName);

} // namespace
} // namespace backend::test
