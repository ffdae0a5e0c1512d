#pragma once
// The game's two typefaces, a regular and a bold sans (DejaVu Sans from fonts-dejavu-core), found
// through fontconfig and opened with SDL_ttf once per pixel size. When DejaVu Sans is missing another
// sans is used and a warning says which; with no font at all text is not drawn and an error says why.
// Main thread only.
#include <SDL_ttf.h>
#include <filesystem>
#include <string>

namespace engine::render {

enum class FontStyle { Regular, Bold };

class FontLibrary {
public:
    static constexpr const char* FAMILY = "DejaVu Sans";
    static constexpr int MIN_PIXELS = 4;
    static constexpr int MAX_PIXELS = 512;

    FontLibrary() = delete;

    // The font file of a style; empty when fontconfig finds none (logged once).
    static const std::filesystem::path& FontFile(FontStyle style);
    // The face at `pixels` (clamped to MIN_PIXELS..MAX_PIXELS), opened on first use and kept; null when
    // there is no font (logged once).
    static TTF_Font* Get(FontStyle style, int pixels);
    // Replaces the file of a style (tests; a game shipping its own font). Closes fonts opened from the old
    // one.
    static void SetFontFile(FontStyle style, const std::filesystem::path& file);
};

} // namespace engine::render
