// edgewise-backend: the online service on its own, for many players.
#include "backend/HttpServer.h"
#include "backend/Store.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fmt/format.h>
#include <pthread.h>
#include <sys/resource.h>
#include <systemd/sd-daemon.h>
#include <thread>

namespace {

bool SplitHostPort(const std::string& text, std::string& host, int& port) {
    const auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size())
        return false;
    host = text.substr(0, colon);
    try {
        std::size_t used = 0;
        port = std::stoi(text.substr(colon + 1), &used);
        return used == text.size() - colon - 1 && port >= 0 && port <= 65535;
    } catch (const std::exception&) {
        return false;
    }
}

// Every connection is a file: the usual soft limit of 1024 would refuse clients long before
// --max-connections does.
void RaiseOpenFileLimit(unsigned connections) {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return;
    const rlim_t wanted = std::min<rlim_t>(limit.rlim_max, static_cast<rlim_t>(connections) + 256);
    if (limit.rlim_cur < wanted) {
        limit.rlim_cur = wanted;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Edgewise online service: accounts, display names, leaderboards, server time"};
    std::string listen = "127.0.0.1:8080";
    std::string storeSpec = "sqlite:edgewise-backend.sqlite";
    // The title the game's own settings name (backend_title_id in config/edgewise.json).
    std::string titleId = "EDGEWISE";
    backend::ServerOptions options;
    std::string rateLimits = "on";
    app.add_option("--listen", listen, "HOST:PORT to serve on; port 0 picks a free one")
        ->capture_default_str();
    app.add_option("--store", storeSpec, "sqlite:FILE or redis://HOST:PORT")->capture_default_str();
    // Every option below can also be a line of the settings file (`store = "redis://..."`); an option
    // on the command line wins over the file. A line the service does not know stops it: a typo in a
    // host's settings would otherwise pass unseen.
    app.set_config("--config", "", "settings file: one `name = value` line per option below, `#` comments");
    app.allow_config_extras(CLI::config_extras_mode::error);
    app.add_option("--title-id", titleId, "title id that logins must name")->capture_default_str();
    app.add_option("--threads", options.Threads, "worker threads that run the calls")
        ->capture_default_str()
        ->check(CLI::Range(1, 4096));
    app.add_option("--rate-limits", rateLimits,
                   "on: ranked reports per account and logins per address are limited (429); off: not, "
                   "for load measurements and a service behind a proxy that limits them")
        ->capture_default_str()
        ->check(CLI::IsMember({"on", "off"}));
    app.add_option("--network-threads", options.NetworkThreads, "threads that read and write the sockets")
        ->capture_default_str()
        ->check(CLI::Range(1, 256));
    app.add_option("--max-connections", options.MaxConnections, "open connections at most")
        ->capture_default_str()
        ->check(CLI::Range(1u, 1'000'000u));
    app.add_option("--max-connections-per-address", options.MaxConnectionsPerAddress,
                   "open connections from one client address at most; 0: no limit (behind a balancer)")
        ->capture_default_str();
    CLI11_PARSE(app, argc, argv);

    std::string host;
    int port = 0;
    if (!SplitHostPort(listen, host, port)) {
        std::fprintf(stderr, "edgewise-backend: --listen wants HOST:PORT, not '%s'\n", listen.c_str());
        return 2;
    }

    // SIGTERM and SIGINT go to one thread that stops the server; every other thread blocks them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    std::unique_ptr<backend::HttpServer> server;
    try {
        std::shared_ptr<backend::Store> store = backend::OpenStore(storeSpec);
        // A store that cannot be written would fail every login: refused here, with the reason.
        const auto health = store->Probe(backend::Clock::System()->NowMs());
        if (!health.Healthy()) {
            std::fprintf(stderr, "edgewise-backend: cannot start: the store takes no writes: %s\n",
                         health.Problem.c_str());
            return 2;
        }
        if (rateLimits == "off")
            options.Limits = backend::RateLimits::None();
        options.Host = host;
        options.Port = port;
        options.TitleId = titleId;
        RaiseOpenFileLimit(options.MaxConnections);
        const auto described = store->Describe();
        server = std::make_unique<backend::HttpServer>(std::move(store), options);
        std::printf("edgewise-backend: listening on %s:%d, store %s, title %s\n", host.c_str(),
                    server->Port(), described.c_str(), titleId.c_str());
        std::fflush(stdout);
        // Under systemd (Type=notify) the unit counts as started only now that the port takes
        // connections; elsewhere NOTIFY_SOCKET is unset and this does nothing.
        sd_notifyf(0, "READY=1\nSTATUS=listening on %s:%d", host.c_str(), server->Port());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "edgewise-backend: cannot start: %s\n", error.what());
        return 2;
    }

    std::thread stopper([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        sd_notify(0, "STOPPING=1");
        server->Stop();
    });
    const bool ok = server->Run();
    if (ok) {
        stopper.join();
    } else {
        // The stopper still waits for a signal: send it one, so it can be joined.
        pthread_kill(stopper.native_handle(), SIGTERM);
        stopper.join();
        std::fprintf(stderr, "edgewise-backend: error: the listening socket failed\n");
        return 1;
    }
    std::printf("edgewise-backend: stopped\n");
    return 0;
}
