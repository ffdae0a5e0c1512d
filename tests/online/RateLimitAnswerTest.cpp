// A call the service holds back by its rate limit reaches the game with the wait the service asked
// for, so the manager's retry waits at least that long.
#include "OnlineFixture.h"

namespace game::testing {
namespace {

TEST_F(OnlineTest, ARefusedReportCarriesTheServicesRetryTime) {
    _embedded = std::make_unique<backend::EmbeddedBackend>(
        backend::EmbeddedBackend::Options{.DatabasePath = (DataDir() / "service.sqlite").string(),
                                          .Log = [](const std::string&) {},
                                          .Limits = {{1, 7'000}, {60, 1'000}}});
    _baseUrl = _embedded->BaseUrl();
    StartGame();
    ASSERT_TRUE(StepUntil([&] { return GetPlayer().HasPlayFabNickname() && !Manager().IsDuringLogin(); }));

    std::vector<PlayFabError> errors;
    int answered = 0;
    const auto report = [&] {
        PlayFabClientAPI::ExecuteCloudScript(
            "FinishRankingMatch", nlohmann::json{{"matchResult", 0}, {"watchedAd", false}},
            [&](const nlohmann::json&) { ++answered; }, [&](const PlayFabError& e) { errors.push_back(e); });
    };
    report();
    ASSERT_TRUE(StepUntil([&] { return answered + errors.size() == 1; }));
    report();
    ASSERT_TRUE(StepUntil([&] { return answered + errors.size() == 2; }));
    EXPECT_EQ(answered, 1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].HttpCode, 429);
    EXPECT_EQ(errors[0].ErrorCode, 1199);
    EXPECT_EQ(errors[0].RetryAfterSeconds, 7);
}

TEST_F(OnlineTest, ALoginHeldBackByTheLimitIsAskedAgainOnceTheWaitIsOver) {
    _embedded = std::make_unique<backend::EmbeddedBackend>(
        backend::EmbeddedBackend::Options{.DatabasePath = (DataDir() / "service.sqlite").string(),
                                          .Log = [](const std::string&) {},
                                          .Limits = {{3, 10'000}, {1, 3'000}}});
    _baseUrl = _embedded->BaseUrl();
    StartGame();
    ASSERT_TRUE(StepUntil([&] { return GetPlayer().HasPlayFabNickname() && !Manager().IsDuringLogin(); }));
    int logins = 0;
    engine::Subscription loggedIn = Manager().OnClientLoggedIn.Subscribe([&] { ++logins; });

    // The ticket refused at once after the first login: the next login comes too soon for the limit.
    PlayFabClientAPI::ForgetAllCredentials();
    PlayFabClientAPI::OnSessionExpired(Manager().GetWorld())();
    ASSERT_TRUE(StepUntil([&] { return !Manager().IsDuringLogin(); }));
    EXPECT_FALSE(PlayFabManager::IsClientLoggedIn());
    // Nothing changes in the connection, yet the game is signed in again after the wait it was given.
    ASSERT_TRUE(StepUntil([&] { return PlayFabManager::IsClientLoggedIn(); }, 8.0f, 20.0));
    EXPECT_EQ(logins, 1);
}

} // namespace
} // namespace game::testing
