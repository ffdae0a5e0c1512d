#pragma once
// The service in the test's own process on a real store (SQLite in a temporary folder, or a
// redis-server of the test's own), with a clock the test sets, reached over HTTP.
#include "BackendTestSupport.h"
#include "backend/Clock.h"
#include "backend/HttpServer.h"

#include <gtest/gtest.h>
#include <thread>

namespace backend::test {

// 2027-01-31 is a Sunday; its midnight turns the day, the week and the month at once.
inline constexpr std::int64_t SUNDAY_2027_01_31_NOON = 1'801'396'800'000;

class ServiceFixture : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override;
    void TearDown() override;
    // Runs once the store is chosen (_storeSpec, _redis) and before the service opens it: data left by
    // an earlier version of the service is written here.
    virtual void BeforeServing() {}

    nlohmann::json Call(const std::string& operation, const nlohmann::json& body,
                        const std::optional<std::string>& ticket = std::nullopt) {
        return _client->Call(operation, body, ticket);
    }
    ApiClient::Session Login(const std::string& customId) { return _client->Login(customId); }
    // FinishRankingMatch; fails the test unless it succeeded.
    void Score(const std::string& ticket, int matchResult, bool watchedAd = false);
    nlohmann::json Board(const std::string& ticket, const std::string& statistic, int start = 0,
                         int count = 10);
    nlohmann::json Around(const std::string& ticket, const std::string& statistic, int count,
                          const std::optional<std::string>& playFabId = std::nullopt);

    TempDir _dir;
    std::shared_ptr<ManualClock> _clock = std::make_shared<ManualClock>(SUNDAY_2027_01_31_NOON);
    // Off unless a test sets them before SetUp: most tests score far faster than matches are played.
    RateLimits _limits = RateLimits::None();
    std::unique_ptr<RedisServer> _redis;
    std::string _storeSpec;
    std::unique_ptr<HttpServer> _server;
    std::thread _thread;
    std::unique_ptr<ApiClient> _client;
};

// The store kinds every service test runs on.
std::string StoreName(const ::testing::TestParamInfo<std::string>& info);
inline const auto STORES = ::testing::Values(std::string("sqlite"), std::string("redis"));

} // namespace backend::test
