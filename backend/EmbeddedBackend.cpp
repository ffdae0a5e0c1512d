#include "backend/EmbeddedBackend.h"

#include "backend/SqliteStore.h"

namespace backend {

EmbeddedBackend::EmbeddedBackend(Options options) {
    ServerOptions serverOptions;
    serverOptions.Host = "127.0.0.1";
    serverOptions.Port = 0;
    serverOptions.TitleId = options.TitleId;
    serverOptions.Threads = options.Threads;
    serverOptions.Limits = options.Limits;
    serverOptions.NameSeed = options.NameSeed;
    // The game asks /health every two seconds and gets the last probe's answer; a probe writes a row
    // to the player's own disk, so not every second.
    serverOptions.HealthProbeMs = 10'000;
    // One game talks to it: one thread on the sockets is plenty.
    serverOptions.NetworkThreads = 1;
    _server = std::make_unique<HttpServer>(std::make_shared<SqliteStore>(options.DatabasePath), serverOptions,
                                           options.ServiceClock, options.Log);
}

EmbeddedBackend::~EmbeddedBackend() {
    Stop();
}

std::string EmbeddedBackend::BaseUrl() const {
    return "http://127.0.0.1:" + std::to_string(Port());
}

void EmbeddedBackend::Stop() {
    _server->Stop();
}

} // namespace backend
