#pragma once
// The network between the game and the real service, at the edge of a test: a loopback relay that
// passes every request on to the service and its answer back, except that the answers to chosen paths
// ("/health", "/Client/LoginWithCustomID") are held until the test lets them through, as a slow or
// stalled link would hold them, or lost on their way back after the service has acted on the request,
// as a link that drops in the middle of a call loses them; and the answers to chosen paths can be
// changed on their way back, as a failing service or a broken proxy would change them.
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace game::testing {

class SlowLink {
public:
    // `serviceBaseUrl`: "http://127.0.0.1:PORT" of the real service.
    explicit SlowLink(const std::string& serviceBaseUrl);
    ~SlowLink();
    SlowLink(const SlowLink&) = delete;
    SlowLink& operator=(const SlowLink&) = delete;

    // Where the game is pointed instead of the service.
    std::string BaseUrl() const;
    // Answers to `path` wait from now on, until Release.
    void Hold(const std::string& path);
    void Release(const std::string& path);
    // From now on the service gets the requests to `path` but the game gets 502 instead of the
    // answers, until KeepAnswers.
    void LoseAnswers(const std::string& path);
    void KeepAnswers(const std::string& path);
    // From now on the service's answer to `path` (its status and body) goes through `change` before it
    // reaches the game; an empty function lets the answers through as they are again.
    using Change = std::function<void(int& status, std::string& body)>;
    void Rewrite(const std::string& path, Change change);
    // Requests to `path` waiting now, and all that arrived so far.
    int Waiting(const std::string& path) const;
    int Arrived(const std::string& path) const;

private:
    struct Relay;
    void Pass(const std::string& path, Relay& relay);

    std::string _serviceHost;
    int _servicePort = 0;
    std::unique_ptr<httplib::Server> _server;
    int _port = 0;
    std::thread _thread;
    mutable std::mutex _mutex;
    std::condition_variable _released;
    std::set<std::string> _held;
    std::set<std::string> _losing;
    std::map<std::string, Change> _rewrites;
    std::map<std::string, int> _waiting;
    std::map<std::string, int> _arrived;
    bool _stopping = false;
};

} // namespace game::testing
