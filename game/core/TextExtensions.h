#pragma once
// Colour markup and emptiness tests on texts.
#include "game/core/Enums.h"

#include <optional>
#include <string>
#include <string_view>

namespace game::TextExtensions {

// <color="red">text</color>: the colour name in double quotes, as the text renderer reads it.
std::string ColorString(std::string_view text, Enums::ColorNames colorName);

inline bool IsNullOrEmpty(std::string_view text) {
    return text.empty();
}
inline bool IsNullOrEmpty(const std::string& text) {
    return text.empty();
}
inline bool IsNullOrEmpty(const char* text) {
    return text == nullptr || *text == '\0';
}
inline bool IsNullOrEmpty(const std::string* text) {
    return text == nullptr || text->empty();
}
inline bool IsNullOrEmpty(const std::optional<std::string>& text) {
    return !text.has_value() || text->empty();
}

} // namespace game::TextExtensions
