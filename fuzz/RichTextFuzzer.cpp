// The label markup (engine::ui::RichText::Parse), on text as any label may hold it: the game's own
// texts and, escaped, the names other players chose. Beyond not failing, a name set inside the game's
// markup must read back as the characters it is: no colour, no icon, nothing eaten.
#include "engine/ui/RichText.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

using engine::Color;
using engine::ui::RichText;

namespace {

// The characters a label shows for plain text: a line break is "\n" however it was written.
std::string Expected(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        out += text[i];
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Color base = Color::FromRGBA8(10, 20, 30, 128);
    RichText::Parse(text, base, true);
    RichText::Parse(text, base, false);

    const auto runs = RichText::Parse(RichText::Escape(text), base, true);
    for (const auto& run : runs) {
        if (run.IsSprite() || run.color != base) {
            std::fprintf(stderr, "an escaped name opened a tag\n");
            std::abort();
        }
    }
    if (RichText::VisibleText(runs) != Expected(text)) {
        std::fprintf(stderr, "an escaped name does not read back as itself\n");
        std::abort();
    }
    return 0;
}
