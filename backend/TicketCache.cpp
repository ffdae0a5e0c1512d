/*
 * Spreads the records over shards by the hash of the digest, each under its own mutex, so calls on
 * different shards do not wait for each other. Find erases an expired record when it meets one.
 */
#include "backend/TicketCache.h"

#include <functional>

namespace backend {

TicketCache::Shard& TicketCache::ShardOf(const std::string& digest) {
    return _shards[std::hash<std::string>{}(digest) % SHARDS];
}

std::optional<std::string> TicketCache::Find(const std::string& digest, std::int64_t nowMs) {
    auto& shard = ShardOf(digest);
    std::lock_guard lock(shard.Mutex);
    const auto it = shard.Records.find(digest);
    if (it == shard.Records.end())
        return std::nullopt;
    if (it->second.ExpiresMs <= nowMs) {
        shard.Records.erase(it);
        return std::nullopt;
    }
    return it->second.PlayFabId;
}

void TicketCache::Remember(const std::string& digest, const TicketRecord& record) {
    auto& shard = ShardOf(digest);
    std::lock_guard lock(shard.Mutex);
    // Replacing a digest already held does not grow the map, so a full shard is kept then.
    if (shard.Records.size() >= SHARD_CAPACITY && !shard.Records.count(digest))
        shard.Records.clear();
    shard.Records.insert_or_assign(digest, record);
}

} // namespace backend
