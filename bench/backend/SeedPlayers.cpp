// Fills a store with players for the load measurements, straight through the store (a million
// logins over HTTP would measure the seeding, not the service), and writes session tickets of a
// sample of them for the load driver. For the Redis store it also writes the raw commands the
// service sends for one scored match and one window read, for redis-benchmark to replay.
#include "backend/Clock.h"
#include "backend/CloudScript.h"
#include "backend/RedisStore.h"
#include "backend/SessionTickets.h"
#include "backend/Statistics.h"
#include "backend/Store.h"

#include <CLI/CLI.hpp>
#include <chrono>
#include <fmt/format.h>
#include <fstream>
#include <random>

namespace {

// Points of a player who has played a number of ranked matches: mostly a few dozen, some many.
std::int64_t RandomPoints(std::mt19937_64& random) {
    std::geometric_distribution<int> matches(1.0 / 40);
    std::uniform_int_distribution<int> outcome(0, 9);
    std::int64_t points = 0;
    for (int n = matches(random) + 1; n > 0; --n) {
        const int o = outcome(random);
        const int base = o < 5 ? 15 : o < 8 ? 3 : 5;
        points += o % 3 == 0 ? 2 * base : base;
    }
    return points;
}

void WriteArgs(const std::string& path, const std::vector<std::string>& args) {
    std::ofstream out(path, std::ios::binary);
    for (const auto& arg : args)
        out << arg << '\0';
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Seeds a store with players for the backend load measurements"};
    std::string storeSpec;
    std::int64_t players = 1000;
    int ticketCount = 1000;
    std::string ticketsFile = "tickets.txt";
    std::string commandsPrefix;
    app.add_option("--store", storeSpec, "sqlite:FILE or redis://HOST:PORT")->required();
    app.add_option("--players", players, "players to create")->capture_default_str();
    app.add_option("--tickets", ticketCount, "players to log in, spread over the board (at most)")
        ->capture_default_str();
    app.add_option("--tickets-file", ticketsFile, "where the tickets go, one a line")->capture_default_str();
    app.add_option("--redis-commands", commandsPrefix,
                   "PREFIX: write PREFIX.finish and PREFIX.around (NUL-separated args)");
    CLI11_PARSE(app, argc, argv);

    const auto started = std::chrono::steady_clock::now();
    auto store = backend::OpenStore(storeSpec);
    const auto now = backend::Clock::System()->NowMs();
    std::mt19937_64 random(42);
    std::vector<backend::BoardIncrement> boards = backend::CloudScript::MatchIncrements(0, now);

    constexpr std::int64_t BATCH = 50'000;
    std::vector<backend::SeedPlayer> batch;
    for (std::int64_t first = 0; first < players; first += BATCH) {
        batch.clear();
        for (std::int64_t i = first; i < std::min(players, first + BATCH); ++i)
            batch.push_back({fmt::format("bench-{}", i), fmt::format("{:016X}", i + 1),
                             fmt::format("Bench{}", i), RandomPoints(random)});
        store->Seed(batch, boards, now);
    }

    // The players under load are those whose account id is "0000" and then a 12-digit number d,
    // 1 <= d < sample: as hex, every such id names a seeded player, spread all over the board (the
    // points were drawn at random). redis-benchmark names the same players when it puts a random
    // 12-digit number below `sample` for __rand_int__ (-r sample), so the raw replay and the service
    // carry the same load.
    const auto idOf = [](std::int64_t d) { return fmt::format("0000{:012d}", d); };
    std::int64_t sample = 1;
    while (sample <= ticketCount && std::stoll(idOf(sample), nullptr, 16) <= players)
        ++sample;
    std::ofstream tickets(ticketsFile);
    for (std::int64_t d = 1; d < sample; ++d) {
        const auto ticket = backend::SessionTickets::NewTicket();
        store->SaveTicket(backend::SessionTickets::Digest(ticket), idOf(d),
                          now + backend::SessionTickets::LIFETIME_MS);
        tickets << ticket << '\n';
    }
    if (!commandsPrefix.empty()) {
        const std::string member = "0000__rand_int__";
        WriteArgs(commandsPrefix + ".finish",
                  backend::RedisStore::AddToBoardsCommand(
                      member, backend::CloudScript::MatchIncrements(15, now), now));
        const auto& overall = backend::Statistics::All().front();
        WriteArgs(commandsPrefix + ".around", backend::RedisStore::AroundPlayerCommand(
                                                  backend::Statistics::BoardKey(overall, 0), member, 11));
        std::ofstream(commandsPrefix + ".range") << sample << '\n';
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    fmt::print("seeded {} players and {} tickets into {} in {:.1f} s\n", players, sample - 1,
               store->Describe(), took.count());
    return 0;
}
