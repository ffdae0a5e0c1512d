/*
 * Runs an HTTP server on a loopback port, on its own thread, and repeats each GET or POST to the
 * service through a fresh client. A request is counted, waits while its path is held, goes to the
 * service, and its answer is then dropped, changed or passed back. The test thread steers this by
 * editing path sets and maps that the server's handlers read, so both sides take the same mutex.
 */
#include "tests/online/SlowLink.h"

#include <httplib.h>
#include <stdexcept>

namespace game::testing {

struct SlowLink::Relay {
    const httplib::Request& request;
    httplib::Response& response;
};

SlowLink::SlowLink(const std::string& serviceBaseUrl) : _server(std::make_unique<httplib::Server>()) {
    const std::string scheme = "http://";
    const auto colon = serviceBaseUrl.rfind(':');
    if (!serviceBaseUrl.starts_with(scheme) || colon == std::string::npos || colon < scheme.size())
        throw std::invalid_argument("not a loopback service address: " + serviceBaseUrl);
    _serviceHost = serviceBaseUrl.substr(scheme.size(), colon - scheme.size());
    _servicePort = std::stoi(serviceBaseUrl.substr(colon + 1));

    _server->set_tcp_nodelay(true);
    // Short, so that the game's idle connections do not hold the relay's stop.
    _server->set_keep_alive_timeout(1);
    auto handler = [this](const httplib::Request& request, httplib::Response& response) {
        Relay relay{request, response};
        Pass(request.path, relay);
    };
    _server->Get(".*", handler);
    _server->Post(".*", handler);
    // Binding here rather than on the thread makes the port known to BaseUrl before the
    // constructor returns.
    _port = _server->bind_to_any_port("127.0.0.1");
    if (_port <= 0)
        throw std::runtime_error("the relay found no loopback port");
    _thread = std::thread([this] { _server->listen_after_bind(); });
}

// Held handlers must be woken before the join, because the listening thread ends only after its
// handlers have finished.
SlowLink::~SlowLink() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _released.notify_all();
    _server->stop();
    if (_thread.joinable())
        _thread.join();
}

std::string SlowLink::BaseUrl() const {
    return "http://127.0.0.1:" + std::to_string(_port);
}

void SlowLink::Hold(const std::string& path) {
    std::lock_guard lock(_mutex);
    _held.insert(path);
}

void SlowLink::Release(const std::string& path) {
    {
        std::lock_guard lock(_mutex);
        _held.erase(path);
    }
    _released.notify_all();
}

void SlowLink::LoseAnswers(const std::string& path) {
    std::lock_guard lock(_mutex);
    _losing.insert(path);
}

void SlowLink::KeepAnswers(const std::string& path) {
    std::lock_guard lock(_mutex);
    _losing.erase(path);
}

void SlowLink::Rewrite(const std::string& path, Change change) {
    std::lock_guard lock(_mutex);
    if (change)
        _rewrites[path] = std::move(change);
    else
        _rewrites.erase(path);
}

int SlowLink::Waiting(const std::string& path) const {
    std::lock_guard lock(_mutex);
    auto found = _waiting.find(path);
    return found == _waiting.end() ? 0 : found->second;
}

// Counted on arrival, so requests still held or later answered with 502 are included.
int SlowLink::Arrived(const std::string& path) const {
    std::lock_guard lock(_mutex);
    auto found = _arrived.find(path);
    return found == _arrived.end() ? 0 : found->second;
}

void SlowLink::Pass(const std::string& path, Relay& relay) {
    {
        std::unique_lock lock(_mutex);
        ++_arrived[path];
        ++_waiting[path];
        // The wait gives up the mutex, so Release and the counters still work. It comes before the
        // call below: a held request has not reached the service yet.
        _released.wait(lock, [&] { return _stopping || !_held.contains(path); });
        --_waiting[path];
        if (_stopping) {
            relay.response.status = 503;
            return;
        }
    }
    httplib::Client service(_serviceHost, _servicePort);
    service.set_tcp_nodelay(true);
    httplib::Headers headers;
    if (relay.request.has_header("X-Authorization"))
        headers.emplace("X-Authorization", relay.request.get_header_value("X-Authorization"));
    const std::string type = relay.request.get_header_value("Content-Type");
    httplib::Result answer =
        relay.request.method == "POST"
            ? service.Post(path, headers, relay.request.body, type.empty() ? "application/json" : type)
            : service.Get(path, headers);
    // Looked up only after the service has answered, so LoseAnswers also catches a request already
    // under way.
    bool lost = false;
    {
        std::lock_guard lock(_mutex);
        lost = _losing.contains(path);
    }
    if (!answer || lost) {
        relay.response.status = 502;
        return;
    }
    int status = answer->status;
    std::string body = answer->body;
    {
        std::lock_guard lock(_mutex);
        // The change runs with the mutex held, so it must not call back into this object, or it
        // would deadlock.
        if (auto rewrite = _rewrites.find(path); rewrite != _rewrites.end())
            rewrite->second(status, body);
    }
    relay.response.status = status;
    relay.response.set_content(body, answer->get_header_value("Content-Type"));
}

} // namespace game::testing
