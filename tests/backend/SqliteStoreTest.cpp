// A SQLite database file written before the store counted blocks of values opens with its boards, which
// keep matching a ranking worked out from every player's value and time.
#include "backend/SqliteStore.h"

#include "BackendTestSupport.h"
#include "BoardRanking.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <map>
#include <sqlite3.h>

namespace backend::test {
namespace {

// Builds a SQLite file by hand through the raw C API, mirroring each stats row in an in-memory
// Ranking, then closes it and hands the path to SqliteStore. The store and the Ranking then
// receive the same additions, and the two are compared after opening, after scoring and after a
// second opening. Every change to one side needs its twin on the other.
constexpr const char* BOARD = "RankingScore/0";
constexpr std::int64_t SEEDED_AT = 1'800'000'000'000;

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

// ASSERT_EQ leaves only this helper, so the calling test records the failure and carries on. The
// message is copied before sqlite3_free releases it.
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
        // One transaction spans all the inserts, so SQLite doesn't commit each row separately.
        Sql(db, "BEGIN");
        std::map<std::int64_t, int> values;
        for (int i = 0; i < PLAYERS; ++i) {
            // Players 300 apart tie: 0 and 300 both get 1, but their times differ, as 0 % 7 is 0
            // and 300 % 7 is 6.
            const std::int64_t value = 1 + (i * 37) % 300; // values in several blocks, with ties
            const std::int64_t reached = SEEDED_AT + i % 7;
            Sql(db, fmt::format("INSERT INTO accounts VALUES ('{0}', 'device-{0}', 'P{1}', 'p{1}', '', 0, 0)",
                                IdOf(i), i));
            Sql(db, fmt::format("INSERT INTO stats VALUES ('{}', '{}', {}, {})", BOARD, IdOf(i), -value,
                                reached));
            // Values are stored negated, so ascending index order puts the highest first. These
            // counts must agree with the stats rows.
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
        ExpectBoardMatches(store, BOARD, ranking, PLAYERS);
        const auto window = store.AroundPlayer(BOARD, IdOf(5), 1);
        // Stops the test here if the window is empty, before Entries[0] is read.
        ASSERT_EQ(window.Entries.size(), 1u);
        EXPECT_EQ(window.Entries[0].DisplayName, "P5");
        for (int i = 0; i < 50; ++i) {
            // Indexes run from 0 to 343, all distinct and already seeded, so the board stays at
            // PLAYERS. Times start at SEEDED_AT + 100, later than any seeded one.
            store.AddToBoards(IdOf(i * 7), {{BOARD, 64, 0, std::nullopt}}, SEEDED_AT + 100 + i);
            ranking.Add(IdOf(i * 7), 64, SEEDED_AT + 100 + i);
        }
        ExpectBoardMatches(store, BOARD, ranking, PLAYERS);
    }
    // Opened again: the same board.
    SqliteStore again(path);
    // The first store has been destroyed by now, so the added scores must come from the file.
    ExpectBoardMatches(again, BOARD, ranking, PLAYERS);
}

} // namespace
} // namespace backend::test
