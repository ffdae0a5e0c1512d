#pragma once
// The part of a text from outside (a file that cannot be read, a parser's message, a service's answer)
// that a log line or a message quotes: a few hundred bytes, cut at a character boundary.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

class TextExcerpt {
public:
    static constexpr size_t DEFAULT_BYTES = 300;

    TextExcerpt() = delete;

    // `text` cut to at most `longest` bytes, never inside a character, with "..." when cut.
    static std::string Of(std::string_view text, size_t longest = DEFAULT_BYTES);
};

} // namespace engine
