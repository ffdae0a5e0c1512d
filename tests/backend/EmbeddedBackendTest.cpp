// The service inside another program, as the game runs it.
#include "backend/EmbeddedBackend.h"

#include "BackendTestSupport.h"

#include <gtest/gtest.h>

namespace backend::test {
namespace {

// Two services run one after the other on one database file. The inner scope destroys the first
// before the second opens the file, so the account can reach the second only through what was
// stored.
TEST(EmbeddedBackend, ServesOnLoopbackAndKeepsItsDatabaseBetweenRuns) {
    TempDir dir;
    const auto database = (dir.Path() / "online.sqlite").string();
    std::string playFabId;
    {
        EmbeddedBackend backend({.DatabasePath = database, .Log = [](const std::string&) {}});
        EXPECT_EQ(backend.BaseUrl(), "http://127.0.0.1:" + std::to_string(backend.Port()));
        // The very first request is served: no race with the server's thread.
        const auto first =
            ApiClient("127.0.0.1", backend.Port())
                .Call("LoginWithCustomID",
                      {{"TitleId", "EDGEWISE"}, {"CustomId", "device"}, {"CreateAccount", true}});
        ASSERT_EQ(first["code"], 200) << first;
        EXPECT_TRUE(first["data"]["NewlyCreated"].get<bool>());
        playFabId = first["data"]["PlayFabId"];
        // Stopping twice must do no harm, and the destructor still runs after both calls at the
        // end of the scope.
        backend.Stop();
        backend.Stop();
        // Status 0 means that no reply came at all, which tells a closed port from a service that
        // answers with an error.
        EXPECT_EQ(ApiClient("127.0.0.1", backend.Port()).Get("/health").Status, 0)
            << "still serving after Stop";
    }
    EmbeddedBackend again({.DatabasePath = database, .Log = [](const std::string&) {}});
    ApiClient client("127.0.0.1", again.Port());
    const auto second = client.Call(
        "LoginWithCustomID", {{"TitleId", "EDGEWISE"}, {"CustomId", "device"}, {"CreateAccount", true}});
    // The same CustomId with CreateAccount still set must find the stored account: a lost database
    // would give NewlyCreated true here.
    EXPECT_FALSE(second["data"]["NewlyCreated"].get<bool>());
    EXPECT_EQ(second["data"]["PlayFabId"], playFabId);
}

// Both services stay alive until the end of the test, so the ports are compared while both are in
// use. Each has its own database file.
TEST(EmbeddedBackend, TwoAtOnceTakeTwoPortsAndABadFolderIsAClearError) {
    TempDir dir;
    EmbeddedBackend one(
        {.DatabasePath = (dir.Path() / "one.sqlite").string(), .Log = [](const std::string&) {}});
    EmbeddedBackend two(
        {.DatabasePath = (dir.Path() / "two.sqlite").string(), .Log = [](const std::string&) {}});
    EXPECT_NE(one.Port(), two.Port());
    EXPECT_EQ(ApiClient("127.0.0.1", two.Port()).Get("/health").Status, 200);
    // Neither parent folder of this path exists, so the constructor itself has to throw; a service
    // that started and failed later would not pass.
    EXPECT_THROW(EmbeddedBackend({.DatabasePath = (dir.Path() / "no" / "such" / "db").string(), .Log = {}}),
                 std::runtime_error);
}

// A seeded game repeats: its service hands out the same default names in the same order, while
// another seed (or none) draws others. The tickets never follow the seed.
TEST(EmbeddedBackend, ASeededServiceHandsOutTheSameDefaultNamesAndFreshTickets) {
    TempDir dir;
    struct Draw {
        std::vector<std::string> names;
        std::string ticket;
    };
    int runs = 0;
    // Each call runs a new service on a new file (1.sqlite, 2.sqlite and so on), so accounts or
    // names stored by an earlier draw cannot change the next one. The service ends with the call,
    // and only the drawn names and the ticket outlive it.
    auto draw = [&](std::optional<std::uint64_t> seed) {
        EmbeddedBackend backend({.DatabasePath = (dir.Path() / (std::to_string(++runs) + ".sqlite")).string(),
                                 .Log = [](const std::string&) {},
                                 .NameSeed = seed});
        ApiClient client("127.0.0.1", backend.Port());
        // The login comes first because its ticket goes with each of the name requests below.
        Draw drawn{{}, client.Login("device").Ticket};
        for (int i = 0; i < 3; ++i) {
            const auto reply =
                client.Call("ExecuteCloudScript", {{"FunctionName", "GetDefaultUsername"}}, drawn.ticket);
            EXPECT_EQ(reply["code"], 200) << reply;
            drawn.names.push_back(reply["data"]["FunctionResult"]["defaultPlayerName"].get<std::string>());
        }
        return drawn;
    };
    // The two draws with seed 7 must agree on all three names in order, while seed 8 and no seed
    // must each differ from them somewhere in the list.
    const Draw first = draw(7), again = draw(7), other = draw(8), unseeded = draw(std::nullopt);
    EXPECT_EQ(again.names, first.names);
    EXPECT_NE(other.names, first.names);
    EXPECT_NE(unseeded.names, first.names);
    // Compares the two runs that share seed 7, where a ticket drawn from the seed would come out
    // the same.
    EXPECT_NE(again.ticket, first.ticket);
}

} // namespace
} // namespace backend::test
