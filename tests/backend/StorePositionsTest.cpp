// Both stores' positions, windows and pages against a ranking worked out from every player's value and
// time, on boards seeded at random and then scored: thousands of ties, values around the edges of the
// SQLite store's blocks of values, and windows of odd and even sizes at the top, the middle and the end
// of the board.
#include "BackendTestSupport.h"
#include "BoardRanking.h"
#include "backend/Store.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <random>

namespace backend::test {
namespace {

constexpr const char* BOARD = "RankingScore/0";
constexpr std::int64_t SEEDED_AT = 1'800'000'000'000;
// A board with versions, so that both stores tell moments apart to the millisecond (the Redis store
// counts seconds on the board that never resets).
constexpr std::int64_t VERSION_START = SEEDED_AT - 86'400'000;
constexpr std::int64_t VERSION_END = SEEDED_AT + 30 * 86'400'000LL;

struct BoardCase {
    const char* Name;
    std::vector<std::int64_t> SeedValues; // drawn from at random; 0: the player starts without a value
    std::vector<std::int64_t> Deltas;     // what later matches add, drawn at random
};

void PrintTo(const BoardCase& c, std::ostream* os) {
    *os << c.Name;
}

const BoardCase BOARD_CASES[] = {
    // Thousands of ties on a handful of values, and players with no value yet.
    {"FewValues", {0, 3, 5, 15, 15, 15, 30}, {3, 5, 15}},
    // Values on both sides of the edges of blocks of values, and matches that cross them.
    {"BlockEdges", {1, 62, 63, 64, 65, 127, 128, 129, 191, 192}, {1, 2, 63, 64, 65}},
    // Far apart values: most blocks hold a single player.
    {"Spread", {1, 10, 1000, 4096, 50'000, 123'456, 999'999}, {15, 4096, 100'000}},
};

class StorePositions : public ::testing::TestWithParam<std::tuple<std::string, BoardCase>> {
protected:
    void SetUp() override {
        if (std::get<0>(GetParam()) == "redis") {
            _redis = RedisServer::Start(_dir.Path());
            if (!_redis)
                GTEST_SKIP() << NO_REDIS_SERVER;
            _store = OpenStore(_redis->Spec());
        } else {
            _store = OpenStore("sqlite:" + (_dir.Path() / "board.sqlite").string());
        }
    }
    bool OnRedis() const { return _redis != nullptr; }

    TempDir _dir;
    std::unique_ptr<RedisServer> _redis;
    std::unique_ptr<Store> _store;
};

TEST_P(StorePositions, MatchARankingWorkedOutFromEveryPlayer) {
    const auto& c = std::get<1>(GetParam());
    constexpr int PLAYERS = 3000;
    constexpr int MATCHES = 600;
    std::mt19937_64 random(7);
    Ranking ranking(OnRedis());
    const BoardIncrement board = {BOARD, 0, VERSION_START, VERSION_END};

    // Seeded in two batches, as the benchmark's seeding does.
    std::vector<SeedPlayer> seeded;
    for (int i = 0; i < PLAYERS; ++i) {
        const auto value = c.SeedValues[random() % c.SeedValues.size()];
        seeded.push_back({"device-" + IdOf(i), IdOf(i), fmt::format("P{}", i), value});
        if (value > 0)
            ranking.Set(IdOf(i), value, SEEDED_AT);
    }
    _store->Seed({seeded.begin(), seeded.begin() + PLAYERS / 2}, {board}, SEEDED_AT);
    _store->Seed({seeded.begin() + PLAYERS / 2, seeded.end()}, {board}, SEEDED_AT);

    // Matches scored later, several in the same millisecond now and then.
    std::int64_t now = SEEDED_AT;
    for (int m = 0; m < MATCHES; ++m) {
        if (random() % 3 != 0)
            ++now;
        const auto id = IdOf(static_cast<int>(random() % PLAYERS));
        auto scored = board;
        scored.Delta = c.Deltas[random() % c.Deltas.size()];
        _store->AddToBoards(id, {scored}, now);
        ranking.Add(id, scored.Delta, now);
    }
    // Odd and even sizes put the player at different places in its window; 1 is the menu's own row.
    ExpectBoardMatches(*_store, BOARD, ranking, PLAYERS, {11, 10, 4, 1});
}

INSTANTIATE_TEST_SUITE_P(Boards, StorePositions,
                         ::testing::Combine(::testing::Values(std::string("sqlite"), std::string("redis")),
                                            ::testing::ValuesIn(BOARD_CASES)),
                         [](const auto& info) {
                             return std::get<0>(info.param) + "_" + std::get<1>(info.param).Name;
                         });

} // namespace
} // namespace backend::test
