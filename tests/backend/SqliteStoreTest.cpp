// The SQLite store's positions and windows against a ranking worked out by hand from every player's
// value and time, and a database file written before the store counted blocks of values.
#include "backend/SqliteStore.h"

#include "BackendTestSupport.h"

#include <algorithm>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <sqlite3.h>

namespace backend::test {
namespace {

constexpr const char* BOARD = "RankingScore/0";
constexpr std::int64_t SEEDED_AT = 1'800'000'000'000;

std::string IdOf(int i) {
    return fmt::format("{:016X}", i + 1);
}

// What a board should hold: each player's value and when it was reached.
class Ranking {
public:
    struct Row {
        std::string Id;
        std::int64_t Value;
        std::int64_t ReachedMs;
    };
    void Set(const std::string& id, std::int64_t value, std::int64_t reachedMs) {
        _rows[id] = {id, value, reachedMs};
    }
    void Add(const std::string& id, std::int64_t delta, std::int64_t nowMs) {
        auto it = _rows.find(id);
        Set(id, (it == _rows.end() ? 0 : it->second.Value) + delta, nowMs);
    }
    std::vector<Row> Ordered() const {
        std::vector<Row> rows;
        for (const auto& [id, row] : _rows)
            rows.push_back(row);
        std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
            if (a.Value != b.Value)
                return a.Value > b.Value;
            if (a.ReachedMs != b.ReachedMs)
                return a.ReachedMs < b.ReachedMs;
            return a.Id < b.Id;
        });
        return rows;
    }

private:
    std::map<std::string, Row> _rows;
};

// Every player's window and a few pages must match the ranking, row for row.
void ExpectBoardMatches(SqliteStore& store, const Ranking& ranking, int players) {
    const auto ordered = ranking.Ordered();
    const auto size = static_cast<std::int64_t>(ordered.size());
    std::map<std::string, std::int64_t> positions;
    for (std::int64_t i = 0; i < size; ++i)
        positions[ordered[static_cast<std::size_t>(i)].Id] = i;
    for (int i = 0; i < players; ++i) {
        const auto id = IdOf(i);
        const auto window = store.AroundPlayer(BOARD, id, 11);
        ASSERT_EQ(window.Size, size);
        const auto found = positions.find(id);
        if (found == positions.end()) {
            ASSERT_FALSE(window.PlayerPosition) << id;
            ASSERT_FALSE(window.Entries.empty());
            EXPECT_EQ(window.Entries.back().PlayFabId, id);
            EXPECT_EQ(window.Entries.back().Position, size);
            continue;
        }
        ASSERT_EQ(window.PlayerPosition, found->second) << id;
        const auto start = WindowStart(size, found->second, 11);
        ASSERT_EQ(window.Entries.size(), static_cast<std::size_t>(std::min<std::int64_t>(11, size - start)))
            << id;
        for (std::size_t k = 0; k < window.Entries.size(); ++k) {
            const auto& entry = window.Entries[k];
            const auto& expected = ordered[static_cast<std::size_t>(start) + k];
            ASSERT_EQ(entry.Position, start + static_cast<std::int64_t>(k)) << id;
            ASSERT_EQ(entry.PlayFabId, expected.Id) << id << " row " << k;
            ASSERT_EQ(entry.Value, expected.Value) << id << " row " << k;
        }
    }
    for (std::int64_t start : {std::int64_t{0}, size / 3, size - 5}) {
        const auto page = store.BoardRange(BOARD, start, 10);
        for (std::size_t k = 0; k < page.size(); ++k) {
            EXPECT_EQ(page[k].PlayFabId, ordered[static_cast<std::size_t>(start) + k].Id);
            EXPECT_EQ(page[k].Position, start + static_cast<std::int64_t>(k));
        }
    }
}

struct BoardCase {
    const char* Name;
    std::vector<std::int64_t> SeedValues; // drawn from at random; 0: the player starts without a value
    std::vector<std::int64_t> Deltas;     // what later matches add, drawn at random
};

void PrintTo(const BoardCase& c, std::ostream* os) {
    *os << c.Name;
}

class SqlitePositions : public ::testing::TestWithParam<BoardCase> {};

TEST_P(SqlitePositions, MatchARankingWorkedOutFromEveryPlayer) {
    const auto& c = GetParam();
    constexpr int PLAYERS = 3000;
    constexpr int MATCHES = 600;
    TempDir dir;
    SqliteStore store((dir.Path() / "board.sqlite").string());
    std::mt19937_64 random(7);
    Ranking ranking;
    const std::vector<BoardIncrement> board = {{BOARD, 0, 0, std::nullopt}};

    // Seeded in two batches, as the benchmark's seeding does.
    std::vector<SeedPlayer> seeded;
    for (int i = 0; i < PLAYERS; ++i) {
        const auto value = c.SeedValues[random() % c.SeedValues.size()];
        seeded.push_back({"device-" + IdOf(i), IdOf(i), fmt::format("P{}", i), value});
        if (value > 0)
            ranking.Set(IdOf(i), value, SEEDED_AT);
    }
    store.Seed({seeded.begin(), seeded.begin() + PLAYERS / 2}, board, SEEDED_AT);
    store.Seed({seeded.begin() + PLAYERS / 2, seeded.end()}, board, SEEDED_AT);

    // Matches scored later, several in the same millisecond now and then.
    std::int64_t now = SEEDED_AT;
    for (int m = 0; m < MATCHES; ++m) {
        if (random() % 3 != 0)
            ++now;
        const auto id = IdOf(static_cast<int>(random() % PLAYERS));
        const auto delta = c.Deltas[random() % c.Deltas.size()];
        store.AddToBoards(id, {{BOARD, delta, 0, std::nullopt}}, now);
        ranking.Add(id, delta, now);
    }
    ExpectBoardMatches(store, ranking, PLAYERS);
}

INSTANTIATE_TEST_SUITE_P(
    Boards, SqlitePositions,
    ::testing::Values(
        // Thousands of ties on a handful of values, and players with no value yet.
        BoardCase{"FewValues", {0, 3, 5, 15, 15, 15, 30}, {3, 5, 15}},
        // Values on both sides of the edges of blocks of values, and matches that cross them.
        BoardCase{"BlockEdges", {1, 62, 63, 64, 65, 127, 128, 129, 191, 192}, {1, 2, 63, 64, 65}},
        // Far apart values: most blocks hold a single player.
        BoardCase{"Spread", {1, 10, 1000, 4096, 50'000, 123'456, 999'999}, {15, 4096, 100'000}}),
    [](const auto& info) { return std::string(info.param.Name); });

// The tables and rows exactly as the store wrote them before it counted blocks of values.
constexpr const char* EARLIER_SCHEMA = R"sql(
CREATE TABLE accounts (playfab_id TEXT PRIMARY KEY, custom_id TEXT NOT NULL UNIQUE,
    display_name TEXT NOT NULL DEFAULT '', name_key TEXT UNIQUE, avatar_url TEXT NOT NULL DEFAULT '',
    created_ms INTEGER NOT NULL, last_login_ms INTEGER NOT NULL);
CREATE TABLE tickets (digest TEXT PRIMARY KEY, playfab_id TEXT NOT NULL, expires_ms INTEGER NOT NULL);
CREATE INDEX tickets_expiry ON tickets(expires_ms);
CREATE TABLE stats (board TEXT NOT NULL, playfab_id TEXT NOT NULL, neg_value INTEGER NOT NULL,
    reached_ms INTEGER NOT NULL, PRIMARY KEY (board, playfab_id)) WITHOUT ROWID;
CREATE INDEX stats_order ON stats(board, neg_value, reached_ms, playfab_id);
CREATE TABLE board_values (board TEXT NOT NULL, neg_value INTEGER NOT NULL, players INTEGER NOT NULL,
    PRIMARY KEY (board, neg_value)) WITHOUT ROWID;
CREATE TABLE boards (board TEXT PRIMARY KEY, size INTEGER NOT NULL) WITHOUT ROWID;
PRAGMA journal_mode=WAL;
)sql";

void Sql(sqlite3* db, const std::string& sql) {
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    const std::string message = error ? error : "";
    sqlite3_free(error);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

TEST(SqliteStoreFile, AnEarlierDatabaseOpensWithItsBoardsAndKeepsScoring) {
    TempDir dir;
    const auto path = (dir.Path() / "earlier.sqlite").string();
    Ranking ranking;
    constexpr int PLAYERS = 400;
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        Sql(db, EARLIER_SCHEMA);
        Sql(db, "BEGIN");
        std::map<std::int64_t, int> values;
        for (int i = 0; i < PLAYERS; ++i) {
            const std::int64_t value = 1 + (i * 37) % 300; // values in several blocks, with ties
            const std::int64_t reached = SEEDED_AT + i % 7;
            Sql(db, fmt::format("INSERT INTO accounts VALUES ('{0}', 'device-{0}', 'P{1}', 'p{1}', '', 0, 0)",
                                IdOf(i), i));
            Sql(db, fmt::format("INSERT INTO stats VALUES ('{}', '{}', {}, {})", BOARD, IdOf(i), -value,
                                reached));
            ++values[-value];
            ranking.Set(IdOf(i), value, reached);
        }
        for (const auto& [neg, players] : values)
            Sql(db, fmt::format("INSERT INTO board_values VALUES ('{}', {}, {})", BOARD, neg, players));
        Sql(db, fmt::format("INSERT INTO boards VALUES ('{}', {})", BOARD, PLAYERS));
        Sql(db, "COMMIT");
        sqlite3_close(db);
    }
    {
        SqliteStore store(path);
        ExpectBoardMatches(store, ranking, PLAYERS);
        const auto window = store.AroundPlayer(BOARD, IdOf(5), 1);
        ASSERT_EQ(window.Entries.size(), 1u);
        EXPECT_EQ(window.Entries[0].DisplayName, "P5");
        for (int i = 0; i < 50; ++i) {
            store.AddToBoards(IdOf(i * 7), {{BOARD, 64, 0, std::nullopt}}, SEEDED_AT + 100 + i);
            ranking.Add(IdOf(i * 7), 64, SEEDED_AT + 100 + i);
        }
        ExpectBoardMatches(store, ranking, PLAYERS);
    }
    // Opened again: the same board.
    SqliteStore again(path);
    ExpectBoardMatches(again, ranking, PLAYERS);
}

} // namespace
} // namespace backend::test
