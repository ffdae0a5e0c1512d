// bench_backend_load, the fixed-rate load driver, against the real service on a seeded SQLite store and
// against a service too slow for the asked rate: it sends its schedule whatever the service does and
// accounts for every request, its requests are real operations, and it fails loudly.
#include "BackendTestSupport.h"

#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>
#include <thread>

namespace backend::test {
namespace {

using nlohmann::json;

// The figures of a --json run: its last line of output.
json Figures(const ProgramRun& run) {
    auto text = run.Output;
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    const auto figures = json::parse(text.substr(text.rfind('\n') + 1), nullptr, false);
    return figures.is_discarded() ? json{{"unparsed", run.Output}} : figures;
}

// A run at 200 requests a second for one second; `changed` replaces or adds flags.
std::vector<std::string> Load(const std::string& url, const std::filesystem::path& tickets,
                              const std::string& operation,
                              const std::map<std::string, std::string>& changed = {}) {
    std::map<std::string, std::string> flags = {{"--url", url},
                                                {"--tickets", tickets.string()},
                                                {"--operation", operation},
                                                {"--rate", "200"},
                                                {"--connections", "8"},
                                                {"--duration", "1"},
                                                {"--warmup", "0.2"},
                                                {"--threads", "2"}};
    for (const auto& [flag, value] : changed)
        flags[flag] = value;
    std::vector<std::string> args = {EDGEWISE_BENCH_LOAD, "--json"};
    for (const auto& [flag, value] : flags) {
        args.push_back(flag);
        args.push_back(value);
    }
    return args;
}

// Each ticket's player and its overall score.
std::map<std::string, std::int64_t> Scores(ApiClient& client, const std::filesystem::path& tickets) {
    std::map<std::string, std::int64_t> scores;
    std::ifstream in(tickets);
    for (std::string ticket; std::getline(in, ticket);) {
        const auto reply = client.Call("GetLeaderboardAroundPlayer",
                                       {{"StatisticName", "RankingScore"}, {"MaxResultsCount", 1}}, ticket);
        EXPECT_EQ(reply.value("code", 0), 200) << reply;
        const auto& row = reply["data"]["Leaderboard"][0];
        scores[row["PlayFabId"]] = row["StatValue"];
    }
    return scores;
}

class LoadDriver : public ::testing::Test {
protected:
    void SetUp() override {
        const auto seeded = RunProgram({EDGEWISE_BENCH_SEED, "--store", _store, "--players", "50",
                                        "--tickets", "20", "--tickets-file", _tickets.string()},
                                       _dir.Path());
        ASSERT_EQ(seeded.ExitCode, 0) << seeded.Output << seeded.Errors;
        _backend = std::make_unique<BackendProcess>(std::vector<std::string>{"--listen", "127.0.0.1:0",
                                                                             "--store", _store, "--threads",
                                                                             "24", "--rate-limits", "off"},
                                                    _dir.Path() / "errors.log");
        _url = "http://127.0.0.1:" + std::to_string(_backend->Port());
    }

    TempDir _dir;
    std::string _store = "sqlite:" + (_dir.Path() / "board.sqlite").string();
    std::filesystem::path _tickets = _dir.Path() / "tickets.txt";
    std::unique_ptr<BackendProcess> _backend;
    std::string _url;
};

// Every request of the schedule is accounted for: answered (with its latency), queued, unanswered or
// lost to a socket, whatever the machine's speed. How fast the service answers is bench/backend/run's.
void ExpectEveryScheduledRequestCounted(const json& figures, int scheduled) {
    EXPECT_EQ(figures.value("scheduled", -1), scheduled) << figures;
    EXPECT_EQ(figures.value("requests", 0) + figures.value("queued", 0) + figures.value("unanswered", 0) +
                  figures.value("socket_errors", 0),
              scheduled)
        << figures;
}

TEST_F(LoadDriver, SendsItsScheduleAndScoresEveryMatchItSends) {
    ApiClient client("127.0.0.1", _backend->Port());
    const auto before = Scores(client, _tickets);
    int finished = 0;
    for (const std::string operation : {"around", "finish"}) {
        const auto run = RunProgram(Load(_url, _tickets, operation), _dir.Path());
        EXPECT_EQ(run.ExitCode, 0) << operation << ": " << run.Output << run.Errors;
        const auto figures = Figures(run);
        EXPECT_EQ(figures.value("operation", ""), operation) << figures;
        // 200 a second for the one measured second.
        ExpectEveryScheduledRequestCounted(figures, 200);
        EXPECT_GT(figures.value("requests", 0), 0) << figures;
        if (operation == "finish")
            finished = figures.value("requests", 0);
        EXPECT_EQ(figures.value("errors", -1), 0) << figures;
        EXPECT_EQ(figures.value("non2xx", -1), 0) << figures;
        EXPECT_GT(figures.value("p50_ms", 0.0), 0.0) << figures;
        EXPECT_LE(figures.value("p50_ms", 0.0), figures.value("p99_ms", 0.0)) << figures;
        EXPECT_LE(figures.value("p99_ms", 0.0), figures.value("p999_ms", 0.0)) << figures;
        EXPECT_LE(figures.value("p999_ms", 0.0), figures.value("max_ms", 0.0)) << figures;
    }
    // Every measured FinishRankingMatch was a victory of 15 points for one of the tickets' players (the
    // warm-up's came on top).
    const auto after = Scores(client, _tickets);
    std::int64_t gained = 0;
    for (const auto& [player, score] : after)
        gained += score - before.at(player);
    EXPECT_GT(finished, 0);
    EXPECT_GE(gained, 15 * finished);
    EXPECT_EQ(gained % 15, 0);
}

TEST(LoadDriverOpenLoop, AServiceThatFallsBehindShowsAsAQueueAndLatencyNotAsALowerRate) {
    // One connection to a service that takes 100 ms an answer, asked for 50 a second: at most ten a
    // second can come back, so the rest wait, and each one's latency runs from when it was due. A driver
    // that waited for each answer before scheduling the next would show neither.
    static constexpr int ANSWER_MS = 100;
    httplib::Server slow;
    slow.Post("/Client/GetLeaderboardAroundPlayer", [](const httplib::Request&, httplib::Response& response) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ANSWER_MS));
        response.set_content(R"({"code":200,"status":"OK","data":{"Leaderboard":[]}})", "application/json");
    });
    const int port = slow.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread serving([&] { slow.listen_after_bind(); }); // bound: connections wait for it

    TempDir dir;
    const auto tickets = dir.Path() / "tickets.txt";
    std::ofstream(tickets) << "ticket\n";
    const auto run =
        RunProgram(Load("http://127.0.0.1:" + std::to_string(port), tickets, "around",
                        {{"--rate", "50"}, {"--connections", "1"}, {"--threads", "1"}, {"--warmup", "0"}}),
                   dir.Path());
    slow.stop();
    serving.join();

    EXPECT_EQ(run.ExitCode, 0) << "a queue is not an error: " << run.Output << run.Errors;
    const auto figures = Figures(run);
    ExpectEveryScheduledRequestCounted(figures, 50);
    EXPECT_LE(figures.value("requests", 0), 11) << figures; // one a 100 ms, and the one in flight at the end
    EXPECT_GE(figures.value("queued", 0), 39) << figures;
    EXPECT_GT(figures.value("behind_ms", 0.0), 0.0) << figures;
    EXPECT_GE(figures.value("p50_ms", 0.0), ANSWER_MS) << figures;
    // The tenth answer was due after 180 ms and came after about a second.
    EXPECT_GE(figures.value("max_ms", 0.0), 5.0 * ANSWER_MS) << figures;
    EXPECT_EQ(figures.value("errors", -1), 0) << figures;
}

TEST_F(LoadDriver, FailsWhenTheServiceRefusesTheRequests) {
    const auto bogus = _dir.Path() / "bogus.txt";
    std::ofstream(bogus) << "not-a-ticket\nnor-this\n";
    const auto run =
        RunProgram(Load(_url, bogus, "around", {{"--duration", "0.5"}, {"--warmup", "0"}}), _dir.Path());
    EXPECT_EQ(run.ExitCode, 1) << run.Output << run.Errors;
    const auto figures = Figures(run);
    EXPECT_GT(figures.value("non2xx", 0), 50) << figures;
    EXPECT_EQ(figures.value("non2xx", 0), figures.value("requests", -1)) << figures;
    EXPECT_THAT(run.Errors, ::testing::HasSubstr("requests failed"));
    EXPECT_THAT(run.Errors, ::testing::HasSubstr("HTTP status 401"));
}

TEST(LoadDriverArguments, RefusesWhatItCannotRunWithAClearMessage) {
    TempDir dir;
    const auto tickets = dir.Path() / "tickets.txt";
    std::ofstream(tickets) << "ticket\n";
    std::ofstream(dir.Path() / "empty.txt") << "\n";
    const auto closed = "http://127.0.0.1:" + std::to_string(FreePort());
    struct Case {
        std::vector<std::string> Args;
        int ExitCode;
        std::string Message;
    };
    const std::vector<Case> cases = {
        {Load(closed, tickets, "around"), 1, "cannot connect to " + closed},
        {Load("https://127.0.0.1:1", tickets, "around"), 1, "http://"},
        {Load("http://127.0.0.1:99999", tickets, "around"), 1, "port"},
        {Load("http://127.0.0.1:1/Client", tickets, "around"), 1, "http://HOST:PORT"},
        {Load(closed, dir.Path() / "missing.txt", "around"), 1, "cannot read the tickets file"},
        {Load(closed, dir.Path() / "empty.txt", "around"), 1, "no tickets"},
        {Load(closed, tickets, "around", {{"--rate", "0"}}), 2, "--rate"},
        {Load(closed, tickets, "around", {{"--rate", "20000000"}}), 2, "--rate"},
        {Load(closed, tickets, "around", {{"--connections", "10001"}}), 2, "--connections"},
        {Load(closed, tickets, "around", {{"--duration", "0"}}), 2, "--duration"},
        {Load(closed, tickets, "around", {{"--duration", "3601"}}), 2, "--duration"},
        {Load(closed, tickets, "delete"), 2, "--operation"},
    };
    for (const auto& [args, exitCode, message] : cases) {
        const auto run = RunProgram(args, dir.Path());
        EXPECT_EQ(run.ExitCode, exitCode) << message << ": " << run.Output << run.Errors;
        EXPECT_THAT(run.Errors + run.Output, ::testing::HasSubstr(message));
    }
}

} // namespace
} // namespace backend::test
