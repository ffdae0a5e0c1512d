#pragma once
// The client API over HTTP/1.1: POST /Client/<Operation> with a JSON body, GET /health. Keep-alive and
// TCP_NODELAY are on, so one connection carries request after request without waiting on Nagle.
#include "backend/ClientApi.h"
#include "backend/Clock.h"
#include "backend/HealthWatch.h"
#include "backend/Store.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>

namespace httplib {
class Server;
}

namespace backend {

struct ServerOptions {
    std::string Host = "127.0.0.1";
    int Port = 0; // 0: any free port
    std::string TitleId = "EDGEWISE";
    // Worker threads; each open connection holds one while it is being served.
    int Threads = 64;
    std::size_t MaxBodyBytes = 64 * 1024;
    // How long an idle keep-alive connection is held open. Stop waits for idle connections to close,
    // so this is also the longest a stop takes while clients keep connections open.
    int KeepAliveSeconds = 5;
    RateLimits Limits;
    // How often the store is probed for /health.
    int HealthProbeMs = HealthWatch::DEFAULT_INTERVAL_MS;
};

class HttpServer {
public:
    using LogSink = std::function<void(const std::string&)>;

    // Binds at once, so the port is known before Run. Throws std::runtime_error when it cannot bind.
    HttpServer(std::shared_ptr<Store> store, ServerOptions options,
               std::shared_ptr<Clock> clock = Clock::System(), LogSink log = nullptr);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    int Port() const { return _port; }
    const std::string& Host() const { return _options.Host; }
    // Serves until Stop; returns false when the listening socket failed.
    bool Run();
    // From any thread; Run returns soon after.
    void Stop();

private:
    void Install();

    ServerOptions _options;
    std::shared_ptr<Store> _store;
    std::unique_ptr<ClientApi> _api;
    std::unique_ptr<HealthWatch> _health;
    std::unique_ptr<httplib::Server> _server;
    LogSink _log;
    int _port = 0;
    std::atomic<bool> _inRun{false};
    std::atomic<bool> _stopping{false};
};

} // namespace backend
