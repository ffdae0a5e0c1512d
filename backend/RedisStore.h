#pragma once
// The store for many machines: one Redis that any number of service processes share. Boards are
// sorted sets, one key per version with an expiry a little past its period; accounts are hashes,
// names and tickets plain keys. Commands are sent argv-style: what a client sent is only ever one
// argument, never part of a command line. Scripts run as one step inside Redis where a change must
// be atomic (a display name moving, a match added to four boards, a match ID remembered with its
// points). A counted match ID is a plain key holding when it was counted, which Redis clears away an
// hour after Store::COUNTED_MATCH_LIFETIME_MS.
#include "backend/Store.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct redisContext;

namespace backend {

class RedisStore : public Store {
public:
    // Values up to this fit the composite score (value above, tie-break time below, under 2^53).
    static constexpr std::int64_t MAX_VALUE = (1LL << 21) - 1;
    // A Redis that does not answer (frozen, or gone without closing the connection) fails a call
    // after this long; the game's own time-out for a call is 10 s.
    static constexpr int CONNECT_TIMEOUT_MS = 1000;
    static constexpr int COMMAND_TIMEOUT_MS = 3000;

    // Connects at once, so a wrong address fails at start. Throws std::runtime_error.
    RedisStore(std::string host, int port);
    ~RedisStore() override;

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

    // The commands (EVALSHA and its arguments) that AddToBoards and AroundPlayer send, for measuring
    // Redis on its own.
    static std::vector<std::string> AddToBoardsCommand(const std::string& playFabId,
                                                       const std::vector<BoardIncrement>& increments,
                                                       std::int64_t nowMs);
    static std::vector<std::string> AroundPlayerCommand(const std::string& boardKey,
                                                        const std::string& playFabId, int count);

    class Connection;

private:
    class Lease;
    // Loads the scripts and brings older data to the current layout.
    void Prepare();
    Lease Acquire();
    // Runs `call` on a pooled connection, and once more on a new one when the pooled one turns out to
    // have broken while it waited: for the calls that may safely be sent twice (reads, and writes
    // that leave the same state however often they run).
    template <typename F> auto Again(F&& call);
    void Release(std::unique_ptr<Connection> connection);
    struct AccountFields {
        std::string Id;
        std::vector<std::string> Values; // the asked fields in order, empty where missing
    };
    // Every account's `fields`, handed to `page` a batch of accounts at a time.
    static void ReadAccounts(Connection& c, const std::vector<std::string>& fields,
                             const std::function<void(const std::vector<AccountFields>&)>& page);
    static void FillProfileHashes(Connection& c);
    // Name keys folded anew (data of layout 2 and before folded ASCII letters only).
    static void RekeyNames(Connection& c);

    std::string _host;
    int _port;
    std::mutex _poolMutex;
    std::vector<std::unique_ptr<Connection>> _idle;
};

} // namespace backend
