/*
 * Carries HTTP requests over libcurl's multi interface, or answers them from a fake, and completes
 * them during polling. Get and Post check their input and pass a new request to Start, which puts
 * it in `faked` (offline or a fake answer) or in `active` under its curl handle. Poll moves what
 * has finished into local lists before Finish sets off callbacks, so a callback may change the
 * queue's own containers. All of this shares one WebRequestQueue without a lock, and a handle in
 * the multi handle must be removed from it before its Transfer is destroyed.
 */
#include "engine/platform/WebRequest.h"

#include "engine/core/World.h"
#include "engine/platform/WebRequestPolling.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <curl/curl.h>
#include <fmt/format.h>
#include <map>
#include <stdexcept>
#include <strings.h>
#include <thread>

namespace engine::platform {

// What curl needs for one request. It owns the handle and the header list, while `text` points
// into the request that owns this Transfer. Curl keeps raw pointers to this object and to
// errorBuffer, so it must stay at one heap address while the handle lives.
struct WebRequest::Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    std::string* text = nullptr;
    bool tooLarge = false; // AppendBody refused an answer past MAX_RESPONSE_BYTES

    // Refusing the bytes (returning less than was given) makes curl end the transfer with a write
    // error, so an endless answer neither grows the game nor keeps it busy.
    static size_t AppendBody(char* data, size_t size, size_t count, void* user) {
        auto& transfer = *static_cast<Transfer*>(user);
        const size_t bytes = size * count;
        // The limit itself is allowed: with 1,048,000 bytes held, 576 more make exactly 1,048,576
        // and are kept, while 577 are refused whole.
        if (transfer.text->size() + bytes > WebRequest::MAX_RESPONSE_BYTES) {
            transfer.tooLarge = true;
            return 0;
        }
        transfer.text->append(data, bytes);
        return bytes;
    }

    // The handle goes before the list, because curl does not copy the header list and the handle
    // still points to it.
    ~Transfer() {
        if (easy)
            curl_easy_cleanup(easy);
        if (headers)
            curl_slist_free_all(headers);
    }
};

// The process-wide set of requests in flight.
struct WebRequestQueue {
    CURLM* multi = nullptr;
    // The shared pointer keeps a request alive while curl writes into its _text and reads its
    // _requestBody.
    std::map<CURL*, std::shared_ptr<WebRequest>> active;
    // Answers known already but held back until the next poll, so that they arrive as late as a
    // real one would at the earliest.
    std::vector<std::pair<std::shared_ptr<WebRequest>, WebRequest::FakeResponse>> faked;
    WebRequest::FakeTransport fake;
    bool offline = false;
    double pacingSeconds = 0;
    // The default value means that no poll has happened yet, and Poll then skips the pacing wait.
    std::chrono::steady_clock::time_point lastPoll;

    // Never destroyed: requests may still be alive in static objects at exit.
    static WebRequestQueue& Get() {
        static auto* queue = new WebRequestQueue;
        return *queue;
    }

    WebRequestQueue() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi = curl_multi_init();
        if (!multi)
            throw std::runtime_error("WebRequest: curl_multi_init failed");
    }

    // Takes a request out of curl without completing it. A request with a queued fake answer has
    // no Transfer and returns here at once; Poll later skips its entry because it is done.
    void Remove(WebRequest& request) {
        if (!request._transfer || !request._transfer->easy)
            return;
        const auto it = active.find(request._transfer->easy);
        if (it == active.end())
            return;
        // Erasing the entry may drop the queue's reference, and the request is still used after
        // that.
        const auto keep = it->second;
        curl_multi_remove_handle(multi, it->first);
        active.erase(it);
        request._transfer.reset();
    }

    static std::string TooLargeError() {
        return fmt::format("Answer larger than {} bytes, cut off", WebRequest::MAX_RESPONSE_BYTES);
    }

    // Expects a handle already out of the multi handle, since resetting the Transfer cleans it up.
    // The status and the message are read first because both go with the Transfer.
    static void FinishTransfer(WebRequest& request, CURLcode code) {
        long status = 0;
        curl_easy_getinfo(request._transfer->easy, CURLINFO_RESPONSE_CODE, &status);
        const std::string detail = request._transfer->errorBuffer;
        // The limit shows in two ways: AppendBody sets the flag and curl reports a write error, or
        // curl itself stops with CURLE_FILESIZE_EXCEEDED.
        const bool tooLarge = request._transfer->tooLarge || code == CURLE_FILESIZE_EXCEEDED;
        request._transfer.reset(); // the handle is no longer needed once the transfer is over
        if (tooLarge) {
            // What arrived of an answer cut off is no answer.
            request._text.clear();
            request._text.shrink_to_fit();
            request.Finish(WebRequest::Result::ConnectionError, status, TooLargeError());
        } else if (code != CURLE_OK) {
            request.Finish(WebRequest::Result::ConnectionError, status,
                           detail.empty() ? curl_easy_strerror(code) : detail);
        } else if (status >= 400) {
            request.Finish(WebRequest::Result::ProtocolError, status, fmt::format("HTTP error {}", status));
        } else {
            request.Finish(WebRequest::Result::Success, status, {});
        }
    }

    void Poll() {
        // Callbacks run inside this loop and may queue new fakes, which would invalidate iterators
        // into `faked`. Those new entries wait for the next poll.
        auto fakes = std::move(faked);
        faked.clear();
        for (auto& [request, response] : fakes) {
            if (request->IsDone())
                continue;
            // Fakes obey the same limit as real answers, and the refused body never reaches _text.
            if (response.body.size() > WebRequest::MAX_RESPONSE_BYTES) {
                request->Finish(WebRequest::Result::ConnectionError, response.responseCode, TooLargeError());
                continue;
            }
            request->_text = std::move(response.body);
            if (!response.error.empty()) {
                request->Finish(WebRequest::Result::ConnectionError, 0, std::move(response.error));
            } else if (response.responseCode >= 400) {
                request->Finish(WebRequest::Result::ProtocolError, response.responseCode,
                                fmt::format("HTTP error {}", response.responseCode));
            } else {
                request->Finish(WebRequest::Result::Success, response.responseCode, {});
            }
        }

        // The time is noted even when idle, so the first poll with a transfer measures its wait
        // from the previous frame.
        if (active.empty()) {
            lastPoll = std::chrono::steady_clock::now();
            return;
        }
        // With pacing at 0.02 s and the last poll at 1.000 s, a poll at 1.003 s sleeps until 1.020
        // s; one at 1.050 s does not sleep.
        if (pacingSeconds > 0 && lastPoll != std::chrono::steady_clock::time_point())
            std::this_thread::sleep_until(lastPoll +
                                          std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                              std::chrono::duration<double>(pacingSeconds)));
        lastPoll = std::chrono::steady_clock::now();
        int running = 0;
        curl_multi_perform(multi, &running);
        std::vector<std::pair<std::shared_ptr<WebRequest>, CURLcode>> done;
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE)
                continue;
            const auto it = active.find(message->easy_handle);
            if (it == active.end())
                continue;
            // The result is copied before the handle is removed, because removal invalidates
            // `message`. The copied pointer keeps the request alive once its entry is erased.
            done.emplace_back(it->second, message->data.result);
            curl_multi_remove_handle(multi, it->first);
            active.erase(it);
        }
        // Completed after the curl loop, outside any curl call: callbacks may start, abort or poll.
        for (auto& [request, code] : done) {
            // A callback of an earlier request in this list may have aborted this one.
            if (!request->IsDone())
                FinishTransfer(*request, code);
        }
    }
};

namespace {

void Validate(const std::string& url, double timeoutSeconds) {
    if (url.empty())
        throw std::invalid_argument("WebRequest: empty address");
    // NaN compares false with `<= 0`, so the finite check is what rejects it.
    if (!std::isfinite(timeoutSeconds) || timeoutSeconds <= 0) {
        throw std::invalid_argument(
            fmt::format("WebRequest: time-out must be a positive number of seconds, not {}", timeoutSeconds));
    }
}

// Header names ignore case, so a caller's "content-type" counts as "Content-Type".
bool HasHeader(const WebRequest::Headers& headers, const char* name) {
    return std::any_of(headers.begin(), headers.end(),
                       [&](const auto& h) { return strcasecmp(h.first.c_str(), name) == 0; });
}

} // namespace

WebRequest::WebRequest(std::string method, std::string url, std::string body, Headers headers,
                       double timeoutSeconds)
    : _method(std::move(method)), _url(std::move(url)), _requestBody(std::move(body)),
      _requestHeaders(std::move(headers)), _timeoutSeconds(timeoutSeconds) {}

// Defined here because the unique_ptr needs the full Transfer type to delete it.
WebRequest::~WebRequest() = default;

std::shared_ptr<WebRequest> WebRequest::Get(std::string url, double timeoutSeconds) {
    Validate(url, timeoutSeconds);
    // The constructor is private, so std::make_shared could not call it.
    return Start(std::shared_ptr<WebRequest>(new WebRequest("GET", std::move(url), {}, {}, timeoutSeconds)));
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::string body, Headers headers,
                                             double timeoutSeconds) {
    Validate(url, timeoutSeconds);
    for (const auto& [name, value] : headers) {
        const auto bad = [](const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; };
        // A line break would end the header early and start another line. A colon in the name
        // would move the split: "X:A" with value "b" reads as X with value "A: b".
        if (name.empty() || bad(name) || bad(value) || name.find(':') != std::string::npos) {
            throw std::invalid_argument(fmt::format("WebRequest: malformed header \"{}\"", name));
        }
    }
    if (!HasHeader(headers, "Content-Type"))
        headers.emplace_back("Content-Type", "application/json");
    return Start(std::shared_ptr<WebRequest>(
        new WebRequest("POST", std::move(url), std::move(body), std::move(headers), timeoutSeconds)));
}

// Being offline wins over the fake transport, which wins over the network. Queued answers wait for
// a poll, but a failure to set up curl finishes the request here, so the caller receives it
// already done.
std::shared_ptr<WebRequest> WebRequest::Start(std::shared_ptr<WebRequest> request) {
    // The running world completes the request in its frame loop.
    if (World* world = World::Current())
        world->GetSystem<WebRequestPolling>();
    auto& queue = WebRequestQueue::Get();
    if (queue.offline) {
        queue.faked.emplace_back(request, FakeResponse{0, {}, OFFLINE_ERROR});
        return request;
    }
    if (queue.fake) {
        if (auto response = queue.fake(*request)) {
            queue.faked.emplace_back(request, std::move(*response));
            return request;
        }
    }

    auto transfer = std::make_unique<Transfer>();
    CURL* easy = curl_easy_init();
    if (!easy) {
        request->Finish(Result::ConnectionError, 0, "curl_easy_init failed");
        return request;
    }
    transfer->easy = easy;
    // Curl takes 0 as no time-out, so 0.0004 s, which rounds to 0 ms, becomes 1 ms; 2.5 s gives
    // 2500.
    const long timeoutMs = std::max(1L, std::lround(request->_timeoutSeconds * 1000.0));
    curl_easy_setopt(easy, CURLOPT_URL, request->_url.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // This bounds the whole transfer, connecting and redirects included.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects have their own list, so a Location header cannot lead to another scheme.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Edgewise");
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
    transfer->text = &request->_text;
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::AppendBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    // An answer that says up front it is too large is refused before its body comes.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(MAX_RESPONSE_BYTES));
    if (request->_method == "POST") {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // The explicit size lets a body contain zero bytes. Curl does not copy POSTFIELDS, so
        // _requestBody must stay unchanged during the transfer.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request->_requestBody.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request->_requestBody.data());
        // Without this curl waits up to a second for "100 Continue" before sending larger bodies.
        transfer->headers = curl_slist_append(transfer->headers, "Expect:");
    }
    for (const auto& [name, value] : request->_requestHeaders) {
        // Curl copies the string, so the temporary may die here.
        transfer->headers = curl_slist_append(transfer->headers, fmt::format("{}: {}", name, value).c_str());
    }
    if (transfer->headers)
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);

    // Only the owning pointer moves; the addresses given to curl above stay valid.
    request->_transfer = std::move(transfer);
    if (const CURLMcode code = curl_multi_add_handle(queue.multi, easy); code != CURLM_OK) {
        request->Finish(Result::ConnectionError, 0, curl_multi_strerror(code));
        return request;
    }
    queue.active.emplace(easy, request);
    return request;
}

void WebRequest::PollAll() {
    WebRequestQueue::Get().Poll();
}

size_t WebRequest::ActiveCount() {
    auto& queue = WebRequestQueue::Get();
    // An aborted request leaves `active` at once, but its fake entry stays until the next poll and
    // must not be counted.
    size_t pendingFakes = 0;
    for (const auto& entry : queue.faked)
        if (!entry.first->IsDone())
            ++pendingFakes;
    return queue.active.size() + pendingFakes;
}

// Handles leave the multi handle before they and it are cleaned up. Dropped requests stay
// InProgress for whoever still holds them.
void WebRequest::CloseConnections() {
    auto& queue = WebRequestQueue::Get();
    for (auto& [easy, request] : queue.active) {
        curl_multi_remove_handle(queue.multi, easy);
        request->_transfer.reset();
    }
    queue.active.clear();
    queue.faked.clear();
    // The multi handle owns the connection cache; a new one starts with none.
    curl_multi_cleanup(queue.multi);
    queue.multi = curl_multi_init();
    if (!queue.multi)
        throw std::runtime_error("WebRequest: curl_multi_init failed");
}

void WebRequest::SetFakeTransport(FakeTransport transport) {
    WebRequestQueue::Get().fake = std::move(transport);
}

void WebRequest::SetOffline(bool offline) {
    auto& queue = WebRequestQueue::Get();
    queue.offline = offline;
    if (!offline)
        return;
    // What is under way now fails too, at the next poll like any answer (never inside this call).
    for (auto& [easy, request] : queue.active) {
        curl_multi_remove_handle(queue.multi, easy);
        request->_transfer.reset();
        // Part of the body may have arrived already.
        request->_text.clear();
        queue.faked.emplace_back(request, FakeResponse{0, {}, OFFLINE_ERROR});
    }
    queue.active.clear();
    // Fake answers queued before the switch are overwritten too, even successful ones.
    for (auto& [request, response] : queue.faked)
        response = FakeResponse{0, {}, OFFLINE_ERROR};
}

void WebRequest::SetRealTimePacing(double frameSeconds) {
    // Zero, negative, infinite and NaN lengths turn pacing off.
    WebRequestQueue::Get().pacingSeconds = std::isfinite(frameSeconds) && frameSeconds > 0 ? frameSeconds : 0;
}

bool WebRequest::IsOffline() {
    return WebRequestQueue::Get().offline;
}

void WebRequest::Abort() {
    if (IsDone())
        return;
    auto self = shared_from_this(); // the queue may hold the last reference
    // The transfer is detached before Finish, whose callbacks may start or poll other requests.
    WebRequestQueue::Get().Remove(*this);
    Finish(Result::ConnectionError, 0, "Request aborted");
}

// The outcome is stored before Complete, so callbacks read final values. Callers make sure the
// request is not done yet.
void WebRequest::Finish(Result result, long responseCode, std::string error) {
    _result = result;
    _responseCode = responseCode;
    _error = std::move(error);
    Complete();
}

} // namespace engine::platform
