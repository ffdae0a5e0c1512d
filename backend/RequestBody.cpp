/*
 * Parses JSON with a callback that throws DepthExceeded out of the parser, so too deep a body is
 * told apart from malformed text.
 */
#include "backend/RequestBody.h"

namespace backend {

namespace {
using nlohmann::json;
struct DepthExceeded {};
} // namespace

std::optional<json> RequestBody::Parse(std::string_view body, int maxDepth, bool& tooDeep) {
    tooDeep = false;
    try {
        json parsed = json::parse(
            body,
            [maxDepth](int depth, json::parse_event_t event, json&) {
                // The outermost container starts at depth 0: with maxDepth 2, `[[1]]` passes and
                // `[[[` throws.
                if (depth >= maxDepth &&
                    (event == json::parse_event_t::object_start || event == json::parse_event_t::array_start))
                    throw DepthExceeded{};
                return true;
            },
            true);
        return parsed;
    } catch (const DepthExceeded&) {
        tooDeep = true;
    } catch (const json::exception&) {
    }
    return std::nullopt;
}

} // namespace backend
