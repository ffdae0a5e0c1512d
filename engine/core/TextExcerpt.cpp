/*
 * Shortens UTF-8 text for quoting, backing up from the byte limit.
 */
#include "engine/core/TextExcerpt.h"

namespace engine {

std::string TextExcerpt::Of(std::string_view text, size_t longest) {
    if (text.size() <= longest)
        return std::string(text);
    size_t cut = longest;
    // Bytes 10xxxxxx continue a character: "aé" with longest 2 gives "a...".
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return std::string(text.substr(0, cut)) + "...";
}

} // namespace engine
