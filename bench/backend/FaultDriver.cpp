// Ranked reports at a fixed rate through faults: every report carries a match ID of its own and is
// sent again, with the same ID and to the next service address, until a service has answered it, as
// the game does. At the end the points the store gained are compared with the points acknowledged,
// and every failure answer is searched for what only the service's log may say.
//
//   bench_backend_faults --urls http://127.0.0.1:P1,http://127.0.0.1:P2 --tickets FILE --rate R
//                        --duration S [--threads T] [--forbid WORD]...
//
// Exit 0 when stored equals acknowledged and no answer leaked; 1 otherwise.
#include <CLI/CLI.hpp>
#include <atomic>
#include <chrono>
#include <fmt/format.h>
#include <fstream>
#include <httplib.h>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

// What the services must award for the matchResult 0 sent below. If their award changes, this has
// to follow, or the comparison at the end fails.
constexpr int VICTORY_POINTS = 15;
// A report not answered by this long after the end is counted as lost.
constexpr auto DRAIN = std::chrono::seconds(60);
constexpr auto RETRY_PAUSE = std::chrono::milliseconds(200);

struct Address {
    std::string Host;
    int Port = 0;
};

// Splits host from port at the last colon. A port that atoi reads as 0, such as an empty one, is
// refused by the last check.
bool ParseUrl(const std::string& url, Address& out) {
    const std::string prefix = "http://";
    if (url.rfind(prefix, 0) != 0)
        return false;
    const auto rest = url.substr(prefix.size());
    const auto colon = rest.rfind(':');
    if (colon == std::string::npos)
        return false;
    out.Host = rest.substr(0, colon);
    out.Port = std::atoi(rest.substr(colon + 1).c_str());
    return out.Port > 0;
}

// A client per address, with the game's time-outs.
std::vector<std::unique_ptr<httplib::Client>> Clients(const std::vector<Address>& addresses) {
    std::vector<std::unique_ptr<httplib::Client>> clients;
    for (const auto& address : addresses) {
        auto client = std::make_unique<httplib::Client>(address.Host, address.Port);
        client->set_keep_alive(true);
        client->set_tcp_nodelay(true);
        client->set_connection_timeout(std::chrono::seconds(3));
        // A service that accepts the connection but stays silent ends as a missing reply, which
        // the callers retry, instead of holding the thread for good.
        client->set_read_timeout(std::chrono::seconds(10));
        clients.push_back(std::move(client));
    }
    return clients;
}

// The overall score of each ticket's player, read from the first address that answers.
std::vector<std::int64_t> Scores(const std::vector<Address>& addresses,
                                 const std::vector<std::string>& tickets) {
    auto clients = Clients(addresses);
    std::vector<std::int64_t> scores;
    const std::string body = R"({"StatisticName":"RankingScore","MaxResultsCount":1})";
    for (const auto& ticket : tickets) {
        // -1 stands for "not read yet" and keeps the loop going; a player without points reads as
        // 0, which ends it.
        std::int64_t score = -1;
        for (int attempt = 0; attempt < 50 && score < 0; ++attempt) {
            // Attempts rotate over the addresses: with two of them, attempts 0, 2, 4 go to the
            // first and 1, 3, 5 to the second, so one dead service does not stop the reading.
            auto& client = *clients[attempt % clients.size()];
            auto reply = client.Post("/Client/GetLeaderboardAroundPlayer", {{"X-Authorization", ticket}},
                                     body, "application/json");
            if (reply && reply->status == 200) {
                const auto data = json::parse(reply->body, nullptr, false);
                score = data["data"]["Leaderboard"][0].value("StatValue", std::int64_t{0});
            } else {
                std::this_thread::sleep_for(RETRY_PAUSE);
            }
        }
        // A gap in the scores would make the final difference meaningless, so the run ends here.
        if (score < 0)
            throw std::runtime_error("a player's score could not be read from any service");
        // Kept in the order of the tickets, since main subtracts the two readings index by index.
        scores.push_back(score);
    }
    return scores;
}

// Shared by all senders: the counters are atomic, the two texts are guarded by Mutex until the
// senders are joined. Sent counts a report once and ends as Acknowledged or Lost; Resent,
// NoAnswer, Unavailable and OtherFailure count single attempts, so they can exceed Sent.
struct Tally {
    std::atomic<std::int64_t> Sent{0};
    std::atomic<std::int64_t> Acknowledged{0};
    std::atomic<std::int64_t> AlreadyCounted{0};
    std::atomic<std::int64_t> Lost{0};
    std::atomic<std::int64_t> Resent{0};
    std::atomic<std::int64_t> NoAnswer{0};
    std::atomic<std::int64_t> Unavailable{0};
    std::atomic<std::int64_t> OtherFailure{0};
    std::atomic<std::int64_t> Leaks{0};
    std::mutex Mutex;
    std::string FirstLeak;
    std::string FirstOther;
};

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Ranked reports at a fixed rate through faults; stored against acknowledged"};
    std::vector<std::string> urls;
    std::string ticketsFile;
    double rate = 0;
    double duration = 0;
    int threads = 32;
    // Matched as plain substrings, case included, against the body of each failed answer. Words
    // given with --forbid are added to these and replace none.
    std::vector<std::string> forbidden = {"sqlite",
                                          "redis",
                                          "SQL",
                                          "SELECT",
                                          "INSERT",
                                          "127.0.0.1",
                                          "errno",
                                          "Connection refused",
                                          "/tmp",
                                          "timed out",
                                          "Resource temporarily"};
    app.add_option("--urls", urls, "the services' addresses, http://HOST:PORT, comma-separated")
        ->required()
        ->delimiter(',');
    app.add_option("--tickets", ticketsFile, "session tickets, one a line")->required();
    app.add_option("--rate", rate, "reports per second")->required()->check(CLI::Range(1.0, 100000.0));
    app.add_option("--duration", duration, "seconds of reports")->required()->check(CLI::Range(1.0, 3600.0));
    app.add_option("--threads", threads, "senders (a report in flight each)")
        ->capture_default_str()
        ->check(CLI::Range(1, 1024));
    std::vector<std::string> alsoForbidden;
    app.add_option("--forbid", alsoForbidden, "also a word no answer may hold (a port, a path)");
    CLI11_PARSE(app, argc, argv);
    forbidden.insert(forbidden.end(), alsoForbidden.begin(), alsoForbidden.end());

    std::vector<Address> addresses;
    for (const auto& url : urls) {
        Address address;
        if (!ParseUrl(url, address)) {
            fmt::print(stderr, "bench_backend_faults: not an http://HOST:PORT address: {}\n", url);
            return 2;
        }
        addresses.push_back(address);
    }
    std::vector<std::string> tickets;
    {
        // A file that cannot be opened yields no lines and is caught by the empty check below.
        std::ifstream in(ticketsFile);
        for (std::string line; std::getline(in, line);)
            if (!line.empty())
                tickets.push_back(line);
    }
    if (tickets.empty()) {
        fmt::print(stderr, "bench_backend_faults: no tickets in {}\n", ticketsFile);
        return 2;
    }
    // Read before any sender starts, so points the players already had drop out of the result.
    const auto before = Scores(addresses, tickets);

    // IDs of this run only, so a run again on the same store counts anew.
    const auto run = std::random_device{}();
    Tally tally;
    const auto start = Clock::now();
    const auto end =
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(duration));
    // Each thread sends every threads / rate seconds: 32 threads at 100 reports/s make 0.32 s per
    // thread, and the offset t / threads below spreads them to one report every 10 ms.
    const auto interval = std::chrono::duration<double>(threads / rate);
    std::vector<std::thread> senders;
    for (int t = 0; t < threads; ++t)
        senders.emplace_back([&, t] {
            // Each sender has its own clients, so no connection is shared and one sender's slow
            // call does not delay another's.
            auto clients = Clients(addresses);
            std::size_t current = static_cast<std::size_t>(t) % clients.size();
            for (std::int64_t k = 0;; ++k) {
                // Counted from the start, not from the last send: with 0.32 s, thread 16 of 32 has
                // its report k = 2 due at 0.32 * 2.5 = 0.8 s. After a slow report the due times
                // already past make sleep_until return at once, and the thread catches up with the
                // schedule.
                const auto due =
                    start + std::chrono::duration_cast<Clock::duration>(
                                interval * (static_cast<double>(k) + static_cast<double>(t) / threads));
                if (due >= end)
                    return;
                std::this_thread::sleep_until(due);
                // t + k * threads numbers the reports without overlap between threads and takes
                // the tickets in turn: t = 3, k = 1 with 32 threads is 35, which is ticket 5 of
                // 10.
                const auto& ticket = tickets[static_cast<std::size_t>(t + k * threads) % tickets.size()];
                const json body = {{"FunctionName", "FinishRankingMatch"},
                                   {"FunctionParameter",
                                    {{"matchResult", 0},
                                     {"watchedAd", false},
                                     {"matchId", fmt::format("f{}-{}-{}", run, t, k)}}}};
                // Serialised once, outside the retry loop, so each resend carries the same match
                // ID. A new ID per attempt would let one match count twice.
                const auto text = body.dump();
                ++tally.Sent;
                for (bool first = true;; first = false) {
                    if (!first)
                        ++tally.Resent;
                    auto reply =
                        clients[current]->Post("/Client/ExecuteCloudScript", {{"X-Authorization", ticket}},
                                               text, "application/json");
                    // Status 200 is not enough: the body must parse and its data must hold no
                    // Error. Otherwise the attempt falls through, is counted as another failure
                    // and is sent again.
                    if (reply && reply->status == 200) {
                        const auto answer = json::parse(reply->body, nullptr, false);
                        if (!answer.is_discarded() && !answer["data"].contains("Error")) {
                            ++tally.Acknowledged;
                            // Adds 1 when the service had counted the match on an earlier attempt
                            // whose answer did not get through. The report is still acknowledged,
                            // because its points are in the store once.
                            tally.AlreadyCounted +=
                                answer["data"]["FunctionResult"].value("alreadyCounted", false);
                            break;
                        }
                    }
                    // No reply means the connection failed or timed out, so there is no body to
                    // search.
                    if (!reply) {
                        ++tally.NoAnswer;
                    } else {
                        ++(reply->status == 503 ? tally.Unavailable : tally.OtherFailure);
                        // Each forbidden word found counts by itself; a single one is enough to
                        // fail the run. Only the first such body is kept for the printout.
                        for (const auto& word : forbidden)
                            if (reply->body.find(word) != std::string::npos) {
                                ++tally.Leaks;
                                std::lock_guard lock(tally.Mutex);
                                if (tally.FirstLeak.empty())
                                    tally.FirstLeak = reply->body;
                            }
                        if (reply->status != 503) {
                            std::lock_guard lock(tally.Mutex);
                            if (tally.FirstOther.empty())
                                tally.FirstOther = fmt::format("{} {}", reply->status, reply->body);
                        }
                    }
                    // Checked only after a failed attempt, so each report is tried at least once
                    // and an answer that comes after the limit still counts. A report given up
                    // here may have reached the store all the same, which leaves its points
                    // uncertain.
                    if (Clock::now() > end + DRAIN) {
                        ++tally.Lost;
                        break;
                    }
                    // The next service, after a pause, as the game's retry would.
                    current = (current + 1) % clients.size();
                    std::this_thread::sleep_for(RETRY_PAUSE);
                }
            }
        });
    for (auto& sender : senders)
        sender.join();
    // Includes the time spent resending after the last due report, so it can exceed the duration
    // asked for.
    const double took = std::chrono::duration<double>(Clock::now() - start).count();

    // Read only after every sender is joined, when no report of this run is still waiting for its
    // answer.
    const auto after = Scores(addresses, tickets);
    std::int64_t stored = 0;
    // Each ticket must belong to a different player; two tickets of one player would add that
    // player's gain twice.
    for (std::size_t i = 0; i < tickets.size(); ++i)
        stored += after[i] - before[i];
    // 1000 acknowledged reports make 15000 points. A larger stored sum means a match counted twice
    // or a lost report that was counted after all; a smaller one means acknowledged points are
    // missing.
    const auto acknowledged = tally.Acknowledged * VICTORY_POINTS;
    fmt::print(
        "reports sent {} in {:.1f} s (asked {}/s for {} s), acknowledged {} ({} of them already counted "
        "when sent again), lost {}\n",
        tally.Sent.load(), took, rate, duration, tally.Acknowledged.load(), tally.AlreadyCounted.load(),
        tally.Lost.load());
    fmt::print("failed answers: {} without an answer, {} unavailable (503), {} other; {} sent again\n",
               tally.NoAnswer.load(), tally.Unavailable.load(), tally.OtherFailure.load(),
               tally.Resent.load());
    fmt::print("points acknowledged {}, stored {}: {}\n", acknowledged, stored,
               acknowledged == stored ? "equal" : "DIFFERENT");
    fmt::print("answers that leak internals: {}{}\n", tally.Leaks.load(),
               tally.FirstLeak.empty() ? "" : " (the first: " + tally.FirstLeak + ")");
    if (!tally.FirstOther.empty())
        fmt::print("the first other failure: {}\n", tally.FirstOther);
    // Failures made good by a resend do not fail the run, but a lost report does, even when the
    // sums agree.
    return acknowledged == stored && tally.Leaks == 0 && tally.Lost == 0 ? 0 : 1;
}
