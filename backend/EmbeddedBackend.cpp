#include "backend/EmbeddedBackend.h"

#include "backend/SqliteStore.h"

#include <chrono>
#include <httplib.h>

namespace backend {

EmbeddedBackend::EmbeddedBackend(Options options) {
    ServerOptions serverOptions;
    serverOptions.Host = "127.0.0.1";
    serverOptions.Port = 0;
    serverOptions.TitleId = options.TitleId;
    serverOptions.Threads = options.Threads;
    // The game may still hold a connection when it quits: keep the wait for it short.
    serverOptions.KeepAliveSeconds = 1;
    serverOptions.Limits = options.Limits;
    // The game asks /health every two seconds and gets the last probe's answer; a probe writes a row
    // to the player's own disk, so not every second.
    serverOptions.HealthProbeMs = 10'000;
    _server = std::make_unique<HttpServer>(std::make_shared<SqliteStore>(options.DatabasePath), serverOptions,
                                           options.ServiceClock, options.Log);
    _thread = std::thread([server = _server.get()] { server->Run(); });
    // The socket is bound already, so connections queue from here on; wait until they are served, so
    // the first request of the caller never races the thread's start.
    httplib::Client probe("127.0.0.1", Port());
    probe.set_connection_timeout(std::chrono::milliseconds(200));
    for (int attempt = 0; attempt < 500 && !probe.Get("/health"); ++attempt)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

EmbeddedBackend::~EmbeddedBackend() {
    Stop();
}

std::string EmbeddedBackend::BaseUrl() const {
    return "http://127.0.0.1:" + std::to_string(Port());
}

void EmbeddedBackend::Stop() {
    if (!_thread.joinable())
        return;
    _server->Stop();
    _thread.join();
}

} // namespace backend
