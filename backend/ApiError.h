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
// Ours: the store failed or the service broke; nothing was changed that the client was told about.
inline constexpr ErrorKind InternalServerError{500, "InternalServerError", 1110};
} // namespace Errors

class ApiError : public std::runtime_error {
public:
    ApiError(const ErrorKind& kind, const std::string& message,
             std::map<std::string, std::vector<std::string>> details = {})
        : std::runtime_error(message), Kind(kind), Details(std::move(details)) {}

    ErrorKind Kind;
    std::map<std::string, std::vector<std::string>> Details;
};

// The text of an HTTP status in the envelope's "status" ("BadRequest", "Unauthorized", ...).
const char* HttpStatusText(int status);

} // namespace backend
