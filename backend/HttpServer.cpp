#include "backend/HttpServer.h"

#include "backend/ApiError.h"
#include "backend/ClientApi.h"
#include "backend/StoreError.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fmt/format.h>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <strings.h>
#include <sys/socket.h>
#include <thread>

namespace backend {

namespace {
using nlohmann::json;

constexpr const char* JSON_TYPE = "application/json; charset=utf-8";

void Reply(httplib::Response& res, int status, const json& body) {
    res.status = status;
    res.set_content(body.dump(-1, ' ', false, json::error_handler_t::replace), JSON_TYPE);
}

json ErrorEnvelope(const ErrorKind& kind, const std::string& message,
                   const std::map<std::string, std::vector<std::string>>& details = {}) {
    json envelope = {{"code", kind.HttpStatus},
                     {"status", HttpStatusText(kind.HttpStatus)},
                     {"error", kind.Name},
                     {"errorCode", kind.Code},
                     {"errorMessage", message}};
    if (!details.empty())
        envelope["errorDetails"] = details;
    return envelope;
}

bool IsJsonType(const std::string& type) {
    static constexpr std::string_view WANTED = "application/json";
    if (type.size() < WANTED.size() || strncasecmp(type.data(), WANTED.data(), WANTED.size()) != 0)
        return false;
    return type.size() == WANTED.size() || type[WANTED.size()] == ';' || type[WANTED.size()] == ' ';
}
} // namespace

HttpServer::HttpServer(std::shared_ptr<Store> store, ServerOptions options, std::shared_ptr<Clock> clock,
                       LogSink log)
    : _options(std::move(options)), _store(store),
      _api(std::make_unique<ClientApi>(store, _options.TitleId, clock, _options.Limits)),
      _server(std::make_unique<httplib::Server>()), _log(std::move(log)) {
    if (!_log)
        _log = [](const std::string& line) {
            std::fprintf(stderr, "edgewise-backend: %s\n", line.c_str());
            std::fflush(stderr);
        };
    _health = std::make_unique<HealthWatch>(std::move(store), std::move(clock), _log, _options.HealthProbeMs);
    Install();
    int listening = -1;
    _server->set_socket_options([&listening](int sock) {
        httplib::default_socket_options(sock);
        listening = sock;
    });
    _port = _options.Port == 0 ? _server->bind_to_any_port(_options.Host)
                               : (_server->bind_to_port(_options.Host, _options.Port) ? _options.Port : -1);
    if (_port <= 0)
        throw std::runtime_error(fmt::format("cannot listen on {}:{}", _options.Host, _options.Port));
    // The library listens with a backlog of 5: a crowd of clients connecting at once would overflow it
    // and wait for their handshakes to be resent. Listening again only widens the queue.
    if (listening >= 0)
        ::listen(listening, SOMAXCONN);
}

HttpServer::~HttpServer() {
    Stop();
}

void HttpServer::Install() {
    auto& server = *_server;
    const auto threads = static_cast<std::size_t>(std::max(1, _options.Threads));
    server.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    server.set_tcp_nodelay(true);
    server.set_keep_alive_max_count(1'000'000);
    server.set_keep_alive_timeout(std::max(1, _options.KeepAliveSeconds));
    server.set_read_timeout(10);
    server.set_write_timeout(10);
    server.set_payload_max_length(_options.MaxBodyBytes);

    // Whether the store answers and takes writes, from the last probe; why not is in the log only.
    server.Get("/health", [this](const httplib::Request&, httplib::Response& res) {
        const auto health = _health->Last();
        const int status = health.Healthy() ? 200 : 503;
        Reply(res, status,
              {{"code", status},
               {"status", HttpStatusText(status)},
               {"data",
                {{"healthy", health.Healthy()},
                 {"storeAnswers", health.Answers},
                 {"storeTakesWrites", health.TakesWrites}}}});
    });

    server.Post(R"(/Client/([A-Za-z]{1,64}))", [this](const httplib::Request& req, httplib::Response& res) {
        const std::string operation = req.matches[1];
        const auto fail = [&](const ErrorKind& kind, const std::string& message,
                              const std::map<std::string, std::vector<std::string>>& details = {},
                              int retryAfterSeconds = 0) {
            _log(fmt::format("error: {} {} {}: {}", operation, kind.HttpStatus, kind.Name, message));
            auto envelope = ErrorEnvelope(kind, message, details);
            if (retryAfterSeconds > 0) {
                envelope["retryAfterSeconds"] = retryAfterSeconds;
                res.set_header("Retry-After", std::to_string(retryAfterSeconds));
            }
            Reply(res, kind.HttpStatus, envelope);
        };
        if (!IsJsonType(req.get_header_value("Content-Type")))
            return fail(Errors::InvalidContentType, "Content-Type must be application/json");
        json body = json::parse(req.body, nullptr, false);
        if (body.is_discarded())
            return fail(Errors::InvalidRequest, "The request body is not valid JSON");
        std::optional<std::string> ticket;
        if (req.has_header("X-Authorization"))
            ticket = req.get_header_value("X-Authorization");
        try {
            Reply(res, 200,
                  {{"code", 200},
                   {"status", "OK"},
                   {"data", _api->Handle(operation, ticket, body, req.remote_addr)}});
        } catch (const ApiError& error) {
            fail(error.Kind, error.what(), error.Details, error.RetryAfterSeconds);
        } catch (const StoreError& error) {
            // What failed (a file, a host and port, a statement, the system's words) is for the log.
            _log(fmt::format("error: {}: the store failed: {}", operation, error.what()));
            Reply(res, 503,
                  ErrorEnvelope(Errors::ServiceUnavailable,
                                "The service cannot reach its data right now; try again later"));
        } catch (const std::exception& error) {
            _log(fmt::format("error: {}: {}", operation, error.what()));
            Reply(res, 500, ErrorEnvelope(Errors::InternalServerError, "Internal server error"));
        }
    });

    // Whatever httplib refuses on its own (unknown path, oversized body, wrong method) gets the envelope
    // too; an oversized body is the client's fault, like any other bad request.
    server.set_error_handler(
        httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
            if (res.status == 413) {
                Reply(res, 400, ErrorEnvelope(Errors::InvalidRequest, "The request body is too large"));
            } else if (res.status == 404) {
                const ErrorKind notFound{404, "InvalidRequest", Errors::InvalidRequest.Code};
                Reply(res, 404, ErrorEnvelope(notFound, "No such operation"));
            } else if (res.body.empty()) {
                const ErrorKind other{
                    res.status, res.status >= 500 ? "InternalServerError" : "InvalidRequest",
                    res.status >= 500 ? Errors::InternalServerError.Code : Errors::InvalidRequest.Code};
                Reply(res, res.status, ErrorEnvelope(other, HttpStatusText(res.status)));
            }
            return httplib::Server::HandlerResponse::Handled;
        }));
    server.set_exception_handler([this](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        _log("error: a request handler failed");
        Reply(res, 500, ErrorEnvelope(Errors::InternalServerError, "Internal server error"));
    });
}

bool HttpServer::Run() {
    _inRun = true;
    bool ok = true;
    if (!_stopping)
        ok = _server->listen_after_bind();
    _inRun = false;
    return ok;
}

void HttpServer::Stop() {
    _stopping = true;
    // A Run that has begun but not yet listens would miss the stop: wait for it to listen or return.
    while (_inRun && !_server->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    _server->stop();
}

} // namespace backend
