// Whole HTTP requests, as the bytes of one connection, through the service as it runs: libmicrohttpd's
// parsing with the service's limits and deadlines, the router and the handlers, on a SQLite store.
// The server is started once per process and each input arrives on one end of a socketpair handed to
// it (no TCP, so no handshake and no ports left waiting). The input is written whole, the sending side
// closed, and everything answered read to its end. What must hold:
//   - the answers end within ANSWER_SECONDS (no hang, no connection left open after a half-close);
//   - each begins with a well-formed status line and is framed by its Content-Length;
//   - nothing is answered 500: a stranger's request that a handler did not expect is a 4xx;
//   - a request whose head is complete and announces no body is answered;
//   - /health still answers 200 on a connection of its own.
#include "ServiceStore.h"
#include "backend/HttpServer.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fcntl.h>
#include <linux/sockios.h>
#include <mutex>
#include <optional>
#include <poll.h>
#include <string>
#include <string_view>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

using backend::fuzz::ServiceStore;
using SteadyClock = std::chrono::steady_clock;

// Far longer than any answer takes, and shorter than the service's own 5 s header deadline, so a
// request the server waits on (rather than one the half-close ended) is a hang and not a time-out.
constexpr auto ANSWER_SECONDS = std::chrono::seconds(4);
constexpr std::size_t LOG_LINES_KEPT = 8;

// The last lines of the service's log, for the report of a failure.
class RecentLog {
public:
    void Add(const std::string& line) {
        std::lock_guard lock(_mutex);
        _lines.push_back(line.substr(0, 300));
        if (_lines.size() > LOG_LINES_KEPT)
            _lines.pop_front();
    }
    void Print() {
        std::lock_guard lock(_mutex);
        for (const auto& line : _lines)
            std::fprintf(stderr, "  service log: %s\n", line.c_str());
    }

private:
    std::mutex _mutex;
    std::deque<std::string> _lines;
};

struct Service {
    ServiceStore Store;
    RecentLog Log;
    backend::HttpServer Server;
    int HealthSocket = -1;

    static backend::ServerOptions Options() {
        backend::ServerOptions options;
        options.TitleId = ServiceStore::TITLE_ID;
        options.Threads = 4;
        options.NetworkThreads = 1;
        options.Limits = backend::RateLimits::None();
        options.HealthProbeMs = 60'000;
        return options;
    }

    Service()
        : Server(Store.GetStore(), Options(), Store.GetClock(),
                 [this](const std::string& line) { Log.Add(line); }) {}
};

Service& Running() {
    // Never destroyed: the process ends with the fuzzer, and a server stopping then would race its end.
    static Service* service = [] {
        std::signal(SIGPIPE, SIG_IGN);
        return new Service;
    }();
    return *service;
}

[[noreturn]] void Fail(const char* what, std::string_view input, std::string_view answers) {
    std::fprintf(
        stderr, "\n==== service fuzz: %s\n  request (%zu bytes): %.*s\n  answers (%zu bytes): %.*s\n", what,
        input.size(), static_cast<int>(std::min<std::size_t>(input.size(), 600)), input.data(),
        answers.size(), static_cast<int>(std::min<std::size_t>(answers.size(), 600)), answers.data());
    Running().Log.Print();
    std::abort();
}

// A new connection to the server: our end, or -1.
int Connect() {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return -1;
    if (!Running().Server.Adopt(ends[1])) {
        ::close(ends[0]);
        return -1;
    }
    ::fcntl(ends[0], F_SETFL, ::fcntl(ends[0], F_GETFL) | O_NONBLOCK);
    return ends[0];
}

struct Exchange {
    std::string Answers;
    bool Ended = false; // the server closed the connection within the time
};

// Bytes written on our end that the server has not read yet.
int Unread(int socket) {
    int pending = 0;
    return ::ioctl(socket, SIOCOUTQ, &pending) == 0 ? pending : 0;
}

// Writes `bytes`, ends the sending side, and reads until the server closes (or the time runs out);
// reads all along, so a server that answers before the whole input is written never waits on us.
// The end is sent once the server has read every byte (or stopped reading): an end that arrives with
// the last bytes is noticed only by the service's sweep of its connections, a few tenths of a second
// later (tests/backend/HalfCloseTest), which would make every unfinished request that slow here.
Exchange Talk(int socket, std::string_view bytes) {
    Exchange exchange;
    const auto deadline = SteadyClock::now() + ANSWER_SECONDS;
    std::size_t sent = 0;
    bool sending = true;
    bool ending = !bytes.empty();
    if (bytes.empty()) {
        ::shutdown(socket, SHUT_WR);
        sending = false;
    }
    char buffer[16384];
    while (SteadyClock::now() < deadline) {
        pollfd wait{socket, static_cast<short>(POLLIN | (sending ? POLLOUT : 0)), 0};
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
        const int timeout = ending && !sending ? 0 : static_cast<int>(std::max<long long>(1, left.count()));
        if (::poll(&wait, 1, timeout) < 0 && errno != EINTR)
            break;
        if (sending && (wait.revents & (POLLOUT | POLLERR | POLLHUP))) {
            const ssize_t wrote = ::send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (wrote > 0)
                sent += static_cast<std::size_t>(wrote);
            // The server may close before it has read everything (a refused request): what is left is
            // never read, and the answer is still there to read.
            if (sent == bytes.size() || (wrote < 0 && errno != EAGAIN && errno != EINTR))
                sending = false;
        }
        if (ending && !sending) {
            if (Unread(socket) == 0 || (wait.revents & (POLLERR | POLLHUP))) {
                ::shutdown(socket, SHUT_WR);
                ending = false;
            } else if (!(wait.revents & POLLIN)) {
                ::usleep(50);
                continue;
            }
        }
        if (wait.revents & (POLLIN | POLLERR | POLLHUP)) {
            const ssize_t got = ::recv(socket, buffer, sizeof buffer, 0);
            if (got > 0) {
                exchange.Answers.append(buffer, static_cast<std::size_t>(got));
            } else if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
                exchange.Ended = true;
                break;
            }
        }
    }
    return exchange;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

bool ContainsNoCase(std::string_view text, std::string_view word) {
    return std::search(text.begin(), text.end(), word.begin(), word.end(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           }) != text.end();
}

// The value of a header in an answer's head, when present.
std::optional<std::string_view> HeaderValue(std::string_view head, std::string_view name) {
    std::size_t at = head.find("\r\n");
    while (at != std::string_view::npos && at + 2 < head.size()) {
        const std::size_t start = at + 2;
        const std::size_t end = head.find("\r\n", start);
        const auto line =
            head.substr(start, end == std::string_view::npos ? head.size() - start : end - start);
        if (line.size() > name.size() && line[name.size()] == ':' &&
            std::equal(name.begin(), name.end(), line.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) ==
                       std::tolower(static_cast<unsigned char>(b));
            })) {
            auto value = line.substr(name.size() + 1);
            while (!value.empty() && value.front() == ' ')
                value.remove_prefix(1);
            return value;
        }
        at = end;
    }
    return std::nullopt;
}

// "HTTP/1.1 200 OK": the status, or 0 when the line is not well formed.
int StatusOfLine(std::string_view line) {
    if (!StartsWith(line, "HTTP/1.1 ") && !StartsWith(line, "HTTP/1.0 "))
        return 0;
    const auto rest = line.substr(9);
    if (rest.size() < 4 || rest[3] != ' ' || rest[0] < '1' || rest[0] > '5' ||
        !std::all_of(rest.begin(), rest.begin() + 3, [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    const auto reason = rest.substr(4);
    if (reason.empty() ||
        !std::all_of(reason.begin(), reason.end(), [](char c) { return c >= ' ' && c < 127; }))
        return 0;
    return (rest[0] - '0') * 100 + (rest[1] - '0') * 10 + (rest[2] - '0');
}

// Checks every answer in `answers`; the number of answers.
int CheckAnswers(std::string_view input, std::string_view answers) {
    const bool mayHaveHead = ContainsNoCase(input, "head");
    int count = 0;
    std::size_t at = 0;
    while (at < answers.size()) {
        const auto rest = answers.substr(at);
        const std::size_t lineEnd = rest.find("\r\n");
        const int status = StatusOfLine(rest.substr(0, lineEnd));
        if (lineEnd == std::string_view::npos || status == 0)
            Fail("an answer without a well-formed status line", input, answers);
        const std::size_t headEnd = rest.find("\r\n\r\n");
        if (headEnd == std::string_view::npos)
            Fail("an answer cut off in its head", input, answers);
        const auto head = rest.substr(0, headEnd);
        auto body = rest.substr(headEnd + 4);
        // libmicrohttpd (0.9.75) writes the head of its own refusal of a malformed request head (a
        // Content-Length that is not a number) twice before the body. The status and the length
        // still hold and the connection closes after it, so that fault of the library is let be.
        std::size_t repeated = 0;
        if (StartsWith(body, rest.substr(0, headEnd + 4))) {
            repeated = headEnd + 4;
            body.remove_prefix(repeated);
        }
        std::size_t length = 0;
        if (status >= 200 && status != 204 && status != 304) {
            const auto value = HeaderValue(head, "Content-Length");
            if (!value || value->empty() ||
                !std::all_of(value->begin(), value->end(), [](char c) { return c >= '0' && c <= '9'; }))
                Fail("an answer without a Content-Length", input, answers);
            length = std::strtoull(std::string(*value).c_str(), nullptr, 10);
            // An answer to HEAD has the length of the body it leaves out.
            const bool bodyless = mayHaveHead && (body.empty() || StartsWith(body, "HTTP/1."));
            if (!bodyless && body.size() < length)
                Fail("an answer shorter than its Content-Length", input, answers);
            if (bodyless)
                length = 0;
        }
        if (status == 500)
            Fail("a request answered 500: something the handlers did not expect", input, answers);
        ++count;
        at += headEnd + 4 + repeated + length;
    }
    return count;
}

// Whether the input begins with a request head that is complete, plain (printable text, CRLF line
// ends, a request line of three parts) and announces no body: the server has all it needs to answer.
bool MustBeAnswered(std::string_view input) {
    while (StartsWith(input, "\r\n"))
        input.remove_prefix(2);
    const std::size_t end = input.find("\r\n\r\n");
    if (end == std::string_view::npos)
        return false;
    const auto head = input.substr(0, end + 2);
    for (std::size_t i = 0; i < head.size(); ++i) {
        const char c = head[i];
        if (c == '\r'   ? i + 1 == head.size() || head[i + 1] != '\n'
            : c == '\n' ? i == 0 || head[i - 1] != '\r'
                        : (c < ' ' || c >= 127))
            return false;
    }
    const auto line = head.substr(0, head.find("\r\n"));
    if (std::count(line.begin(), line.end(), ' ') != 2 || StartsWith(line, " "))
        return false;
    return !ContainsNoCase(head, "content-length") && !ContainsNoCase(head, "transfer-encoding");
}

constexpr std::string_view HEALTH_REQUEST = "GET /health HTTP/1.1\r\nHost: fuzz\r\n\r\n";

// One /health request on the kept connection; the whole answer, or empty when the connection broke.
std::string AskHealth(int socket) {
    if (::send(socket, HEALTH_REQUEST.data(), HEALTH_REQUEST.size(), MSG_NOSIGNAL) !=
        static_cast<ssize_t>(HEALTH_REQUEST.size()))
        return {};
    std::string answer;
    const auto deadline = SteadyClock::now() + ANSWER_SECONDS;
    char buffer[4096];
    while (SteadyClock::now() < deadline) {
        const std::size_t headEnd = answer.find("\r\n\r\n");
        if (headEnd != std::string::npos) {
            const auto length = HeaderValue(std::string_view(answer).substr(0, headEnd), "Content-Length");
            if (length &&
                answer.size() >= headEnd + 4 + std::strtoull(std::string(*length).c_str(), nullptr, 10))
                return answer;
        }
        pollfd wait{socket, POLLIN, 0};
        ::poll(&wait, 1, 100);
        const ssize_t got = ::recv(socket, buffer, sizeof buffer, 0);
        if (got > 0)
            answer.append(buffer, static_cast<std::size_t>(got));
        else if (got == 0 || (errno != EAGAIN && errno != EINTR))
            return {};
    }
    return answer;
}

void CheckHealth(std::string_view input) {
    Service& service = Running();
    std::string answer;
    // The kept connection closes after the service's idle time: then once more on a new one.
    for (int attempt = 0; attempt < 2 && answer.empty(); ++attempt) {
        if (service.HealthSocket < 0)
            service.HealthSocket = Connect();
        answer = AskHealth(service.HealthSocket);
        if (answer.empty()) {
            ::close(service.HealthSocket);
            service.HealthSocket = -1;
        }
    }
    if (StatusOfLine(answer.substr(0, answer.find("\r\n"))) != 200 ||
        answer.find("\"healthy\":true") == std::string::npos)
        Fail("/health no longer answers healthy after this request", input, answer);
}

} // namespace

// The server's threads allocate and free on their own time, so almost every input ends with a count of
// allocations that differs from its frees, and libFuzzer would scan the whole heap for leaks after
// each one (six times fewer executions) without a leak to find there. Off unless asked for.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    for (int i = 1; i < *argc; ++i)
        if (std::string_view((*argv)[i]).rfind("-detect_leaks=", 0) == 0)
            return 0;
    static std::vector<char*> arguments;
    arguments.assign(*argv, *argv + *argc);
    static char noLeakScan[] = "-detect_leaks=0";
    arguments.push_back(noLeakScan);
    arguments.push_back(nullptr);
    *argc += 1;
    *argv = arguments.data();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const int socket = Connect();
    if (socket < 0)
        Fail("the server took no new connection", input, {});
    const Exchange exchange = Talk(socket, input);
    ::close(socket);
    if (!exchange.Ended)
        Fail("the connection was still open 4 s after the request was sent and the sending side closed",
             input, exchange.Answers);
    const int answers = CheckAnswers(input, exchange.Answers);
    if (answers == 0 && MustBeAnswered(input))
        Fail("a complete request without a body got no answer", input, exchange.Answers);
    CheckHealth(input);
    return 0;
}
