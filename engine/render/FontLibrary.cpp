/*
 * Finds a font file for each style and hands out opened fonts by style and pixel size. Get leads
 * through FontFile to a fontconfig lookup on first need, starts SDL_ttf, opens the font and
 * remembers the outcome, failures included. All of it shares one static state without a lock,
 * which ties it to a single thread. SetFontFile closes fonts that Get has already returned, so
 * callers must not hold on to them across it.
 */
#include "engine/render/FontLibrary.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <fontconfig/fontconfig.h>
#include <map>
#include <optional>

namespace engine::render {

namespace {

struct FontLibraryState {
    // No value means not looked up yet; an empty path means looked up and not found, which is not
    // tried again.
    std::optional<std::filesystem::path> files[2];
    // Keyed by style and clamped pixel size; null marks a font that could not be opened.
    std::map<std::pair<int, int>, TTF_Font*> fonts;
    bool ttfReady = false;
    bool ttfFailed = false;

    // The fonts live as long as the process, and are closed as it ends, so that the leak checker
    // tells a font or glyph cache we lost from the ones we keep.
    ~FontLibraryState() {
        // Fonts are closed before TTF_Quit, which takes down the library they depend on.
        for (const auto& [key, font] : fonts)
            if (font)
                TTF_CloseFont(font);
        if (ttfReady)
            TTF_Quit();
    }
};

FontLibraryState& GetFontLibraryState() {
    static FontLibraryState state;
    return state;
}

std::filesystem::path Lookup(FontStyle style) {
    const bool bold = style == FontStyle::Bold;
    const char* styleName = bold ? "Bold" : "Book";
    if (!FcInit()) {
        Log::Error("fonts: fontconfig could not start; text is not drawn");
        return {};
    }
    FcPattern* pattern = FcPatternCreate();
    // Families are added in order of preference, so the generic sans only serves when the first is
    // missing.
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(FontLibrary::FAMILY));
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    // Fontconfig expects both substitutions before a match: the configuration's rules, then
    // defaults for whatever is still unset.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    std::filesystem::path file;
    std::string family;
    if (match) {
        FcChar8* value = nullptr;
        // The strings belong to the match, so they are copied out before it is destroyed.
        if (FcPatternGetString(match, FC_FILE, 0, &value) == FcResultMatch)
            file = reinterpret_cast<char*>(value);
        if (FcPatternGetString(match, FC_FAMILY, 0, &value) == FcResultMatch)
            family = reinterpret_cast<char*>(value);
        FcPatternDestroy(match);
    }
    if (file.empty()) {
        Log::Error(
            "fonts: no {} {} nor any other sans font found (install fonts-dejavu-core); text is not drawn",
            FontLibrary::FAMILY, styleName);
    } else if (family != FontLibrary::FAMILY) {
        Log::Warning("fonts: {} {} not found (install fonts-dejavu-core); using {} ({})", FontLibrary::FAMILY,
                     styleName, family, file.string());
    }
    return file;
}

bool EnsureTtf(FontLibraryState& state) {
    if (state.ttfReady)
        return true;
    // A failed start is remembered, so it is neither retried nor logged for every font.
    if (state.ttfFailed)
        return false;
    if (TTF_Init() != 0) {
        state.ttfFailed = true;
        Log::Error("fonts: SDL_ttf could not start: {}; text is not drawn", TTF_GetError());
        return false;
    }
    state.ttfReady = true;
    return true;
}

} // namespace

// The reference is to the stored slot: a later SetFontFile for the same style changes what it
// reads.
const std::filesystem::path& FontLibrary::FontFile(FontStyle style) {
    auto& slot = GetFontLibraryState().files[static_cast<int>(style)];
    if (!slot)
        slot = Lookup(style);
    return *slot;
}

TTF_Font* FontLibrary::Get(FontStyle style, int pixels) {
    auto& state = GetFontLibraryState();
    // Clamped before the key is made, so sizes 600 and 512 share one entry and one open font.
    pixels = std::clamp(pixels, MIN_PIXELS, MAX_PIXELS);
    const auto key = std::make_pair(static_cast<int>(style), pixels);
    if (auto found = state.fonts.find(key); found != state.fonts.end())
        return found->second;
    TTF_Font* font = nullptr;
    const auto& file = FontFile(style);
    if (!file.empty() && EnsureTtf(state)) {
        font = TTF_OpenFont(file.c_str(), pixels);
        if (!font)
            Log::Error("fonts: cannot open {} at {} px: {}", file.string(), pixels, TTF_GetError());
        else
            TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    }
    // A failure is kept too, so it is reported once.
    state.fonts.emplace(key, font);
    return font;
}

void FontLibrary::SetFontFile(FontStyle style, const std::filesystem::path& file) {
    auto& state = GetFontLibraryState();
    // Dropping the entries also forgets remembered failures, so the new file gets its own attempt
    // at each size.
    for (auto it = state.fonts.begin(); it != state.fonts.end();) {
        if (it->first.first == static_cast<int>(style)) {
            if (it->second)
                TTF_CloseFont(it->second);
            it = state.fonts.erase(it);
        } else {
            ++it;
        }
    }
    state.files[static_cast<int>(style)] = file;
}

} // namespace engine::render
