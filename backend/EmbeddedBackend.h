#pragma once
// The service inside another program: a SQLite store in one file, served on a free loopback port by
// the server's own threads. The game talks to it over HTTP exactly as to a remote service.
#include "backend/Clock.h"
#include "backend/HttpServer.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace backend {

class EmbeddedBackend {
public:
    struct Options {
        std::string DatabasePath; // created when missing
        std::string TitleId = "EDGEWISE";
        int Threads = 4;
        std::shared_ptr<Clock> ServiceClock = Clock::System();
        HttpServer::LogSink Log; // default: standard error
        // It serves the one program it runs in, on loopback: by default there is no one to hold back.
        RateLimits Limits = RateLimits::None();
        // The default names' digits follow this seed, so that a seeded run of the game repeats.
        std::optional<std::uint64_t> NameSeed = std::nullopt;
    };

    // Opens the store and starts serving; returns once requests are accepted. Throws
    // std::runtime_error when the store cannot be opened or no port can be bound.
    explicit EmbeddedBackend(Options options);
    ~EmbeddedBackend();
    EmbeddedBackend(const EmbeddedBackend&) = delete;
    EmbeddedBackend& operator=(const EmbeddedBackend&) = delete;

    int Port() const { return _server->Port(); }
    // "http://127.0.0.1:PORT", the base of every request.
    std::string BaseUrl() const;
    // Stops serving; also done by the destructor.
    void Stop();

private:
    std::unique_ptr<HttpServer> _server;
};

} // namespace backend
