#include "backend/SqliteStore.h"

#include "backend/DisplayNames.h"

#include <algorithm>
#include <array>
#include <exception>
#include <fmt/format.h>
#include <sqlite3.h>
#include <stdexcept>

namespace backend {

namespace {

// Boards keep -value so that the ranking order (value down, reached up, id up) is one ascending key
// and windows around a player are index range reads.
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
)sql";

enum Sql {
    Begin,
    Commit,
    Rollback,
    FindAccount,
    TouchAccount,
    InsertAccount,
    AccountById,
    PurgeTickets,
    InsertTicket,
    TicketByDigest,
    SetName,
    NameTaken,
    SetAvatar,
    Profile,
    StatOf,
    InsertStat,
    UpdateStat,
    GrowBoard,
    CountValue,
    BoardSize,
    PlayersAbove,
    TiedAhead,
    RangeFrom,
    Above,
    Below,
    Last,
    SQL_COUNT
};

constexpr std::array<const char*, SQL_COUNT> SQL_TEXT = {
    "BEGIN IMMEDIATE",
    "COMMIT",
    "ROLLBACK",
    "SELECT playfab_id, last_login_ms FROM accounts WHERE custom_id = ?1",
    "UPDATE accounts SET last_login_ms = ?2 WHERE playfab_id = ?1",
    "INSERT INTO accounts (playfab_id, custom_id, created_ms, last_login_ms) VALUES (?1, ?2, ?3, ?3)",
    "SELECT 1 FROM accounts WHERE playfab_id = ?1",
    "DELETE FROM tickets WHERE expires_ms <= ?1",
    "INSERT OR REPLACE INTO tickets (digest, playfab_id, expires_ms) VALUES (?1, ?2, ?3)",
    "SELECT playfab_id, expires_ms FROM tickets WHERE digest = ?1 AND expires_ms > ?2",
    "UPDATE accounts SET display_name = ?2, name_key = ?3 WHERE playfab_id = ?1",
    "SELECT 1 FROM accounts WHERE name_key = ?1",
    "UPDATE accounts SET avatar_url = ?2 WHERE playfab_id = ?1",
    "SELECT display_name, avatar_url FROM accounts WHERE playfab_id = ?1",
    "SELECT neg_value, reached_ms FROM stats WHERE board = ?1 AND playfab_id = ?2",
    "INSERT INTO stats (board, playfab_id, neg_value, reached_ms) VALUES (?1, ?2, ?3, ?4)",
    "UPDATE stats SET neg_value = ?3, reached_ms = ?4 WHERE board = ?1 AND playfab_id = ?2",
    "INSERT INTO boards (board, size) VALUES (?1, 1) ON CONFLICT(board) DO UPDATE SET size = size + 1",
    "INSERT INTO board_values (board, neg_value, players) VALUES (?1, ?2, ?3) "
    "ON CONFLICT(board, neg_value) DO UPDATE SET players = players + excluded.players",
    "SELECT size FROM boards WHERE board = ?1",
    "SELECT COALESCE(SUM(players), 0) FROM board_values WHERE board = ?1 AND neg_value < ?2",
    "SELECT COUNT(*) FROM stats WHERE board = ?1 AND neg_value = ?2 AND (reached_ms, playfab_id) < (?3, ?4)",
    "SELECT playfab_id, neg_value FROM stats WHERE board = ?1 ORDER BY neg_value, reached_ms, playfab_id "
    "LIMIT ?3 OFFSET ?2",
    "SELECT playfab_id, neg_value FROM stats WHERE board = ?1 AND (neg_value, reached_ms, playfab_id) < (?2, "
    "?3, ?4) "
    "ORDER BY neg_value DESC, reached_ms DESC, playfab_id DESC LIMIT ?5",
    "SELECT playfab_id, neg_value FROM stats WHERE board = ?1 AND (neg_value, reached_ms, playfab_id) > (?2, "
    "?3, ?4) "
    "ORDER BY neg_value, reached_ms, playfab_id LIMIT ?5",
    "SELECT playfab_id, neg_value FROM stats WHERE board = ?1 "
    "ORDER BY neg_value DESC, reached_ms DESC, playfab_id DESC LIMIT ?2",
};

[[noreturn]] void Fail(sqlite3* db, const char* what) {
    throw std::runtime_error(fmt::format("sqlite: {}: {}", what, db ? sqlite3_errmsg(db) : "out of memory"));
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

    Query& Bind(int index, const std::string& text) {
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

} // namespace

class SqliteStore::Connection {
public:
    explicit Connection(const std::string& path) {
        if (sqlite3_open_v2(path.c_str(), &_db,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK) {
            std::string message = _db ? sqlite3_errmsg(_db) : "out of memory";
            sqlite3_close(_db);
            throw std::runtime_error(fmt::format("sqlite: cannot open {}: {}", path, message));
        }
        sqlite3_busy_timeout(_db, 5000);
        // WAL: readers never wait for the writer. NORMAL: a commit survives the process being killed;
        // only a power cut can take the last commits with it.
        Exec("PRAGMA journal_mode=WAL");
        Exec("PRAGMA synchronous=NORMAL");
        Exec("PRAGMA foreign_keys=ON");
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
            throw std::runtime_error(fmt::format("sqlite: {}", message));
        }
    }
    Query Use(Sql which) {
        auto*& stmt = _stmts[which];
        if (!stmt && sqlite3_prepare_v3(_db, SQL_TEXT[which], -1, SQLITE_PREPARE_PERSISTENT, &stmt,
                                        nullptr) != SQLITE_OK)
            Fail(_db, SQL_TEXT[which]);
        return Query(_db, stmt);
    }
    // Runs `work` inside a write transaction; rolls back when it throws.
    template <typename F> auto Write(F&& work) {
        Use(Begin).Step();
        try {
            if constexpr (std::is_void_v<decltype(work())>) {
                work();
                Use(Commit).Step();
            } else {
                auto result = work();
                Use(Commit).Step();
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

private:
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
    auto connection = std::make_unique<Connection>(_path);
    connection->Exec(SCHEMA);
    Release(std::move(connection));
}

SqliteStore::~SqliteStore() = default;

SqliteStore::Lease SqliteStore::Acquire() {
    {
        std::lock_guard lock(_poolMutex);
        if (!_idle.empty()) {
            auto connection = std::move(_idle.back());
            _idle.pop_back();
            return Lease(*this, std::move(connection));
        }
    }
    return Lease(*this, std::make_unique<Connection>(_path));
}

void SqliteStore::Release(std::unique_ptr<Connection> connection) {
    std::lock_guard lock(_poolMutex);
    _idle.push_back(std::move(connection));
}

std::string SqliteStore::Describe() const {
    return "sqlite:" + _path;
}

LoginResult SqliteStore::Login(const std::string& customId, const std::string& newPlayFabId,
                               bool createAccount, std::int64_t nowMs) {
    auto c = Acquire();
    std::lock_guard write(_writeMutex);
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
    auto c = Acquire();
    std::lock_guard write(_writeMutex);
    c->Use(InsertTicket).Bind(1, ticketDigest).Bind(2, playFabId).Bind(3, expiresMs).Step();
}

std::optional<TicketRecord> SqliteStore::FindTicket(const std::string& ticketDigest, std::int64_t nowMs) {
    auto c = Acquire();
    auto q = c->Use(TicketByDigest);
    if (!q.Bind(1, ticketDigest).Bind(2, nowMs).Step())
        return std::nullopt;
    return TicketRecord{q.Text(0), q.Int(1)};
}

bool SqliteStore::SetDisplayName(const std::string& playFabId, const std::string& displayName,
                                 const std::string& nameKey) {
    auto c = Acquire();
    std::lock_guard write(_writeMutex);
    return c->Use(SetName).Bind(1, playFabId).Bind(2, displayName).Bind(3, nameKey).StepUnlessConstraint();
}

bool SqliteStore::IsNameTaken(const std::string& nameKey) {
    auto c = Acquire();
    auto q = c->Use(NameTaken);
    return q.Bind(1, nameKey).Step();
}

void SqliteStore::SetAvatarUrl(const std::string& playFabId, const std::string& avatarUrl) {
    auto c = Acquire();
    std::lock_guard write(_writeMutex);
    c->Use(SetAvatar).Bind(1, playFabId).Bind(2, avatarUrl).Step();
}

void SqliteStore::FillProfiles(Connection& c, std::vector<BoardEntry>& entries) {
    for (auto& entry : entries) {
        auto q = c.Use(Profile);
        if (q.Bind(1, entry.PlayFabId).Step()) {
            entry.DisplayName = q.Text(0);
            entry.AvatarUrl = q.Text(1);
        }
    }
}

void SqliteStore::AddOne(Connection& c, const std::string& playFabId, const BoardIncrement& increment,
                         std::int64_t nowMs) {
    std::optional<std::int64_t> oldNeg;
    {
        auto q = c.Use(StatOf);
        if (q.Bind(1, increment.BoardKey).Bind(2, playFabId).Step())
            oldNeg = q.Int(0);
    }
    const std::int64_t newNeg = oldNeg.value_or(0) - increment.Delta;
    if (oldNeg) {
        c.Use(UpdateStat)
            .Bind(1, increment.BoardKey)
            .Bind(2, playFabId)
            .Bind(3, newNeg)
            .Bind(4, nowMs)
            .Step();
        c.Use(CountValue).Bind(1, increment.BoardKey).Bind(2, *oldNeg).Bind(3, std::int64_t{-1}).Step();
    } else {
        c.Use(InsertStat)
            .Bind(1, increment.BoardKey)
            .Bind(2, playFabId)
            .Bind(3, newNeg)
            .Bind(4, nowMs)
            .Step();
        c.Use(GrowBoard).Bind(1, increment.BoardKey).Step();
    }
    c.Use(CountValue).Bind(1, increment.BoardKey).Bind(2, newNeg).Bind(3, std::int64_t{1}).Step();
}

struct SqliteStore::PendingScore {
    const std::string& PlayFabId;
    const std::vector<BoardIncrement>& Increments;
    std::int64_t NowMs;
    bool Done = false;
    std::exception_ptr Error;
};

void SqliteStore::AddToBoards(const std::string& playFabId, const std::vector<BoardIncrement>& increments,
                              std::int64_t nowMs) {
    // Group commit: whoever finds no commit running writes every waiting match in one transaction and
    // wakes the others; each caller returns only once its own match is committed (or failed).
    PendingScore mine{playFabId, increments, nowMs, false, nullptr};
    std::unique_lock lock(_batchMutex);
    _pending.push_back(&mine);
    while (!mine.Done) {
        if (_committing) {
            _batchDone.wait(lock);
            continue;
        }
        _committing = true;
        std::vector<PendingScore*> batch;
        batch.swap(_pending);
        lock.unlock();
        std::exception_ptr error;
        try {
            auto c = Acquire();
            std::lock_guard write(_writeMutex);
            c->Write([&] {
                for (const auto* score : batch)
                    for (const auto& increment : score->Increments)
                        AddOne(*c, score->PlayFabId, increment, score->NowMs);
            });
        } catch (...) {
            error = std::current_exception();
        }
        lock.lock();
        for (auto* score : batch) {
            score->Done = true;
            score->Error = error;
        }
        _committing = false;
        _batchDone.notify_all();
    }
    if (mine.Error)
        std::rethrow_exception(mine.Error);
}

namespace {
void ReadEntries(Query& q, std::int64_t firstPosition, std::int64_t step, std::vector<BoardEntry>& out) {
    for (std::int64_t position = firstPosition; q.Step(); position += step)
        out.push_back({q.Text(0), -q.Int(1), position, {}, {}});
}
} // namespace

std::vector<BoardEntry> SqliteStore::BoardRange(const std::string& boardKey, std::int64_t start, int count) {
    auto c = Acquire();
    std::vector<BoardEntry> entries;
    auto q = c->Use(RangeFrom);
    q.Bind(1, boardKey).Bind(2, start).Bind(3, std::int64_t{count});
    ReadEntries(q, start, 1, entries);
    FillProfiles(*c, entries);
    return entries;
}

BoardWindow SqliteStore::AroundPlayer(const std::string& boardKey, const std::string& playFabId, int count) {
    auto c = Acquire();
    // One read transaction, so the position and the rows around it agree.
    c->Exec("BEGIN");
    struct EndRead {
        Connection& c;
        ~EndRead() {
            try {
                c.Exec("COMMIT");
            } catch (...) {
            }
        }
    } endRead{*c};

    BoardWindow window;
    {
        auto q = c->Use(BoardSize);
        if (q.Bind(1, boardKey).Step())
            window.Size = q.Int(0);
    }
    std::optional<std::pair<std::int64_t, std::int64_t>> own; // neg_value, reached_ms
    {
        auto q = c->Use(StatOf);
        if (q.Bind(1, boardKey).Bind(2, playFabId).Step())
            own = std::make_pair(q.Int(0), q.Int(1));
    }
    if (!own) {
        // Listed after everyone with points: the last count - 1 rows, then the player.
        const auto start = WindowStart(window.Size + 1, window.Size, count);
        auto q = c->Use(Last);
        q.Bind(1, boardKey).Bind(2, window.Size - start);
        ReadEntries(q, window.Size - 1, -1, window.Entries);
        std::reverse(window.Entries.begin(), window.Entries.end());
        window.Entries.push_back({playFabId, 0, window.Size, {}, {}});
        FillProfiles(*c, window.Entries);
        return window;
    }
    const auto [negValue, reachedMs] = *own;
    std::int64_t position = 0;
    {
        auto q = c->Use(PlayersAbove);
        q.Bind(1, boardKey).Bind(2, negValue).Step();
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
    window.Entries.push_back({playFabId, -negValue, position, {}, {}});
    {
        auto q = c->Use(Below);
        q.Bind(1, boardKey)
            .Bind(2, negValue)
            .Bind(3, reachedMs)
            .Bind(4, playFabId)
            .Bind(5, end - position - 1);
        ReadEntries(q, position + 1, 1, window.Entries);
    }
    FillProfiles(*c, window.Entries);
    return window;
}

void SqliteStore::Seed(const std::vector<SeedPlayer>& players, const std::vector<BoardIncrement>& boards,
                       std::int64_t nowMs) {
    auto c = Acquire();
    std::lock_guard write(_writeMutex);
    c->Write([&] {
        for (const auto& player : players) {
            c->Use(InsertAccount).Bind(1, player.PlayFabId).Bind(2, player.CustomId).Bind(3, nowMs).Step();
            c->Use(SetName)
                .Bind(1, player.PlayFabId)
                .Bind(2, player.DisplayName)
                .Bind(3, DisplayNames::Fold(player.DisplayName))
                .Step();
            if (player.Value <= 0)
                continue;
            for (auto board : boards) {
                board.Delta = player.Value;
                AddOne(*c, player.PlayFabId, board, nowMs);
            }
        }
    });
}

} // namespace backend
