#pragma once
// The client API over HTTP/1.1: POST /Client/<Operation> with a JSON body, GET /health. A few threads
// wait on every socket at once (epoll) and a pool of workers runs the calls, so a connection that is
// idle, or slow to send its request, holds no thread. What a stranger can send is bounded: body size
// (counted as it arrives, chunked or not), JSON nesting, the time a request may take to arrive, and
// connections per address.
#include "backend/ClientApi.h"
#include "backend/Clock.h"
#include "backend/ConnectionDeadlines.h"
#include "backend/HealthWatch.h"
#include "backend/Store.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

struct MHD_Daemon;
struct MHD_Connection;

namespace backend {

class WorkerPool;

struct ServerOptions {
    std::string Host = "127.0.0.1";
    int Port = 0; // 0: any free port
    std::string TitleId = "EDGEWISE";
    // Workers that run the calls; a connection holds one only while its call runs.
    int Threads = 64;
    // Threads that read and write the sockets.
    int NetworkThreads = 4;
    std::size_t MaxBodyBytes = 64 * 1024;
    // Objects and arrays inside each other; a real call nests three deep.
    int MaxJsonDepth = 32;
    // An idle keep-alive connection is closed after this long without a new request.
    int KeepAliveSeconds = 5;
    // From a request's first line to the end of its headers, and from there to the end of its body.
    int HeaderSeconds = 5;
    int BodySeconds = 10;
    unsigned MaxConnections = 10'000;
    // Open connections from one address; 0 for no limit (behind a balancer every client shares its
    // address).
    unsigned MaxConnectionsPerAddress = 128;
    RateLimits Limits;
    // How often the store is probed for /health.
    int HealthProbeMs = HealthWatch::DEFAULT_INTERVAL_MS;
    // The default names' digits follow this seed (the game's embedded service under --seed).
    std::optional<std::uint64_t> NameSeed = std::nullopt;
};

class HttpServer {
public:
    using LogSink = std::function<void(const std::string&)>;

    // Listens and serves at once, so the port is known on return. Throws std::runtime_error when it
    // cannot.
    HttpServer(std::shared_ptr<Store> store, ServerOptions options,
               std::shared_ptr<Clock> clock = Clock::System(), LogSink log = nullptr);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    int Port() const { return _port; }
    const std::string& Host() const { return _options.Host; }
    // Blocks until Stop; true once stopped.
    bool Run();
    // From any thread but a call's own: answers the calls under way, closes every connection, and
    // makes Run return.
    void Stop();
    // Serves a connection opened by someone in this process (one end of a socketpair), as though it
    // had come from `address`: the server owns the socket from here on, also when this fails. Lets a
    // driver in the same process send requests without a trip through TCP.
    bool Adopt(int socket, const std::string& address = "127.0.0.1");

    struct Request;

private:
    // The library's callbacks, which reach the members below.
    friend struct HttpCallbacks;

    // The answer to a request whose headers have just arrived, when it is refused before its body.
    bool Screen(MHD_Connection* connection, const char* url, const char* method, Request& request);
    bool AnswerHealth(MHD_Connection* connection);
    // On a worker: the call's answer into the request.
    void Serve(Request& request);

    ServerOptions _options;
    std::shared_ptr<Store> _store;
    std::unique_ptr<ClientApi> _api;
    LogSink _log;
    std::unique_ptr<HealthWatch> _health;
    int _port = 0;
    ConnectionDeadlines _deadlines;
    std::unique_ptr<WorkerPool> _workers;
    MHD_Daemon* _daemon = nullptr;

    // Calls handed to the workers and not yet given back, so that a stop waits for them.
    std::mutex _mutex;
    std::condition_variable _changed;
    int _inFlight = 0;
    // Calls taken whose requests have not ended yet: their answers may still be on their way out.
    int _unanswered = 0;
    bool _stopping = false;
    bool _stopped = false;
};

} // namespace backend
