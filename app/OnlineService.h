#pragma once
// Where the game's online client talks to. With backend_url "embedded" (the default) the program runs
// the service itself, on a loopback port of its own thread, with its database in the user data folder;
// "offline" starts no service and points the client nowhere, so that the game stays offline (scripts
// that must not depend on a network); any other value is the base address of a remote service. Either
// way the client speaks HTTP to it.
// The embedded service tells the time by the game's clock (GameServiceClock), and a seeded run (--seed)
// seeds the default names it hands out, so that the run repeats.
// A service that cannot start is logged and leaves the game offline (the connection monitor says so);
// the game itself still runs.
#include "game/core/Config.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace backend {
class EmbeddedBackend;
}

namespace game {

class OnlineService {
public:
    static constexpr const char* EMBEDDED = "embedded";
    static constexpr const char* OFFLINE = "offline";
    static constexpr const char* DATABASE_FILE = "edgewise-service.sqlite";

    // Starts the embedded service when the settings ask for it, and points the client at the service.
    explicit OnlineService(const Config& config, std::optional<std::uint64_t> seed = std::nullopt);
    ~OnlineService();
    OnlineService(const OnlineService&) = delete;
    OnlineService& operator=(const OnlineService&) = delete;

    // The base of every request ("http://127.0.0.1:PORT" when embedded).
    const std::string& BaseUrl() const { return _baseUrl; }
    bool IsEmbedded() const { return _embedded != nullptr; }

private:
    std::unique_ptr<backend::EmbeddedBackend> _embedded;
    std::string _baseUrl;
};

} // namespace game
