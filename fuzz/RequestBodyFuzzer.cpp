// A call's body through the handlers without the HTTP around them, which reaches the checks of every
// field (and the FunctionParameter of the server functions) far faster than whole requests do. The
// input's first line names the operation ("ExecuteCloudScript"), the rest is the body; the call runs
// for an account that is logged in, on the same SQLite store as the service's target. The body is read
// as the server reads it (RequestBody with its depth limit) and the answer written as the server
// writes it. What must hold: every refusal is an ApiError (a 4xx for the client); nothing else is
// thrown, the healthy store never fails, and an answer is always an object.
#include "ServiceStore.h"
#include "backend/ApiError.h"
#include "backend/ClientApi.h"
#include "backend/HttpServer.h"
#include "backend/RequestBody.h"
#include "backend/StoreError.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using backend::fuzz::ServiceStore;
using nlohmann::json;

struct Handlers {
    ServiceStore Store;
    backend::ClientApi Api{Store.GetStore(), ServiceStore::TITLE_ID, Store.GetClock(),
                           backend::RateLimits::None()};
};

Handlers& Running() {
    static Handlers* handlers = new Handlers; // lives as long as the process
    return *handlers;
}

[[noreturn]] void Fail(const char* what, std::string_view operation, std::string_view body,
                       const std::string& detail) {
    std::fprintf(stderr, "\n==== request body fuzz: %s\n  operation: %.*s\n  body (%zu bytes): %.*s\n  %s\n",
                 what, static_cast<int>(operation.size()), operation.data(), body.size(),
                 static_cast<int>(std::min<std::size_t>(body.size(), 600)), body.data(), detail.c_str());
    std::abort();
}

std::string Written(const json& value) {
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t lineEnd = input.find('\n');
    if (lineEnd == std::string_view::npos)
        return -1; // not a call: kept out of the corpus
    const std::string operation(input.substr(0, lineEnd));
    const std::string_view text = input.substr(lineEnd + 1);

    bool tooDeep = false;
    const auto body = backend::RequestBody::Parse(text, backend::ServerOptions{}.MaxJsonDepth, tooDeep);
    if (!body)
        return 0;
    try {
        const json answer =
            Running().Api.Handle(operation, std::string(ServiceStore::TICKET), *body, "127.0.0.1");
        if (!answer.is_object())
            Fail("an answer that is not an object", operation, text, Written(answer));
        Written(json{{"code", 200}, {"status", "OK"}, {"data", answer}});
    } catch (const backend::ApiError& error) {
        if (error.Kind.HttpStatus < 400 || error.Kind.HttpStatus >= 500)
            Fail("a refusal that is not the client's fault", operation, text, error.what());
        Written(json{{"errorMessage", error.what()}, {"errorDetails", error.Details}});
    } catch (const backend::StoreError& error) {
        Fail("the healthy store failed", operation, text, error.what());
    } catch (const std::exception& error) {
        Fail("a handler threw what it did not expect (the client gets a 500)", operation, text, error.what());
    }
    return 0;
}
