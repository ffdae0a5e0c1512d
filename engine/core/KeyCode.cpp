/*
 * Converts key codes to names and back through one shared table, so both directions agree.
 */
#include "engine/core/KeyCode.h"

#include <array>
#include <utility>

namespace engine {

namespace {
// A new key needs an entry and a larger array size; without an entry it prints as "?" and cannot
// be parsed.
constexpr std::array<std::pair<KeyCode, std::string_view>, 12> NAMES{{
    {KeyCode::Backspace, "Backspace"},
    {KeyCode::Delete, "Delete"},
    {KeyCode::Left, "Left"},
    {KeyCode::Right, "Right"},
    {KeyCode::Home, "Home"},
    {KeyCode::End, "End"},
    {KeyCode::Return, "Return"},
    {KeyCode::Escape, "Escape"},
    {KeyCode::Tab, "Tab"},
    {KeyCode::Up, "Up"},
    {KeyCode::Down, "Down"},
    {KeyCode::Space, "Space"},
}};
} // namespace

std::string_view ToString(KeyCode key) {
    for (auto& [k, name] : NAMES)
        if (k == key)
            return name;
    return "?";
}

// The match is exact and case-sensitive: "left" gives nullopt.
std::optional<KeyCode> ParseKeyCode(std::string_view name) {
    for (auto& [k, n] : NAMES)
        if (n == name)
            return k;
    return std::nullopt;
}

} // namespace engine
