#pragma once
// Random (version 4) UUIDs, for account identifiers and fresh seeds.
#include <string>
#include <string_view>

namespace engine {

class Uuid {
public:
    Uuid() = delete;

    // 36 characters: 32 lower-case hexadecimal digits in groups of 8-4-4-4-12 joined by hyphens.
    static std::string NewGuid();
    // True for text in exactly that form (any version).
    static bool IsCanonical(std::string_view text);
};

} // namespace engine
