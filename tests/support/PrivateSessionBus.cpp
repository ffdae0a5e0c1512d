/*
 * Runs dbus-daemon as a child process and points the session bus variable at it. The constructor
 * makes a temporary folder, writes the configuration there, spawns the daemon with its output on a
 * pipe, and reads the address from that pipe before setting the variable. Stop undoes this, both
 * from the destructor and from the constructor's failure paths after the spawn attempt.
 */
#include "tests/support/PrivateSessionBus.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace engine::test {
namespace {

constexpr const char* DAEMON = "dbus-daemon";
// Limits each wait for more output, not the start as a whole.
constexpr int START_TIMEOUT_MS = 10'000;

// A session bus that listens in `dir` and lets every client own any name and call anything.
std::string Configuration(const std::filesystem::path& dir) {
    // With unix:dir the daemon picks the socket's file name itself, so the address is known only
    // once it is printed.
    return "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
           "<busconfig>\n"
           "  <type>session</type>\n"
           "  <listen>unix:dir=" +
           dir.string() +
           "</listen>\n"
           "  <auth>EXTERNAL</auth>\n"
           "  <policy context=\"default\">\n"
           "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
           "    <allow eavesdrop=\"true\"/>\n"
           "    <allow own=\"*\"/>\n"
           "  </policy>\n"
           "</busconfig>\n";
}

// The first line the daemon prints: its address.
std::string ReadAddress(int fd) {
    std::string text;
    char buffer[256];
    // A read may return part of the line, so pieces are gathered until the newline arrives.
    while (text.find('\n') == std::string::npos) {
        pollfd wait{fd, POLLIN, 0};
        if (::poll(&wait, 1, START_TIMEOUT_MS) <= 0)
            throw std::runtime_error("PrivateSessionBus: dbus-daemon printed no address");
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0)
            throw std::runtime_error("PrivateSessionBus: dbus-daemon ended without an address");
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return text.substr(0, text.find('\n'));
}

} // namespace

bool PrivateSessionBus::CanStart() {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    // For "/usr/bin:/bin" the entries start at 0 and 9; after the second, start is 14, past the
    // size of 13, and the loop ends. An empty entry gives a relative path, meaning the current
    // directory.
    for (std::size_t start = 0; start <= dirs.size();) {
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        const std::filesystem::path candidate =
            std::filesystem::path(dirs.substr(start, end - start)) / DAEMON;
        if (::access(candidate.c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

PrivateSessionBus::PrivateSessionBus() {
    std::string pattern = (std::filesystem::temp_directory_path() / "edgewise-bus-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("PrivateSessionBus: cannot make a temporary folder");
    _dir = pattern;
    const std::filesystem::path config = _dir / "session.conf";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // daemon starts.
    std::ofstream(config) << Configuration(_dir);

    int out[2];
    // Close-on-exec keeps the pipe's own descriptors out of the child, which gets just the copy
    // made as its output. With the parent's write end closed too, a daemon that dies shows up as
    // end of file in ReadAddress.
    if (::pipe2(out, O_CLOEXEC) != 0)
        throw std::runtime_error("PrivateSessionBus: no pipe");
    const std::string configArg = "--config-file=" + config.string();
    const std::string log = (_dir / "dbus-daemon.log").string();
    // --nofork keeps the daemon at the spawned process ID, the one Stop signals and reaps.
    std::vector<char*> argv{const_cast<char*>(DAEMON), const_cast<char*>("--nofork"),
                            const_cast<char*>(configArg.c_str()), const_cast<char*>("--print-address=1"),
                            nullptr};
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, out[1], 1);
    posix_spawn_file_actions_addopen(&files, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int error = ::posix_spawnp(&_pid, DAEMON, &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    ::close(out[1]);
    if (error != 0) {
        ::close(out[0]);
        // A failed spawn leaves the ID unspecified, and Stop would signal whatever it held.
        _pid = -1;
        Stop();
        throw std::runtime_error(std::string("PrivateSessionBus: cannot start dbus-daemon: ") +
                                 std::strerror(error));
    }
    try {
        _address = ReadAddress(out[0]);
    } catch (...) {
        ::close(out[0]);
        Stop();
        throw;
    }
    ::close(out[0]);
    _environment.emplace("DBUS_SESSION_BUS_ADDRESS", _address.c_str());
}

PrivateSessionBus::~PrivateSessionBus() {
    Stop();
}

void PrivateSessionBus::Stop() {
    // The variable is restored first, so it never names a stopped bus. The daemon is then reaped
    // before its folder goes, and the error code overload keeps a failed removal from throwing out
    // of the destructor.
    _environment.reset();
    if (_pid > 0) {
        ::kill(_pid, SIGTERM);
        int status = 0;
        while (::waitpid(_pid, &status, 0) < 0 && errno == EINTR) {
        }
        _pid = -1;
    }
    std::error_code ec;
    if (!_dir.empty())
        std::filesystem::remove_all(_dir, ec);
}

} // namespace engine::test
