// Commits written through the gathering layer are whole in the files while the connection is still
// open: a copy of the database and its log taken then (what a killed process leaves) opens with
// every committed row and passes SQLite's own check.
#include "backend/SqliteWalBuffer.h"

#include "BackendTestSupport.h"

#include <filesystem>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <string>

namespace backend::test {
namespace {

void WalSql(sqlite3* db, const std::string& sql) {
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    const std::string message = error ? error : "";
    sqlite3_free(error);
    ASSERT_EQ(rc, SQLITE_OK) << message << " in " << sql;
}

std::string Text(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    std::string text;
    if (sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_text(stmt, 0))
        text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    return text;
}

TEST(SqliteWalBuffer, ACopyTakenWhileOpenHoldsEveryCommit) {
    struct Case {
        const char* Name;
        int CachePages;   // few: pages leave the cache mid-transaction and are written twice
        int Transactions; // each inserts and rewrites rows
        int RowsEach;
    };
    const Case cases[] = {
        {"many small commits", 2000, 300, 5},
        {"large commits, more than one write each", 2000, 3, 4000},
        {"commits larger than the cache", 8, 4, 3000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TempDir dir;
        const auto path = dir.Path() / "db.sqlite";
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                  SqliteWalBuffer::VfsName()),
                  SQLITE_OK);
        WalSql(db, "PRAGMA journal_mode=WAL");
        WalSql(db, "PRAGMA synchronous=NORMAL");
        WalSql(db, "PRAGMA wal_autocheckpoint=0"); // everything stays in the log
        WalSql(db, fmt::format("PRAGMA cache_size={}", c.CachePages));
        WalSql(db, "CREATE TABLE rows (id INTEGER PRIMARY KEY, n INTEGER, pad BLOB)");
        std::int64_t sum = 0;
        int id = 0;
        for (int t = 0; t < c.Transactions; ++t) {
            WalSql(db, "BEGIN");
            for (int r = 0; r < c.RowsEach; ++r, ++id) {
                WalSql(db, fmt::format("INSERT INTO rows VALUES ({}, {}, randomblob(300))", id, id % 97));
                sum += id % 97;
            }
            // Rows of earlier pages changed again in the same transaction.
            WalSql(db,
                   fmt::format("UPDATE rows SET n = n + 1 WHERE id % 7 = 0 AND id >= {}", id - c.RowsEach));
            for (int k = id - c.RowsEach; k < id; ++k)
                if (k % 7 == 0)
                    ++sum;
            WalSql(db, "COMMIT");
        }
        // The copy: the database and its log as the system holds them, without the shared index.
        const auto copy = dir.Path() / "copy.sqlite";
        std::filesystem::copy_file(path, copy);
        std::filesystem::copy_file(path.string() + "-wal", copy.string() + "-wal");
        sqlite3* again = nullptr;
        ASSERT_EQ(sqlite3_open_v2(copy.c_str(), &again, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        EXPECT_EQ(Text(again, "PRAGMA integrity_check"), "ok");
        EXPECT_EQ(Text(again, "SELECT COUNT(*) FROM rows"), std::to_string(id));
        EXPECT_EQ(Text(again, "SELECT SUM(n) FROM rows"), std::to_string(sum));
        sqlite3_close(again);
        sqlite3_close(db);
    }
}

} // namespace
} // namespace backend::test
