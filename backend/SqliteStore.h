#pragma once
// The store of one machine: a single SQLite file in WAL mode. Readers run in parallel on pooled
// connections; writes go through one connection in turn (SQLite allows one writer at a time
// anyway). Every statement is prepared once per connection and takes its values as bound
// parameters. Scored matches are committed by a thread of their own, all those waiting in one
// transaction; the log is copied into the file by another, so that no commit waits for the disk.
// Every write checks, just before it commits, that the path still names the file opened at start.
// Rate limits are counted in this process (no other process shares the file).
#include "backend/RateLimiter.h"
#include "backend/Store.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

struct sqlite3;

namespace backend {

class SqliteStore : public Store {
public:
    // Opens or creates the file and its tables. Throws std::runtime_error when it cannot.
    explicit SqliteStore(std::string path);
    ~SqliteStore() override;

    LoginResult Login(const std::string& customId, const std::string& newPlayFabId, bool createAccount,
                      std::int64_t nowMs) override;
    bool AccountExists(const std::string& playFabId) override;
    void SaveTicket(const std::string& ticketDigest, const std::string& playFabId,
                    std::int64_t expiresMs) override;
    std::optional<TicketRecord> FindTicket(const std::string& ticketDigest, std::int64_t nowMs) override;
    bool SetDisplayName(const std::string& playFabId, const std::string& displayName,
                        const std::string& nameKey) override;
    bool IsNameTaken(const std::string& nameKey) override;
    void SetAvatarUrl(const std::string& playFabId, const std::string& avatarUrl) override;
    void AddToBoards(const std::string& playFabId, const std::vector<BoardIncrement>& increments,
                     std::int64_t nowMs) override;
    bool AddMatchToBoards(const std::string& playFabId, const std::string& matchId,
                          const std::vector<BoardIncrement>& increments, std::int64_t nowMs) override;
    std::vector<BoardEntry> BoardRange(const std::string& boardKey, std::int64_t start, int count) override;
    BoardWindow AroundPlayer(const std::string& boardKey, const std::string& playFabId, int count) override;
    void Seed(const std::vector<SeedPlayer>& players, const std::vector<BoardIncrement>& boards,
              std::int64_t nowMs) override;
    StoreHealth Probe(std::int64_t nowMs) override;
    std::int64_t TakeRateToken(const std::string& key, const RateRule& rule, std::int64_t nowMs) override;
    std::string Describe() const override;

    class Connection;

private:
    // A pooled connection, returned to the pool when the lease ends.
    class Lease;
    Lease Acquire();
    void Release(std::unique_ptr<Connection> connection);

    // Throws StoreError once the path no longer names the file opened at start (deleted, replaced).
    void CheckFile();

    std::string _path;
    dev_t _device = 0;
    ino_t _inode = 0;
    std::atomic<bool> _fileLost{false};
    std::mutex _fileLostMutex;
    std::string _fileLostReason;
    RateLimiter _rates;
    std::mutex _poolMutex;
    std::vector<std::unique_ptr<Connection>> _idle;
    // Every write goes through this connection, under _writeMutex.
    std::mutex _writeMutex;
    std::unique_ptr<Connection> _writer;

    // Pages in the log after a commit that make the checkpointing thread copy them into the file.
    // Many at once: a page changed by many commits is copied once, and fewer passes wait for the disk.
    static constexpr int CHECKPOINT_PAGES = 16384;
    // A log this long is copied to its end while writes wait, so that it can start over.
    static constexpr int LONG_LOG_PAGES = 131072;
    static constexpr int SHORT_TAIL_PAGES = 500;
    static int OnWalCommit(void* self, sqlite3* db, const char* name, int pages);
    void Checkpoint(Connection& c);
    // Name keys folded anew (files of schema version 1 and before folded ASCII letters only).
    static void RekeyNames(Connection& c);
    std::mutex _checkpointMutex;
    std::condition_variable _checkpointWanted;
    bool _checkpointDue = false;
    bool _stopping = false;
    std::thread _checkpointer;

    // Scored matches wait here for the scoring thread, which commits all that are waiting at once.
    struct PendingScore;
    void WaitForCommit(PendingScore& mine);
    void Score();
    std::mutex _batchMutex;
    std::condition_variable _scoresWaiting;
    std::vector<PendingScore*> _pending;
    std::condition_variable _batchCommitted[2];
    std::uint64_t _batchNumber = 0; // of the batch now gathering
    bool _scoringStops = false;
    std::thread _scorer;
};

} // namespace backend
