#pragma once
// An error the API reports to the client in its error envelope.
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace backend {

struct ErrorKind {
    int HttpStatus;
    const char* Name;
    int Code;
};

namespace Errors {
inline constexpr ErrorKind InvalidParams{400, "InvalidParams", 1000};
inline constexpr ErrorKind AccountNotFound{400, "AccountNotFound", 1001};
inline constexpr ErrorKind InvalidTitleId{400, "InvalidTitleId", 1004};
inline constexpr ErrorKind NameNotAvailable{400, "NameNotAvailable", 1058};
inline constexpr ErrorKind InvalidRequest{400, "InvalidRequest", 1071};
inline constexpr ErrorKind NotAuthenticated{401, "NotAuthenticated", 1074};
inline constexpr ErrorKind NotAuthorized{401, "NotAuthorized", 1089};
inline constexpr ErrorKind InvalidSessionTicket{401, "InvalidSessionTicket", 1100};
inline constexpr ErrorKind CloudScriptNotFound{400, "CloudScriptNotFound", 1136};
inline constexpr ErrorKind InvalidContentType{400, "InvalidContentType", 1144};
inline constexpr ErrorKind APIClientRequestRateLimitExceeded{429, "APIClientRequestRateLimitExceeded", 1199};
// The store did not answer, or refused the change: nothing the client was told about was changed,
// and the same call may be sent again later. The details go to the service's log, never to a client.
inline constexpr ErrorKind ServiceUnavailable{503, "ServiceUnavailable", 1123};
// Ours: the store failed or the service broke; nothing was changed that the client was told about.
inline constexpr ErrorKind InternalServerError{500, "InternalServerError", 1110};
} // namespace Errors

class ApiError : public std::runtime_error {
public:
    ApiError(const ErrorKind& kind, const std::string& message,
             std::map<std::string, std::vector<std::string>> details = {}, int retryAfterSeconds = 0)
        : std::runtime_error(message), Kind(kind), Details(std::move(details)),
          RetryAfterSeconds(retryAfterSeconds) {}

    ErrorKind Kind;
    std::map<std::string, std::vector<std::string>> Details;
    // When more than 0: the client may send the call again after this long (Retry-After, and the
    // envelope's retryAfterSeconds).
    int RetryAfterSeconds = 0;
};

// The text of an HTTP status in the envelope's "status" ("BadRequest", "Unauthorized", ...).
const char* HttpStatusText(int status);

} // namespace backend
