/*
 * Places a window on a board and turns a store's spec into an open Store, choosing the backend by
 * prefix alone.
 */
#include "backend/Store.h"

#include "backend/RedisStore.h"
#include "backend/SqliteStore.h"

#include <algorithm>
#include <stdexcept>

namespace backend {

std::int64_t WindowStart(std::int64_t size, std::int64_t position, int count) {
    // An even count leaves the extra entry below the player: count 4 at position 10 starts at 9
    // and ends at 12.
    const std::int64_t start = position - (count - 1) / 2;
    // The outer max must come last: size 3 with count 5 gives -2, lifted to 0.
    return std::max<std::int64_t>(0, std::min(start, size - count));
}

std::unique_ptr<Store> OpenStore(const std::string& spec) {
    if (spec.rfind("sqlite:", 0) == 0 && spec.size() > 7)
        return std::make_unique<SqliteStore>(spec.substr(7));
    if (spec.rfind("redis://", 0) == 0) {
        const auto address = spec.substr(8);
        const auto colon = address.rfind(':');
        int port = 6379;
        std::string host = address;
        if (colon != std::string::npos) {
            host = address.substr(0, colon);
            try {
                std::size_t used = 0;
                port = std::stoi(address.substr(colon + 1), &used);
                // stoi stops at the first character that is no digit, so `used` must cover all the
                // text after the colon, or "6379x" would pass as 6379.
                if (used != address.size() - colon - 1 || port <= 0 || port > 65535)
                    throw std::invalid_argument("port");
            } catch (const std::exception&) {
                throw std::runtime_error("bad port in store '" + spec + "'");
            }
        }
        if (host.empty())
            throw std::runtime_error("no host in store '" + spec + "'");
        return std::make_unique<RedisStore>(host, port);
    }
    throw std::runtime_error("unknown store '" + spec + "': use sqlite:FILE or redis://HOST:PORT");
}

} // namespace backend
