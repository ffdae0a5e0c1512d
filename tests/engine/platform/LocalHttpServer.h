/*
 * Gives web request tests a real peer on the loopback interface. The constructor binds a free port
 * and starts a thread that accepts connections; each connection gets a worker that reads one
 * complete request, picks the answer by its path and closes the socket. Shutdown runs through one
 * shared flag, which the loops check between short polls, and the destructor sets it before
 * joining the threads. Tests read atomic counters while the workers are still running.
 */
#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 for the web request tests, one thread per connection.
//
//   GET  /hello    200 "hello"
//   GET  /missing  404 "not here"
//   GET  /broken   500 "oops"
//   POST /echo     200 with the method, the X-Test and Content-Type headers and the body, one per line
//   any  /silent   never answers (until the client gives up or the server stops)
//   GET  /kept     200 "kept", and the connection stays open for the client to reuse (or close)
//   GET  /endless  200 and 200 MB of body without a length, sent until the client stops reading
//   GET  /declared 200 with "Content-Length: 209715200" and the same body
#include <arpa/inet.h>
#include <atomic>
#include <cctype>
#include <cstring>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace engine::platform::testing {

class LocalHttpServer {
public:
    // When this returns the port is already listening, so a test may connect at once; the
    // connection waits in the backlog until it is accepted.
    LocalHttpServer() {
        // Close-on-exec keeps the socket out of programs that the test process starts.
        _listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (_listener < 0)
            throw std::runtime_error("socket failed");
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system choose a free port, which getsockname reads back below, so
        // servers running side by side do not collide.
        addr.sin_port = 0;
        if (::bind(_listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(_listener, 16) != 0) {
            ::close(_listener);
            throw std::runtime_error("bind/listen failed");
        }
        socklen_t len = sizeof addr;
        ::getsockname(_listener, reinterpret_cast<sockaddr*>(&addr), &len);
        _port = ntohs(addr.sin_port);
        // Started here and not in an initialiser: AcceptLoop uses _mutex and _workers, which are
        // declared after _acceptor and would not exist yet.
        _acceptor = std::thread([this] { AcceptLoop(); });
    }

    ~LocalHttpServer() {
        _stop = true;
        // The acceptor is joined first. After that nothing adds to _workers, so the loop below
        // reaches each worker.
        _acceptor.join();
        std::lock_guard lock(_mutex);
        for (auto& t : _workers)
            t.join();
        ::close(_listener);
    }

    // The threads hold a pointer to this object, so it must not be copied.
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    int Port() const { return _port; }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(_port) + path;
    }
    int RequestsSeen() const { return _requests; }
    // Connections answered on /kept that the client has since closed.
    int KeptConnectionsClosed() const { return _keptClosed; }
    // 64 KB pieces of /endless and /declared that the client's socket took.
    long ChunksSent() const { return _chunksSent; }

private:
    void AcceptLoop() {
        while (!_stop) {
            pollfd p{_listener, POLLIN, 0};
            // A timeout just leads back to the check of _stop.
            if (::poll(&p, 1, 20) <= 0)
                continue;
            const int client = ::accept4(_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                continue;
            std::lock_guard lock(_mutex);
            // The worker owns the client socket and closes it after Serve. Finished threads stay
            // in the list until the destructor joins them.
            _workers.emplace_back([this, client] {
                Serve(client);
                ::close(client);
            });
        }
    }

    // Waits up to 20 ms at a time so that stopping the server never hangs.
    bool ReadSome(int fd, std::string& into) {
        // Returns true once at least one byte has been appended, and false when the client closed,
        // the read failed or the server is stopping.
        while (!_stop) {
            pollfd p{fd, POLLIN, 0};
            const int ready = ::poll(&p, 1, 20);
            if (ready < 0)
                return false;
            if (ready == 0)
                continue;
            char buffer[4096];
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0)
                return false;
            into.append(buffer, static_cast<size_t>(n));
            return true;
        }
        return false;
    }

    static std::string Header(const std::string& head, const std::string& name) {
        // The search runs on a lower-case copy, as header names ignore case, but the value is cut
        // from the original and keeps its own case.
        std::string lower = head;
        for (auto& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // The leading line break ties the name to the start of a line, so X-Test is not found
        // inside My-X-Test.
        std::string key = "\r\n" + name + ":";
        for (auto& c : key)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const auto at = lower.find(key);
        if (at == std::string::npos)
            return {};
        auto start = at + key.size();
        while (start < head.size() && head[start] == ' ')
            ++start;
        // The last header has no line break after it, because head ends before the blank line.
        // find then returns npos, and substr cuts the oversized count at the end of the text.
        return head.substr(start, head.find("\r\n", start) - start);
    }

    void Serve(int fd) {
        std::string data;
        size_t headEnd;
        // The head may arrive in several pieces, and the last piece may already hold part of the
        // body, so everything is kept in data.
        while ((headEnd = data.find("\r\n\r\n")) == std::string::npos)
            if (!ReadSome(fd, data))
                return;
        const std::string head = data.substr(0, headEnd);
        const size_t length =
            std::stoul(Header(head, "Content-Length").empty() ? "0" : Header(head, "Content-Length"));
        // The 4 is the blank line's "\r\n\r\n": with headEnd 50 and a body of 5, it reads until
        // there are 59 bytes.
        while (data.size() < headEnd + 4 + length)
            if (!ReadSome(fd, data))
                return;
        // Counted before any answer is sent, so a client that has its reply finds its request
        // included.
        ++_requests;

        const std::string method = head.substr(0, head.find(' '));
        const auto pathStart = head.find(' ') + 1;
        // For "GET /hello HTTP/1.1" pathStart is 4 and the next space is at 10, which gives the 6
        // characters of the path.
        const std::string path = head.substr(pathStart, head.find(' ', pathStart) - pathStart);
        const std::string body = data.substr(headEnd + 4, length);

        if (path == "/silent") {
            std::string ignored;
            while (ReadSome(fd, ignored)) {
            }
            return;
        }
        int status = 200;
        std::string reply;
        if (path == "/kept") {
            const std::string response = "HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nkept";
            ::send(fd, response.data(), response.size(), MSG_NOSIGNAL);
            std::string ignored;
            // Whatever the client sends on this connection from now on is read and dropped, not
            // answered.
            while (ReadSome(fd, ignored)) {
            }
            // ReadSome also returns false when the server stops, and that is not a connection
            // closed by the client.
            if (!_stop)
                ++_keptClosed;
            return;
        }
        if (path == "/endless" || path == "/declared") {
            // 200 * 2^20 = 209715200 bytes, or 3200 pieces of 64 KB.
            const size_t total = size_t{200} << 20;
            std::string response = "HTTP/1.1 200 OK\r\nConnection: close\r\n";
            if (path == "/declared")
                response += "Content-Length: " + std::to_string(total) + "\r\n";
            response += "\r\n";
            // MSG_NOSIGNAL turns a write to a closed connection into an error; SIGPIPE would end
            // the whole test process.
            if (::send(fd, response.data(), response.size(), MSG_NOSIGNAL) < 0)
                return;
            const std::string chunk(64 * 1024, 'x');
            for (size_t sent = 0; sent < total && !_stop; sent += chunk.size()) {
                // Blocks while the socket buffers are full, so the count of pieces follows how
                // much the client really takes.
                if (::send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL) < 0)
                    break;
                ++_chunksSent;
            }
            return;
        }
        if (path == "/hello") {
            reply = "hello";
        } else if (path == "/echo") {
            // A header that was not sent leaves its line empty, so the body always begins on the
            // fourth line.
            reply =
                method + "\n" + Header(head, "X-Test") + "\n" + Header(head, "Content-Type") + "\n" + body;
        } else if (path == "/broken") {
            status = 500;
            reply = "oops";
        } else {
            status = 404;
            reply = "not here";
        }
        const std::string response = "HTTP/1.1 " + std::to_string(status) +
                                     " X\r\nContent-Length: " + std::to_string(reply.size()) +
                                     "\r\nConnection: close\r\n\r\n" + reply;
        ::send(fd, response.data(), response.size(), MSG_NOSIGNAL);
    }

    int _listener = -1;
    int _port = 0;
    std::atomic<bool> _stop{false};
    std::atomic<int> _requests{0};
    std::atomic<int> _keptClosed{0};
    std::atomic<long> _chunksSent{0};
    std::thread _acceptor;
    std::mutex _mutex;
    std::vector<std::thread> _workers;
};

} // namespace engine::platform::testing
