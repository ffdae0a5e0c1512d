#include "backend/SqliteStore.h"

#include "backend/DisplayNames.h"
#include "backend/SqliteWalBuffer.h"
#include "backend/StoreError.h"

#include <algorithm>
#include <array>
#include <exception>
#include <fmt/format.h>
#include <functional>
#include <map>
#include <mutex>
#include <sqlite3.h>
#include <stdexcept>
#include <string_view>
#include <sys/stat.h>

namespace backend {

namespace {

// Boards keep -value so that the ranking order (value down, reached up, id up) is one ascending key
// and windows around a player are index range reads. A player's position is counted from two small
// tables instead of the rows above: board_blocks holds the players of each block of VALUE_BLOCK
// values, board_values the players of each value, so the players above a value are the blocks above
// its block plus the values above it inside its block; then come the players tied ahead.
constexpr const char* SCHEMA = R"sql(
CREATE TABLE IF NOT EXISTS accounts (
    playfab_id TEXT PRIMARY KEY,
    custom_id TEXT NOT NULL UNIQUE,
    display_name TEXT NOT NULL DEFAULT '',
    name_key TEXT UNIQUE,
    avatar_url TEXT NOT NULL DEFAULT '',
    created_ms INTEGER NOT NULL,
    last_login_ms INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS tickets (
    digest TEXT PRIMARY KEY,
    playfab_id TEXT NOT NULL,
    expires_ms INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS tickets_expiry ON tickets(expires_ms);
CREATE TABLE IF NOT EXISTS stats (
    board TEXT NOT NULL,
    playfab_id TEXT NOT NULL,
    neg_value INTEGER NOT NULL,
    reached_ms INTEGER NOT NULL,
    PRIMARY KEY (board, playfab_id)
) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS stats_order ON stats(board, neg_value, reached_ms, playfab_id);
CREATE TABLE IF NOT EXISTS board_values (
    board TEXT NOT NULL,
    neg_value INTEGER NOT NULL,
    players INTEGER NOT NULL,
    PRIMARY KEY (board, neg_value)
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS boards (
    board TEXT PRIMARY KEY,
    size INTEGER NOT NULL
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS service_probe (
    id INTEGER PRIMARY KEY,
    at_ms INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS board_blocks (
    board TEXT NOT NULL,
    block INTEGER NOT NULL,
    players INTEGER NOT NULL,
    PRIMARY KEY (board, block)
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS counted_matches (
    playfab_id TEXT NOT NULL,
    match_id TEXT NOT NULL,
    counted_ms INTEGER NOT NULL,
    PRIMARY KEY (playfab_id, match_id)
) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS counted_matches_age ON counted_matches(counted_ms);
)sql";

// Files written before board_blocks existed are at version 0: their blocks are counted from stats.
// Version 2 folds name keys with NFKC_Casefold (DisplayNames::KEY_VERSION 2) instead of ASCII case.
constexpr int SCHEMA_VERSION = 2;
constexpr const char* FILL_BLOCKS = "INSERT OR REPLACE INTO board_blocks (board, block, players) "
                                    "SELECT board, neg_value >> 6, COUNT(*) FROM stats GROUP BY 1, 2";

// Values per block: 64 keeps both sums of a position read short for boards up to a few hundred
// thousand points, and a scored match crosses into another block only now and then.
constexpr int VALUE_BLOCK_SHIFT = 6;

// Up to 512 MiB of pages for the writer, whose cache stays valid from one transaction to the next
// (it grows only as pages are used).
constexpr const char* WRITER_CACHE = "PRAGMA cache_size=-524288";
std::int64_t BlockOf(std::int64_t negValue) {
    return negValue >> VALUE_BLOCK_SHIFT; // rounds down, like SQLite's >> on negative values
}

enum Sql {
    Begin,
    BeginRead,
    Commit,
    Rollback,
    FindAccount,
    TouchAccount,
    InsertAccount,
    SeedAccount,
    AccountById,
    PurgeTickets,
    PurgeCountedMatches,
    InsertTicket,
    TicketByDigest,
    SetName,
    NameTaken,
    NameKeyOf,
    NextSharer,
    SetNameKey,
    ClearNameKeys,
    NamedAccounts,
    SetAvatar,
    ProbeWrite,
    CountMatch,
    UpdateStat,
    InsertStat,
    GrowBoard,
    CountValue,
    CountBlock,
    Own,
    PlayersAbove,
    TiedAhead,
    RangeFrom,
    Above,
    Below,
    Last,
    SQL_COUNT
};

// The rows of a board come with their players' profiles (a player without an account has empty texts).
#define ENTRY_COLUMNS "s.playfab_id, s.neg_value, COALESCE(a.display_name, ''), COALESCE(a.avatar_url, '') "
#define ENTRY_FROM "FROM stats s LEFT JOIN accounts a ON a.playfab_id = s.playfab_id "

constexpr std::array<const char*, SQL_COUNT> SQL_TEXT = {
    "BEGIN IMMEDIATE",
    "BEGIN",
    "COMMIT",
    "ROLLBACK",
    "SELECT playfab_id, last_login_ms FROM accounts WHERE custom_id = ?1",
    "UPDATE accounts SET last_login_ms = ?2 WHERE playfab_id = ?1",
    "INSERT INTO accounts (playfab_id, custom_id, created_ms, last_login_ms) VALUES (?1, ?2, ?3, ?3)",
    "INSERT INTO accounts (playfab_id, custom_id, display_name, name_key, created_ms, last_login_ms) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?5)",
    "SELECT 1 FROM accounts WHERE playfab_id = ?1",
    "DELETE FROM tickets WHERE expires_ms <= ?1",
    "DELETE FROM counted_matches WHERE counted_ms <= ?1",
    "INSERT OR REPLACE INTO tickets (digest, playfab_id, expires_ms) VALUES (?1, ?2, ?3)",
    "SELECT playfab_id, expires_ms FROM tickets WHERE digest = ?1 AND expires_ms > ?2",
    "UPDATE accounts SET display_name = ?2, name_key = ?3 WHERE playfab_id = ?1",
    "SELECT 1 FROM accounts WHERE name_key = ?1",
    "SELECT name_key FROM accounts WHERE playfab_id = ?1",
    "SELECT playfab_id FROM accounts WHERE name_key >= ?1 AND name_key < ?2 ORDER BY name_key LIMIT 1",
    "UPDATE accounts SET name_key = ?2 WHERE playfab_id = ?1",
    "UPDATE accounts SET name_key = NULL WHERE name_key IS NOT NULL",
    "SELECT playfab_id, display_name FROM accounts WHERE display_name != '' ORDER BY created_ms, playfab_id",
    "UPDATE accounts SET avatar_url = ?2 WHERE playfab_id = ?1",
    "INSERT OR REPLACE INTO service_probe (id, at_ms) VALUES (1, ?1)",
    // A row only when the match was not counted within the lifetime ?4 before now (?3).
    "INSERT INTO counted_matches (playfab_id, match_id, counted_ms) VALUES (?1, ?2, ?3) "
    "ON CONFLICT(playfab_id, match_id) DO UPDATE SET counted_ms = excluded.counted_ms "
    "WHERE counted_ms <= excluded.counted_ms - ?4 RETURNING 1",
    "UPDATE stats SET neg_value = neg_value - ?3, reached_ms = ?4 WHERE board = ?1 AND playfab_id = ?2 "
    "RETURNING neg_value",
    "INSERT INTO stats (board, playfab_id, neg_value, reached_ms) VALUES (?1, ?2, ?3, ?4)",
    "INSERT INTO boards (board, size) VALUES (?1, ?2) ON CONFLICT(board) DO UPDATE SET size = size + "
    "excluded.size",
    "INSERT INTO board_values (board, neg_value, players) VALUES (?1, ?2, ?3) "
    "ON CONFLICT(board, neg_value) DO UPDATE SET players = players + excluded.players",
    "INSERT INTO board_blocks (board, block, players) VALUES (?1, ?2, ?3) "
    "ON CONFLICT(board, block) DO UPDATE SET players = players + excluded.players",
    // The player's value, when reached, and profile; the size of the board. Always one row.
    "SELECT s.neg_value, s.reached_ms, COALESCE(a.display_name, ''), COALESCE(a.avatar_url, ''), "
    "(SELECT size FROM boards WHERE board = ?1) "
    "FROM (SELECT ?2 AS id) k LEFT JOIN stats s ON s.board = ?1 AND s.playfab_id = k.id "
    "LEFT JOIN accounts a ON a.playfab_id = k.id",
    "SELECT (SELECT COALESCE(SUM(players), 0) FROM board_blocks WHERE board = ?1 AND block < ?2) + "
    "(SELECT COALESCE(SUM(players), 0) FROM board_values WHERE board = ?1 AND neg_value >= ?3 AND neg_value "
    "< ?4)",
    "SELECT COUNT(*) FROM stats WHERE board = ?1 AND neg_value = ?2 AND (reached_ms, playfab_id) < (?3, ?4)",
    "SELECT " ENTRY_COLUMNS ENTRY_FROM "WHERE s.board = ?1 ORDER BY s.neg_value, s.reached_ms, s.playfab_id "
    "LIMIT ?3 OFFSET ?2",
    "SELECT " ENTRY_COLUMNS ENTRY_FROM
    "WHERE s.board = ?1 AND (s.neg_value, s.reached_ms, s.playfab_id) < (?2, ?3, ?4) "
    "ORDER BY s.neg_value DESC, s.reached_ms DESC, s.playfab_id DESC LIMIT ?5",
    "SELECT " ENTRY_COLUMNS ENTRY_FROM
    "WHERE s.board = ?1 AND (s.neg_value, s.reached_ms, s.playfab_id) > (?2, ?3, ?4) "
    "ORDER BY s.neg_value, s.reached_ms, s.playfab_id LIMIT ?5",
    "SELECT " ENTRY_COLUMNS ENTRY_FROM
    "WHERE s.board = ?1 ORDER BY s.neg_value DESC, s.reached_ms DESC, s.playfab_id DESC LIMIT ?2",
};

#undef ENTRY_COLUMNS
#undef ENTRY_FROM

// Names that fold to one key but stood side by side before keys were folded as they are now: the
// account created first holds the key, each other one holds the key, SHARER_MARK and its id (a mark
// no folded name contains), so that the key stays unique in the table. When the holder moves to
// another name, a sharer takes the key.
constexpr char SHARER_MARK = '\x1f';

[[noreturn]] void Fail(sqlite3* db, const char* what) {
    throw StoreError(fmt::format("sqlite: {}: {}", what, db ? sqlite3_errmsg(db) : "out of memory"));
}

// One use of a prepared statement: binds, steps, and resets it when done.
class Query {
public:
    Query(sqlite3* db, sqlite3_stmt* stmt) : _db(db), _stmt(stmt) {}
    ~Query() {
        sqlite3_reset(_stmt);
        sqlite3_clear_bindings(_stmt);
    }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    Query& Bind(int index, std::string_view text) {
        Check(sqlite3_bind_text(_stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
        return *this;
    }
    Query& Bind(int index, std::int64_t value) {
        Check(sqlite3_bind_int64(_stmt, index, value));
        return *this;
    }
    // True while there is a row.
    bool Step() {
        const int rc = sqlite3_step(_stmt);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        Fail(_db, "step");
    }
    // For writes that may break a unique constraint: false when they did.
    bool StepUnlessConstraint() {
        const int rc = sqlite3_step(_stmt);
        if (rc == SQLITE_DONE || rc == SQLITE_ROW)
            return true;
        if ((rc & 0xff) == SQLITE_CONSTRAINT)
            return false;
        Fail(_db, "step");
    }
    std::int64_t Int(int column) const { return sqlite3_column_int64(_stmt, column); }
    bool Null(int column) const { return sqlite3_column_type(_stmt, column) == SQLITE_NULL; }
    std::string Text(int column) const {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_stmt, column));
        return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(_stmt, column)))
                    : std::string();
    }

private:
    void Check(int rc) {
        if (rc != SQLITE_OK)
            Fail(_db, "bind");
    }
    sqlite3* _db;
    sqlite3_stmt* _stmt;
};

// SQLite's memory statistics take one global mutex on every allocation, which every reader and the
// writer would queue on. They must be switched off before the library starts; when something else
// in the process started it already, sqlite3_config refuses and nothing changes.
void ConfigureLibrary() {
    static std::once_flag once;
    std::call_once(once, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
}

} // namespace

class SqliteStore::Connection {
public:
    // How the connection gets the file's pages that are not in the log.
    enum class Pages {
        // Straight from the system's cache through a mapping of the file, with no copy.
        Mapped,
        // Copied into the connection's own cache by a read call (SQLite's default, up to 2 MB).
        Copied,
    };

    Connection(const std::string& path, Pages pages) {
        ConfigureLibrary();
        if (sqlite3_open_v2(path.c_str(), &_db,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            SqliteWalBuffer::VfsName()) != SQLITE_OK) {
            std::string message = _db ? sqlite3_errmsg(_db) : "out of memory";
            sqlite3_close(_db);
            throw StoreError(fmt::format("sqlite: cannot open {}: {}", path, message));
        }
        sqlite3_busy_timeout(_db, 5000);
        try {
            // WAL: readers never wait for the writer. NORMAL: a commit survives the process being
            // killed; only a power cut can take the last commits with it.
            Exec("PRAGMA journal_mode=WAL");
            Exec("PRAGMA synchronous=NORMAL");
            Exec("PRAGMA foreign_keys=ON");
            if (pages == Pages::Mapped)
                Exec("PRAGMA mmap_size=1073741824");
        } catch (...) {
            // A constructor that throws runs no destructor: the handle is closed here (a folder that
            // cannot be written refuses the WAL on its first pragma).
            sqlite3_close(_db);
            throw;
        }
    }
    ~Connection() {
        for (auto* stmt : _stmts)
            sqlite3_finalize(stmt);
        sqlite3_close(_db);
    }
    void Exec(const char* sql) {
        char* error = nullptr;
        if (sqlite3_exec(_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            std::string message = error ? error : "unknown error";
            sqlite3_free(error);
            throw StoreError(fmt::format("sqlite: {}", message));
        }
    }
    sqlite3* Raw() const { return _db; }
    // The first column of the first row of a statement run once.
    std::int64_t Number(const char* sql) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(_db, sql, -1, &stmt, nullptr) != SQLITE_OK)
            Fail(_db, sql);
        const int rc = sqlite3_step(stmt);
        const std::int64_t value = rc == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : 0;
        sqlite3_finalize(stmt);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            Fail(_db, sql);
        return value;
    }
    Query Use(Sql which) {
        auto*& stmt = _stmts[which];
        if (!stmt && sqlite3_prepare_v3(_db, SQL_TEXT[which], -1, SQLITE_PREPARE_PERSISTENT, &stmt,
                                        nullptr) != SQLITE_OK)
            Fail(_db, SQL_TEXT[which]);
        return Query(_db, stmt);
    }
    // Runs `work` inside a write transaction; rolls back when it throws, or when BeforeCommit does.
    template <typename F> auto Write(F&& work) {
        Use(Begin).Step();
        try {
            if constexpr (std::is_void_v<decltype(work())>) {
                work();
                Commit();
            } else {
                auto result = work();
                Commit();
                return result;
            }
        } catch (...) {
            Query rollback = Use(Rollback);
            try {
                rollback.Step();
            } catch (...) {
            }
            throw;
        }
    }

    // Run inside every write transaction just before it commits (the writer checks its file there).
    std::function<void()> BeforeCommit;

private:
    void Commit() {
        if (BeforeCommit)
            BeforeCommit();
        Use(Sql::Commit).Step();
    }
    sqlite3* _db = nullptr;
    std::array<sqlite3_stmt*, SQL_COUNT> _stmts{};
};

class SqliteStore::Lease {
public:
    Lease(SqliteStore& store, std::unique_ptr<Connection> connection)
        : _store(store), _connection(std::move(connection)) {}
    ~Lease() {
        if (_connection)
            _store.Release(std::move(_connection));
    }
    Lease(Lease&& other) noexcept = default;
    Connection* operator->() { return _connection.get(); }
    Connection& operator*() { return *_connection; }

private:
    SqliteStore& _store;
    std::unique_ptr<Connection> _connection;
};

SqliteStore::SqliteStore(std::string path) : _path(std::move(path)) {
    try {
        // The one connection that commits never finds another's commit, so its mapping lasts.
        _writer = std::make_unique<Connection>(_path, Connection::Pages::Mapped);
    } catch (const std::exception& error) {
        throw StoreError(fmt::format("sqlite: {} cannot be written: {}", _path, error.what()));
    }
    // SQLite opens a file it may not write read-only without a word; the service would then fail
    // every login. Refused here instead, with the reason.
    if (sqlite3_db_readonly(_writer->Raw(), "main") == 1)
        throw StoreError(
            fmt::format("sqlite: {} cannot be written (a read-only file, folder or disk)", _path));
    try {
        _writer->Write([&] {
            _writer->Exec(SCHEMA);
            const auto version = _writer->Number("PRAGMA user_version");
            if (version < 1)
                _writer->Exec(FILL_BLOCKS);
            if (version < 2)
                RekeyNames(*_writer);
            if (version < SCHEMA_VERSION)
                _writer->Exec(fmt::format("PRAGMA user_version={}", SCHEMA_VERSION).c_str());
        });
    } catch (const std::exception& error) {
        throw StoreError(fmt::format("sqlite: {} cannot be written: {}", _path, error.what()));
    }
    // The file as opened: a write is acknowledged only while the path still names it.
    struct stat opened {};
    if (stat(_path.c_str(), &opened) != 0)
        throw StoreError(fmt::format("sqlite: {} vanished as it was opened", _path));
    _device = opened.st_dev;
    _inode = opened.st_ino;
    _writer->BeforeCommit = [this] { CheckFile(); };
    // The writer keeps its pages between transactions (no other connection of the process writes),
    // and hands checkpoints to a thread of their own: a checkpoint waits for the disk, and scored
    // matches would queue behind it. The hook replaces SQLite's own checkpoint after commits.
    _writer->Exec(WRITER_CACHE);
    sqlite3_wal_hook(_writer->Raw(), &SqliteStore::OnWalCommit, this);
    auto checkpointing = std::make_unique<Connection>(_path, Connection::Pages::Mapped);
    _checkpointer = std::thread([this, c = std::move(checkpointing)] { Checkpoint(*c); });
    _scorer = std::thread([this] { Score(); });
}

SqliteStore::~SqliteStore() {
    {
        std::lock_guard lock(_batchMutex);
        _scoringStops = true;
    }
    _scoresWaiting.notify_one();
    _scorer.join();
    {
        std::lock_guard lock(_checkpointMutex);
        _stopping = true;
    }
    _checkpointWanted.notify_one();
    _checkpointer.join();
}

int SqliteStore::OnWalCommit(void* self, sqlite3*, const char*, int pages) {
    auto& store = *static_cast<SqliteStore*>(self);
    if (pages >= CHECKPOINT_PAGES) {
        {
            std::lock_guard lock(store._checkpointMutex);
            store._checkpointDue = true;
        }
        store._checkpointWanted.notify_one();
    }
    return SQLITE_OK;
}

void SqliteStore::Checkpoint(Connection& c) {
    std::unique_lock lock(_checkpointMutex);
    for (;;) {
        _checkpointWanted.wait(lock, [&] { return _checkpointDue || _stopping; });
        if (_stopping)
            return;
        _checkpointDue = false;
        lock.unlock();
        // Passive: copies what no reader still needs, never waits for readers or the writer. The log
        // starts over at the next commit once everything in it is copied, which under steady
        // scoring never happens by itself: new frames arrive while the old ones are copied. So when
        // the log has grown long, it is copied again until only a short tail is left, and the tail
        // with writes held back for that moment.
        int frames = 0;
        sqlite3_wal_checkpoint_v2(c.Raw(), nullptr, SQLITE_CHECKPOINT_PASSIVE, &frames, nullptr);
        if (frames >= LONG_LOG_PAGES) {
            // Each pass copies what came while the one before ran: fewer frames each time.
            for (int round = 0; round < 8; ++round) {
                const int before = frames;
                sqlite3_wal_checkpoint_v2(c.Raw(), nullptr, SQLITE_CHECKPOINT_PASSIVE, &frames, nullptr);
                if (frames - before <= SHORT_TAIL_PAGES)
                    break;
            }
            std::lock_guard write(_writeMutex);
            sqlite3_wal_checkpoint_v2(c.Raw(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        }
        lock.lock();
    }
}

SqliteStore::Lease SqliteStore::Acquire() {
    {
        std::lock_guard lock(_poolMutex);
        if (!_idle.empty()) {
            auto connection = std::move(_idle.back());
            _idle.pop_back();
            return Lease(*this, std::move(connection));
        }
    }
    // Readers copy their pages. A connection that finds a commit made since its last read (the
    // store probe's write once a second, every scored batch) throws its cache away, and SQLite then
    // unmaps its whole mapping of the file too: at 10^6 players that munmap takes 2 to 8 ms and holds
    // the process's memory map against every other thread's page faults while the pages are mapped
    // again, so reads right after each commit waited behind one another. A copied page costs a read
    // call of about a microsecond, and the cache is thrown away after a commit either way.
    return Lease(*this, std::make_unique<Connection>(_path, Connection::Pages::Copied));
}

void SqliteStore::Release(std::unique_ptr<Connection> connection) {
    std::lock_guard lock(_poolMutex);
    _idle.push_back(std::move(connection));
}

std::string SqliteStore::Describe() const {
    return "sqlite:" + _path;
}

void SqliteStore::CheckFile() {
    // One stat of the path against the file opened at start: a file deleted (or moved away) or
    // replaced under the service keeps taking writes that no restart would find, so from the first
    // time it is seen, nothing more is acknowledged.
    if (!_fileLost) {
        struct stat now {};
        std::string problem;
        if (stat(_path.c_str(), &now) != 0)
            problem = fmt::format("sqlite: the database file {} was deleted or moved away", _path);
        else if (now.st_dev != _device || now.st_ino != _inode)
            problem = fmt::format("sqlite: the database file {} was replaced by another file", _path);
        if (problem.empty())
            return;
        std::lock_guard lock(_fileLostMutex);
        _fileLostReason = problem + "; writes are refused until the service is restarted";
        _fileLost = true;
    }
    std::lock_guard lock(_fileLostMutex);
    throw StoreError(_fileLostReason);
}

StoreHealth SqliteStore::Probe(std::int64_t nowMs) {
    StoreHealth health;
    try {
        auto c = Acquire();
        c->Number("SELECT COUNT(*) FROM service_probe");
        health.Answers = true;
        std::lock_guard write(_writeMutex);
        _writer->Write([&] { _writer->Use(ProbeWrite).Bind(1, nowMs).Step(); });
        health.TakesWrites = true;
    } catch (const std::exception& error) {
        health.Problem = error.what();
    }
    return health;
}

std::int64_t SqliteStore::TakeRateToken(const std::string& key, const RateRule& rule, std::int64_t nowMs) {
    return _rates.Take(key, rule, nowMs);
}

LoginResult SqliteStore::Login(const std::string& customId, const std::string& newPlayFabId,
                               bool createAccount, std::int64_t nowMs) {
    std::lock_guard write(_writeMutex);
    auto& c = _writer;
    return c->Write([&] {
        LoginResult result;
        {
            auto find = c->Use(FindAccount);
            find.Bind(1, customId);
            if (find.Step()) {
                result.Found = true;
                result.PlayFabId = find.Text(0);
                result.PreviousLoginMs = find.Int(1);
            }
        }
        if (result.Found) {
            c->Use(TouchAccount).Bind(1, result.PlayFabId).Bind(2, nowMs).Step();
        } else if (createAccount) {
            c->Use(InsertAccount).Bind(1, newPlayFabId).Bind(2, customId).Bind(3, nowMs).Step();
            result.Found = result.NewlyCreated = true;
            result.PlayFabId = newPlayFabId;
        }
        c->Use(PurgeTickets).Bind(1, nowMs).Step();
        // Match IDs past their lifetime go the same way, so the table stays a few months of matches.
        c->Use(PurgeCountedMatches).Bind(1, nowMs - COUNTED_MATCH_LIFETIME_MS).Step();
        return result;
    });
}

bool SqliteStore::AccountExists(const std::string& playFabId) {
    auto c = Acquire();
    auto q = c->Use(AccountById);
    return q.Bind(1, playFabId).Step();
}

void SqliteStore::SaveTicket(const std::string& ticketDigest, const std::string& playFabId,
                             std::int64_t expiresMs) {
    std::lock_guard write(_writeMutex);
    auto& c = _writer;
    c->Write(
        [&] { c->Use(InsertTicket).Bind(1, ticketDigest).Bind(2, playFabId).Bind(3, expiresMs).Step(); });
}

std::optional<TicketRecord> SqliteStore::FindTicket(const std::string& ticketDigest, std::int64_t nowMs) {
    auto c = Acquire();
    auto q = c->Use(TicketByDigest);
    if (!q.Bind(1, ticketDigest).Bind(2, nowMs).Step())
        return std::nullopt;
    return TicketRecord{q.Text(0), q.Int(1)};
}

void SqliteStore::RekeyNames(Connection& c) {
    std::vector<std::pair<std::string, std::string>> named;
    for (auto q = c.Use(NamedAccounts); q.Step();)
        named.emplace_back(q.Text(0), q.Text(1));
    c.Use(ClearNameKeys).Step();
    for (const auto& [playFabId, name] : named) {
        const auto key = DisplayNames::Fold(name);
        if (!c.Use(SetNameKey).Bind(1, playFabId).Bind(2, key).StepUnlessConstraint())
            c.Use(SetNameKey).Bind(1, playFabId).Bind(2, key + SHARER_MARK + playFabId).Step();
    }
}

bool SqliteStore::SetDisplayName(const std::string& playFabId, const std::string& displayName,
                                 const std::string& nameKey) {
    std::lock_guard write(_writeMutex);
    auto& c = _writer;
    return c->Write([&] {
        std::string old;
        if (auto q = c->Use(NameKeyOf); q.Bind(1, playFabId).Step())
            old = q.Text(0);
        if (!c->Use(SetName).Bind(1, playFabId).Bind(2, displayName).Bind(3, nameKey).StepUnlessConstraint())
            return false;
        if (!old.empty() && old != nameKey && old.find(SHARER_MARK) == std::string::npos) {
            std::string heir;
            if (auto q = c->Use(NextSharer); q.Bind(1, old + SHARER_MARK).Bind(2, old + '\x20').Step())
                heir = q.Text(0);
            if (!heir.empty())
                c->Use(SetNameKey).Bind(1, heir).Bind(2, old).Step();
        }
        return true;
    });
}

bool SqliteStore::IsNameTaken(const std::string& nameKey) {
    auto c = Acquire();
    auto q = c->Use(NameTaken);
    return q.Bind(1, nameKey).Step();
}

void SqliteStore::SetAvatarUrl(const std::string& playFabId, const std::string& avatarUrl) {
    std::lock_guard write(_writeMutex);
    auto& c = _writer;
    c->Write([&] { c->Use(SetAvatar).Bind(1, playFabId).Bind(2, avatarUrl).Step(); });
}

namespace {

// What a batch of writes changes in the counting tables, written once per value, block and board
// when the batch ends: matches of the same batch often meet at the same values and blocks.
class Counts {
public:
    void Join(std::string_view board, std::int64_t negValue) {
        ++_values[{board, negValue}];
        ++_blocks[{board, BlockOf(negValue)}];
    }
    void Leave(std::string_view board, std::int64_t negValue) {
        --_values[{board, negValue}];
        --_blocks[{board, BlockOf(negValue)}];
    }
    void Grow(std::string_view board) { ++_sizes[board]; }

    void Write(SqliteStore::Connection& c) const {
        for (const auto& [key, players] : _values)
            if (players != 0)
                c.Use(CountValue).Bind(1, key.first).Bind(2, key.second).Bind(3, players).Step();
        for (const auto& [key, players] : _blocks)
            if (players != 0)
                c.Use(CountBlock).Bind(1, key.first).Bind(2, key.second).Bind(3, players).Step();
        for (const auto& [board, players] : _sizes)
            c.Use(GrowBoard).Bind(1, board).Bind(2, players).Step();
    }

private:
    std::map<std::pair<std::string_view, std::int64_t>, std::int64_t> _values;
    std::map<std::pair<std::string_view, std::int64_t>, std::int64_t> _blocks;
    std::map<std::string_view, std::int64_t> _sizes;
};

void AddOne(SqliteStore::Connection& c, Counts& counts, const std::string& playFabId,
            const BoardIncrement& increment, std::int64_t nowMs) {
    const auto& board = increment.BoardKey;
    {
        auto q = c.Use(UpdateStat);
        if (q.Bind(1, board).Bind(2, playFabId).Bind(3, increment.Delta).Bind(4, nowMs).Step()) {
            const std::int64_t newNeg = q.Int(0);
            counts.Leave(board, newNeg + increment.Delta);
            counts.Join(board, newNeg);
            return;
        }
    }
    c.Use(InsertStat).Bind(1, board).Bind(2, playFabId).Bind(3, -increment.Delta).Bind(4, nowMs).Step();
    counts.Join(board, -increment.Delta);
    counts.Grow(board);
}

} // namespace

struct SqliteStore::PendingScore {
    const std::string& PlayFabId;
    const std::string* MatchId; // null: a match without an ID, always counted
    const std::vector<BoardIncrement>& Increments;
    std::int64_t NowMs;
    bool Counted = false;
    bool Done = false;
    std::exception_ptr Error;
};

void SqliteStore::AddToBoards(const std::string& playFabId, const std::vector<BoardIncrement>& increments,
                              std::int64_t nowMs) {
    PendingScore mine{playFabId, nullptr, increments, nowMs, false, false, nullptr};
    WaitForCommit(mine);
}

bool SqliteStore::AddMatchToBoards(const std::string& playFabId, const std::string& matchId,
                                   const std::vector<BoardIncrement>& increments, std::int64_t nowMs) {
    PendingScore mine{playFabId, &matchId, increments, nowMs, false, false, nullptr};
    WaitForCommit(mine);
    return mine.Counted;
}

void SqliteStore::WaitForCommit(PendingScore& mine) {
    // Returns only once the match is committed (or failed, with nothing of it written).
    std::unique_lock lock(_batchMutex);
    _pending.push_back(&mine);
    if (_pending.size() == 1)
        _scoresWaiting.notify_one();
    // Matches of one batch wait on one of two signals and the next batch on the other, so a
    // commit wakes its own matches in one call and none of those still waiting.
    auto& committed = _batchCommitted[_batchNumber % 2];
    committed.wait(lock, [&] { return mine.Done; });
    if (mine.Error)
        std::rethrow_exception(mine.Error);
}

void SqliteStore::Score() {
    // Group commit: every match that arrived while the last transaction was written goes into the
    // next one, so a commit's cost is shared by all of them. One failing match fails its batch,
    // and every match of it is reported as failed.
    std::vector<PendingScore*> batch;
    std::unique_lock lock(_batchMutex);
    for (;;) {
        _scoresWaiting.wait(lock, [&] { return !_pending.empty() || _scoringStops; });
        if (_pending.empty())
            return;
        batch.swap(_pending);
        auto& committed = _batchCommitted[_batchNumber % 2];
        ++_batchNumber;
        lock.unlock();
        std::exception_ptr error;
        try {
            std::lock_guard write(_writeMutex);
            auto& c = _writer;
            c->Write([&] {
                Counts counts;
                for (auto* score : batch) {
                    // The ID is remembered in the transaction that adds the points: both or neither.
                    // A second copy of a match in the same batch finds the first one's row.
                    score->Counted = !score->MatchId || c->Use(CountMatch)
                                                            .Bind(1, score->PlayFabId)
                                                            .Bind(2, *score->MatchId)
                                                            .Bind(3, score->NowMs)
                                                            .Bind(4, COUNTED_MATCH_LIFETIME_MS)
                                                            .Step();
                    if (!score->Counted)
                        continue;
                    for (const auto& increment : score->Increments)
                        AddOne(*c, counts, score->PlayFabId, increment, score->NowMs);
                }
                counts.Write(*c);
            });
        } catch (...) {
            error = std::current_exception();
        }
        lock.lock();
        for (auto* score : batch) {
            score->Done = true;
            score->Error = error;
        }
        batch.clear();
        // Woken with the lock free, so that they do not wake only to wait for it; past this point
        // nothing of theirs is touched (a waiter's PendingScore lives on its stack until it sees Done).
        lock.unlock();
        committed.notify_all();
        lock.lock();
    }
}

namespace {
void ReadEntries(Query& q, std::int64_t firstPosition, std::int64_t step, std::vector<BoardEntry>& out) {
    for (std::int64_t position = firstPosition; q.Step(); position += step)
        out.push_back({q.Text(0), -q.Int(1), position, q.Text(2), q.Text(3)});
}
} // namespace

std::vector<BoardEntry> SqliteStore::BoardRange(const std::string& boardKey, std::int64_t start, int count) {
    auto c = Acquire();
    std::vector<BoardEntry> entries;
    auto q = c->Use(RangeFrom);
    q.Bind(1, boardKey).Bind(2, start).Bind(3, std::int64_t{count});
    ReadEntries(q, start, 1, entries);
    return entries;
}

BoardWindow SqliteStore::AroundPlayer(const std::string& boardKey, const std::string& playFabId, int count) {
    auto c = Acquire();
    // One read transaction, so the position and the rows around it agree.
    c->Use(BeginRead).Step();
    struct EndRead {
        Connection& c;
        ~EndRead() {
            try {
                c.Use(Commit).Step();
            } catch (...) {
            }
        }
    } endRead{*c};

    BoardWindow window;
    BoardEntry own{playFabId, 0, 0, {}, {}};
    std::optional<std::pair<std::int64_t, std::int64_t>> reached; // neg_value, reached_ms
    {
        auto q = c->Use(Own);
        q.Bind(1, boardKey).Bind(2, playFabId).Step();
        if (!q.Null(0))
            reached = std::make_pair(q.Int(0), q.Int(1));
        own.DisplayName = q.Text(2);
        own.AvatarUrl = q.Text(3);
        window.Size = q.Int(4);
    }
    if (!reached) {
        // Listed after everyone with points: the last count - 1 rows, then the player.
        const auto start = WindowStart(window.Size + 1, window.Size, count);
        auto q = c->Use(Last);
        q.Bind(1, boardKey).Bind(2, window.Size - start);
        ReadEntries(q, window.Size - 1, -1, window.Entries);
        std::reverse(window.Entries.begin(), window.Entries.end());
        own.Position = window.Size;
        window.Entries.push_back(std::move(own));
        return window;
    }
    const auto [negValue, reachedMs] = *reached;
    std::int64_t position = 0;
    {
        const auto block = BlockOf(negValue);
        auto q = c->Use(PlayersAbove);
        q.Bind(1, boardKey).Bind(2, block).Bind(3, block << VALUE_BLOCK_SHIFT).Bind(4, negValue).Step();
        position = q.Int(0);
    }
    {
        auto q = c->Use(TiedAhead);
        q.Bind(1, boardKey).Bind(2, negValue).Bind(3, reachedMs).Bind(4, playFabId).Step();
        position += q.Int(0);
    }
    window.PlayerPosition = position;
    const auto start = WindowStart(window.Size, position, count);
    const auto end = std::min(window.Size, start + count);
    {
        auto q = c->Use(Above);
        q.Bind(1, boardKey).Bind(2, negValue).Bind(3, reachedMs).Bind(4, playFabId).Bind(5, position - start);
        ReadEntries(q, position - 1, -1, window.Entries);
        std::reverse(window.Entries.begin(), window.Entries.end());
    }
    own.Value = -negValue;
    own.Position = position;
    window.Entries.push_back(std::move(own));
    {
        auto q = c->Use(Below);
        q.Bind(1, boardKey)
            .Bind(2, negValue)
            .Bind(3, reachedMs)
            .Bind(4, playFabId)
            .Bind(5, end - position - 1);
        ReadEntries(q, position + 1, 1, window.Entries);
    }
    return window;
}

void SqliteStore::Seed(const std::vector<SeedPlayer>& players, const std::vector<BoardIncrement>& boards,
                       std::int64_t nowMs) {
    std::lock_guard write(_writeMutex);
    auto& c = _writer;
    // Only while seeding: a crash loses the seeded players, which a benchmark simply seeds again.
    c->Exec("PRAGMA synchronous=OFF");
    c->Exec("PRAGMA cache_size=-1048576");
    struct Restore {
        Connection& c;
        ~Restore() {
            try {
                c.Exec(WRITER_CACHE);
                c.Exec("PRAGMA synchronous=NORMAL");
            } catch (...) {
            }
        }
    } restore{*c};
    // Rows go in in the order of the ranking index.
    std::vector<std::pair<std::int64_t, const std::string*>> ranked;
    for (const auto& player : players)
        if (player.Value > 0)
            ranked.emplace_back(-player.Value, &player.PlayFabId);
    std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : *a.second < *b.second;
    });
    c->Write([&] {
        for (const auto& player : players)
            c->Use(SeedAccount)
                .Bind(1, player.PlayFabId)
                .Bind(2, player.CustomId)
                .Bind(3, player.DisplayName)
                .Bind(4, DisplayNames::Fold(player.DisplayName))
                .Bind(5, nowMs)
                .Step();
        Counts counts;
        for (const auto& board : boards) {
            for (const auto& [negValue, playFabId] : ranked) {
                c->Use(InsertStat)
                    .Bind(1, board.BoardKey)
                    .Bind(2, *playFabId)
                    .Bind(3, negValue)
                    .Bind(4, nowMs)
                    .Step();
                counts.Join(board.BoardKey, negValue);
                counts.Grow(board.BoardKey);
            }
        }
        counts.Write(*c);
    });
}

} // namespace backend
