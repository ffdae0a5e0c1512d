#pragma once
// A request body read as JSON, refused past a nesting depth while it is read: a deep value would
// otherwise exhaust the stack of whatever walks it later (copies, comparisons, printing).
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

namespace backend {

class RequestBody {
public:
    RequestBody() = delete;

    // The body's value; nullopt when it is not JSON, with `tooDeep` set when that is because objects
    // and arrays nest `maxDepth` deep or more.
    static std::optional<nlohmann::json> Parse(std::string_view body, int maxDepth, bool& tooDeep);
};

} // namespace backend
