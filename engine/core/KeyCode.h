#pragma once
// The keys the game reads: text editing and confirmation in input fields, and Escape.
#include <optional>
#include <string_view>

namespace engine {

enum class KeyCode { Backspace, Delete, Left, Right, Home, End, Return, Escape, Tab };

// "Backspace", "Delete", ... as written in automation scripts.
std::string_view ToString(KeyCode key);
std::optional<KeyCode> ParseKeyCode(std::string_view name);

} // namespace engine
