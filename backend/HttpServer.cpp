#include "backend/HttpServer.h"

#include "backend/ApiError.h"
#include "backend/RequestBody.h"
#include "backend/StoreError.h"
#include "backend/WorkerPool.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fmt/format.h>
#include <microhttpd.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

namespace backend {

namespace {
using nlohmann::json;
using Deadlines = ConnectionDeadlines;

constexpr const char* JSON_TYPE = "application/json; charset=utf-8";
constexpr std::string_view API_PREFIX = "/Client/";
constexpr std::size_t MAX_OPERATION_LENGTH = 64;
// How long a client refused in the middle of its body has to read the answer before it is cut off.
constexpr auto CUT_SHORT_GRACE = std::chrono::seconds(2);
// How long a stop waits for the answers of the calls it took to be written.
constexpr auto STOP_WRITE_GRACE = std::chrono::seconds(5);

std::string Envelope(int status, const char* error, int code, const std::string& message,
                     const std::map<std::string, std::vector<std::string>>& details = {},
                     int retryAfterSeconds = 0) {
    json envelope = {{"code", status},
                     {"status", HttpStatusText(status)},
                     {"error", error},
                     {"errorCode", code},
                     {"errorMessage", message}};
    if (!details.empty())
        envelope["errorDetails"] = details;
    if (retryAfterSeconds > 0)
        envelope["retryAfterSeconds"] = retryAfterSeconds;
    return envelope.dump(-1, ' ', false, json::error_handler_t::replace);
}

// A refusal of the request itself rather than of what it asks for.
std::string RequestEnvelope(int status, const std::string& message) {
    return Envelope(status, "InvalidRequest", Errors::InvalidRequest.Code, message);
}

bool IsJsonType(std::string_view type) {
    static constexpr std::string_view WANTED = "application/json";
    if (type.size() < WANTED.size() || strncasecmp(type.data(), WANTED.data(), WANTED.size()) != 0)
        return false;
    return type.size() == WANTED.size() || type[WANTED.size()] == ';' || type[WANTED.size()] == ' ';
}

// "/Client/GetTime" -> "GetTime"; empty for any other path.
std::string OperationOf(std::string_view url) {
    if (url.substr(0, API_PREFIX.size()) != API_PREFIX)
        return {};
    const auto name = url.substr(API_PREFIX.size());
    if (name.empty() || name.size() > MAX_OPERATION_LENGTH ||
        !std::all_of(name.begin(), name.end(),
                     [](char c) { return std::isalpha(static_cast<unsigned char>(c)); }))
        return {};
    return std::string(name);
}

// How many times a header is present (the library keeps every copy).
int CountHeader(MHD_Connection* connection, const char* name) {
    struct Count {
        const char* Name;
        int Seen = 0;
    } count{name};
    MHD_get_connection_values(
        connection, MHD_HEADER_KIND,
        [](void* cls, MHD_ValueKind, const char* key, const char*) {
            auto* count = static_cast<Count*>(cls);
            if (strcasecmp(key, count->Name) == 0)
                ++count->Seen;
            return MHD_YES;
        },
        &count);
    return count.Seen;
}

const char* Header(MHD_Connection* connection, const char* name) {
    return MHD_lookup_connection_value(connection, MHD_HEADER_KIND, name);
}

Deadlines::Clock::time_point After(int seconds) {
    return Deadlines::Clock::now() + std::chrono::seconds(seconds);
}

// The client's address as text ("127.0.0.1", "::1"), for the limits kept per address.
std::string AddressOf(MHD_Connection* connection) {
    const auto* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
    if (!info || !info->client_addr)
        return {};
    char text[INET6_ADDRSTRLEN] = {};
    if (info->client_addr->sa_family == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(info->client_addr)->sin6_addr, text,
                  sizeof text);
    else
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(info->client_addr)->sin_addr, text,
                  sizeof text);
    return text;
}

Deadlines::Watch* WatchOf(MHD_Connection* connection) {
    const auto* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
    return info ? static_cast<Deadlines::Watch*>(info->socket_context) : nullptr;
}

// A whole answer as it goes on the wire, for the answers sent past the library; the connection ends
// after it.
std::string RawAnswer(int status, const std::string& body, int retryAfterSeconds = 0) {
    return fmt::format(
        "HTTP/1.1 {} {}\r\nContent-Type: {}\r\nContent-Length: {}\r\n{}Connection: close\r\n\r\n{}", status,
        MHD_get_reason_phrase_for(static_cast<unsigned>(status)), JSON_TYPE, body.size(),
        retryAfterSeconds > 0 ? fmt::format("Retry-After: {}\r\n", retryAfterSeconds) : "", body);
}

MHD_Result Queue(MHD_Connection* connection, int status, const std::string& body, bool close = false,
                 const char* allow = nullptr, int retryAfterSeconds = 0) {
    MHD_Response* response =
        MHD_create_response_from_buffer(body.size(), const_cast<char*>(body.data()), MHD_RESPMEM_MUST_COPY);
    if (!response)
        return MHD_NO;
    MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, JSON_TYPE);
    if (close)
        MHD_add_response_header(response, MHD_HTTP_HEADER_CONNECTION, "close");
    if (allow)
        MHD_add_response_header(response, MHD_HTTP_HEADER_ALLOW, allow);
    if (retryAfterSeconds > 0)
        MHD_add_response_header(response, MHD_HTTP_HEADER_RETRY_AFTER,
                                std::to_string(retryAfterSeconds).c_str());
    const MHD_Result queued = MHD_queue_response(connection, static_cast<unsigned>(status), response);
    MHD_destroy_response(response);
    return queued;
}
} // namespace

struct HttpServer::Request {
    bool HeadersSeen = false;
    // Refused before its body was read: what still arrives is dropped, and the connection closes.
    bool Refused = false;
    ConnectionDeadlines::Watch* Watch = nullptr;
    // Answered by hand, in the middle of its body or to a client that half-closed (see CutShort).
    bool CutShort = false;
    bool Health = false;
    bool Served = false;
    // Handed to a worker: counted in _unanswered until the library ends the request.
    bool Taken = false;
    std::string Operation;
    std::string ContentType;
    std::optional<std::string> Ticket;
    std::string ClientAddress;
    std::string Body;
    int Status = 0;
    std::string Answer;
    int RetryAfterSeconds = 0;
};

struct HttpCallbacks {
    static MHD_Result OnRequest(void* cls, MHD_Connection* connection, const char* url, const char* method,
                                const char*, const char* upload, std::size_t* uploadSize, void** context) {
        auto& server = *static_cast<HttpServer*>(cls);
        auto* request = static_cast<HttpServer::Request*>(*context);
        if (!request) {
            request = new HttpServer::Request;
            request->Watch = WatchOf(connection);
            *context = request;
        }
        if (!request->HeadersSeen) {
            request->HeadersSeen = true;
            Deadlines::Set(WatchOf(connection), After(server._options.BodySeconds));
            return server.Screen(connection, url, method, *request) ? MHD_YES : MHD_NO;
        }
        if (*uploadSize > 0) {
            const std::size_t size = *uploadSize;
            *uploadSize = 0;
            if (request->Refused)
                return MHD_YES;
            if (request->Body.size() + size > server._options.MaxBodyBytes) {
                // Counted as it arrives, whatever the framing: nothing past the limit is kept. The
                // library answers only once a body has ended, so the answer goes out from here.
                request->Refused = request->CutShort = true;
                request->Body = {};
                request->Body.shrink_to_fit();
                server._log(fmt::format("refused: {} 413: the body is over {} bytes", request->Operation,
                                        server._options.MaxBodyBytes));
                const auto body = RequestEnvelope(413, fmt::format("The request body is larger than {} bytes",
                                                                   server._options.MaxBodyBytes));
                Deadlines::CutShort(request->Watch, RawAnswer(413, body), CUT_SHORT_GRACE);
                return MHD_YES;
            }
            request->Body.append(upload, size);
            return MHD_YES;
        }
        if (request->CutShort)
            return MHD_NO; // answered already: the library only closes the connection
        if (request->Health)
            return server.AnswerHealth(connection) ? MHD_YES : MHD_NO;
        if (request->Refused)
            return MHD_YES;
        if (request->Served)
            return Queue(connection, request->Status, request->Answer, false, nullptr,
                         request->RetryAfterSeconds);
        // The whole request is in: a worker answers it while the connection waits off the network loop.
        Deadlines::Set(WatchOf(connection), Deadlines::NONE);
        {
            std::lock_guard lock(server._mutex);
            if (server._stopping) {
                request->Refused = true;
                return Queue(connection, 503, RequestEnvelope(503, "The service is stopping"), true);
            }
            ++server._inFlight;
            ++server._unanswered;
            request->Taken = true;
        }
        MHD_suspend_connection(connection);
        server._workers->Post([&server, request, connection] {
            server.Serve(*request);
            request->Served = true;
            // The library drops a resumed connection whose client has half-closed before it writes the
            // answer, so such a client gets its answer from here.
            if (Deadlines::PeerFinished(request->Watch)) {
                request->CutShort = true;
                Deadlines::CutShort(request->Watch,
                                    RawAnswer(request->Status, request->Answer, request->RetryAfterSeconds),
                                    CUT_SHORT_GRACE);
            }
            MHD_resume_connection(connection);
            std::lock_guard lock(server._mutex);
            if (--server._inFlight == 0)
                server._changed.notify_all();
        });
        return MHD_YES;
    }

    // The first line of a request has arrived: its headers are due.
    static void* OnRequestLine(void* cls, const char*, MHD_Connection* connection) {
        auto& server = *static_cast<HttpServer*>(cls);
        Deadlines::Set(WatchOf(connection), After(server._options.HeaderSeconds));
        return nullptr;
    }

    // Answered (or abandoned): the connection waits for the next request.
    static void OnRequestDone(void* cls, MHD_Connection* connection, void** context,
                              MHD_RequestTerminationCode code) {
        auto& server = *static_cast<HttpServer*>(cls);
        auto* request = static_cast<HttpServer::Request*>(*context);
        // A half-close that reached the library between the worker's look for it and the library's own
        // write of the answer ends the request with an error before anything was written: the call has
        // been served, so the client gets its answer from here, as a half-close seen in time does.
        const bool failed = code == MHD_REQUEST_TERMINATED_WITH_ERROR ||
                            code == MHD_REQUEST_TERMINATED_READ_ERROR ||
                            code == MHD_REQUEST_TERMINATED_CLIENT_ABORT;
        if (request && failed && request->Served && !request->CutShort && request->Watch &&
            Deadlines::PeerFinished(request->Watch)) {
            request->CutShort = true;
            Deadlines::CutShort(request->Watch,
                                RawAnswer(request->Status, request->Answer, request->RetryAfterSeconds),
                                CUT_SHORT_GRACE);
        }
        if (request && request->Taken) {
            std::lock_guard lock(server._mutex);
            if (--server._unanswered == 0)
                server._changed.notify_all();
        }
        delete request;
        *context = nullptr;
        Deadlines::Set(WatchOf(connection), After(server._options.KeepAliveSeconds));
    }

    static void OnConnection(void* cls, MHD_Connection* connection, void** socketContext,
                             MHD_ConnectionNotificationCode event) {
        auto& server = *static_cast<HttpServer*>(cls);
        if (event == MHD_CONNECTION_NOTIFY_STARTED) {
            const auto* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
            if (info) {
                // Answers go out at once, without waiting to be joined by more bytes.
                const int on = 1;
                ::setsockopt(info->connect_fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
                *socketContext =
                    server._deadlines.Open(info->connect_fd, After(server._options.KeepAliveSeconds));
            }
        } else {
            server._deadlines.Close(static_cast<Deadlines::Watch*>(*socketContext));
            *socketContext = nullptr;
        }
    }

    static void OnLibraryMessage(void* cls, const char* format, va_list arguments) {
        char text[512];
        std::vsnprintf(text, sizeof text, format, arguments);
        std::string line = text;
        while (!line.empty() && line.back() == '\n')
            line.pop_back();
        static_cast<HttpServer*>(cls)->_log("http: " + line);
    }
};

namespace {
// A listening socket on host:port, with a backlog deep enough for a crowd connecting at once.
int Listen(const std::string& host, int port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || !found)
        return -1;
    int sock = -1;
    for (addrinfo* at = found; at && sock < 0; at = at->ai_next) {
        sock = ::socket(at->ai_family, at->ai_socktype | SOCK_CLOEXEC, at->ai_protocol);
        if (sock < 0)
            continue;
        const int on = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        if (::bind(sock, at->ai_addr, at->ai_addrlen) != 0 || ::listen(sock, SOMAXCONN) != 0) {
            ::close(sock);
            sock = -1;
        }
    }
    ::freeaddrinfo(found);
    return sock;
}

int BoundPort(int sock) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return -1;
    if (address.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<sockaddr_in6*>(&address)->sin6_port);
    return ntohs(reinterpret_cast<sockaddr_in*>(&address)->sin_port);
}
} // namespace

HttpServer::HttpServer(std::shared_ptr<Store> store, ServerOptions options, std::shared_ptr<Clock> clock,
                       LogSink log)
    : _options(std::move(options)), _store(store),
      _api(std::make_unique<ClientApi>(store, _options.TitleId, clock, _options.Limits, _options.NameSeed)),
      _log(std::move(log)), _workers(std::make_unique<WorkerPool>(_options.Threads)) {
    if (!_log)
        _log = [](const std::string& line) {
            std::fprintf(stderr, "edgewise-backend: %s\n", line.c_str());
            std::fflush(stderr);
        };
    _health = std::make_unique<HealthWatch>(std::move(store), std::move(clock), _log, _options.HealthProbeMs);
    const int sock = Listen(_options.Host, _options.Port);
    _port = sock >= 0 ? BoundPort(sock) : -1;
    if (_port <= 0) {
        if (sock >= 0)
            ::close(sock);
        throw std::runtime_error(fmt::format("cannot listen on {}:{}", _options.Host, _options.Port));
    }
    const unsigned flags =
        MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_EPOLL | MHD_ALLOW_SUSPEND_RESUME | MHD_USE_ERROR_LOG;
    _daemon = MHD_start_daemon(
        // The logger first, so that the library's complaints about the options after it reach our log.
        flags, 0, nullptr, nullptr, &HttpCallbacks::OnRequest, this, MHD_OPTION_EXTERNAL_LOGGER,
        &HttpCallbacks::OnLibraryMessage, this, MHD_OPTION_LISTEN_SOCKET, sock, MHD_OPTION_THREAD_POOL_SIZE,
        static_cast<unsigned>(std::max(1, _options.NetworkThreads)), MHD_OPTION_CONNECTION_LIMIT,
        _options.MaxConnections, MHD_OPTION_PER_IP_CONNECTION_LIMIT, _options.MaxConnectionsPerAddress,
        MHD_OPTION_CONNECTION_TIMEOUT, static_cast<unsigned>(std::max(1, _options.KeepAliveSeconds)),
        MHD_OPTION_URI_LOG_CALLBACK, &HttpCallbacks::OnRequestLine, this, MHD_OPTION_NOTIFY_COMPLETED,
        &HttpCallbacks::OnRequestDone, this, MHD_OPTION_NOTIFY_CONNECTION, &HttpCallbacks::OnConnection, this,
        MHD_OPTION_END);
    if (!_daemon) {
        ::close(sock);
        throw std::runtime_error(fmt::format("cannot serve on {}:{}", _options.Host, _options.Port));
    }
}

HttpServer::~HttpServer() {
    Stop();
}

bool HttpServer::Screen(MHD_Connection* connection, const char* url, const char* method, Request& request) {
    const auto refuse = [&](int status, const std::string& message, const char* allow = nullptr) {
        request.Refused = true;
        _log(fmt::format("refused: {} {} {}: {}", method, std::string_view(url).substr(0, 80), status,
                         message));
        // The body, if any, is not read: the connection ends with the answer.
        return Queue(connection, status, RequestEnvelope(status, message), true, allow) == MHD_YES;
    };
    const std::string_view path = url;
    const bool get =
        std::strcmp(method, MHD_HTTP_METHOD_GET) == 0 || std::strcmp(method, MHD_HTTP_METHOD_HEAD) == 0;
    if (path == "/health") {
        if (!get)
            return refuse(405, "Only GET and HEAD are allowed here", "GET, HEAD");
        // Answered on the network thread, at the next call: it must never wait behind the workers.
        request.Health = true;
        return true;
    }
    request.Operation = OperationOf(path);
    if (request.Operation.empty())
        return refuse(404, "No such operation");
    if (std::strcmp(method, MHD_HTTP_METHOD_POST) != 0)
        return refuse(405, "Operations are called with POST", "POST");

    // Framing that two readers could take two ways is refused: that is how requests are smuggled past
    // a proxy.
    const int lengths = CountHeader(connection, MHD_HTTP_HEADER_CONTENT_LENGTH);
    const int encodings = CountHeader(connection, MHD_HTTP_HEADER_TRANSFER_ENCODING);
    if (lengths > 1)
        return refuse(400, "More than one Content-Length");
    if (encodings > 0 && lengths > 0)
        return refuse(400, "Both Content-Length and Transfer-Encoding");
    if (encodings > 1)
        return refuse(400, "More than one Transfer-Encoding");
    if (encodings == 1 && strcasecmp(Header(connection, MHD_HTTP_HEADER_TRANSFER_ENCODING), "chunked") != 0)
        return refuse(501, "Only the chunked transfer encoding is understood");
    if (lengths == 0 && encodings == 0)
        return refuse(411, "A Content-Length is required");
    if (lengths == 1) {
        const char* text = Header(connection, MHD_HTTP_HEADER_CONTENT_LENGTH);
        char* end = nullptr;
        errno = 0;
        const unsigned long long length = std::strtoull(text, &end, 10);
        if (errno != 0 || end == text || *end != '\0' || !std::isdigit(static_cast<unsigned char>(*text)))
            return refuse(400, "The Content-Length is not a number");
        if (length > _options.MaxBodyBytes)
            return refuse(413,
                          fmt::format("The request body is larger than {} bytes", _options.MaxBodyBytes));
    }
    const char* type = Header(connection, MHD_HTTP_HEADER_CONTENT_TYPE);
    request.ContentType = type ? type : "";
    if (const char* ticket = Header(connection, "X-Authorization"))
        request.Ticket = ticket;
    request.ClientAddress = AddressOf(connection);
    return true;
}

// Whether the store answers and takes writes, from the last probe (never a wait on the store): on the
// network thread. Why not is in the log only.
bool HttpServer::AnswerHealth(MHD_Connection* connection) {
    const auto health = _health->Last();
    const int status = health.Healthy() ? 200 : 503;
    const json body = {{"code", status},
                       {"status", HttpStatusText(status)},
                       {"data",
                        {{"healthy", health.Healthy()},
                         {"storeAnswers", health.Answers},
                         {"storeTakesWrites", health.TakesWrites}}}};
    return Queue(connection, status, body.dump()) == MHD_YES;
}

void HttpServer::Serve(Request& request) {
    const auto fail = [&](const ErrorKind& kind, const std::string& message,
                          const std::map<std::string, std::vector<std::string>>& details = {},
                          int retryAfterSeconds = 0) {
        _log(fmt::format("error: {} {} {}: {}", request.Operation, kind.HttpStatus, kind.Name, message));
        request.Status = kind.HttpStatus;
        request.Answer = Envelope(kind.HttpStatus, kind.Name, kind.Code, message, details, retryAfterSeconds);
        request.RetryAfterSeconds = retryAfterSeconds;
    };
    if (!IsJsonType(request.ContentType))
        return fail(Errors::InvalidContentType, "Content-Type must be application/json");
    bool tooDeep = false;
    const auto body = RequestBody::Parse(request.Body, _options.MaxJsonDepth, tooDeep);
    if (tooDeep)
        return fail(Errors::InvalidRequest,
                    fmt::format("The request body nests deeper than {} levels", _options.MaxJsonDepth));
    if (!body)
        return fail(Errors::InvalidRequest, "The request body is not valid JSON");
    try {
        request.Status = 200;
        request.Answer =
            json{{"code", 200},
                 {"status", "OK"},
                 {"data", _api->Handle(request.Operation, request.Ticket, *body, request.ClientAddress)}}
                .dump(-1, ' ', false, json::error_handler_t::replace);
    } catch (const ApiError& error) {
        fail(error.Kind, error.what(), error.Details, error.RetryAfterSeconds);
    } catch (const StoreError& error) {
        // What failed (a file, a host and port, a statement, the system's words) is for the log.
        _log(fmt::format("error: {}: the store failed: {}", request.Operation, error.what()));
        request.Status = 503;
        request.Answer = Envelope(503, Errors::ServiceUnavailable.Name, Errors::ServiceUnavailable.Code,
                                  "The service cannot reach its data right now; try again later");
    } catch (const std::exception& error) {
        _log(fmt::format("error: {}: {}", request.Operation, error.what()));
        request.Status = 500;
        request.Answer = Envelope(500, Errors::InternalServerError.Name, Errors::InternalServerError.Code,
                                  "Internal server error");
    }
}

bool HttpServer::Adopt(int socket, const std::string& address) {
    sockaddr_in from{};
    from.sin_family = AF_INET;
    if (::inet_pton(AF_INET, address.c_str(), &from.sin_addr) != 1 || !_daemon) {
        ::close(socket);
        return false;
    }
    // The library closes the socket when it refuses it.
    return MHD_add_connection(_daemon, socket, reinterpret_cast<const sockaddr*>(&from), sizeof from) ==
           MHD_YES;
}

bool HttpServer::Run() {
    std::unique_lock lock(_mutex);
    _changed.wait(lock, [this] { return _stopped; });
    return true;
}

void HttpServer::Stop() {
    std::unique_lock lock(_mutex);
    if (_stopping) {
        _changed.wait(lock, [this] { return _stopped; });
        return;
    }
    _stopping = true;
    // Every suspended connection must be given back before the library may stop, and the answers of
    // the calls taken written out (the library drops what it has not sent when it stops); a client that
    // does not read its answer holds the stop up for STOP_WRITE_GRACE at most.
    _changed.wait(lock, [this] { return _inFlight == 0; });
    _changed.wait_for(lock, STOP_WRITE_GRACE, [this] { return _unanswered == 0; });
    lock.unlock();
    MHD_stop_daemon(_daemon);
    _daemon = nullptr;
    lock.lock();
    _stopped = true;
    _changed.notify_all();
}

} // namespace backend
