/*
 * Runs the HTTP service on a thread of the test process, over the store that the test parameter
 * names, and wraps the API calls that tests repeat. SetUp goes in a fixed order: store spec,
 * BeforeServing, server, thread, client. TearDown drops the client, stops the server and then
 * joins the thread. Board and Around return just the "data" part of a reply.
 */
#include "ServiceFixture.h"

#include "backend/Store.h"

namespace backend::test {

void ServiceFixture::SetUp() {
    if (GetParam() == "redis") {
        _redis = RedisServer::Start(_dir.Path());
        if (!_redis)
            GTEST_SKIP() << NO_REDIS_SERVER;
        _storeSpec = _redis->Spec();
    } else {
        _storeSpec = "sqlite:" + (_dir.Path() / "backend.sqlite").string();
    }
    BeforeServing();
    // A fatal assertion in BeforeServing returns from that function alone, so it has to be checked
    // here before the store is opened.
    if (HasFatalFailure())
        return;
    ServerOptions options;
    options.Threads = 4;
    options.Limits = _limits;
    _server = std::make_unique<HttpServer>(std::shared_ptr<Store>(OpenStore(_storeSpec)), options, _clock,
                                           [](const std::string&) {});
    _thread = std::thread([this] { _server->Run(); });
    _client = std::make_unique<ApiClient>("127.0.0.1", _server->Port());
}

void ServiceFixture::TearDown() {
    _client.reset();
    // There is no server when SetUp skipped or returned early. The thread was not started then
    // either, and joining it would throw.
    if (_server) {
        _server->Stop();
        _thread.join();
    }
}

void ServiceFixture::Score(const std::string& ticket, int matchResult, bool watchedAd) {
    const auto reply = Call("ExecuteCloudScript",
                            {{"FunctionName", "FinishRankingMatch"},
                             {"FunctionParameter", {{"matchResult", matchResult}, {"watchedAd", watchedAd}}},
                             {"GeneratePlayStreamEvent", true}},
                            ticket);
    ASSERT_EQ(reply.value("code", 0), 200) << reply.dump();
    // A cloud function that fails still answers with code 200 and reports the failure inside
    // "data", so the code alone proves nothing.
    ASSERT_FALSE(reply["data"].contains("Error")) << reply.dump();
}

nlohmann::json ServiceFixture::Board(const std::string& ticket, const std::string& statistic, int start,
                                     int count) {
    const auto reply = Call("GetLeaderboard",
                            {{"StatisticName", statistic},
                             {"StartPosition", start},
                             {"MaxResultsCount", count},
                             {"ProfileConstraints", {{"ShowDisplayName", true}, {"ShowAvatarUrl", true}}}},
                            ticket);
    EXPECT_EQ(reply.value("code", 0), 200) << reply.dump();
    return reply["data"];
}

nlohmann::json ServiceFixture::Around(const std::string& ticket, const std::string& statistic, int count,
                                      const std::optional<std::string>& playFabId) {
    nlohmann::json body = {{"StatisticName", statistic},
                           {"MaxResultsCount", count},
                           {"ProfileConstraints", {{"ShowDisplayName", true}, {"ShowAvatarUrl", true}}}};
    // Without an id the window is centred on the ticket's own account.
    if (playFabId)
        body["PlayFabId"] = *playFabId;
    const auto reply = Call("GetLeaderboardAroundPlayer", body, ticket);
    EXPECT_EQ(reply.value("code", 0), 200) << reply.dump();
    return reply["data"];
}

std::string StoreName(const ::testing::TestParamInfo<std::string>& info) {
    return info.param;
}

} // namespace backend::test
