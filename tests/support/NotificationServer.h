#pragma once
// A small desktop notification service for tests: on the bus at `busAddress` it owns
// org.freedesktop.Notifications and answers Notify, GetCapabilities, GetServerInformation and
// CloseNotification from a thread of its own, recording what it is sent. A silent one owns the name
// but never answers a call, as a hung desktop would.
//
// Calls to it are synchronous for the caller, and each is recorded before it is answered: once a call
// has returned, what it sent is already in Notified() or Closed().
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine::test {

class NotificationServer {
public:
    enum class Mode { Answering, Silent };

    struct Received {
        std::uint32_t id = 0;
        std::string appName;
        std::string summary;
        std::string body;
        // The "urgency" hint: 0 low, 1 normal, 2 critical; -1 when none was given.
        int urgency = -1;
    };

    // Starts the service and waits until it owns the name; std::runtime_error when it cannot.
    explicit NotificationServer(const std::string& busAddress, Mode mode = Mode::Answering);
    ~NotificationServer();
    NotificationServer(const NotificationServer&) = delete;
    NotificationServer& operator=(const NotificationServer&) = delete;

    std::vector<Received> Notified() const;
    // The IDs of CloseNotification calls, in order.
    std::vector<std::uint32_t> Closed() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace engine::test
