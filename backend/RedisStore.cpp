#include "backend/RedisStore.h"

#include "backend/DisplayNames.h"
#include "backend/SessionTickets.h"
#include "backend/StoreError.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <fmt/format.h>
#include <hiredis/hiredis.h>
#include <nettle/sha1.h>
#include <stdexcept>

namespace backend {

namespace {

constexpr const char* PREFIX_CUSTOM_ID = "ew:cid:";
constexpr const char* PREFIX_ACCOUNT = "ew:acct:";
constexpr const char* PREFIX_NAME = "ew:name:";
// The other accounts whose names fold to a held key: names that stood side by side before keys were
// folded as they are now. When the holder moves to another name, one of them takes the key.
constexpr const char* PREFIX_NAME_SHARERS = "ew:namesharers:";
constexpr const char* PREFIX_TICKET = "ew:ticket:";
constexpr const char* PREFIX_BOARD = "ew:lb:";
// A counted match: PREFIX_MATCH + account id + ":" + the client's match ID (letters, digits, hyphens).
constexpr const char* PREFIX_MATCH = "ew:match:";
// Every account's display name and avatar, also kept in its account hash: a board page reads the
// profiles of all its rows with one HMGET each instead of one command per row.
constexpr const char* NAMES = "ew:names";
constexpr const char* AVATARS = "ew:avatars";
// The layout version of the data; 2 added NAMES and AVATARS, filled from the accounts on first start;
// 3 folds name keys with NFKC_Casefold (DisplayNames::KEY_VERSION 2) instead of ASCII case only.
constexpr const char* LAYOUT = "ew:layout";
constexpr const char* PREFIX_RATE = "ew:rate:";
// Written by every health probe: a Redis that refuses writes (a replica, a full memory, a failed
// snapshot) answers it with an error.
constexpr const char* PROBE = "ew:probe";
constexpr int CURRENT_LAYOUT = 3;

// 2^32: a board's score is value * 2^32 + (2^32 - 1 - ticks), ticks counting from the start of the
// board's version (milliseconds; seconds since 2020 on the board that never resets), so an equal
// value reached earlier scores higher.
constexpr double TIE_SPAN = 4294967296.0;
constexpr std::int64_t NEVER_RESET_ORIGIN_MS = 1'577'836'800'000; // 2020-01-01

// A name moves atomically: refused when another account holds it, the old name freed otherwise (or
// handed to an account that shares it). KEYS: the new name's key, the account, the names hash. ARGV:
// account id, display name, folded name, name prefix, sharers prefix.
constexpr const char* SET_NAME_SCRIPT = R"lua(
local owner = redis.call('GET', KEYS[1])
if owner and owner ~= ARGV[1] then return 0 end
local old = redis.call('HGET', KEYS[2], 'namekey')
if old and old ~= ARGV[3] then
  local oldKey = ARGV[4] .. old
  if redis.call('GET', oldKey) == ARGV[1] then
    local heir = redis.call('SPOP', ARGV[5] .. old)
    if heir then redis.call('SET', oldKey, heir) else redis.call('DEL', oldKey) end
  else
    redis.call('SREM', ARGV[5] .. old, ARGV[1])
  end
end
redis.call('SET', KEYS[1], ARGV[1])
redis.call('HSET', KEYS[2], 'name', ARGV[2], 'namekey', ARGV[3])
redis.call('HSET', KEYS[3], ARGV[1], ARGV[2])
return 1
)lua";

// An account's name key folded anew. Of the accounts whose names now fold to one key, the one created
// first holds it and the others share it; atomic per account and the same in any order, so two
// processes starting together agree. KEYS: the new key, the old key, the account. ARGV: account id,
// new folded name, sharers prefix, account prefix.
constexpr const char* REKEY_NAME_SCRIPT = R"lua(
if KEYS[2] ~= KEYS[1] and redis.call('GET', KEYS[2]) == ARGV[1] then redis.call('DEL', KEYS[2]) end
redis.call('HSET', KEYS[3], 'namekey', ARGV[2])
local owner = redis.call('GET', KEYS[1])
if not owner or owner == ARGV[1] then
  redis.call('SET', KEYS[1], ARGV[1])
  return 1
end
local function born(id) return tonumber(redis.call('HGET', ARGV[4] .. id, 'created')) or 0 end
local mine, theirs = born(ARGV[1]), born(owner)
if mine < theirs or (mine == theirs and ARGV[1] < owner) then
  redis.call('SET', KEYS[1], ARGV[1])
  redis.call('SADD', ARGV[3] .. ARGV[2], owner)
  redis.call('SREM', ARGV[3] .. ARGV[2], ARGV[1])
else
  redis.call('SADD', ARGV[3] .. ARGV[2], ARGV[1])
end
return 1
)lua";

// A match added to every board at once. KEYS: the boards. ARGV: the member, then per board its
// increment, tie-break ticks and time to live in milliseconds (0: keeps forever). The time to live
// always ends at the same moment (a period after the version's end), so it is set when a player
// joins the board, which includes the board's first player, and not again on every match. The
// scripts below set `boards` first.
constexpr const char* ADD_TO_BOARDS = R"lua(
local member = ARGV[1]
for i = 1, boards do
  local key = KEYS[i]
  local base = 2 + (i - 1) * 3
  local old = redis.call('ZSCORE', key, member)
  local value = 0
  if old then value = math.floor(tonumber(old) / 4294967296) end
  value = value + tonumber(ARGV[base])
  if value > 2097151 then value = 2097151 end
  local score = value * 4294967296 + (4294967295 - tonumber(ARGV[base + 1]))
  redis.call('ZADD', key, string.format('%.0f', score), member)
  local ttl = tonumber(ARGV[base + 2])
  if ttl > 0 and not old then redis.call('PEXPIRE', key, ttl) end
end
return 1
)lua";
const std::string ADD_SCRIPT = std::string("local boards = #KEYS\n") + ADD_TO_BOARDS;
// The same for a match with an ID, counted once: KEYS end with the match's key, ARGV with the
// service's time and how long an ID is remembered (milliseconds). The key holds when the match was
// counted and is written in the same step as the boards, so of two copies of a match exactly one adds
// its points; the other returns 0. As with tickets, the service's clock decides; Redis's own expiry
// (a little later) only clears the key away.
const std::string ADD_MATCH_SCRIPT = std::string(R"lua(local boards = #KEYS - 1
local now, lifetime = tonumber(ARGV[#ARGV - 1]), tonumber(ARGV[#ARGV])
local counted = redis.call('GET', KEYS[#KEYS])
if counted and now - tonumber(counted) < lifetime then return 0 end
redis.call('SET', KEYS[#KEYS], ARGV[#ARGV - 1], 'PX', lifetime + 3600000)
)lua") + ADD_TO_BOARDS;

// The window around a player in one step, with the rows' profiles; the arithmetic is WindowStart's.
// KEYS: the board, the names hash, the avatars hash. ARGV: the member, the window's size. Returns the
// board's size, the player's rank (-1: not on it), the first position, the rows (id and score, in
// turn), their names and their avatars (false where there is none), and for a player not on the
// board, their own name and avatar.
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
local rows, names, avatars = {}, {}, {}
if stop >= start then
  rows = redis.call('ZREVRANGE', KEYS[1], start, stop, 'WITHSCORES')
  local ids = {}
  for i = 1, #rows, 2 do ids[#ids + 1] = rows[i] end
  names = redis.call('HMGET', KEYS[2], unpack(ids))
  avatars = redis.call('HMGET', KEYS[3], unpack(ids))
end
local own = {}
if not rank then
  own = {redis.call('HGET', KEYS[2], ARGV[1]), redis.call('HGET', KEYS[3], ARGV[1])}
end
return {size, rank or -1, start, rows, names, avatars, own}
)lua";

// A page of a board with the rows' profiles. KEYS: the board, the names hash, the avatars hash.
// ARGV: first and last rank. Returns the rows, names and avatars as the window script does.
constexpr const char* RANGE_SCRIPT = R"lua(
local rows = redis.call('ZREVRANGE', KEYS[1], ARGV[1], ARGV[2], 'WITHSCORES')
if #rows == 0 then return {rows, {}, {}} end
local ids = {}
for i = 1, #rows, 2 do ids[#ids + 1] = rows[i] end
return {rows, redis.call('HMGET', KEYS[2], unpack(ids)), redis.call('HMGET', KEYS[3], unpack(ids))}
)lua";

// A rate limit's bucket, the arithmetic of RateLimiter::Next. KEYS: the key's counter. ARGV: now, the
// interval and the burst. Returns 0 when the call may go ahead, otherwise the milliseconds to wait.
constexpr const char* RATE_SCRIPT = R"lua(
local now, interval, burst = tonumber(ARGV[1]), tonumber(ARGV[2]), tonumber(ARGV[3])
local due = tonumber(redis.call('GET', KEYS[1]) or '0')
if due < now then due = now end
local slack = (burst - 1) * interval
if due - now > slack then return due - slack - now end
redis.call('SET', KEYS[1], string.format('%.0f', due + interval), 'PX', string.format('%.0f', due + interval - now))
return 0
)lua";

// A script is sent by its SHA-1 (EVALSHA), which Redis knows once it has been loaded; the text goes
// over the wire only when Redis has forgotten it (a restart, SCRIPT FLUSH).
struct Script {
    std::string Text;
    std::string Sha;
};

std::string Sha1Hex(std::string_view text) {
    sha1_ctx ctx;
    sha1_init(&ctx);
    sha1_update(&ctx, text.size(), reinterpret_cast<const std::uint8_t*>(text.data()));
    unsigned char digest[SHA1_DIGEST_SIZE];
    sha1_digest(&ctx, sizeof digest, digest);
    std::string hex;
    for (const unsigned char byte : digest) {
        hex += "0123456789abcdef"[byte >> 4];
        hex += "0123456789abcdef"[byte & 15];
    }
    return hex;
}

const Script& SetNameScript() {
    static const Script script{SET_NAME_SCRIPT, Sha1Hex(SET_NAME_SCRIPT)};
    return script;
}
const Script& RekeyNameScript() {
    static const Script script{REKEY_NAME_SCRIPT, Sha1Hex(REKEY_NAME_SCRIPT)};
    return script;
}
const Script& AddScript() {
    static const Script script{ADD_SCRIPT, Sha1Hex(ADD_SCRIPT)};
    return script;
}
const Script& AddMatchScript() {
    static const Script script{ADD_MATCH_SCRIPT, Sha1Hex(ADD_MATCH_SCRIPT)};
    return script;
}
const Script& AroundScript() {
    static const Script script{AROUND_SCRIPT, Sha1Hex(AROUND_SCRIPT)};
    return script;
}
const Script& RateScript() {
    static const Script script{RATE_SCRIPT, Sha1Hex(RATE_SCRIPT)};
    return script;
}
const Script& RangeScript() {
    static const Script script{RANGE_SCRIPT, Sha1Hex(RANGE_SCRIPT)};
    return script;
}

struct ReplyDeleter {
    void operator()(redisReply* reply) const { freeReplyObject(reply); }
};
using Reply = std::unique_ptr<redisReply, ReplyDeleter>;

std::string Text(const redisReply* reply) {
    return reply && (reply->type == REDIS_REPLY_STRING || reply->type == REDIS_REPLY_STATUS)
               ? std::string(reply->str, reply->len)
               : std::string();
}

const redisReply* Element(const redisReply* reply, std::size_t i) {
    return reply && reply->type == REDIS_REPLY_ARRAY && i < reply->elements ? reply->element[i] : nullptr;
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

namespace {
timeval Timeval(int ms) {
    return {ms / 1000, (ms % 1000) * 1000};
}

// The connection broke or Redis did not answer in time. A broken connection taken from the pool
// broke while it waited there (Redis restarted): the call may be sent again on a new one.
class ConnectionLost : public StoreError {
public:
    ConnectionLost(const std::string& message, bool timedOut) : StoreError(message), TimedOut(timedOut) {}
    bool TimedOut;
};

// Redis answered with an error (it refuses writes, a script failed).
class RefusedByRedis : public StoreError {
public:
    using StoreError::StoreError;
};
} // namespace

class RedisStore::Connection {
public:
    Connection(const std::string& host, int port) : _where(fmt::format("{}:{}", host, port)) {
        _context = redisConnectWithTimeout(host.c_str(), port, Timeval(CONNECT_TIMEOUT_MS));
        if (!_context || _context->err) {
            std::string message = _context ? _context->errstr : "out of memory";
            if (_context)
                redisFree(_context);
            throw ConnectionLost(fmt::format("redis: cannot connect to {}: {}", _where, message), false);
        }
        redisSetTimeout(_context, Timeval(COMMAND_TIMEOUT_MS));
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
            Refused(*reply);
        return reply;
    }
    Reply Run(const std::vector<std::string>& args) {
        Append(args);
        return Next();
    }
    // `args` begins with EVALSHA and the script's SHA-1; sent as EVAL with its text when Redis does
    // not know the script.
    Reply Eval(const Script& script, std::vector<std::string> args) {
        Append(args);
        void* raw = nullptr;
        if (redisGetReply(_context, &raw) != REDIS_OK || !raw)
            Fail();
        Reply reply(static_cast<redisReply*>(raw));
        if (reply->type == REDIS_REPLY_ERROR &&
            std::string_view(reply->str, reply->len).rfind("NOSCRIPT", 0) == 0) {
            args[0] = "EVAL";
            args[1] = script.Text;
            return Run(args);
        }
        if (reply->type == REDIS_REPLY_ERROR)
            Refused(*reply);
        return reply;
    }

private:
    [[noreturn]] void Fail() {
        // hiredis reports a read that timed out as an I/O error with errno EAGAIN.
        const bool timedOut = _context->err == REDIS_ERR_IO && (errno == EAGAIN || errno == EWOULDBLOCK);
        if (timedOut)
            throw ConnectionLost(
                fmt::format("redis at {}: no answer within {} ms", _where, COMMAND_TIMEOUT_MS), true);
        throw ConnectionLost(fmt::format("redis at {}: the connection broke: {}", _where,
                                         _context->errstr[0] ? _context->errstr : "no reply"),
                             false);
    }
    [[noreturn]] void Refused(const redisReply& reply) {
        throw RefusedByRedis(fmt::format("redis at {}: {}", _where, std::string(reply.str, reply.len)));
    }
    std::string _where;
    redisContext* _context = nullptr;
};

class RedisStore::Lease {
public:
    Lease(RedisStore& store, std::unique_ptr<Connection> connection, bool pooled)
        : _store(store), _connection(std::move(connection)), _pooled(pooled) {}
    // Taken from the pool, so it may have broken while it waited there.
    bool Pooled() const { return _pooled; }
    Connection& operator*() { return *_connection; }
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
    bool _pooled;
    int _exceptions = std::uncaught_exceptions();
};

RedisStore::RedisStore(std::string host, int port) : _host(std::move(host)), _port(port) {
    try {
        Prepare();
    } catch (const RefusedByRedis& refused) {
        throw StoreError(fmt::format("redis at {}:{} takes no writes: {}", _host, _port, refused.what()));
    }
}

void RedisStore::Prepare() {
    auto connection = std::make_unique<Connection>(_host, _port);
    // Loaded at start, so the first calls (and a raw replay of them) find the scripts known.
    for (const Script* script : {&SetNameScript(), &RekeyNameScript(), &AddScript(), &AddMatchScript(),
                                 &AroundScript(), &RangeScript(), &RateScript()})
        if (Text(connection->Run({"SCRIPT", "LOAD", script->Text}).get()) != script->Sha)
            throw StoreError("redis: a script loaded under an unexpected SHA-1");
    const auto layout = Text(connection->Run({"GET", LAYOUT}).get());
    const int version = layout.empty() ? 0 : std::atoi(layout.c_str());
    if (version < CURRENT_LAYOUT) {
        if (version < 2)
            FillProfileHashes(*connection);
        RekeyNames(*connection);
        connection->Run({"SET", LAYOUT, std::to_string(CURRENT_LAYOUT)});
    }
    Release(std::move(connection));
}

void RedisStore::ReadAccounts(Connection& c, const std::vector<std::string>& fields,
                              const std::function<void(const std::vector<AccountFields>&)>& page) {
    std::string cursor = "0";
    do {
        const auto scanned =
            c.Run({"SCAN", cursor, "MATCH", std::string(PREFIX_ACCOUNT) + "*", "COUNT", "1000"});
        if (scanned->type != REDIS_REPLY_ARRAY || scanned->elements != 2)
            throw StoreError("redis: unexpected reply to SCAN");
        cursor = Text(scanned->element[0]);
        const auto* keys = scanned->element[1];
        for (std::size_t i = 0; i < keys->elements; ++i) {
            std::vector<std::string> command = {"HMGET", Text(keys->element[i])};
            command.insert(command.end(), fields.begin(), fields.end());
            c.Append(command);
        }
        std::vector<AccountFields> accounts;
        for (std::size_t i = 0; i < keys->elements; ++i) {
            const auto reply = c.Next();
            AccountFields account{Text(keys->element[i]).substr(std::string_view(PREFIX_ACCOUNT).size()), {}};
            for (std::size_t k = 0; k < fields.size(); ++k)
                account.Values.push_back(Text(Element(reply.get(), k)));
            accounts.push_back(std::move(account));
        }
        page(accounts);
    } while (cursor != "0");
}

void RedisStore::FillProfileHashes(Connection& c) {
    // Data from before the profile hashes: copy every account's name and avatar into them, a batch of
    // accounts at a time. Running twice (two processes starting together) writes the same values.
    ReadAccounts(c, {"name", "avatar"}, [&](const std::vector<AccountFields>& accounts) {
        std::size_t writes = 0;
        for (const auto& [id, values] : accounts) {
            if (!values[0].empty()) {
                c.Append({"HSET", NAMES, id, values[0]});
                ++writes;
            }
            if (!values[1].empty()) {
                c.Append({"HSET", AVATARS, id, values[1]});
                ++writes;
            }
        }
        for (std::size_t i = 0; i < writes; ++i)
            c.Next();
    });
}

void RedisStore::RekeyNames(Connection& c) {
    ReadAccounts(c, {"name", "namekey"}, [&](const std::vector<AccountFields>& accounts) {
        for (const auto& [id, values] : accounts) {
            if (values[0].empty())
                continue;
            const auto key = DisplayNames::Fold(values[0]);
            c.Eval(RekeyNameScript(),
                   {"EVALSHA", RekeyNameScript().Sha, "3", PREFIX_NAME + key, PREFIX_NAME + values[1],
                    PREFIX_ACCOUNT + id, id, key, PREFIX_NAME_SHARERS, PREFIX_ACCOUNT});
        }
    });
}

RedisStore::~RedisStore() = default;

RedisStore::Lease RedisStore::Acquire() {
    {
        std::lock_guard lock(_poolMutex);
        if (!_idle.empty()) {
            auto connection = std::move(_idle.back());
            _idle.pop_back();
            return Lease(*this, std::move(connection), true);
        }
    }
    return Lease(*this, std::make_unique<Connection>(_host, _port), false);
}

template <typename F> auto RedisStore::Again(F&& call) {
    {
        auto lease = Acquire();
        if (!lease.Pooled())
            return call(*lease);
        try {
            return call(*lease);
        } catch (const ConnectionLost& lost) {
            // A connection that broke while it waited in the pool: Redis went away and came back
            // (or dropped idle clients), and the others of the pool date from the same Redis. A call
            // that timed out is not sent again: Redis may still carry it out.
            if (lost.TimedOut)
                throw;
            std::lock_guard lock(_poolMutex);
            _idle.clear();
        }
    }
    auto fresh = Lease(*this, std::make_unique<Connection>(_host, _port), false);
    return call(*fresh);
}

void RedisStore::Release(std::unique_ptr<Connection> connection) {
    std::lock_guard lock(_poolMutex);
    _idle.push_back(std::move(connection));
}

StoreHealth RedisStore::Probe(std::int64_t nowMs) {
    StoreHealth health;
    try {
        Again([&](Connection& c) { c.Run({"PING"}); });
        health.Answers = true;
        Again([&](Connection& c) { c.Run({"SET", PROBE, std::to_string(nowMs), "PX", "60000"}); });
        health.TakesWrites = true;
    } catch (const std::exception& error) {
        health.Problem = error.what();
    }
    return health;
}

std::int64_t RedisStore::TakeRateToken(const std::string& key, const RateRule& rule, std::int64_t nowMs) {
    if (rule.IntervalMs <= 0)
        return 0;
    // Sent again only on a connection that broke while it waited in the pool, which Redis had closed
    // before the first copy went out: at worst a call takes two of its tokens, where failing it would
    // fail the call it limits.
    return Again([&](Connection& c) {
        return c
            .Eval(RateScript(), {"EVALSHA", RateScript().Sha, "1", PREFIX_RATE + key, std::to_string(nowMs),
                                 std::to_string(rule.IntervalMs), std::to_string(std::max(1, rule.Burst))})
            ->integer;
    });
}

std::string RedisStore::Describe() const {
    return fmt::format("redis://{}:{}", _host, _port);
}

LoginResult RedisStore::Login(const std::string& customId, const std::string& newPlayFabId,
                              bool createAccount, std::int64_t nowMs) {
    return Again([&](Connection& c) {
        const auto customKey = PREFIX_CUSTOM_ID + customId;
        const auto now = std::to_string(nowMs);
        LoginResult result;
        auto existing = c.Run({"GET", customKey});
        if (IsNil(existing.get()) && createAccount) {
            // SET NX decides between two processes creating the same account at once.
            auto created = c.Run({"SET", customKey, newPlayFabId, "NX"});
            if (!IsNil(created.get())) {
                c.Run({"HSET", PREFIX_ACCOUNT + newPlayFabId, "cid", customId, "created", now, "last", now});
                result.Found = result.NewlyCreated = true;
                result.PlayFabId = newPlayFabId;
                return result;
            }
            existing = c.Run({"GET", customKey});
        }
        if (IsNil(existing.get()))
            return result;
        result.Found = true;
        result.PlayFabId = Text(existing.get());
        const auto accountKey = PREFIX_ACCOUNT + result.PlayFabId;
        c.Append({"HGET", accountKey, "last"});
        c.Append({"HSET", accountKey, "last", now});
        const auto last = c.Next();
        c.Next();
        if (!IsNil(last.get()))
            result.PreviousLoginMs = std::stoll(Text(last.get()));
        return result;
    });
}

bool RedisStore::AccountExists(const std::string& playFabId) {
    return Again([&](Connection& c) { return c.Run({"EXISTS", PREFIX_ACCOUNT + playFabId})->integer == 1; });
}

void RedisStore::SaveTicket(const std::string& ticketDigest, const std::string& playFabId,
                            std::int64_t expiresMs) {
    Again([&](Connection& c) {
        // The expiry rides along with the owner, so the service's clock decides; Redis's own expiry only
        // clears the key away, an hour after a ticket's lifetime.
        c.Run({"SET", PREFIX_TICKET + ticketDigest, fmt::format("{} {}", playFabId, expiresMs), "PX",
               std::to_string(SessionTickets::LIFETIME_MS + 3'600'000)});
    });
}

std::optional<TicketRecord> RedisStore::FindTicket(const std::string& ticketDigest, std::int64_t nowMs) {
    return Again([&](Connection& c) -> std::optional<TicketRecord> {
        const auto value = Text(c.Run({"GET", PREFIX_TICKET + ticketDigest}).get());
        const auto space = value.find(' ');
        if (space == std::string::npos)
            return std::nullopt;
        const auto expires = std::stoll(value.substr(space + 1));
        if (expires <= nowMs)
            return std::nullopt;
        return TicketRecord{value.substr(0, space), expires};
    });
}

bool RedisStore::SetDisplayName(const std::string& playFabId, const std::string& displayName,
                                const std::string& nameKey) {
    return Again([&](Connection& c) {
        return c.Eval(SetNameScript(),
                      {"EVALSHA", SetNameScript().Sha, "3", PREFIX_NAME + nameKey, PREFIX_ACCOUNT + playFabId,
                       NAMES, playFabId, displayName, nameKey, PREFIX_NAME, PREFIX_NAME_SHARERS})
                   ->integer == 1;
    });
}

bool RedisStore::IsNameTaken(const std::string& nameKey) {
    return Again([&](Connection& c) { return c.Run({"EXISTS", PREFIX_NAME + nameKey})->integer == 1; });
}

void RedisStore::SetAvatarUrl(const std::string& playFabId, const std::string& avatarUrl) {
    Again([&](Connection& c) {
        c.Append({"MULTI"});
        c.Append({"HSET", PREFIX_ACCOUNT + playFabId, "avatar", avatarUrl});
        c.Append({"HSET", AVATARS, playFabId, avatarUrl});
        c.Append({"EXEC"});
        for (int i = 0; i < 4; ++i)
            c.Next();
    });
}

std::vector<std::string> RedisStore::AddToBoardsCommand(const std::string& playFabId,
                                                        const std::vector<BoardIncrement>& increments,
                                                        std::int64_t nowMs) {
    std::vector<std::string> args = {"EVALSHA", AddScript().Sha, std::to_string(increments.size())};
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
    c->Eval(AddScript(), AddToBoardsCommand(playFabId, increments, nowMs));
}

bool RedisStore::AddMatchToBoards(const std::string& playFabId, const std::string& matchId,
                                  const std::vector<BoardIncrement>& increments, std::int64_t nowMs) {
    auto args = AddToBoardsCommand(playFabId, increments, nowMs);
    args[1] = AddMatchScript().Sha;
    args[2] = std::to_string(increments.size() + 1);
    // The match's key follows the boards' keys; the time and the lifetime follow the boards' arguments.
    args.insert(args.begin() + 3 + static_cast<std::ptrdiff_t>(increments.size()),
                PREFIX_MATCH + playFabId + ":" + matchId);
    args.push_back(std::to_string(nowMs));
    args.push_back(std::to_string(COUNTED_MATCH_LIFETIME_MS));
    // Safe to send again: a copy that Redis did carry out makes the next one count nothing.
    return Again([&](Connection& c) { return c.Eval(AddMatchScript(), args)->integer == 1; });
}

namespace {
// Rows as the scripts return them: ids and scores in turn, then the names and avatars in row order.
void ReadRows(const redisReply* rows, const redisReply* names, const redisReply* avatars, std::int64_t start,
              std::vector<BoardEntry>& out) {
    if (!rows || rows->type != REDIS_REPLY_ARRAY)
        return;
    const auto at = [](const redisReply* list, std::size_t i) {
        return list && list->type == REDIS_REPLY_ARRAY && i < list->elements ? Text(list->element[i])
                                                                             : std::string();
    };
    for (std::size_t i = 0; i + 1 < rows->elements; i += 2)
        out.push_back({Text(rows->element[i]), ValueOfScore(Text(rows->element[i + 1])),
                       start + static_cast<std::int64_t>(i / 2), at(names, i / 2), at(avatars, i / 2)});
}

} // namespace

std::vector<BoardEntry> RedisStore::BoardRange(const std::string& boardKey, std::int64_t start, int count) {
    return Again([&](Connection& c) {
        std::vector<BoardEntry> entries;
        const auto reply =
            c.Eval(RangeScript(), {"EVALSHA", RangeScript().Sha, "3", PREFIX_BOARD + boardKey, NAMES, AVATARS,
                                   std::to_string(start), std::to_string(start + count - 1)});
        ReadRows(Element(reply.get(), 0), Element(reply.get(), 1), Element(reply.get(), 2), start, entries);
        return entries;
    });
}

std::vector<std::string> RedisStore::AroundPlayerCommand(const std::string& boardKey,
                                                         const std::string& playFabId, int count) {
    return {"EVALSHA", AroundScript().Sha,   "3", PREFIX_BOARD + boardKey, NAMES, AVATARS,
            playFabId, std::to_string(count)};
}

BoardWindow RedisStore::AroundPlayer(const std::string& boardKey, const std::string& playFabId, int count) {
    return Again([&](Connection& c) {
        const auto reply = c.Eval(AroundScript(), AroundPlayerCommand(boardKey, playFabId, count));
        if (reply->type != REDIS_REPLY_ARRAY || reply->elements != 7)
            throw StoreError("redis: unexpected reply to the window script");
        BoardWindow window;
        window.Size = reply->element[0]->integer;
        const auto rank = reply->element[1]->integer;
        ReadRows(reply->element[3], reply->element[4], reply->element[5], reply->element[2]->integer,
                 window.Entries);
        if (rank >= 0) {
            window.PlayerPosition = rank;
        } else {
            const auto* own = reply->element[6];
            window.Entries.push_back(
                {playFabId, 0, window.Size, Text(Element(own, 0)), Text(Element(own, 1))});
        }
        return window;
    });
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
            c->Append({"HSET", NAMES, player.PlayFabId, player.DisplayName});
            sent += 4;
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
