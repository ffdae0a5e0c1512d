#pragma once
// HTTP requests that finish on a later frame: GET with a time-out, POST of JSON with headers.
//
// Transfers run on libcurl's multi interface. Nothing happens in the background: PollAll, which the
// frame loop calls once per frame (WebRequestPolling, which every new request adds to the running
// world), advances every transfer and completes the finished ones there, so results and OnCompleted
// callbacks always arrive on the main thread. A request in flight is kept alive by the queue even
// when its creator drops it. An HTTP status of 400 or more is a completed transfer that reports
// ProtocolError; no answer at all (refused, unresolved, timed out, aborted, too large) is a
// ConnectionError.
// Main thread only.
#include "engine/core/AsyncOperation.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::platform {

class WebRequest : public AsyncOperation, public std::enable_shared_from_this<WebRequest> {
public:
    enum class Result { InProgress, Success, ConnectionError, ProtocolError };
    using Headers = std::vector<std::pair<std::string, std::string>>;

    // What a fake network answers instead of the real one (tests). A non-empty error is a
    // connection error; otherwise the status decides between Success and ProtocolError.
    struct FakeResponse {
        long responseCode = 200;
        std::string body;
        std::string error;
    };
    // Asked once per new request; none lets the request go to the network.
    using FakeTransport = std::function<std::optional<FakeResponse>(const WebRequest& request)>;

    static constexpr double DEFAULT_TIMEOUT_SECONDS = 30.0;
    // No call of the game needs a larger answer: one past it is cut off while it arrives and the
    // request is a ConnectionError with an empty Text.
    static constexpr size_t MAX_RESPONSE_BYTES = size_t{1} << 20;

    // Fail with std::invalid_argument for an empty address or a time-out that is not a positive number.
    static std::shared_ptr<WebRequest> Get(std::string url, double timeoutSeconds);
    // Sends `body` with Content-Type application/json unless `headers` name another.
    static std::shared_ptr<WebRequest> Post(std::string url, std::string body, Headers headers = {},
                                            double timeoutSeconds = DEFAULT_TIMEOUT_SECONDS);

    // Advances every transfer and completes the finished ones, on the calling thread.
    static void PollAll();
    // Requests started and not yet completed.
    static size_t ActiveCount();
    // For the end of the program: drops every transfer in flight without completing it (no one is left
    // to hear its answer) and closes the connections kept open for reuse, so a server that waits out
    // its clients' keep-alive (the embedded service when the game quits) can stop at once. Later
    // requests open new connections.
    static void CloseConnections();
    // Replaces the network for later requests; an empty function restores it.
    static void SetFakeTransport(FakeTransport transport);
    // Cuts the program off the network, as a pulled cable would: while offline every request, those in
    // flight when it is switched and every new one, completes at the next poll with a ConnectionError
    // (OFFLINE_ERROR), whatever the network or a fake transport would answer. Switching back lets new
    // requests through again.
    static void SetOffline(bool offline);
    static bool IsOffline();
    // A headless game runs its frames as fast as it can, so its game time outruns the wall clock that
    // the network keeps: a service's answer that takes 5 ms arrives a few frames late in a window but
    // many frames late headless. With a frame length set here (0: off, the default), a poll that finds
    // a transfer in flight first waits until that long has passed since the previous poll, so that while
    // the game waits for an answer its frames keep to real time, as a windowed game's do.
    static void SetRealTimePacing(double frameSeconds);
    static constexpr const char* OFFLINE_ERROR = "Couldn't connect to server (offline)";

    ~WebRequest() override;
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    // Stops the transfer and completes at once with ConnectionError "Request aborted". Nothing when done.
    void Abort();

    const std::string& Url() const { return _url; }
    const std::string& Method() const { return _method; }
    const std::string& RequestBody() const { return _requestBody; }
    const Headers& RequestHeaders() const { return _requestHeaders; }
    double TimeoutSeconds() const { return _timeoutSeconds; }

    Result GetResult() const { return _result; }
    // The HTTP status; 0 when no answer came.
    long ResponseCode() const { return _responseCode; }
    // The response body.
    const std::string& Text() const { return _text; }
    // Empty on success; what went wrong otherwise.
    const std::string& Error() const { return _error; }

private:
    friend struct WebRequestQueue;
    struct Transfer;

    WebRequest(std::string method, std::string url, std::string body, Headers headers, double timeoutSeconds);
    static std::shared_ptr<WebRequest> Start(std::shared_ptr<WebRequest> request);
    void Finish(Result result, long responseCode, std::string error);

    std::string _method;
    std::string _url;
    std::string _requestBody;
    Headers _requestHeaders;
    double _timeoutSeconds;

    Result _result = Result::InProgress;
    long _responseCode = 0;
    std::string _text;
    std::string _error;
    std::unique_ptr<Transfer> _transfer;
};

} // namespace engine::platform
