/*
 * Sends raw bytes over a blocking TCP socket and cuts what comes back into single HTTP answers.
 * The constructor either connects or leaves _socket at -1, and the sending and reading methods
 * check for that before they use it. ReadAnswer finds the end of an answer from its
 * Content-Length, through HeaderOf, and keeps surplus bytes in _pending for the next call.
 * ClosedByService and AnswerWaiting look at the socket alone, so they don't see bytes already held
 * in _pending.
 */
#include "RawConnection.h"

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

namespace backend::test {

namespace {
using Clock = std::chrono::steady_clock;

// Stops at 0 because poll takes a negative timeout as "wait without end".
int MillisecondsLeft(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}
} // namespace

RawConnection::RawConnection(int port, const std::string& source) {
    _socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (_socket < 0)
        return;
    if (!source.empty()) {
        // The port stays 0 from the zeroed struct, so the system picks it and just the address is
        // fixed.
        sockaddr_in local{};
        local.sin_family = AF_INET;
        inet_pton(AF_INET, source.c_str(), &local.sin_addr);
        if (::bind(_socket, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
            ::close(_socket);
            _socket = -1;
            return;
        }
    }
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(static_cast<std::uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &remote.sin_addr);
    if (::connect(_socket, reinterpret_cast<sockaddr*>(&remote), sizeof remote) != 0) {
        ::close(_socket);
        _socket = -1;
    }
}

RawConnection::~RawConnection() {
    if (_socket >= 0)
        ::close(_socket);
}

bool RawConnection::Send(std::string_view bytes) {
    while (!bytes.empty() && _socket >= 0) {
        // MSG_NOSIGNAL makes a closed connection an error return; without it SIGPIPE would end the
        // test process. A send may take just part of the bytes, hence the loop.
        const auto sent = ::send(_socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return _socket >= 0;
}

void RawConnection::CloseSending() {
    ::shutdown(_socket, SHUT_WR);
}

std::string RawConnection::ReadAnswer(double seconds) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
    // The leftover may already hold a whole answer, so the loop looks for one before it waits on
    // the socket.
    std::string answer = std::move(_pending);
    _pending.clear();
    while (_socket >= 0) {
        const auto headersEnd = answer.find("\r\n\r\n");
        if (headersEnd != std::string::npos) {
            const auto length =
                static_cast<std::size_t>(std::atoll(HeaderOf(answer, "Content-Length").c_str()));
            // Headers ending at 40 with a Content-Length of 10 make 54 bytes. Without that header
            // the length is 0 and the answer ends at the blank line.
            const auto whole = headersEnd + 4 + length;
            if (answer.size() >= whole) {
                _pending = answer.substr(whole);
                answer.resize(whole);
                return answer;
            }
        }
        pollfd poller{_socket, POLLIN, 0};
        if (::poll(&poller, 1, MillisecondsLeft(deadline)) <= 0)
            return answer;
        char buffer[16384];
        const auto got = ::recv(_socket, buffer, sizeof buffer, 0);
        if (got <= 0)
            return answer;
        answer.append(buffer, static_cast<std::size_t>(got));
    }
    return answer;
}

bool RawConnection::ClosedByService(double seconds) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
    while (_socket >= 0) {
        pollfd poller{_socket, POLLIN, 0};
        if (::poll(&poller, 1, MillisecondsLeft(deadline)) <= 0)
            return false;
        char buffer[4096];
        const auto got = ::recv(_socket, buffer, sizeof buffer, 0);
        // 0 is an orderly close and a negative result a reset; both count as closed. Data that
        // arrives first is thrown away.
        if (got <= 0)
            return true;
    }
    return true;
}

bool RawConnection::AnswerWaiting() {
    pollfd poller{_socket, POLLIN, 0};
    return _socket >= 0 && ::poll(&poller, 1, 0) > 0;
}

int StatusOf(const std::string& answer) {
    // "HTTP/1.1 413" is 12 characters long, with the status starting at index 9.
    if (answer.rfind("HTTP/1.", 0) != 0 || answer.size() < 12)
        return 0;
    return std::atoi(answer.c_str() + 9);
}

std::string HeaderOf(const std::string& answer, const std::string& name) {
    const auto headersEnd = answer.find("\r\n\r\n");
    std::size_t at = answer.find("\r\n");
    while (at != std::string::npos && at < headersEnd) {
        const auto lineStart = at + 2;
        const auto lineEnd = answer.find("\r\n", lineStart);
        const auto colon = answer.find(':', lineStart);
        // Comparing the lengths first keeps "Content" from matching "Content-Length"; case is
        // ignored.
        if (colon != std::string::npos && colon < lineEnd && colon - lineStart == name.size() &&
            strncasecmp(answer.c_str() + lineStart, name.c_str(), name.size()) == 0) {
            auto value = answer.substr(colon + 1, lineEnd - colon - 1);
            value.erase(0, value.find_first_not_of(' '));
            return value;
        }
        at = lineEnd;
    }
    return {};
}

std::string BodyOf(const std::string& answer) {
    const auto headersEnd = answer.find("\r\n\r\n");
    return headersEnd == std::string::npos ? std::string() : answer.substr(headersEnd + 4);
}

} // namespace backend::test
