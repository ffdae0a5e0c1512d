#pragma once
// Where accounts, session tickets, display names and boards live. The service keeps nothing between
// requests, so every process on the same store serves the same players. Every value a client sent
// reaches a store only as a bound argument.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace backend {

struct LoginResult {
    bool Found = false; // false: no such account and none was to be created
    bool NewlyCreated = false;
    std::string PlayFabId;
    std::optional<std::int64_t> PreviousLoginMs;
};

// A row of a board, with its player's profile (empty texts when the player has none).
struct BoardEntry {
    std::string PlayFabId;
    std::int64_t Value = 0;
    std::int64_t Position = 0; // 0-based over the whole board
    std::string DisplayName;
    std::string AvatarUrl;
};

// What a store knows of a session ticket.
struct TicketRecord {
    std::string PlayFabId;
    std::int64_t ExpiresMs = 0;
};

// One board that a scored match adds to.
struct BoardIncrement {
    std::string BoardKey;
    std::int64_t Delta = 0;
    std::int64_t VersionStartMs = 0;
    std::optional<std::int64_t> VersionEndMs; // nullopt: the board never resets
};

struct BoardWindow {
    std::int64_t Size = 0;                      // players on the board
    std::optional<std::int64_t> PlayerPosition; // nullopt: the player has no value on this board
    std::vector<BoardEntry> Entries;
};

// What a probe of the store found: whether it answers and takes a write, and if not, why (for the
// service's log only: the reason may name files, hosts and the system's errors).
struct StoreHealth {
    bool Answers = false;
    bool TakesWrites = false;
    std::string Problem;
    bool Healthy() const { return Answers && TakesWrites; }
};

// A rate: `Burst` calls at once, then one every `IntervalMs`.
struct RateRule {
    int Burst = 1;
    std::int64_t IntervalMs = 0;
};

// A player written straight into a store, for benchmarks that need a million of them.
struct SeedPlayer {
    std::string CustomId;
    std::string PlayFabId;
    std::string DisplayName;
    std::int64_t Value = 0;
};

class Store {
public:
    virtual ~Store() = default;

    // Finds the account of `customId`, creating it as `newPlayFabId` when allowed, and records the login.
    virtual LoginResult Login(const std::string& customId, const std::string& newPlayFabId,
                              bool createAccount, std::int64_t nowMs) = 0;
    virtual bool AccountExists(const std::string& playFabId) = 0;

    // Tickets are kept by their digest, never in the clear.
    virtual void SaveTicket(const std::string& ticketDigest, const std::string& playFabId,
                            std::int64_t expiresMs) = 0;
    // The ticket's owner and expiry; nullopt when it is unknown or has expired by `nowMs`.
    virtual std::optional<TicketRecord> FindTicket(const std::string& ticketDigest, std::int64_t nowMs) = 0;

    // `nameKey` is the name folded for the uniqueness check. False: another account holds the name.
    virtual bool SetDisplayName(const std::string& playFabId, const std::string& displayName,
                                const std::string& nameKey) = 0;
    virtual bool IsNameTaken(const std::string& nameKey) = 0;
    virtual void SetAvatarUrl(const std::string& playFabId, const std::string& avatarUrl) = 0;

    // Adds to several boards at once: all or none. Equal values rank by who reached them first.
    virtual void AddToBoards(const std::string& playFabId, const std::vector<BoardIncrement>& increments,
                             std::int64_t nowMs) = 0;
    // The same for a match the client named: the player's match ID is remembered in the same step as
    // the increments, and an ID already counted for that player adds nothing, so a client that sends a
    // match again (its answer was lost) changes nothing. False when the ID was counted already. An ID
    // is remembered for COUNTED_MATCH_LIFETIME_MS, far longer than a client keeps sending one.
    virtual bool AddMatchToBoards(const std::string& playFabId, const std::string& matchId,
                                  const std::vector<BoardIncrement>& increments, std::int64_t nowMs) = 0;
    static constexpr std::int64_t COUNTED_MATCH_LIFETIME_MS = 90LL * 86'400'000;
    // `count` entries from `start`, best first. Rows come with their players' profiles, read in the
    // same step, so a board page costs one trip to the store.
    virtual std::vector<BoardEntry> BoardRange(const std::string& boardKey, std::int64_t start,
                                               int count) = 0;
    // `count` entries around a player (see WindowStart); a player without a value is placed after
    // everyone, at value 0, and is part of the window.
    virtual BoardWindow AroundPlayer(const std::string& boardKey, const std::string& playFabId,
                                     int count) = 0;

    virtual void Seed(const std::vector<SeedPlayer>& players, const std::vector<BoardIncrement>& boards,
                      std::int64_t nowMs) = 0;

    // Writes a small record and reads it back: a real write, so a read-only file or a Redis refusing
    // writes shows here. Never throws.
    virtual StoreHealth Probe(std::int64_t nowMs) = 0;

    // Takes one call of `rule` for `key` ("report:<account>", "login:<address>"): 0 when the call may
    // go ahead, otherwise the milliseconds until it may. Where the counters live is the store's
    // choice: shared by every process on one Redis, per process with SQLite.
    virtual std::int64_t TakeRateToken(const std::string& key, const RateRule& rule, std::int64_t nowMs) = 0;

    // A short description for the log ("sqlite:/path", "redis://host:port").
    virtual std::string Describe() const = 0;
};

// The first position of a window of `count` entries around `position` on a board of `size`: as many
// above as below, shifted to stay inside the board at its ends.
std::int64_t WindowStart(std::int64_t size, std::int64_t position, int count);

// Opens "sqlite:FILE" or "redis://HOST:PORT". Throws std::runtime_error with a clear message.
std::unique_ptr<Store> OpenStore(const std::string& spec);

} // namespace backend
