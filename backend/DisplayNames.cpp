#include "backend/DisplayNames.h"

#include <fmt/format.h>

namespace backend {

namespace {
// Number of code points, or -1 for broken UTF-8 or a control character.
int CountCharacters(const std::string& text) {
    int count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = lead < 0x80         ? 1
                             : (lead >> 5) == 6  ? 2
                             : (lead >> 4) == 14 ? 3
                             : (lead >> 3) == 30 ? 4
                                                 : 0;
        if (length == 0 || i + length > text.size())
            return -1;
        char32_t code = length == 1 ? lead : lead & (0x7f >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next >> 6) != 2)
                return -1;
            code = (code << 6) | (next & 0x3f);
        }
        const bool overlong =
            (length == 2 && code < 0x80) || (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
        if (overlong || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff) || code < 0x20 ||
            (code >= 0x7f && code < 0xa0))
            return -1;
        i += length;
    }
    return count;
}
} // namespace

std::optional<std::string> DisplayNames::Problem(const std::string& name) {
    const int count = CountCharacters(name);
    if (count < 0)
        return "DisplayName must be text without control characters";
    if (count < MIN_LENGTH || count > MAX_LENGTH)
        return fmt::format("DisplayName must be between {} and {} characters", MIN_LENGTH, MAX_LENGTH);
    if (name.front() == ' ' || name.back() == ' ')
        return "DisplayName must not begin or end with a space";
    return std::nullopt;
}

std::string DisplayNames::Fold(const std::string& name) {
    std::string folded = name;
    for (char& ch : folded)
        if (ch >= 'A' && ch <= 'Z')
            ch = static_cast<char>(ch - 'A' + 'a');
    return folded;
}

} // namespace backend
