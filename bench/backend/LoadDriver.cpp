// Open-loop load for edgewise-backend. Requests are scheduled at a fixed rate whatever the service
// does, and each one's latency runs from the moment it was due, not from the moment a connection was
// free to send it: a service that falls behind shows it as latency and as a growing queue, never as a
// lower rate that the figures quietly absorb (which is what a closed-loop driver such as wrk reports).
//
//   bench_backend_load --url http://127.0.0.1:PORT --tickets FILE --operation finish|around
//                      --rate R --connections C --duration S [--warmup S] [--threads T] [--json]
//
// T threads each own C/T non-blocking keep-alive connections in an epoll loop, with at most one request
// in flight on a connection, and a share R/T of the schedule (thread i sends the requests i, i+T, ...).
#include <CLI/CLI.hpp>
#include <algorithm>
#include <atomic>
#include <bit>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <fmt/format.h>
#include <fstream>
#include <latch>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <sys/epoll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// The requests, the same bodies and paths as bench/backend/load.lua sends with wrk.
struct Operation {
    std::string_view Name;
    std::string_view Path;
    std::string_view Body;
};
constexpr Operation OPERATIONS[] = {
    {"finish", "/Client/ExecuteCloudScript",
     R"({"FunctionName":"FinishRankingMatch","FunctionParameter":{"matchResult":0,"watchedAd":false},)"
     R"("GeneratePlayStreamEvent":true})"},
    {"around", "/Client/GetLeaderboardAroundPlayer",
     R"({"StatisticName":"RankingScore","MaxResultsCount":11,)"
     R"("ProfileConstraints":{"ShowDisplayName":true,"ShowAvatarUrl":true}})"},
};

constexpr std::int64_t NS_PER_S = 1'000'000'000;
// How long requests still in flight when the time is up may take to come back.
constexpr std::int64_t DRAIN_NS = 2 * NS_PER_S;
// A connection that failed to open is tried again after this long, not in a tight loop.
constexpr std::int64_t RECONNECT_DELAY_NS = 100'000'000;

// A monotonic clock in nanoseconds (read through the vDSO, no system call).
std::int64_t NowNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * NS_PER_S + now.tv_nsec;
}

std::string ErrorText(int error) {
    return std::strerror(error);
}

// Latencies in nanoseconds: exact below 2048 ns, then 1024 buckets an octave (within 0.1%, so 1 us at
// 1 ms), which keeps p99.9 exact enough at any rate and duration in a fixed 450 KB.
class LatencyHistogram {
public:
    LatencyHistogram() : _counts(BUCKETS, 0) {}

    void Record(std::int64_t ns) {
        const auto value = static_cast<std::uint64_t>(std::max<std::int64_t>(ns, 0));
        ++_counts[Index(value)];
        ++_count;
        _max = std::max(_max, value);
    }
    void Add(const LatencyHistogram& other) {
        for (std::size_t i = 0; i < BUCKETS; ++i)
            _counts[i] += other._counts[i];
        _count += other._count;
        _max = std::max(_max, other._max);
    }
    std::uint64_t Count() const { return _count; }
    std::uint64_t Max() const { return _max; }
    // The value below which the fraction of the samples lie (the middle of its bucket, at most Max).
    std::uint64_t Percentile(double fraction) const {
        if (_count == 0)
            return 0;
        const auto rank = std::max<std::uint64_t>(
            1, static_cast<std::uint64_t>(std::ceil(fraction * static_cast<double>(_count))));
        std::uint64_t seen = 0;
        for (std::size_t i = 0; i < BUCKETS; ++i) {
            seen += _counts[i];
            if (seen >= rank)
                return std::min(Middle(i), _max);
        }
        return _max;
    }

private:
    static constexpr int EXACT_BITS = 11;
    static constexpr std::uint64_t EXACT = 1u << EXACT_BITS;
    static constexpr std::uint64_t PER_OCTAVE = EXACT / 2;
    static constexpr std::size_t BUCKETS = EXACT + (64 - EXACT_BITS) * PER_OCTAVE;

    static std::size_t Index(std::uint64_t value) {
        if (value < EXACT)
            return value;
        const int octave = std::bit_width(value) - 1; // >= EXACT_BITS
        const int shift = octave - (EXACT_BITS - 1);
        return EXACT + (octave - EXACT_BITS) * PER_OCTAVE + ((value >> shift) - PER_OCTAVE);
    }
    static std::uint64_t Middle(std::size_t index) {
        if (index < EXACT)
            return index;
        const auto octave = EXACT_BITS + (index - EXACT) / PER_OCTAVE;
        const auto shift = octave - (EXACT_BITS - 1);
        const auto low = (PER_OCTAVE + (index - EXACT) % PER_OCTAVE) << shift;
        return low + ((std::uint64_t{1} << shift) - 1) / 2;
    }

    std::vector<std::uint64_t> _counts;
    std::uint64_t _count = 0;
    std::uint64_t _max = 0;
};

// One HTTP/1.1 response read as it arrives: the status line, the headers, and a body delimited by
// Content-Length, chunked transfer coding, or the end of the connection. The body is counted, not kept.
class ResponseParser {
public:
    enum class Result { NeedMore, Done, Bad };

    void Reset() { *this = ResponseParser(); }
    bool Started() const { return _started; }
    int Status() const { return _status; }
    bool KeepAlive() const { return _keepAlive; }
    const std::string& Error() const { return _error; }

    Result Feed(const char* data, std::size_t size) {
        _started = _started || size > 0;
        std::size_t at = 0;
        while (at < size) {
            switch (_phase) {
            case Phase::Head: {
                const std::size_t before = _line.size();
                _line.append(data + at, size - at);
                const auto end = _line.find("\r\n\r\n", before >= 3 ? before - 3 : 0);
                if (end == std::string::npos) {
                    if (_line.size() > MAX_HEAD)
                        return Fail("the response headers are longer than 64 KB");
                    return Result::NeedMore;
                }
                at += end + 4 - before;
                _line.resize(end + 2);
                if (!ParseHead(_line))
                    return Result::Bad;
                _line.clear();
                break;
            }
            case Phase::Body:
            case Phase::ChunkData: {
                const auto take = std::min<std::uint64_t>(_remaining, size - at);
                _remaining -= take;
                at += take;
                if (_remaining == 0)
                    _phase = _phase == Phase::Body ? Phase::Done : Phase::ChunkEnd;
                break;
            }
            case Phase::ChunkSize:
            case Phase::ChunkEnd:
            case Phase::Trailer: {
                const char* newline = static_cast<const char*>(std::memchr(data + at, '\n', size - at));
                const std::size_t stop = newline ? static_cast<std::size_t>(newline - data) : size;
                _line.append(data + at, stop - at);
                at = newline ? stop + 1 : size;
                if (_line.size() > MAX_LINE)
                    return Fail("a chunk line is longer than 4 KB");
                if (!newline)
                    return Result::NeedMore;
                if (!_line.empty() && _line.back() == '\r')
                    _line.pop_back();
                if (!ChunkLine(_line))
                    return Result::Bad;
                _line.clear();
                break;
            }
            case Phase::UntilClose:
                return Result::NeedMore;
            case Phase::Done:
                // At most one request is in flight, so nothing may follow its response.
                return Fail("bytes arrived after the end of the response");
            }
            if (_phase == Phase::Done && at < size)
                return Fail("bytes arrived after the end of the response");
        }
        if (_phase == Phase::Done)
            return Result::Done;
        // A response without a body ends with its headers.
        return Result::NeedMore;
    }

    // The peer closed the connection: the end of a body that runs to the close, a failure otherwise.
    Result Closed() {
        if (_phase == Phase::UntilClose) {
            _phase = Phase::Done;
            return Result::Done;
        }
        if (_phase == Phase::Done)
            return Result::Done;
        return Fail(_started ? "the connection closed in the middle of a response"
                             : "the connection closed before a response");
    }

private:
    enum class Phase { Head, Body, ChunkSize, ChunkData, ChunkEnd, Trailer, UntilClose, Done };
    static constexpr std::size_t MAX_HEAD = 64 * 1024;
    static constexpr std::size_t MAX_LINE = 4 * 1024;

    Result Fail(std::string error) {
        _error = std::move(error);
        return Result::Bad;
    }
    bool Reject(std::string error) {
        _error = std::move(error);
        return false;
    }

    static std::string Lower(std::string_view text) {
        std::string lower(text);
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return lower;
    }
    static std::string_view Trim(std::string_view text) {
        while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
            text.remove_prefix(1);
        while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
            text.remove_suffix(1);
        return text;
    }
    static bool HasToken(const std::string& list, std::string_view token) {
        std::size_t start = 0;
        while (start <= list.size()) {
            auto comma = list.find(',', start);
            if (comma == std::string::npos)
                comma = list.size();
            if (Trim(std::string_view(list).substr(start, comma - start)) == token)
                return true;
            start = comma + 1;
        }
        return false;
    }

    // The head without its blank line: lines ending in CRLF.
    bool ParseHead(const std::string& head) {
        std::size_t lineEnd = head.find("\r\n");
        const std::string_view status(head.data(), lineEnd);
        // "HTTP/1.1 200 OK"
        if (status.size() < 12 || status.substr(0, 7) != "HTTP/1." || status[8] != ' ' ||
            !std::isdigit(static_cast<unsigned char>(status[9])) ||
            !std::isdigit(static_cast<unsigned char>(status[10])) ||
            !std::isdigit(static_cast<unsigned char>(status[11])))
            return Reject(fmt::format("not an HTTP/1.x status line: '{}'", status.substr(0, 80)));
        _status = (status[9] - '0') * 100 + (status[10] - '0') * 10 + (status[11] - '0');
        const bool http10 = status[7] == '0';
        _keepAlive = !http10;
        std::optional<std::uint64_t> length;
        bool chunked = false;
        for (std::size_t start = lineEnd + 2; start < head.size(); start = lineEnd + 2) {
            lineEnd = head.find("\r\n", start);
            const std::string_view line(head.data() + start, lineEnd - start);
            const auto colon = line.find(':');
            if (colon == std::string_view::npos || colon == 0)
                return Reject(fmt::format("a malformed header line: '{}'", line.substr(0, 80)));
            const auto name = Lower(line.substr(0, colon));
            const auto value = Lower(Trim(line.substr(colon + 1)));
            if (name == "content-length") {
                std::uint64_t parsed = 0;
                if (value.empty() || value.size() > 18 ||
                    !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; }))
                    return Reject(fmt::format("a bad Content-Length: '{}'", value));
                for (const char c : value)
                    parsed = parsed * 10 + static_cast<std::uint64_t>(c - '0');
                if (length && *length != parsed)
                    return Reject("two different Content-Length headers");
                length = parsed;
            } else if (name == "transfer-encoding") {
                // Only chunked is understood (compressed codings are never asked for).
                if (value != "chunked")
                    return Reject(fmt::format("an unsupported Transfer-Encoding: '{}'", value));
                chunked = true;
            } else if (name == "connection") {
                if (HasToken(value, "close"))
                    _keepAlive = false;
                else if (HasToken(value, "keep-alive"))
                    _keepAlive = true;
            }
        }
        if (_status >= 100 && _status < 200) {
            // An interim response; the real one follows.
            _phase = Phase::Head;
            return true;
        }
        if (_status == 204 || _status == 304) {
            _phase = Phase::Done;
        } else if (chunked) {
            _phase = Phase::ChunkSize;
        } else if (length) {
            _remaining = *length;
            _phase = _remaining == 0 ? Phase::Done : Phase::Body;
        } else {
            _phase = Phase::UntilClose;
            _keepAlive = false;
        }
        return true;
    }

    bool ChunkLine(const std::string& line) {
        switch (_phase) {
        case Phase::ChunkSize: {
            const auto digits = Trim(std::string_view(line).substr(0, line.find(';')));
            std::uint64_t size = 0;
            if (digits.empty() || digits.size() > 15)
                return Reject(fmt::format("a bad chunk size: '{}'", line.substr(0, 80)));
            for (const char c : digits) {
                const int digit = c >= '0' && c <= '9'   ? c - '0'
                                  : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                  : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                         : -1;
                if (digit < 0)
                    return Reject(fmt::format("a bad chunk size: '{}'", line.substr(0, 80)));
                size = size * 16 + static_cast<std::uint64_t>(digit);
            }
            _remaining = size;
            _phase = size == 0 ? Phase::Trailer : Phase::ChunkData;
            return true;
        }
        case Phase::ChunkEnd:
            if (!line.empty())
                return Reject("a chunk does not end with CRLF");
            _phase = Phase::ChunkSize;
            return true;
        default: // Trailer: header lines until an empty one.
            if (line.empty())
                _phase = Phase::Done;
            return true;
        }
    }

    Phase _phase = Phase::Head;
    std::string _line;
    std::uint64_t _remaining = 0;
    int _status = 0;
    bool _keepAlive = true;
    bool _started = false;
    std::string _error;
};

struct Target {
    std::string Url;
    std::string HostHeader;
    sockaddr_storage Address{};
    socklen_t AddressLength = 0;
};

// http://HOST[:PORT][/] with HOST a name, an IPv4 address or [IPv6]; the paths are the operations' own.
std::optional<Target> ParseUrl(const std::string& url, std::string& error) {
    constexpr std::string_view SCHEME = "http://";
    if (url.substr(0, SCHEME.size()) != SCHEME) {
        error = fmt::format("the URL must start with http:// (not '{}')", url);
        return std::nullopt;
    }
    std::string authority = url.substr(SCHEME.size());
    if (!authority.empty() && authority.back() == '/')
        authority.pop_back();
    if (authority.empty() || authority.find_first_of("/?#@ ") != std::string::npos) {
        error = fmt::format("the URL must be http://HOST:PORT (not '{}')", url);
        return std::nullopt;
    }
    std::string host = authority;
    std::string port = "80";
    if (authority.front() == '[') {
        const auto close = authority.find(']');
        if (close == std::string::npos || (close + 1 < authority.size() && authority[close + 1] != ':')) {
            error = fmt::format("a bad IPv6 address in '{}'", url);
            return std::nullopt;
        }
        host = authority.substr(1, close - 1);
        if (close + 1 < authority.size())
            port = authority.substr(close + 2);
    } else if (const auto colon = authority.rfind(':'); colon != std::string::npos) {
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
    }
    const bool numeric = !port.empty() && port.size() <= 5 &&
                         std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (host.empty() || !numeric || std::stoi(port) < 1 || std::stoi(port) > 65535) {
        error = fmt::format("the URL must be http://HOST:PORT with a port 1-65535 (not '{}')", url);
        return std::nullopt;
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (const int failed = getaddrinfo(host.c_str(), port.c_str(), &hints, &found); failed != 0) {
        error = fmt::format("cannot resolve '{}': {}", host, gai_strerror(failed));
        return std::nullopt;
    }
    Target target;
    target.Url = url;
    target.HostHeader = authority;
    std::memcpy(&target.Address, found->ai_addr, found->ai_addrlen);
    target.AddressLength = found->ai_addrlen;
    freeaddrinfo(found);
    return target;
}

// Opens one blocking connection to tell "nothing listens there" apart before the load starts.
bool Probe(const Target& target, std::string& error) {
    const int fd = socket(target.Address.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = ErrorText(errno);
        return false;
    }
    timeval timeout{2, 0};
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    const bool connected =
        connect(fd, reinterpret_cast<const sockaddr*>(&target.Address), target.AddressLength) == 0;
    if (!connected)
        error = ErrorText(errno);
    close(fd);
    return connected;
}

struct Settings {
    Target Server;
    std::vector<std::string> Requests; // one whole request per ticket
    double Rate = 0;
    int Threads = 0;
    std::int64_t WarmupNs = 0;
    std::int64_t DurationNs = 0;
};

// What one thread saw; the totals are the sums.
struct Tally {
    LatencyHistogram Latency;
    std::uint64_t Answered = 0;     // responses that arrived inside the measured time
    std::uint64_t Non2xx = 0;       // of the measured requests
    std::uint64_t SocketErrors = 0; // failed connects and requests lost to a broken connection
    std::uint64_t Unanswered = 0;   // still in flight when the drain time ran out
    std::uint64_t Scheduled = 0;    // the schedule's requests in the measured time
    std::uint64_t Queued = 0;       // of them, due but not yet sent when the time was up
    std::int64_t BehindNs = 0;      // how long the oldest of them had been waiting then
    std::uint64_t Reconnects = 0;   // connections the server closed and that were opened again
    std::uint64_t Retried = 0;      // requests sent again on a new connection (see Broken)
    std::string FirstError;
    std::string SetupError; // the load never started

    void Add(const Tally& other) {
        Latency.Add(other.Latency);
        Answered += other.Answered;
        Non2xx += other.Non2xx;
        SocketErrors += other.SocketErrors;
        Unanswered += other.Unanswered;
        Scheduled += other.Scheduled;
        Queued += other.Queued;
        BehindNs = std::max(BehindNs, other.BehindNs);
        Reconnects += other.Reconnects;
        Retried += other.Retried;
        if (FirstError.empty())
            FirstError = other.FirstError;
        if (SetupError.empty())
            SetupError = other.SetupError;
    }
};

// One driver thread: its connections, its share of the schedule, its tally.
class DriverThread {
public:
    DriverThread(const Settings& settings, int index, int connections)
        : _settings(settings), _index(index), _connections(static_cast<std::size_t>(connections)),
          _random(std::random_device{}() ^ (static_cast<std::uint64_t>(index) << 32)),
          _pick(0, settings.Requests.size() - 1), _buffer(64 * 1024) {}

    ~DriverThread() {
        for (auto& connection : _connections)
            if (connection.Fd >= 0)
                close(connection.Fd);
        if (_epoll >= 0)
            close(_epoll);
    }

    // Opens every connection, says so on `ready`, waits for the start time (or -1: the run is off), then
    // runs the schedule and the drain.
    void Run(std::latch& ready, std::atomic<std::int64_t>& start) {
        Setup();
        ready.count_down();
        start.wait(0);
        _start = start.load();
        if (_start < 0 || !_tally.SetupError.empty())
            return;
        _windowStart = _start + _settings.WarmupNs;
        _end = _windowStart + _settings.DurationNs;
        Load();
        Drain();
    }

    const Tally& Result() const { return _tally; }

private:
    enum class State { Closed, Connecting, Idle, Busy };
    struct Connection {
        int Fd = -1;
        std::uint32_t Generation = 0; // tells the events of a closed socket from its successor's
        State Now = State::Closed;
        bool Listed = false;   // in the idle queue (possibly stale)
        bool Answered = false; // this socket has carried a whole response before
        bool Resent = false;   // the request in flight is a second try
        bool Waiting = false;  // asked for EPOLLOUT
        bool HasRequest = false;
        std::int64_t Scheduled = 0;
        std::int64_t RetryAt = 0;
        const std::string* Request = nullptr;
        std::size_t Sent = 0;
        ResponseParser Response;
    };

    std::int64_t Scheduled(std::uint64_t k) const {
        const double n = static_cast<double>(static_cast<std::uint64_t>(_index) +
                                             k * static_cast<std::uint64_t>(_settings.Threads));
        return _start + static_cast<std::int64_t>(n * (static_cast<double>(NS_PER_S) / _settings.Rate));
    }

    // The first of this thread's requests due at `at` or later.
    std::uint64_t FirstDueFrom(std::int64_t at) const {
        const double requests =
            static_cast<double>(at - _start) * _settings.Rate / static_cast<double>(NS_PER_S);
        const double k = std::floor((requests - _index) / _settings.Threads);
        std::uint64_t first = k > 0 ? static_cast<std::uint64_t>(k) : 0;
        while (first > 0 && Scheduled(first - 1) >= at)
            --first;
        while (Scheduled(first) < at)
            ++first;
        return first;
    }

    void Note(std::string error) {
        if (_tally.FirstError.empty())
            _tally.FirstError = std::move(error);
    }

    void Setup() {
        prctl(PR_SET_TIMERSLACK, 1UL);
        _epoll = epoll_create1(EPOLL_CLOEXEC);
        if (_epoll < 0) {
            _tally.SetupError = "cannot create an epoll: " + ErrorText(errno);
            return;
        }
        for (std::size_t i = 0; i < _connections.size(); ++i)
            if (!Open(i)) {
                _tally.SetupError = _tally.FirstError;
                return;
            }
        // Wait until all are open, so that the first second is not spent in handshakes.
        const auto deadline = NowNs() + 10 * NS_PER_S;
        while (NowNs() < deadline) {
            const auto open = std::count_if(_connections.begin(), _connections.end(),
                                            [](const Connection& c) { return c.Now == State::Idle; });
            if (static_cast<std::size_t>(open) == _connections.size())
                return;
            if (!_tally.FirstError.empty()) {
                _tally.SetupError = _tally.FirstError;
                return;
            }
            Wait(NowNs() + 100'000'000);
        }
        _tally.SetupError = "the connections did not open within 10 s";
    }

    bool Open(std::size_t i) {
        auto& connection = _connections[i];
        const auto& target = _settings.Server;
        connection.Fd = socket(target.Address.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (connection.Fd < 0) {
            Failed(i, "cannot create a socket: " + ErrorText(errno));
            return false;
        }
        const int one = 1;
        setsockopt(connection.Fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        connection.Answered = false;
        connection.Response.Reset();
        if (connect(connection.Fd, reinterpret_cast<const sockaddr*>(&target.Address),
                    target.AddressLength) != 0 &&
            errno != EINPROGRESS) {
            Failed(i, fmt::format("cannot connect to {}: {}", target.Url, ErrorText(errno)));
            return false;
        }
        connection.Now = State::Connecting;
        connection.Waiting = true;
        ++connection.Generation;
        epoll_event event{};
        event.events = EPOLLIN | EPOLLOUT | EPOLLRDHUP;
        event.data.u64 = Tag(i);
        epoll_ctl(_epoll, EPOLL_CTL_ADD, connection.Fd, &event);
        return true;
    }

    void Shut(std::size_t i) {
        auto& connection = _connections[i];
        if (connection.Fd >= 0)
            close(connection.Fd); // also leaves the epoll set
        connection.Fd = -1;
        connection.Now = State::Closed;
        connection.Waiting = false;
    }

    // A connection that could not be opened: counted, and tried again a little later.
    void Failed(std::size_t i, std::string error) {
        Note(std::move(error));
        if (NowNs() >= _windowStart)
            ++_tally.SocketErrors;
        Shut(i);
        _connections[i].HasRequest = false;
        _connections[i].RetryAt = NowNs() + RECONNECT_DELAY_NS;
        _retrying = true;
    }

    std::uint64_t Tag(std::size_t i) const {
        return static_cast<std::uint64_t>(_connections[i].Generation) << 32 | i;
    }

    void WantWrite(Connection& connection, bool want) {
        if (connection.Waiting == want)
            return;
        connection.Waiting = want;
        epoll_event event{};
        event.events = EPOLLIN | EPOLLRDHUP | (want ? EPOLLOUT : 0u);
        event.data.u64 = Tag(static_cast<std::size_t>(&connection - _connections.data()));
        epoll_ctl(_epoll, EPOLL_CTL_MOD, connection.Fd, &event);
    }

    void BecomeIdle(std::size_t i) {
        auto& connection = _connections[i];
        connection.Now = State::Idle;
        connection.HasRequest = false;
        if (!connection.Listed) {
            connection.Listed = true;
            _idle.push_back(i);
        }
    }

    void Start(std::size_t i, std::int64_t scheduled, const std::string* request, bool resent) {
        auto& connection = _connections[i];
        connection.Now = State::Busy;
        connection.HasRequest = true;
        connection.Scheduled = scheduled;
        connection.Request = request;
        connection.Sent = 0;
        connection.Resent = resent;
        connection.Response.Reset();
        Write(i);
    }

    void Write(std::size_t i) {
        auto& connection = _connections[i];
        while (connection.Sent < connection.Request->size()) {
            const auto sent = send(connection.Fd, connection.Request->data() + connection.Sent,
                                   connection.Request->size() - connection.Sent, MSG_NOSIGNAL);
            if (sent < 0) {
                if (errno == EAGAIN || errno == EWOULDBLOCK) {
                    WantWrite(connection, true);
                    return;
                }
                if (errno == EINTR)
                    continue;
                Broken(i, "cannot send: " + ErrorText(errno));
                return;
            }
            connection.Sent += static_cast<std::size_t>(sent);
        }
        WantWrite(connection, false);
    }

    // The connection broke with a request on it. A kept-alive socket that the server closed before it
    // read the request (its idle time ran out as the request left) gets one more try on a new one.
    void Broken(std::size_t i, std::string error) {
        auto& connection = _connections[i];
        const bool retry = connection.Answered && !connection.Response.Started() && !connection.Resent;
        Shut(i);
        if (retry) {
            // The request stays on the connection and leaves when the new socket is open.
            ++_tally.Reconnects;
            ++_tally.Retried;
            connection.Resent = true;
        } else {
            if (connection.Scheduled >= _windowStart)
                ++_tally.SocketErrors;
            Note(std::move(error));
            connection.HasRequest = false;
        }
        Open(i);
    }

    void Finished(std::size_t i) {
        auto& connection = _connections[i];
        const auto now = NowNs();
        if (connection.Scheduled >= _windowStart) {
            _tally.Latency.Record(now - connection.Scheduled);
            const int status = connection.Response.Status();
            if (status < 200 || status > 299) {
                ++_tally.Non2xx;
                Note(fmt::format("HTTP status {}", status));
            }
        }
        if (now >= _windowStart && now < _end)
            ++_tally.Answered;
        connection.Answered = true;
        if (connection.Response.KeepAlive()) {
            BecomeIdle(i);
        } else {
            Shut(i);
            connection.HasRequest = false;
            ++_tally.Reconnects;
            Open(i);
        }
    }

    void Readable(std::size_t i) {
        auto& connection = _connections[i];
        for (;;) {
            const auto got = recv(connection.Fd, _buffer.data(), _buffer.size(), 0);
            if (got < 0) {
                if (errno == EAGAIN || errno == EWOULDBLOCK)
                    return;
                if (errno == EINTR)
                    continue;
            }
            if (connection.Now == State::Idle) {
                // The server closed a connection that was resting (its keep-alive time), or sent
                // something unasked: open a fresh one.
                if (got > 0)
                    Note("the server sent bytes with no request in flight");
                Shut(i);
                ++_tally.Reconnects;
                Open(i);
                return;
            }
            if (got < 0) {
                Broken(i, "cannot receive: " + ErrorText(errno));
                return;
            }
            const auto result = got == 0
                                    ? connection.Response.Closed()
                                    : connection.Response.Feed(_buffer.data(), static_cast<std::size_t>(got));
            if (result == ResponseParser::Result::Done) {
                Finished(i); // a body that ran to the close has keep-alive off: a new socket opens
                return;
            }
            if (result == ResponseParser::Result::Bad) {
                if (got == 0) {
                    Broken(i, connection.Response.Error());
                } else {
                    if (connection.Scheduled >= _windowStart)
                        ++_tally.SocketErrors;
                    Note("a bad response: " + connection.Response.Error());
                    Shut(i);
                    connection.HasRequest = false;
                    Open(i);
                }
                return;
            }
            if (got == 0)
                return;
        }
    }

    void Event(std::size_t i, std::uint32_t events) {
        auto& connection = _connections[i];
        if (connection.Fd < 0)
            return;
        if (connection.Now == State::Connecting) {
            if (!(events & (EPOLLOUT | EPOLLERR | EPOLLHUP)))
                return;
            int error = 0;
            socklen_t length = sizeof error;
            getsockopt(connection.Fd, SOL_SOCKET, SO_ERROR, &error, &length);
            if (error != 0) {
                Failed(i, fmt::format("cannot connect to {}: {}", _settings.Server.Url, ErrorText(error)));
                return;
            }
            connection.RetryAt = 0;
            WantWrite(connection, false);
            if (connection.HasRequest)
                Start(i, connection.Scheduled, connection.Request, true);
            else
                BecomeIdle(i);
            return;
        }
        const auto generation = connection.Generation;
        if (connection.Now == State::Busy && (events & EPOLLOUT))
            Write(i);
        if (connection.Generation == generation && connection.Fd >= 0 &&
            (events & (EPOLLIN | EPOLLRDHUP | EPOLLHUP | EPOLLERR)))
            Readable(i);
    }

    // Handles the events that come until `until` (CLOCK_MONOTONIC ns), or returns at `until`. The wait
    // has nanosecond resolution, so a request leaves on time rather than at the next millisecond.
    void Wait(std::int64_t until) {
        epoll_event events[256];
        const auto timeout = std::max<std::int64_t>(0, until - NowNs());
        const timespec wait{static_cast<time_t>(timeout / NS_PER_S), static_cast<long>(timeout % NS_PER_S)};
        int count = epoll_pwait2(_epoll, events, 256, &wait, nullptr);
        if (count < 0 && errno == ENOSYS) // kernels before 5.11
            count = epoll_wait(_epoll, events, 256, static_cast<int>((timeout + 999'999) / 1'000'000));
        for (int e = 0; e < count; ++e) {
            const auto i = static_cast<std::size_t>(events[e].data.u64 & 0xFFFFFFFF);
            if (events[e].data.u64 == Tag(i))
                Event(i, events[e].events);
        }
    }

    void Reopen(std::int64_t now) {
        if (!_retrying)
            return;
        _retrying = false;
        for (std::size_t i = 0; i < _connections.size(); ++i) {
            auto& connection = _connections[i];
            if (connection.Now != State::Closed || connection.RetryAt == 0)
                continue;
            if (connection.RetryAt <= now) {
                connection.RetryAt = 0;
                Open(i);
            } else {
                _retrying = true;
            }
        }
    }

    std::int64_t NextRetry() const {
        std::int64_t next = INT64_MAX;
        if (_retrying)
            for (const auto& connection : _connections)
                if (connection.Now == State::Closed && connection.RetryAt != 0)
                    next = std::min(next, connection.RetryAt);
        return next;
    }

    void Load() {
        std::uint64_t due = 0;  // requests whose time has come
        std::uint64_t sent = 0; // of them, those handed to a connection
        for (;;) {
            const auto now = NowNs();
            if (now >= _end)
                break;
            while (Scheduled(due) <= now)
                ++due;
            Reopen(now);
            while (sent < due && !_idle.empty()) {
                const auto i = _idle.front();
                _idle.pop_front();
                auto& connection = _connections[i];
                connection.Listed = false;
                if (connection.Now != State::Idle)
                    continue;
                Start(i, Scheduled(sent), &_settings.Requests[_pick(_random)], false);
                ++sent;
            }
            const auto next = std::min({Scheduled(due), _end, NextRetry()});
            Wait(next);
        }
        // Requests that fell due while the last wait ran past the end were due all the same.
        due = std::max(due, FirstDueFrom(_end));
        // Like every figure, the queue counts the measured time's requests only.
        const auto measuredFrom = FirstDueFrom(_windowStart);
        _tally.Scheduled = due - measuredFrom;
        _tally.Queued = due - std::max(sent, measuredFrom);
        if (sent < due)
            _tally.BehindNs = _end - Scheduled(sent);
    }

    // The requests in flight when the time was up come back (or not) within the drain time.
    void Drain() {
        const auto deadline = _end + DRAIN_NS;
        for (;;) {
            const auto busy = std::count_if(_connections.begin(), _connections.end(),
                                            [](const Connection& c) { return c.HasRequest; });
            const auto now = NowNs();
            if (busy == 0)
                return;
            if (now >= deadline) {
                for (const auto& connection : _connections)
                    if (connection.HasRequest && connection.Scheduled >= _windowStart)
                        ++_tally.Unanswered;
                Note("requests were still unanswered 2 s after the end");
                return;
            }
            Wait(deadline);
        }
    }

    const Settings& _settings;
    const int _index;
    std::vector<Connection> _connections;
    std::deque<std::size_t> _idle; // oldest first, so every connection stays in use
    std::mt19937_64 _random;
    std::uniform_int_distribution<std::size_t> _pick;
    std::vector<char> _buffer;
    int _epoll = -1;
    bool _retrying = false;
    std::int64_t _start = 0;
    std::int64_t _windowStart = 0;
    std::int64_t _end = 0;
    Tally _tally;
};

std::string Ms(std::uint64_t ns) {
    return fmt::format("{:.3f}", static_cast<double>(ns) / 1e6);
}

int Fail(const std::string& message) {
    fmt::print(stderr, "bench_backend_load: {}\n", message);
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Open-loop load for edgewise-backend: a fixed request rate, latency from each request's "
                 "scheduled time"};
    std::string url;
    std::string ticketsFile;
    std::string operationName;
    double rate = 0;
    int connections = 0;
    double duration = 0;
    double warmup = 1;
    int threads = 0;
    bool json = false;
    const auto positiveSeconds = CLI::Validator(
        [](std::string& text) {
            char* end = nullptr;
            const double seconds = std::strtod(text.c_str(), &end);
            const bool good = !text.empty() && *end == '\0' && seconds > 0 && seconds <= 3600;
            return good ? std::string() : "must be a number of seconds, more than 0 and at most 3600";
        },
        "SECONDS in (0, 3600]");
    app.add_option("--url", url, "http://HOST:PORT of the service")->required();
    app.add_option("--tickets", ticketsFile, "session tickets, one a line (bench_backend_seed writes them)")
        ->required();
    app.add_option("--operation", operationName, "finish (FinishRankingMatch) or around (the window read)")
        ->required()
        ->check(CLI::IsMember({"finish", "around"}));
    app.add_option("--rate", rate, "requests per second, all threads together")
        ->required()
        ->check(CLI::Range(1.0, 10'000'000.0));
    app.add_option("--connections", connections, "keep-alive connections, all threads together")
        ->required()
        ->check(CLI::Range(1, 10'000));
    app.add_option("--duration", duration, "seconds measured")->required()->check(positiveSeconds);
    app.add_option("--warmup", warmup, "seconds of load before the measured time, not counted")
        ->capture_default_str()
        ->check(CLI::Range(0.0, 3600.0));
    app.add_option("--threads", threads, "driver threads (default: 4, at most one a connection)")
        ->check(CLI::Range(1, 1024));
    app.add_flag("--json", json, "print the figures as JSON");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // --help is a success; every bad flag is status 2.
        return app.exit(error) == 0 ? 0 : 2;
    }

    std::string error;
    auto server = ParseUrl(url, error);
    if (!server)
        return Fail(error);
    const auto operation = std::find_if(std::begin(OPERATIONS), std::end(OPERATIONS),
                                        [&](const Operation& o) { return o.Name == operationName; });

    std::ifstream in(ticketsFile);
    if (!in)
        return Fail(fmt::format("cannot read the tickets file {}", ticketsFile));
    Settings settings;
    for (std::string ticket; std::getline(in, ticket);) {
        if (!ticket.empty() && ticket.back() == '\r')
            ticket.pop_back();
        if (ticket.empty())
            continue;
        settings.Requests.push_back(fmt::format(
            "POST {} HTTP/1.1\r\nHost: {}\r\nContent-Type: application/json\r\n"
            "X-Authorization: {}\r\nContent-Length: {}\r\n\r\n{}",
            operation->Path, server->HostHeader, ticket, operation->Body.size(), operation->Body));
    }
    if (settings.Requests.empty())
        return Fail(fmt::format("no tickets in {}", ticketsFile));

    // Every connection is a file descriptor.
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    const auto needed = static_cast<rlim_t>(connections) + 64;
    if (files.rlim_cur < needed) {
        files.rlim_cur = std::min(files.rlim_max, std::max(needed, files.rlim_cur));
        setrlimit(RLIMIT_NOFILE, &files);
        if (files.rlim_cur < needed)
            return Fail(fmt::format("{} connections need {} open files; the limit is {}", connections, needed,
                                    files.rlim_cur));
    }

    if (!Probe(*server, error))
        return Fail(fmt::format("cannot connect to {}: {}", url, error));

    settings.Server = *server;
    settings.Rate = rate;
    settings.Threads = std::min(threads > 0 ? threads : 4, connections);
    settings.WarmupNs = static_cast<std::int64_t>(warmup * NS_PER_S);
    settings.DurationNs = static_cast<std::int64_t>(duration * NS_PER_S);

    std::vector<std::unique_ptr<DriverThread>> drivers;
    for (int t = 0; t < settings.Threads; ++t)
        drivers.push_back(std::make_unique<DriverThread>(
            settings, t, connections / settings.Threads + (t < connections % settings.Threads ? 1 : 0)));
    std::latch ready(settings.Threads);
    std::atomic<std::int64_t> start{0};
    std::vector<std::thread> running;
    for (auto& driver : drivers)
        running.emplace_back([&, d = driver.get()] { d->Run(ready, start); });
    ready.wait();
    Tally total;
    for (const auto& driver : drivers)
        total.SetupError = total.SetupError.empty() ? driver->Result().SetupError : total.SetupError;
    // A little after now, so that every thread is waiting for it.
    start = total.SetupError.empty() ? NowNs() + 20'000'000 : -1;
    start.notify_all();
    for (auto& thread : running)
        thread.join();
    if (!total.SetupError.empty())
        return Fail(total.SetupError);
    for (const auto& driver : drivers)
        total.Add(driver->Result());

    const auto& latency = total.Latency;
    const double achieved = static_cast<double>(total.Answered) / duration;
    const auto errors = total.Non2xx + total.SocketErrors + total.Unanswered;
    // No latency at all when no measured request came back (the service was that far behind).
    const auto figure = [&](std::uint64_t ns, const char* none) {
        return latency.Count() == 0 ? std::string(none) : Ms(ns);
    };
    if (json) {
        const auto field = [&](double fraction) { return figure(latency.Percentile(fraction), "null"); };
        fmt::print("{{\"operation\":\"{}\",\"rate\":{},\"achieved\":{:.1f},\"connections\":{},\"threads\":{},"
                   "\"duration_s\":{},\"requests\":{},\"p50_ms\":{},\"p90_ms\":{},\"p99_ms\":{},"
                   "\"p999_ms\":{},\"max_ms\":{},\"errors\":{},\"non2xx\":{},\"socket_errors\":{},"
                   "\"unanswered\":{},\"scheduled\":{},\"queued\":{},\"behind_ms\":{},\"reconnects\":{},"
                   "\"retried\":{}}}\n",
                   operation->Name, rate, achieved, connections, settings.Threads, duration, latency.Count(),
                   field(0.50), field(0.90), field(0.99), field(0.999), figure(latency.Max(), "null"), errors,
                   total.Non2xx, total.SocketErrors, total.Unanswered, total.Scheduled, total.Queued,
                   Ms(static_cast<std::uint64_t>(total.BehindNs)), total.Reconnects, total.Retried);
    } else {
        const auto field = [&](std::uint64_t ns) { return latency.Count() == 0 ? "-" : Ms(ns) + "ms"; };
        fmt::print("{:>10.1f} req/s (asked {})   p50 {:>11}   p90 {:>11}   p99 {:>11}   p99.9 {:>11}   "
                   "max {:>11}   errors {}   queued {}{}\n",
                   achieved, rate, field(latency.Percentile(0.50)), field(latency.Percentile(0.90)),
                   field(latency.Percentile(0.99)), field(latency.Percentile(0.999)), field(latency.Max()),
                   errors, total.Queued,
                   total.Queued == 0
                       ? std::string()
                       : fmt::format(" ({} ms behind)", Ms(static_cast<std::uint64_t>(total.BehindNs))));
    }
    std::fflush(stdout); // the figures before any complaint about them
    const auto attempts = latency.Count() + total.SocketErrors + total.Unanswered;
    if (attempts == 0)
        return Fail(
            fmt::format("no request of the measured time was answered: {} were queued, the oldest for "
                        "{} ms (the service is far below the asked rate)",
                        total.Queued, Ms(static_cast<std::uint64_t>(total.BehindNs))));
    if (errors * 100 > attempts)
        return Fail(
            fmt::format("{} of {} requests failed (the first: {})", errors, attempts, total.FirstError));
    return 0;
}
