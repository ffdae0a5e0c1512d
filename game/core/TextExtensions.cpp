/*
 * Builds colour markup by joining the opening tag, the colour's enum name and the unchanged text.
 */
#include "game/core/TextExtensions.h"

namespace game::TextExtensions {

std::string ColorString(std::string_view text, Enums::ColorNames colorName) {
    std::string result = "<color=\"";
    result += Enums::GetEnumName(colorName);
    result += "\">";
    result += text;
    result += "</color>";
    return result;
}

} // namespace game::TextExtensions
