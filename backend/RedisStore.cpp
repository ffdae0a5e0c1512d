#include "backend/RedisStore.h"

#include "backend/DisplayNames.h"
#include "backend/SessionTickets.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <hiredis/hiredis.h>
#include <stdexcept>

namespace backend {

namespace {

constexpr const char* PREFIX_CUSTOM_ID = "ew:cid:";
constexpr const char* PREFIX_ACCOUNT = "ew:acct:";
constexpr const char* PREFIX_NAME = "ew:name:";
constexpr const char* PREFIX_TICKET = "ew:ticket:";
constexpr const char* PREFIX_BOARD = "ew:lb:";

// 2^32: a board's score is value * 2^32 + (2^32 - 1 - ticks), ticks counting from the start of the
// board's version (milliseconds; seconds since 2020 on the board that never resets), so an equal
// value reached earlier scores higher.
constexpr double TIE_SPAN = 4294967296.0;
constexpr std::int64_t NEVER_RESET_ORIGIN_MS = 1'577'836'800'000; // 2020-01-01

// A name moves atomically: refused when another account holds it, the old name freed otherwise.
// KEYS: the new name's key, the account. ARGV: account id, display name, folded name, name prefix.
constexpr const char* SET_NAME_SCRIPT = R"lua(
local owner = redis.call('GET', KEYS[1])
if owner and owner ~= ARGV[1] then return 0 end
local old = redis.call('HGET', KEYS[2], 'namekey')
if old and old ~= ARGV[3] then redis.call('DEL', ARGV[4] .. old) end
redis.call('SET', KEYS[1], ARGV[1])
redis.call('HSET', KEYS[2], 'name', ARGV[2], 'namekey', ARGV[3])
return 1
)lua";

// A match added to every board at once. KEYS: the boards. ARGV: the member, then per board its
// increment, tie-break ticks and time to live in milliseconds (0: keeps forever).
constexpr const char* ADD_SCRIPT = R"lua(
local member = ARGV[1]
for i, key in ipairs(KEYS) do
  local base = 2 + (i - 1) * 3
  local old = redis.call('ZSCORE', key, member)
  local value = 0
  if old then value = math.floor(tonumber(old) / 4294967296) end
  value = value + tonumber(ARGV[base])
  if value > 2097151 then value = 2097151 end
  local score = value * 4294967296 + (4294967295 - tonumber(ARGV[base + 1]))
  redis.call('ZADD', key, string.format('%.0f', score), member)
  local ttl = tonumber(ARGV[base + 2])
  if ttl > 0 then redis.call('PEXPIRE', key, ttl) end
end
return 1
)lua";

// The window around a player in one step; the arithmetic is WindowStart's. KEYS: the board.
// ARGV: the member, the window's size. Returns the board's size, the player's rank (-1: not on it),
// the first position and the rows with their scores.
constexpr const char* AROUND_SCRIPT = R"lua(
local size = redis.call('ZCARD', KEYS[1])
local rank = redis.call('ZREVRANK', KEYS[1], ARGV[1])
local count = tonumber(ARGV[2])
local total, pos = size, rank
if not rank then total, pos = size + 1, size end
local start = pos - math.floor((count - 1) / 2)
if start > total - count then start = total - count end
if start < 0 then start = 0 end
local stop = math.min(start + count - 1, size - 1)
local rows = {}
if stop >= start then rows = redis.call('ZREVRANGE', KEYS[1], start, stop, 'WITHSCORES') end
return {size, rank or -1, start, rows}
)lua";

struct ReplyDeleter {
    void operator()(redisReply* reply) const { freeReplyObject(reply); }
};
using Reply = std::unique_ptr<redisReply, ReplyDeleter>;

std::string Text(const redisReply* reply) {
    return reply && (reply->type == REDIS_REPLY_STRING || reply->type == REDIS_REPLY_STATUS)
               ? std::string(reply->str, reply->len)
               : std::string();
}

bool IsNil(const redisReply* reply) {
    return !reply || reply->type == REDIS_REPLY_NIL;
}

std::int64_t ValueOfScore(const std::string& score) {
    return static_cast<std::int64_t>(std::floor(std::stod(score) / TIE_SPAN));
}

std::int64_t Ticks(const BoardIncrement& increment, std::int64_t nowMs) {
    const auto ticks =
        increment.VersionEndMs ? nowMs - increment.VersionStartMs : (nowMs - NEVER_RESET_ORIGIN_MS) / 1000;
    return std::clamp<std::int64_t>(ticks, 0, 4294967295LL);
}

std::int64_t TimeToLive(const BoardIncrement& increment, std::int64_t nowMs) {
    if (!increment.VersionEndMs)
        return 0;
    // Kept one more period after its reset, so last period's board can still be read.
    const auto period = *increment.VersionEndMs - increment.VersionStartMs;
    return std::max<std::int64_t>(1, *increment.VersionEndMs + period - nowMs);
}

} // namespace

class RedisStore::Connection {
public:
    Connection(const std::string& host, int port) {
        const timeval timeout{2, 0};
        _context = redisConnectWithTimeout(host.c_str(), port, timeout);
        if (!_context || _context->err) {
            std::string message = _context ? _context->errstr : "out of memory";
            if (_context)
                redisFree(_context);
            throw std::runtime_error(fmt::format("redis: cannot connect to {}:{}: {}", host, port, message));
        }
        const timeval commandTimeout{5, 0};
        redisSetTimeout(_context, commandTimeout);
    }
    ~Connection() { redisFree(_context); }
    bool Broken() const { return _context->err != 0; }

    void Append(const std::vector<std::string>& args) {
        std::vector<const char*> argv;
        std::vector<std::size_t> lengths;
        argv.reserve(args.size());
        lengths.reserve(args.size());
        for (const auto& arg : args) {
            argv.push_back(arg.data());
            lengths.push_back(arg.size());
        }
        if (redisAppendCommandArgv(_context, static_cast<int>(args.size()), argv.data(), lengths.data()) !=
            REDIS_OK)
            Fail();
    }
    Reply Next() {
        void* raw = nullptr;
        if (redisGetReply(_context, &raw) != REDIS_OK || !raw)
            Fail();
        Reply reply(static_cast<redisReply*>(raw));
        if (reply->type == REDIS_REPLY_ERROR)
            throw std::runtime_error(fmt::format("redis: {}", std::string(reply->str, reply->len)));
        return reply;
    }
    Reply Run(const std::vector<std::string>& args) {
        Append(args);
        return Next();
    }

private:
    [[noreturn]] void Fail() {
        throw std::runtime_error(
            fmt::format("redis: {}", _context->errstr[0] ? _context->errstr : "no reply"));
    }
    redisContext* _context = nullptr;
};

class RedisStore::Lease {
public:
    Lease(RedisStore& store, std::unique_ptr<Connection> connection)
        : _store(store), _connection(std::move(connection)) {}
    // A connection whose stream broke (or that holds unread replies after a failure) is dropped.
    ~Lease() {
        if (_connection && !_connection->Broken() && std::uncaught_exceptions() == _exceptions)
            _store.Release(std::move(_connection));
    }
    Lease(Lease&&) noexcept = default;
    Connection* operator->() { return _connection.get(); }

private:
    RedisStore& _store;
    std::unique_ptr<Connection> _connection;
    int _exceptions = std::uncaught_exceptions();
};

RedisStore::RedisStore(std::string host, int port) : _host(std::move(host)), _port(port) {
    auto connection = std::make_unique<Connection>(_host, _port);
    connection->Run({"PING"});
    Release(std::move(connection));
}

RedisStore::~RedisStore() = default;

RedisStore::Lease RedisStore::Acquire() {
    {
        std::lock_guard lock(_poolMutex);
        if (!_idle.empty()) {
            auto connection = std::move(_idle.back());
            _idle.pop_back();
            return Lease(*this, std::move(connection));
        }
    }
    return Lease(*this, std::make_unique<Connection>(_host, _port));
}

void RedisStore::Release(std::unique_ptr<Connection> connection) {
    std::lock_guard lock(_poolMutex);
    _idle.push_back(std::move(connection));
}

std::string RedisStore::Describe() const {
    return fmt::format("redis://{}:{}", _host, _port);
}

LoginResult RedisStore::Login(const std::string& customId, const std::string& newPlayFabId,
                              bool createAccount, std::int64_t nowMs) {
    auto c = Acquire();
    const auto customKey = PREFIX_CUSTOM_ID + customId;
    const auto now = std::to_string(nowMs);
    LoginResult result;
    auto existing = c->Run({"GET", customKey});
    if (IsNil(existing.get()) && createAccount) {
        // SET NX decides between two processes creating the same account at once.
        auto created = c->Run({"SET", customKey, newPlayFabId, "NX"});
        if (!IsNil(created.get())) {
            c->Run({"HSET", PREFIX_ACCOUNT + newPlayFabId, "cid", customId, "created", now, "last", now});
            result.Found = result.NewlyCreated = true;
            result.PlayFabId = newPlayFabId;
            return result;
        }
        existing = c->Run({"GET", customKey});
    }
    if (IsNil(existing.get()))
        return result;
    result.Found = true;
    result.PlayFabId = Text(existing.get());
    const auto accountKey = PREFIX_ACCOUNT + result.PlayFabId;
    c->Append({"HGET", accountKey, "last"});
    c->Append({"HSET", accountKey, "last", now});
    const auto last = c->Next();
    c->Next();
    if (!IsNil(last.get()))
        result.PreviousLoginMs = std::stoll(Text(last.get()));
    return result;
}

bool RedisStore::AccountExists(const std::string& playFabId) {
    auto c = Acquire();
    return c->Run({"EXISTS", PREFIX_ACCOUNT + playFabId})->integer == 1;
}

void RedisStore::SaveTicket(const std::string& ticketDigest, const std::string& playFabId,
                            std::int64_t expiresMs) {
    auto c = Acquire();
    // The expiry rides along with the owner, so the service's clock decides; Redis's own expiry only
    // clears the key away, an hour after a ticket's lifetime.
    c->Run({"SET", PREFIX_TICKET + ticketDigest, fmt::format("{} {}", playFabId, expiresMs), "PX",
            std::to_string(SessionTickets::LIFETIME_MS + 3'600'000)});
}

std::optional<std::string> RedisStore::TicketOwner(const std::string& ticketDigest, std::int64_t nowMs) {
    auto c = Acquire();
    const auto value = Text(c->Run({"GET", PREFIX_TICKET + ticketDigest}).get());
    const auto space = value.find(' ');
    if (space == std::string::npos || std::stoll(value.substr(space + 1)) <= nowMs)
        return std::nullopt;
    return value.substr(0, space);
}

bool RedisStore::SetDisplayName(const std::string& playFabId, const std::string& displayName,
                                const std::string& nameKey) {
    auto c = Acquire();
    return c->Run({"EVAL", SET_NAME_SCRIPT, "2", PREFIX_NAME + nameKey, PREFIX_ACCOUNT + playFabId, playFabId,
                   displayName, nameKey, PREFIX_NAME})
               ->integer == 1;
}

bool RedisStore::IsNameTaken(const std::string& nameKey) {
    auto c = Acquire();
    return c->Run({"EXISTS", PREFIX_NAME + nameKey})->integer == 1;
}

void RedisStore::SetAvatarUrl(const std::string& playFabId, const std::string& avatarUrl) {
    auto c = Acquire();
    c->Run({"HSET", PREFIX_ACCOUNT + playFabId, "avatar", avatarUrl});
}

std::vector<PlayerProfile> RedisStore::Profiles(const std::vector<std::string>& playFabIds) {
    std::vector<PlayerProfile> profiles;
    if (playFabIds.empty())
        return profiles;
    auto c = Acquire();
    for (const auto& id : playFabIds)
        c->Append({"HMGET", PREFIX_ACCOUNT + id, "name", "avatar"});
    for (const auto& id : playFabIds) {
        const auto reply = c->Next();
        PlayerProfile profile{id, {}, {}};
        if (reply->type == REDIS_REPLY_ARRAY && reply->elements == 2) {
            profile.DisplayName = Text(reply->element[0]);
            profile.AvatarUrl = Text(reply->element[1]);
        }
        profiles.push_back(std::move(profile));
    }
    return profiles;
}

std::vector<std::string> RedisStore::AddToBoardsCommand(const std::string& playFabId,
                                                        const std::vector<BoardIncrement>& increments,
                                                        std::int64_t nowMs) {
    std::vector<std::string> args = {"EVAL", ADD_SCRIPT, std::to_string(increments.size())};
    for (const auto& increment : increments)
        args.push_back(PREFIX_BOARD + increment.BoardKey);
    args.push_back(playFabId);
    for (const auto& increment : increments) {
        args.push_back(std::to_string(increment.Delta));
        args.push_back(std::to_string(Ticks(increment, nowMs)));
        args.push_back(std::to_string(TimeToLive(increment, nowMs)));
    }
    return args;
}

void RedisStore::AddToBoards(const std::string& playFabId, const std::vector<BoardIncrement>& increments,
                             std::int64_t nowMs) {
    auto c = Acquire();
    c->Run(AddToBoardsCommand(playFabId, increments, nowMs));
}

namespace {
void ReadRows(const redisReply* rows, std::int64_t start, std::vector<BoardEntry>& out) {
    if (!rows || rows->type != REDIS_REPLY_ARRAY)
        return;
    for (std::size_t i = 0; i + 1 < rows->elements; i += 2)
        out.push_back({Text(rows->element[i]), ValueOfScore(Text(rows->element[i + 1])),
                       start + static_cast<std::int64_t>(i / 2)});
}
} // namespace

std::vector<BoardEntry> RedisStore::BoardRange(const std::string& boardKey, std::int64_t start, int count) {
    auto c = Acquire();
    std::vector<BoardEntry> entries;
    const auto reply = c->Run({"ZREVRANGE", PREFIX_BOARD + boardKey, std::to_string(start),
                               std::to_string(start + count - 1), "WITHSCORES"});
    ReadRows(reply.get(), start, entries);
    return entries;
}

std::vector<std::string> RedisStore::AroundPlayerCommand(const std::string& boardKey,
                                                         const std::string& playFabId, int count) {
    return {"EVAL", AROUND_SCRIPT, "1", PREFIX_BOARD + boardKey, playFabId, std::to_string(count)};
}

BoardWindow RedisStore::AroundPlayer(const std::string& boardKey, const std::string& playFabId, int count) {
    auto c = Acquire();
    const auto reply = c->Run(AroundPlayerCommand(boardKey, playFabId, count));
    if (reply->type != REDIS_REPLY_ARRAY || reply->elements != 4)
        throw std::runtime_error("redis: unexpected reply to the window script");
    BoardWindow window;
    window.Size = reply->element[0]->integer;
    const auto rank = reply->element[1]->integer;
    ReadRows(reply->element[3], reply->element[2]->integer, window.Entries);
    if (rank >= 0) {
        window.PlayerPosition = rank;
    } else {
        window.Entries.push_back({playFabId, 0, window.Size});
    }
    return window;
}

void RedisStore::Seed(const std::vector<SeedPlayer>& players, const std::vector<BoardIncrement>& boards,
                      std::int64_t nowMs) {
    auto c = Acquire();
    const auto now = std::to_string(nowMs);
    constexpr std::size_t BATCH = 1000;
    for (std::size_t first = 0; first < players.size(); first += BATCH) {
        std::size_t sent = 0;
        for (std::size_t i = first; i < std::min(players.size(), first + BATCH); ++i) {
            const auto& player = players[i];
            const auto key = DisplayNames::Fold(player.DisplayName);
            c->Append({"SET", PREFIX_CUSTOM_ID + player.CustomId, player.PlayFabId});
            c->Append({"HSET", PREFIX_ACCOUNT + player.PlayFabId, "cid", player.CustomId, "created", now,
                       "last", now, "name", player.DisplayName, "namekey", key});
            c->Append({"SET", PREFIX_NAME + key, player.PlayFabId});
            sent += 3;
            if (player.Value <= 0)
                continue;
            for (const auto& board : boards) {
                const double score = static_cast<double>(std::min(player.Value, MAX_VALUE)) * TIE_SPAN +
                                     static_cast<double>(4294967295LL - Ticks(board, nowMs));
                c->Append(
                    {"ZADD", PREFIX_BOARD + board.BoardKey, fmt::format("{:.0f}", score), player.PlayFabId});
                ++sent;
            }
        }
        for (std::size_t i = 0; i < sent; ++i)
            c->Next();
    }
    for (const auto& board : boards)
        if (const auto ttl = TimeToLive(board, nowMs); ttl > 0)
            c->Run({"PEXPIRE", PREFIX_BOARD + board.BoardKey, std::to_string(ttl)});
}

} // namespace backend
