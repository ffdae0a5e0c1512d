// edgewise-backend on a store that fails: a Redis frozen, restarted or refusing writes, a SQLite file
// that cannot be written or is deleted under the running service. Every failure is a 503 with a plain
// message (the details only in the service's log), /health tells the truth, a store that takes no
// writes is refused at start, and a match sent again after a failure is counted once.
#include "BackendTestSupport.h"
#include "backend/SqliteStore.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <fmt/format.h>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>

namespace backend::test {
namespace {

using nlohmann::json;
using std::chrono::steady_clock;

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every answer a client got when something failed, checked at the end for what only the log may say.
class Answers {
public:
    void Keep(const std::string& body) {
        std::lock_guard lock(_mutex);
        _bodies.push_back(body);
    }
    // Words of the store's insides: its kind, a statement, an address, a file, the system's errors.
    void ExpectNoInternals(const std::vector<std::string>& alsoForbidden) const {
        std::vector<std::string> forbidden = {"sqlite",
                                              "redis",
                                              "SQL",
                                              "SELECT",
                                              "INSERT",
                                              "UPDATE",
                                              "127.0.0.1",
                                              "errno",
                                              "Connection refused",
                                              "Resource temporarily",
                                              "connection broke",
                                              "readonly",
                                              "read-only",
                                              "/tmp",
                                              ".sqlite"};
        forbidden.insert(forbidden.end(), alsoForbidden.begin(), alsoForbidden.end());
        std::lock_guard lock(_mutex);
        EXPECT_FALSE(_bodies.empty()) << "no failure was answered at all";
        for (const auto& body : _bodies)
            for (const auto& word : forbidden)
                EXPECT_THAT(body, ::testing::Not(::testing::HasSubstr(word))) << body;
    }

private:
    mutable std::mutex _mutex;
    std::vector<std::string> _bodies;
};

json FinishBody(const std::string& matchId) {
    json parameter = {{"matchResult", 0}, {"watchedAd", false}};
    if (!matchId.empty())
        parameter["matchId"] = matchId;
    return {{"FunctionName", "FinishRankingMatch"}, {"FunctionParameter", parameter}};
}

// A failed call's body is kept; a transport failure (no answer) has none.
json Call(ApiClient& client, Answers& answers, const std::string& operation, const json& body,
          const std::optional<std::string>& ticket = std::nullopt) {
    auto reply = client.Call(operation, body, ticket);
    if (reply.value("code", 0) != 200 && !reply.contains("transport"))
        answers.Keep(reply.dump());
    return reply;
}

// /health's answer once it says `healthy`, or the last one at a generous deadline.
ApiClient::RawReply HealthOnce(ApiClient& client, bool healthy) {
    ApiClient::RawReply reply;
    const auto deadline = steady_clock::now() + std::chrono::seconds(30);
    do {
        reply = client.Get("/health");
        const auto body = json::parse(reply.Body, nullptr, false);
        if (!body.is_discarded() && body["data"].value("healthy", !healthy) == healthy)
            return reply;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } while (steady_clock::now() < deadline);
    return reply;
}

class OnRedisFailing : public ::testing::Test {
protected:
    void SetUp() override {
        _redis = RedisServer::Start(_dir.Path(), true);
        if (!_redis)
            GTEST_SKIP() << NO_REDIS_SERVER;
    }
    std::unique_ptr<BackendProcess> Start(bool rateLimits = false) {
        return std::make_unique<BackendProcess>(
            std::vector<std::string>{"--listen", "127.0.0.1:0", "--store", _redis->Spec(), "--threads", "16",
                                     "--rate-limits", rateLimits ? "on" : "off"},
            _dir.Path() / "backend.log");
    }
    // Redis refuses writes while it wants a replica that it does not have.
    void RefuseWrites(bool refuse) const {
        const auto run = RunProgram({FindProgram("redis-cli"), "-p", std::to_string(_redis->Port()), "CONFIG",
                                     "SET", "min-replicas-to-write", refuse ? "1" : "0"},
                                    _dir.Path());
        ASSERT_EQ(run.ExitCode, 0) << run.Errors;
    }

    TempDir _dir;
    std::unique_ptr<RedisServer> _redis;
    Answers _answers;
};

TEST_F(OnRedisFailing, FrozenMidScoringEveryMatchSentAgainIsCountedOnce) {
    const auto backend = Start();
    constexpr int PLAYERS = 6;
    std::vector<ApiClient::Session> sessions;
    {
        ApiClient client("127.0.0.1", backend->Port());
        for (int p = 0; p < PLAYERS; ++p)
            sessions.push_back(client.Login("phone-" + std::to_string(p)));
    }
    // Each player sends matches one after another under IDs of its own; a match that failed is sent
    // again with the same ID until it is answered, as the game does.
    std::vector<std::atomic<int>> acknowledged(PLAYERS);
    std::atomic<int> failures{0};
    std::atomic<int> countedBefore{0}; // answered "already counted": a copy that failed was carried out
    std::atomic<bool> stop{false};
    std::vector<std::thread> players;
    for (int p = 0; p < PLAYERS; ++p)
        players.emplace_back([&, p] {
            ApiClient client("127.0.0.1", backend->Port());
            for (int match = 0; !stop; ++match) {
                const auto id = fmt::format("m-{}-{}", p, match);
                const auto deadline = steady_clock::now() + std::chrono::seconds(60);
                for (;;) {
                    const auto reply =
                        Call(client, _answers, "ExecuteCloudScript", FinishBody(id), sessions[p].Ticket);
                    if (reply.value("code", 0) == 200 && !reply["data"].contains("Error")) {
                        ++acknowledged[p];
                        countedBefore += reply["data"]["FunctionResult"].value("alreadyCounted", false);
                        break;
                    }
                    ++failures;
                    EXPECT_TRUE(reply.contains("transport") || reply["code"] == 503) << reply;
                    if (steady_clock::now() > deadline)
                        return;
                    std::this_thread::sleep_for(std::chrono::milliseconds(200));
                }
            }
        });
    const auto total = [&] {
        int sum = 0;
        for (const auto& n : acknowledged)
            sum += n;
        return sum;
    };
    const auto waitFor = [&](auto done) {
        const auto deadline = steady_clock::now() + std::chrono::seconds(60);
        while (!done() && steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return done();
    };
    EXPECT_TRUE(waitFor([&] { return total() >= 30; })) << "the scoring never got going";
    // Frozen longer than a call waits for Redis: the calls in flight fail, and Redis carries them out
    // when it wakes.
    _redis->Signal(SIGSTOP);
    const auto frozenAt = steady_clock::now();
    EXPECT_TRUE(waitFor([&] { return failures >= PLAYERS; })) << "no call failed while Redis was frozen";
    std::this_thread::sleep_until(frozenAt + std::chrono::milliseconds(4000));
    _redis->Signal(SIGCONT);
    const int before = total();
    EXPECT_TRUE(waitFor([&] { return total() >= before + 30; })) << "the scoring did not resume";
    stop = true;
    for (auto& player : players)
        player.join();

    // Calls that timed out while Redis was frozen were carried out when it woke: without the IDs
    // they would have been counted twice.
    EXPECT_GT(countedBefore, 0);
    ApiClient client("127.0.0.1", backend->Port());
    for (int p = 0; p < PLAYERS; ++p)
        EXPECT_EQ(OverallScore(client, sessions[p].Ticket), 15 * acknowledged[p]) << "player " << p;
    _answers.ExpectNoInternals({std::to_string(_redis->Port())});
    EXPECT_THAT(ReadFile(_dir.Path() / "backend.log"), ::testing::HasSubstr("no answer within"));
}

TEST_F(OnRedisFailing, ARestartWhileIdleFailsNoRequest) {
    // With the rate limits, whose counters are in Redis too: a login takes a token first.
    const auto backend = Start(true);
    // Sixteen connections in the pool, all of them from before the restart.
    const auto everyone = [&](int round, int logins) {
        std::vector<std::thread> clients;
        std::atomic<int> failed{0};
        for (int c = 0; c < 16; ++c)
            clients.emplace_back([&, c] {
                ApiClient client("127.0.0.1", backend->Port());
                for (int i = 0; i < logins; ++i) {
                    const auto reply = Call(client, _answers, "LoginWithCustomID",
                                            {{"TitleId", "EDGEWISE"},
                                             {"CustomId", fmt::format("phone-{}-{}-{}", round, c, i)},
                                             {"CreateAccount", true}});
                    failed += reply.value("code", 0) != 200;
                }
            });
        for (auto& client : clients)
            client.join();
        return failed.load();
    };
    ASSERT_EQ(everyone(0, 2), 0);
    _redis->Restart();
    EXPECT_EQ(everyone(1, 1), 0) << "logins failed on connections from before the restart";

    // Reads after the restart find the data of before it (Redis keeps them on disk here).
    ApiClient client("127.0.0.1", backend->Port());
    const auto alice = client.Login("phone-alice");
    ASSERT_EQ(client.Call("ExecuteCloudScript", FinishBody("first"), alice.Ticket)["code"], 200);
    _redis->Restart();
    EXPECT_EQ(OverallScore(client, alice.Ticket), 15);
    // A ranked report is safe to send again by its match ID, so it too goes through.
    _redis->Restart();
    EXPECT_EQ(client.Call("ExecuteCloudScript", FinishBody("second"), alice.Ticket)["code"], 200);
    EXPECT_EQ(OverallScore(client, alice.Ticket), 30);
}

TEST_F(OnRedisFailing, HealthTellsWhetherRedisAnswersAndTakesWrites) {
    const auto backend = Start();
    ApiClient client("127.0.0.1", backend->Port());
    const auto alice = client.Login("phone-alice");
    EXPECT_EQ(HealthOnce(client, true).Status, 200);

    RefuseWrites(true);
    auto refusing = HealthOnce(client, false);
    EXPECT_EQ(refusing.Status, 503);
    const auto body = json::parse(refusing.Body, nullptr, false);
    EXPECT_EQ(body["data"]["storeAnswers"], true) << refusing.Body;
    EXPECT_EQ(body["data"]["storeTakesWrites"], false) << refusing.Body;
    const auto refused = Call(client, _answers, "ExecuteCloudScript", FinishBody("m1"), alice.Ticket);
    EXPECT_EQ(refused["code"], 503) << refused;
    EXPECT_EQ(refused["error"], "ServiceUnavailable") << refused;
    RefuseWrites(false);
    EXPECT_EQ(HealthOnce(client, true).Status, 200);
    EXPECT_EQ(client.Call("ExecuteCloudScript", FinishBody("m1"), alice.Ticket)["code"], 200);

    // Frozen: it answers nothing.
    _redis->Signal(SIGSTOP);
    const auto frozen = HealthOnce(client, false);
    EXPECT_EQ(frozen.Status, 503);
    EXPECT_EQ(json::parse(frozen.Body)["data"]["storeAnswers"], false) << frozen.Body;
    Call(client, _answers, "GetLeaderboard", {{"StatisticName", "RankingScore"}}, alice.Ticket);
    _redis->Signal(SIGCONT);
    EXPECT_EQ(HealthOnce(client, true).Status, 200);

    // Gone.
    _redis.reset();
    EXPECT_EQ(HealthOnce(client, false).Status, 503);
    Call(client, _answers, "LoginWithCustomID",
         {{"TitleId", "EDGEWISE"}, {"CustomId", "phone-bob"}, {"CreateAccount", true}});
    _answers.ExpectNoInternals({});
    const auto log = ReadFile(_dir.Path() / "backend.log");
    EXPECT_THAT(log, ::testing::HasSubstr("store unhealthy"));
    EXPECT_THAT(log, ::testing::HasSubstr("store healthy again"));
}

TEST_F(OnRedisFailing, ARedisThatRefusesWritesIsRefusedAtStart) {
    RefuseWrites(true);
    const auto run =
        RunProgram({BackendProgram(), "--listen", "127.0.0.1:0", "--store", _redis->Spec()}, _dir.Path());
    EXPECT_EQ(run.ExitCode, 2) << run.Output << run.Errors;
    EXPECT_THAT(run.Errors, ::testing::HasSubstr("takes no writes"));
    EXPECT_THAT(run.Errors, ::testing::HasSubstr("NOREPLICAS"));
    EXPECT_THAT(run.Output, ::testing::Not(::testing::HasSubstr("listening")));
}

TEST(SqliteFailing, AFileOrFolderThatCannotBeWrittenIsRefusedAtStart) {
    struct Case {
        const char* Name;
        mode_t FileMode;
        mode_t FolderMode;
    };
    for (const auto& [name, fileMode, folderMode] :
         {Case{"a read-only file", 0444, 0777}, Case{"a read-only folder", 0666, 0555}}) {
        TempDir dir;
        const auto folder = dir.Path() / "data";
        std::filesystem::create_directories(folder);
        const auto file = folder / "db.sqlite";
        // A database of an earlier run, its log copied back and gone.
        std::make_unique<SqliteStore>(file.string()).reset();
        chmod(file.c_str(), fileMode);
        chmod(folder.c_str(), folderMode);
        const auto run =
            RunProgram({BackendProgram(), "--listen", "127.0.0.1:0", "--store", "sqlite:" + file.string()},
                       dir.Path(), true);
        chmod(folder.c_str(), 0777);
        EXPECT_EQ(run.ExitCode, 2) << name << ": " << run.Output << run.Errors;
        EXPECT_THAT(run.Errors, ::testing::HasSubstr("cannot be written")) << name;
        EXPECT_THAT(run.Errors, ::testing::HasSubstr(file.string())) << name;
        EXPECT_THAT(run.Output, ::testing::Not(::testing::HasSubstr("listening"))) << name;
    }
}

TEST(SqliteFailing, ADatabaseFileDeletedOrReplacedUnderTheServiceStopsItsWrites) {
    for (const bool replaced : {false, true}) {
        TempDir dir;
        const auto file = dir.Path() / "db.sqlite";
        BackendProcess backend(
            {"--listen", "127.0.0.1:0", "--store", "sqlite:" + file.string(), "--rate-limits", "off"},
            dir.Path() / "backend.log");
        ApiClient client("127.0.0.1", backend.Port());
        Answers answers;
        const auto alice = client.Login("phone-alice");
        ASSERT_EQ(client.Call("ExecuteCloudScript", FinishBody("m1"), alice.Ticket)["code"], 200);
        EXPECT_EQ(HealthOnce(client, true).Status, 200);

        if (replaced) {
            // Another database put in its place, as a restore from a backup would.
            const auto other = dir.Path() / "other.sqlite";
            std::filesystem::copy_file(file, other);
            std::filesystem::rename(other, file);
        } else {
            std::filesystem::remove(file);
        }
        // Not one more write is acknowledged: the next ones all fail.
        for (const auto& [operation, body] : std::vector<std::pair<std::string, json>>{
                 {"ExecuteCloudScript", FinishBody("m2")},
                 {"UpdateUserTitleDisplayName", {{"DisplayName", "Alice"}}},
                 {"UpdateAvatarUrl", {{"ImageUrl", "token:Moon"}}}}) {
            const auto reply = Call(client, answers, operation, body, alice.Ticket);
            EXPECT_EQ(reply["code"], 503) << operation << " " << reply;
        }
        EXPECT_EQ(Call(client, answers, "LoginWithCustomID",
                       {{"TitleId", "EDGEWISE"}, {"CustomId", "phone-bob"}, {"CreateAccount", true}})["code"],
                  503);
        const auto health = HealthOnce(client, false);
        EXPECT_EQ(health.Status, 503) << health.Body;
        answers.ExpectNoInternals({});
        const auto log = ReadFile(dir.Path() / "backend.log");
        EXPECT_THAT(log, ::testing::HasSubstr(replaced ? "was replaced" : "was deleted")) << log;
        EXPECT_THAT(log, ::testing::HasSubstr("store unhealthy")) << log;
    }
}

} // namespace
} // namespace backend::test
