#pragma once
// The keys the game reads: text editing and confirmation in input fields, Escape, and the arrow keys,
// Return and Space that move the board's focus ring and play from it.
#include <optional>
#include <string_view>

namespace engine {

enum class KeyCode { Backspace, Delete, Left, Right, Home, End, Return, Escape, Tab, Up, Down, Space };

// "Backspace", "Delete", ... as written in automation scripts.
std::string_view ToString(KeyCode key);
std::optional<KeyCode> ParseKeyCode(std::string_view name);

} // namespace engine
