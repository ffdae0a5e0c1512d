#pragma once
// A session bus of the test's own: dbus-daemon started with a configuration written for it in a
// temporary folder, and stopped (the folder removed) when the object goes. While it lives,
// DBUS_SESSION_BUS_ADDRESS names it, so the code under test finds it as it would find a desktop's bus.
//
//   if (!PrivateSessionBus::CanStart()) GTEST_SKIP() << "dbus-daemon is not installed";
//   PrivateSessionBus bus;
//   NotificationServer server(bus.Address());
#include "tests/support/ScopedEnv.h"

#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>

namespace engine::test {

class PrivateSessionBus {
public:
    // dbus-daemon is installed.
    static bool CanStart();

    // Starts the bus and waits for its address; std::runtime_error when it does not start.
    PrivateSessionBus();
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    const std::string& Address() const { return _address; }

private:
    void Stop();

    std::filesystem::path _dir;
    pid_t _pid = -1;
    std::string _address;
    std::optional<ScopedEnv> _environment;
};

} // namespace engine::test
