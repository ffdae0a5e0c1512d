#pragma once
// Tickets this process has already looked up. A ticket never changes owner and is valid until its
// expiry, so what the store said of it holds until then; remembering it saves a trip to the store on
// every call. Only digests are kept, never tickets. A miss simply asks the store, so a ticket issued by
// another process works here as before: the cache holds nothing another process needs.
#include "backend/Store.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace backend {

class TicketCache {
public:
    static constexpr std::size_t SHARDS = 16;
    // Per shard; a full shard starts again empty, which bounds the memory at a few tens of MB.
    static constexpr std::size_t SHARD_CAPACITY = 16384;

    // The owner while the ticket is valid at `nowMs`; nullopt when unknown here or expired.
    std::optional<std::string> Find(const std::string& digest, std::int64_t nowMs);
    void Remember(const std::string& digest, const TicketRecord& record);

private:
    struct Shard {
        std::mutex Mutex;
        std::unordered_map<std::string, TicketRecord> Records;
    };
    Shard& ShardOf(const std::string& digest);

    std::array<Shard, SHARDS> _shards;
};

} // namespace backend
