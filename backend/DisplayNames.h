#pragma once
// Display names: 3 to 25 characters, unique in the title without regard to case.
#include <optional>
#include <string>

namespace backend {

class DisplayNames {
public:
    static constexpr int MIN_LENGTH = 3;
    static constexpr int MAX_LENGTH = 25;

    // Why `name` cannot be a display name, or nullopt when it can. Counts characters, not bytes, and
    // refuses broken UTF-8, control characters and names that begin or end with a space.
    static std::optional<std::string> Problem(const std::string& name);
    // The form compared for uniqueness: ASCII letters folded to lower case.
    static std::string Fold(const std::string& name);
};

} // namespace backend
