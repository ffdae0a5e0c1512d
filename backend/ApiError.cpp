/*
 * Maps an HTTP status number to a fixed name; the result is a string literal, so it is never null
 * and needs no freeing.
 */
#include "backend/ApiError.h"

namespace backend {

const char* HttpStatusText(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "BadRequest";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "NotFound";
    case 405:
        return "MethodNotAllowed";
    case 411:
        return "LengthRequired";
    case 413:
        return "PayloadTooLarge";
    case 429:
        return "TooManyRequests";
    case 501:
        return "NotImplemented";
    case 503:
        return "ServiceUnavailable";
    default:
        // Unlisted numbers fall back by range: 502 gives "InternalServerError", 418 gives
        // "BadRequest".
        return status >= 500 ? "InternalServerError" : "BadRequest";
    }
}

} // namespace backend
