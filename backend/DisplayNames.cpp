#include "backend/DisplayNames.h"

#include <cstdlib>
#include <fmt/format.h>
#include <memory>
#include <utf8proc.h>

namespace backend {

namespace {

bool IsBlank(utf8proc_category_t category) {
    return category == UTF8PROC_CATEGORY_ZS || category == UTF8PROC_CATEGORY_ZL ||
           category == UTF8PROC_CATEGORY_ZP;
}

// Drawn as nothing, or as empty room: white space, format and direction characters, the characters
// Unicode ignores by default (zero-width space, joiners, the Hangul fillers), lone combining marks
// and the blank Braille pattern.
bool IsInvisible(utf8proc_int32_t code) {
    const auto category = utf8proc_category(code);
    return IsBlank(category) || category == UTF8PROC_CATEGORY_CF || category == UTF8PROC_CATEGORY_MN ||
           category == UTF8PROC_CATEGORY_ME || utf8proc_get_property(code)->ignorable || code == 0x2800;
}

} // namespace

std::optional<std::string> DisplayNames::Problem(const std::string& name) {
    const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(name.data());
    int count = 0;
    bool visible = false;
    utf8proc_int32_t first = -1, last = -1;
    for (utf8proc_ssize_t at = 0; at < static_cast<utf8proc_ssize_t>(name.size()); ++count) {
        utf8proc_int32_t code = -1;
        const auto length =
            utf8proc_iterate(bytes + at, static_cast<utf8proc_ssize_t>(name.size()) - at, &code);
        if (length <= 0 || code < 0)
            return "The name is not valid UTF-8 text.";
        const auto category = utf8proc_category(code);
        if (category == UTF8PROC_CATEGORY_CC)
            return "The name must not contain control characters.";
        if (category == UTF8PROC_CATEGORY_CN || category == UTF8PROC_CATEGORY_CS)
            return "The name contains a character that is not assigned in Unicode.";
        visible = visible || !IsInvisible(code);
        if (first < 0)
            first = code;
        last = code;
        at += length;
    }
    if (count < MIN_LENGTH || count > MAX_LENGTH)
        return fmt::format("The name must be between {} and {} characters.", MIN_LENGTH, MAX_LENGTH);
    if (!visible)
        return "The name must have a character that can be seen: it has only spaces or invisible characters.";
    if (IsBlank(utf8proc_category(first)) || IsBlank(utf8proc_category(last)))
        return "The name must not begin or end with a space.";
    return std::nullopt;
}

std::string DisplayNames::Fold(const std::string& name) {
    // utf8proc reads up to a NUL; a name with one is refused by Problem() before it is stored.
    const std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> folded(
        utf8proc_NFKC_Casefold(reinterpret_cast<const utf8proc_uint8_t*>(name.c_str())), &std::free);
    return folded ? std::string(reinterpret_cast<const char*>(folded.get())) : std::string();
}

} // namespace backend
