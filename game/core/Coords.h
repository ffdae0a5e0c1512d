#pragma once
// A cell of the grid: x is the row (0 at the top), y the column (0 at the left).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

namespace game {

struct Coords {
    std::int32_t x = 0;
    std::int32_t y = 0;

    constexpr Coords() = default;
    constexpr Coords(std::int32_t row, std::int32_t column) : x(row), y(column) {}

    constexpr bool operator==(const Coords&) const = default;

    // "row,column", e.g. "2,5".
    std::string ToString() const { return std::to_string(x) + "," + std::to_string(y); }

    friend std::ostream& operator<<(std::ostream& out, const Coords& coords) {
        return out << coords.ToString();
    }
};

} // namespace game

template <> struct std::hash<game::Coords> {
    std::size_t operator()(const game::Coords& coords) const noexcept {
        // Both fields in one 64-bit word, then mixed, so (x, y) and (y, x) land apart.
        const auto packed = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(coords.x)) << 32) |
                            static_cast<std::uint32_t>(coords.y);
        std::uint64_t h = packed * 0x9E3779B97F4A7C15ull;
        h ^= h >> 29;
        return static_cast<std::size_t>(h);
    }
};
